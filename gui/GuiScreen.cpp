/*
 * Paints two kinds of panel that hold child widgets: a plain one with an optional backdrop, and a
 * framed one with border, header strip and title. Both find their pictures in init, so render only
 * uses what init stored. The framed panel also makes its border and title in init, moves its
 * children clear of the frame, and owns border and title until release. Neither render draws the
 * children; it paints just the panel's own parts.
 */
#include "gui/GuiScreen.h"

#include <tinyxml.h>

#include "KGraphic.h"
#include "engine/core/SafeDelete.h"
#include "engine/resources/Graphic.h"
#include "gui/BorderWidget.h"
#include "gui/Label.h"
#include "gui/Style.h"
#include "gui/Xml.h"

namespace vorl {

// ---------------------------------------------------------------- GuiScreen

GuiScreen::GuiScreen(const std::string& name, const TiXmlElement* element, Widget* parent)
    : WidgetHolder(name, element, parent)
{
}

GuiScreen::~GuiScreen() = default;

void GuiScreen::init()
{
    WidgetHolder::init();
    xml::Parsed parsed(elementText_);
    if (!xml::hasAttribute(parsed.root(), "background")) return;
    background_ = requirePicture(xml::attribute(parsed.root(), "background"), "background", "GuiScreen");
}

void GuiScreen::render()
{
    // Null before init and for a screen whose element names no background; nothing is painted
    // then.
    if (background_ == nullptr) return;
    KGraphic::resetView();
    const Vector2 position = getAbsolutePosition();
    background_->draw(toPixel(position.x), toPixel(position.y));
}

void GuiScreen::addPictures(std::vector<KGraphic*>& into) const
{
    if (background_ != nullptr) into.push_back(background_->getPicture());
    WidgetHolder::addPictures(into);
}

// ---------------------------------------------------------------- Window

Window::Window(const std::string& name, const TiXmlElement* element, Widget* parent)
    : WidgetHolder(name, element, parent)
{
}

Window::~Window() { Window::release(); }

void Window::init()
{
    WidgetHolder::init();
    xml::Parsed parsed(elementText_);
    TiXmlElement* root = parsed.root();
    // Has to be read before "style" is overwritten below: from then on the root names the title's
    // LabelStyle, not the WindowStyle.
    style_ = requireStyle<WindowStyle>(root, "Window");
    background_ = requirePicture(style_->bkg, "background", "Window");
    header_ = requirePicture(style_->titleBkg, "header", "Window");
    // The title is built from the same element, in the title's LabelStyle.
    root->SetAttribute("style", style_->titleLabel);

    const int width = static_cast<int>(rect_.getWidth());
    const int height = static_cast<int>(rect_.getHeight());
    border_ = new BorderWidget(name_ + "_border", root, this);
    border_->init();
    border_->setStyle(style_->border);
    border_->setSize(width, height);
    border_->setPosition(0, 0);

    title_ = new Label(name_ + "_title", root, this);
    title_->init();
    title_->setAlign(Label::CENTER);
    const int borderHeight = border_->getBorderHeight();
    const float headerHeight = static_cast<float>(header_->getHeight());
    const float titleHeight = title_->getRect().getHeight();
    // A centred label draws around its x, so x is the middle of the window. y centres the title in
    // the header: with border 8, header 24 and title 14 high it is 8 + 12 - 7 = 13.
    title_->setPosition(static_cast<int>(static_cast<float>(width) * 0.5f),
                        static_cast<int>(static_cast<float>(borderHeight) + headerHeight * 0.5f - titleHeight * 0.5f));

    // Children are placed in client coordinates, so init moves each by the frame: with border 8
    // and header 24, a child at (0, 0) goes to (8, 32).
    const Vector2 shift(static_cast<float>(border_->getBorderWidth()), static_cast<float>(borderHeight) + headerHeight);
    for (Widget* child : children_) child->setPosition(child->getPosition() + shift);
}

void Window::release()
{
    // The destructor calls release too, so a window that was never initialised has to pass through
    // here untouched.
    if (!isInitialised()) return;
    safeDelete(title_);
    safeDelete(border_);
    WidgetHolder::release();
}

void Window::render()
{
    checkInit();
    const Rect area = getAbsoluteRect();
    background_->drawTiled(area);
    border_->render();
    const int bw = border_->getBorderWidth();
    const int bh = border_->getBorderHeight();
    const float left = area.left + static_cast<float>(bw);
    const float top = area.top + static_cast<float>(bh);
    // The strip runs between the side borders: a window 200 wide at x 100 with border 8 has it
    // from 108 to 292.
    header_->drawTiled(Rect(left, top, left + area.getWidth() - 2.0f * static_cast<float>(bw),
                            top + static_cast<float>(header_->getHeight())));
    title_->render();
}

void Window::addPictures(std::vector<KGraphic*>& into) const
{
    for (Graphic* picture : {background_, header_})
        if (picture != nullptr) into.push_back(picture->getPicture());
    if (border_ != nullptr) border_->addPictures(into);
    WidgetHolder::addPictures(into);
}

void Window::setSize(int width, int height)
{
    // Call after init, which makes the border and title used below. The top-left corner stays
    // fixed.
    rect_.right = rect_.left + static_cast<float>(width);
    rect_.bottom = rect_.top + static_cast<float>(height);
    border_->setSize(width, height);
    title_->setPosition(static_cast<int>(static_cast<float>(width) * 0.5f), static_cast<int>(title_->getPosition().y));
}

int Window::getBorderWidth() const { return border_->getBorderWidth(); }

int Window::getHeaderHeight() const { return border_->getBorderHeight() + static_cast<int>(header_->getHeight()); }

int Window::getTitleWidth() const { return static_cast<int>(title_->getRect().getWidth()); }

}  // namespace vorl
