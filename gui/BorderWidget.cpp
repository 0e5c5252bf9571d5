/*
 * Draws a frame from eight pictures. setStyle looks them up by the style's names, setSize gives
 * the outer size, and render places corners and tiled sides from both. A picture not yet set
 * counts as 0 wide and high and is not drawn, so a frame without a style paints nothing.
 */
#include "gui/BorderWidget.h"

#include <algorithm>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "gui/Style.h"

namespace vorl {

namespace {

// Whole pixels of a picture, 0 without one.
int widthOf(const Graphic* g) { return g != nullptr ? static_cast<int>(g->getWidth()) : 0; }
int heightOf(const Graphic* g) { return g != nullptr ? static_cast<int>(g->getHeight()) : 0; }

// Sizes are 16-bit; one below zero is no size rather than a wrap to 65535.
std::uint16_t frameSize(int value) { return static_cast<std::uint16_t>(value < 0 ? 0 : value); }

// Rect takes edges, not a size: x 10 and width 20 give a right edge of 30.
void tile(Graphic* picture, int x, int y, int width, int height)
{
    if (picture == nullptr || width <= 0 || height <= 0) return;
    picture->drawTiled(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                            static_cast<float>(y + height)));
}

}  // namespace

BorderWidget::BorderWidget(const std::string& name, const TiXmlElement* element, Widget* parent)
    : Widget(name, element, parent)
{
}

// The pictures come from the ResourceManager and are not deleted here.
BorderWidget::~BorderWidget() = default;

void BorderWidget::setStyle(BorderStyle* style)
{
    if (style == nullptr) return;
    // Kept as a bare pointer for getStyle. It is set before the lookups, so it names the new style
    // even when one of them throws.
    style_ = style;
    ResourceManager* resources = Singleton<ResourceManager>::instance();
    // clang-format off
    const std::pair<Graphic**, const std::string*> pictures[] = {
        {&left_, &style->left},         {&right_, &style->right},       {&top_, &style->top},
        {&bottom_, &style->bottom},     {&topLeft_, &style->topLeft},   {&bottomLeft_, &style->bottomLeft},
        {&topRight_, &style->topRight}, {&bottomRight_, &style->bottomRight},
    };
    // clang-format on
    for (const auto& p : pictures) {
        // Checked before it is stored, so a failed lookup leaves the old picture in its place.
        Graphic* found = resources->getGraphic(*p.second);
        if (found == nullptr) throw Exception("Images for BorderStyle " + style->getName() + " could not be found.");
        *p.first = found;
    }
}

void BorderWidget::setSize(int width, int height)
{
    checkInit();
    // The members hold 16 bits, so sizes must not pass 65535; -5 is stored as 0.
    width_ = frameSize(width);
    height_ = frameSize(height);
}

int BorderWidget::getBorderWidth() const
{
    checkInit();
    return widthOf(left_);
}

int BorderWidget::getBorderHeight() const
{
    checkInit();
    return heightOf(top_);
}

void BorderWidget::render()
{
    checkInit();
    const Vector2 position = getAbsolutePosition();
    // All eight pieces are placed from this one whole-pixel corner, so they share the same
    // rounding.
    const int x = toPixel(position.x);
    const int y = toPixel(position.y);
    const int w = width_;
    const int h = height_;
    const int tlw = widthOf(topLeft_);
    const int tlh = heightOf(topLeft_);
    const int trw = widthOf(topRight_);
    const int trh = heightOf(topRight_);
    const int blw = widthOf(bottomLeft_);
    // A frame smaller than its corners has sides of no length.
    tile(top_, x + tlw, y, std::max(0, w - 2 * tlw), heightOf(top_));
    // In a frame 100 wide and 60 high with 8 px corners, a bottom picture 4 px high starts 8 px
    // in, runs 84 px and lies at y + 56.
    tile(bottom_, x + blw, y + h - heightOf(bottom_), std::max(0, w - 2 * blw), heightOf(bottom_));
    tile(left_, x, y + tlh, widthOf(left_), std::max(0, h - 2 * tlh));
    tile(right_, x + w - widthOf(right_), y + tlh, widthOf(right_), std::max(0, h - 2 * tlh));
    if (topLeft_ != nullptr) topLeft_->draw(x, y);
    if (topRight_ != nullptr) topRight_->draw(x + w - trw, y);
    if (bottomLeft_ != nullptr) bottomLeft_->draw(x, y + h - trh);
    if (bottomRight_ != nullptr) bottomRight_->draw(x + w - trw, y + h - trh);
}

void BorderWidget::addPictures(std::vector<KGraphic*>& into) const
{
    // There is no check for duplicates: a picture used for two sides is listed twice.
    for (Graphic* picture : {left_, right_, top_, bottom_, topLeft_, topRight_, bottomLeft_, bottomRight_})
        if (picture != nullptr) into.push_back(picture->getPicture());
}

}  // namespace vorl
