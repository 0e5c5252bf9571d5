/*
 * Draws and runs a vertical scroll bar: two arrows and a face sized by the share of visible rows.
 * The owner sets rows, total and position; setTotal derives the face's height and updateFace its
 * place on the track between the arrows. handleEvent changes position_ itself and returns true
 * when it used the event, after which the owner reads the position back. face_ shares the
 * coordinates of rect_ and is shifted to the screen for drawing and hit tests.
 */
#include "gui/ScrollBar.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SafeDelete.h"
#include "engine/resources/Graphic.h"
#include "gui/BorderWidget.h"
#include "gui/Style.h"
#include "gui/Xml.h"

namespace vorl {

namespace {

int widthOf(const Graphic* g) { return static_cast<int>(g->getWidth()); }
int heightOf(const Graphic* g) { return static_cast<int>(g->getHeight()); }

}  // namespace

ScrollBar::ScrollBar(const std::string& name, const TiXmlElement* element, Widget* parent)
    : InteractiveWidget(name, element, parent)
{
}

ScrollBar::~ScrollBar() { ScrollBar::release(); }

// The pictures are loaded first, because the up arrow's width plus two border widths replaces the
// bar's given width, and its height is where the face border starts.
void ScrollBar::init()
{
    InteractiveWidget::init();
    xml::Parsed parsed(elementText_);
    TiXmlElement* root = parsed.root();
    style_ = requireStyle<ScrollBarStyle>(root, "ScrollBar");
    const struct {
        Graphic** picture;
        const std::string* file;
        const char* what;
    } pictures[] = {
        {&background_, &style_->bkg, "background"}, {&facePicture_, &style_->face, "face"},
        {&up_, &style_->arrUp, "arrow up"},         {&upDown_, &style_->arrUpDown, "arrow up down"},
        {&down_, &style_->arrDown, "arrow down"},   {&downDown_, &style_->arrDownDown, "arrow down down"},
    };
    for (const auto& p : pictures) *p.picture = requirePicture(*p.file, p.what, "ScrollBar");

    faceBorder_ = new BorderWidget(name_ + "_border", root, this);
    faceBorder_->init();
    faceBorder_->setStyle(style_->border);

    rect_.right = rect_.left + static_cast<float>(2 * faceBorder_->getBorderWidth() + widthOf(up_));
    faceBorder_->setSize(static_cast<int>(rect_.getWidth()), static_cast<int>(rect_.getHeight()));
    faceBorder_->setPosition(0, heightOf(up_));
    updateFace();
}

void ScrollBar::release()
{
    if (!isInitialised()) return;
    safeDelete(faceBorder_);
    InteractiveWidget::release();
}

// Held at 0 or more: a bar of 30 with two arrows of 16 has no track, which makes isActive false.
int ScrollBar::getTrack() const
{
    checkInit();
    return std::max(0, static_cast<int>(rect_.getHeight()) - heightOf(up_) - heightOf(down_));
}

// handleEvent relies on this test: it keeps a track of 0 from becoming a divisor and total_ -
// rows_ above 0.
bool ScrollBar::isActive() const { return total_ > 0 && rows_ < total_ && getTrack() > 0; }

// With 5 rows of 20 items on a track of 200 the face is 5 * 200 / 20 = 50 high. A count of 0 or
// less keeps the old face, as there is nothing to divide by. position_ is not adjusted here.
void ScrollBar::setTotal(int count)
{
    checkInit();
    total_ = count;
    if (count <= 0) return;
    const int width = static_cast<int>(rect_.getWidth());
    // In 64 bits: a page of 65535 rows over a long track passes an int. The
    // face never outgrows the track (a page holding every item fills it).
    const long long track = getTrack();
    const int height = static_cast<int>(std::clamp(static_cast<long long>(rows_) * track / total_, 0LL, track));
    faceBorder_->setSize(width, height);
    face_.setSize(static_cast<float>(width), static_cast<float>(height));
    updateFace();
}

void ScrollBar::updateFace()
{
    checkInit();
    if (total_ <= 0) return;
    const float height = face_.getHeight();
    float top = 0.0f;
    // The last page is set flush against the down arrow, since rounding down twice can leave a
    // gap: 3 rows of 7 items on a track of 100 give a height of 42 and, at position 4, an offset
    // of 57, ending at 99.
    if (position_ == total_ - rows_) {
        top = rect_.bottom - static_cast<float>(heightOf(down_)) - height;
    } else {
        // The face moves down the track in whole pixels.
        const long long offset = static_cast<long long>(position_) * getTrack() / total_;
        top = rect_.top + static_cast<float>(heightOf(up_) + offset);
    }
    face_ = Rect(rect_.left, top, rect_.left + face_.getWidth(), top + height);
    faceBorder_->setPosition(0, static_cast<int>(top - rect_.top));
}

Rect ScrollBar::absoluteFace() const
{
    const Vector2 shift = getAbsolutePosition() - Vector2(rect_.left, rect_.top);
    return Rect(face_.left + shift.x, face_.top + shift.y, face_.right + shift.x, face_.bottom + shift.y);
}

void ScrollBar::render()
{
    checkInit();
    const Rect area = getAbsoluteRect();
    background_->drawTiled(area);
    (press_ == UP ? upDown_ : up_)->draw(toPixel(area.left), toPixel(area.top));
    Graphic* down = press_ == DOWN ? downDown_ : down_;
    down->draw(toPixel(area.left), toPixel(area.bottom - static_cast<float>(down->getHeight())));
    facePicture_->drawTiled(absoluteFace());
    faceBorder_->render();
}

// press_ lasts until a release on the bar or, outside it, any mouse event but a move, so a drag
// goes on when the pointer leaves the bar.
bool ScrollBar::handleEvent(EventSender*, Event* event)
{
    checkInit();
    if (event->getType() != Event::MOUSE || !isActive()) return false;
    const auto* mouse = static_cast<const MouseEvent*>(event);
    const Vector2 p = mouse->getPosition();
    const Rect area = getAbsoluteRect();
    const int code = mouse->getCode();
    const int before = press_;
    bool acted = false;
    if (area.contains(p)) {
        if (code == MouseEvent::LEFT_RELEASED) {
            press_ = NONE;
            acted = true;
        } else if (code == MouseEvent::LEFT_PRESSED && mouse->isLeftHeld() && press_ == NONE) {
            const Rect upBox(area.left, area.top, area.left + static_cast<float>(up_->getWidth()),
                             area.top + static_cast<float>(up_->getHeight()));
            const Rect downBox(area.left, area.bottom - static_cast<float>(down_->getHeight()),
                               area.left + static_cast<float>(down_->getWidth()), area.bottom);
            const Rect face = absoluteFace();
            // Arrows step one row; the track beside the face steps a page within the ends, so
            // position 12 with 5 rows of 20 goes to 15, not 17, and press_ stays NONE.
            if (upBox.contains(p)) {
                press_ = UP;
                if (position_ > 0) --position_;
            } else if (downBox.contains(p)) {
                press_ = DOWN;
                if (position_ < total_ - rows_) ++position_;
            } else if (face.contains(p)) {
                press_ = DRAG;
            } else if (p.y >= face.top) {
                position_ = std::min(position_ + rows_, total_ - rows_);
            } else {
                position_ = std::max(position_ - rows_, 0);
            }
            updateFace();
            acted = true;
        }
    } else if (code != MouseEvent::MOVED) {
        press_ = NONE;
    }
    // The row follows from the pointer alone, not from where the face was grabbed: 60 pixels below
    // the up arrow, 20 items on a track of 200 give row 6.
    if (code == MouseEvent::MOVED && press_ == DRAG) {
        const double along = static_cast<double>(p.y) - area.top - heightOf(up_);
        // Clamped before it becomes an int: far below the bar it is huge.
        const double row = std::trunc(along * total_ / getTrack());
        position_ = static_cast<int>(std::clamp(row, 0.0, static_cast<double>(std::max(0, total_ - rows_))));
        updateFace();
        acted = true;
    }
    return acted || press_ != before;
}

}  // namespace vorl
