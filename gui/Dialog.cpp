#include "gui/Dialog.h"

#include <tinyxml.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/fonts/FontManager.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Style.h"
#include "gui/Xml.h"

namespace vorl {

namespace {

// A dialog's frame: dialogs lie above modal screens, so a screen holding
// the input modally must not shut the dialog's buttons off (the GUI manager
// gives all input to the top dialog, and nothing else could answer).
class DialogWindow : public Window {
public:
    DialogWindow(const std::string& name, const TiXmlElement* element) : Window(name, element) {}

protected:
    bool blockedByModal() const override { return false; }
};

// count tells how many captions are set; the places after them are null and must not be read.
struct ButtonSet {
    const char* captions[3];
    int count;
};

// clang-format off
const ButtonSet kButtonSets[] = {
    {{"OK"}, 1},
    {{"OK", "Cancel"}, 2},
    {{"Yes", "No"}, 2},
    {{"Retry", "Cancel"}, 2},
    {{"Yes", "No", "Cancel"}, 3},
};
// clang-format on

int resultOf(const std::string& caption)
{
    if (caption == "Yes") return RESULT_YES;
    if (caption == "No") return RESULT_NO;
    if (caption == "OK") return RESULT_OK;
    if (caption == "Cancel") return RESULT_CANCEL;
    if (caption == "Retry") return RESULT_RETRY;
    return 0;
}

// A "widget" element of that type; the texts go in as attribute values and
// a text node, never as markup.
TiXmlElement widgetElement(const char* type)
{
    TiXmlElement element("widget");
    if (type != nullptr) element.SetAttribute("type", type);
    return element;
}

void addText(TiXmlElement& element, const char* child, const std::string& text)
{
    auto* node = new TiXmlElement(child);
    // LinkEndChild passes ownership on: the text to its node, the node to the element, which
    // deletes them with itself.
    node->LinkEndChild(new TiXmlText(text));
    element.LinkEndChild(node);
}

// Where the top-left corner of a window of that size lies when its anchor
// point lies at point; an unknown anchor is the top-left corner itself.
Vector2 topLeftCorner(Vector2 point, int anchor, int width, int height)
{
    if (anchor < ANCHOR_TOP_LEFT || anchor > ANCHOR_BOTTOM_RIGHT) return point;
    // The anchors run left, centre, right along the top row, then the middle
    // and bottom rows; a half is in whole pixels.
    const int shiftX[] = {0, width / 2, width};
    const int shiftY[] = {0, height / 2, height};
    const int column = anchor % 3, row = anchor / 3;
    point.x -= static_cast<float>(shiftX[column]);
    point.y -= static_cast<float>(shiftY[row]);
    return point;
}

}  // namespace

Dialog::Dialog(const std::string& name, GuiListener* listener, const std::string& title, const std::string& text,
               DialogStyle* style, int buttons, const std::string& iconSequence, float x, float y, int anchor)
    : InteractiveWidget(name, nullptr, nullptr), buttons_(*this), style_(style), listener_(listener)
{
    buttons_.init();
    try {
        build(title, text, buttons, iconSequence, x, y, anchor);
    } catch (...) {
        // The part's own message says what is missing; this line says where
        // it was wanted.
        if (Logger::isOpen())
            Logger::log("Dialog " + name + " could not be built in the DialogStyle " + style->getName() + ".", 0);
        // The window owns the buttons, which leave the listener part as they go.
        safeDelete(window_);
        buttons_.release();
        InteractiveWidget::release();
        throw;
    }
}

Dialog::~Dialog() { Dialog::release(); }

void Dialog::build(const std::string& title, const std::string& text, int buttons, const std::string& iconSequence,
                   float x, float y, int anchor)
{
    const DisplaySettings display = Singleton<Engine>::instance()->getDisplaySettings();
    Vector2 anchorPoint(x, y);
    if (x == -1.0f && y == -1.0f) {
        // The display's centre in whole pixels.
        const int centreX = display.width / 2, centreY = display.height / 2;
        anchorPoint = Vector2(static_cast<float>(centreX), static_cast<float>(centreY));
    }
    // The text's lines wrap within this width; the window then fits the text.
    const int startWidth = static_cast<int>(static_cast<float>(display.width) / 1.5f);

    buildWindow(title, anchorPoint, startWidth);
    std::unique_ptr<Image> icon = buildIcon(iconSequence);
    std::unique_ptr<TextArea> area = buildText(text, startWidth, icon.get());
    const Size body = fitBody(*area, icon.get());
    const int windowHeight = addButtonRow(buttons, body);
    window_->addWidget(area.release(), false, false);
    if (icon) window_->addWidget(icon.release(), false, false);

    const Vector2 corner = topLeftCorner(anchorPoint, anchor, body.width, windowHeight);
    window_->setPosition(static_cast<int>(corner.x), static_cast<int>(corner.y));
    TiXmlElement own = widgetElement(nullptr);
    own.SetAttribute("name", "dialog");
    own.SetAttribute("zorder", 99999);
    own.SetAttribute("x", static_cast<int>(corner.x));
    own.SetAttribute("y", static_cast<int>(corner.y));
    elementText_ = xml::print(own);
    window_->show();
    init();
}

void Dialog::buildWindow(const std::string& title, const Vector2& anchorPoint, int startWidth)
{
    TiXmlElement element = widgetElement("Window");
    element.SetAttribute("name", "window");
    element.SetAttribute("zorder", 0x7fff + Singleton<GuiManager>::instance()->openDialogCount());
    element.SetAttribute("x", static_cast<int>(anchorPoint.x));
    element.SetAttribute("y", static_cast<int>(anchorPoint.y));
    element.SetAttribute("width", startWidth);
    element.SetAttribute("height", 128);
    element.SetAttribute("style", style_->window->getName());
    addText(element, "text", title);
    window_ = new DialogWindow("window", &element);
    window_->init();
}

std::unique_ptr<Image> Dialog::buildIcon(const std::string& iconSequence)
{
    if (iconSequence.empty()) return nullptr;
    TiXmlElement element = widgetElement("Image");
    element.SetAttribute("x", 0);
    element.SetAttribute("y", 0);
    element.SetAttribute("name", "image");
    addText(element, "animation", style_->icons);
    auto icon = std::make_unique<Image>(name_ + "image", &element, window_);
    icon->init();
    icon->setSequence(iconSequence, true, 0);
    return icon;
}

std::unique_ptr<TextArea> Dialog::buildText(const std::string& text, int startWidth, const Image* icon)
{
    const int iconRoom = icon != nullptr ? static_cast<int>(icon->getRect().getWidth() + 10.0f) : 0;
    TiXmlElement element = widgetElement("TextArea");
    element.SetAttribute("x", startWidth / 2 + iconRoom);
    element.SetAttribute("y", window_->getHeaderHeight() + 10);
    element.SetAttribute("width", startWidth - (2 * window_->getBorderWidth() + 20) - iconRoom);
    element.SetAttribute("name", "text");
    element.SetAttribute("align", "center");
    element.SetAttribute("style", style_->text->getName());
    addText(element, "text", text);
    auto area = std::make_unique<TextArea>("text", &element, window_);
    area->init();
    // Reading the element back condenses runs of white space; the dialog
    // shows its text as it was given.
    area->setText(text);
    return area;
}

Dialog::Size Dialog::fitBody(TextArea& area, Image* icon)
{
    const int borderWidth = window_->getBorderWidth();
    const int headerHeight = window_->getHeaderHeight();
    // Both sizes as laid out, before either part moves.
    const float textWidth = area.getRect().getWidth();
    const float textHeight = area.getRect().getHeight();
    const float iconWidth = icon != nullptr ? icon->getRect().getWidth() : 0.0f;
    const float iconHeight = icon != nullptr ? icon->getRect().getHeight() : 0.0f;

    int width = static_cast<int>(static_cast<float>(2 * borderWidth) + textWidth + 20.0f);
    if (icon != nullptr) width = static_cast<int>(iconWidth + 10.0f + static_cast<float>(width));
    const int titleRoom = window_->getTitleWidth() + 2 * borderWidth;
    if (width < titleRoom) {
        width = titleRoom + 20;
        if (icon == nullptr) {
            area.setPosition(static_cast<int>(static_cast<float>(width) * 0.5f),
                             static_cast<int>(area.getPosition().y));
        }
    }
    if (icon != nullptr) {
        // Three equal gaps: before the icon, between it and the text, after the text.
        const int gap = static_cast<int>(static_cast<float>(width - 2 * borderWidth) - iconWidth - textWidth) / 3;
        icon->setPosition(gap, headerHeight + 10);
        area.setPosition(static_cast<int>(iconWidth + static_cast<float>(2 * gap) + textWidth * 0.5f),
                         static_cast<int>(area.getPosition().y));
    }
    const float contentHeight = icon != nullptr && iconHeight > textHeight ? iconHeight : textHeight;
    const int height =
        static_cast<int>(static_cast<float>(borderWidth) + (static_cast<float>(headerHeight) + contentHeight + 20.0f));
    window_->setSize(width, height);
    return {width, height};
}

int Dialog::addButtonRow(int buttons, const Size& body)
{
    // The buttons' height follows the font of their caption style.
    const std::string& captionStyleName = style_->button->textLabel;
    const LabelStyle* captionStyle = Singleton<GuiManager>::instance()->getStyleAs<LabelStyle>(captionStyleName);
    if (captionStyle == nullptr) {
        throw Exception("Style " + captionStyleName + " for the buttons of Dialog widget " + name_ +
                        " could not be found.");
    }
    const Font* font = Singleton<FontManager>::instance()->getFont(captionStyle->font);
    if (font == nullptr) {
        throw Exception("Font " + captionStyle->font + " for the buttons of Dialog widget " + name_ +
                        " could not be found.");
    }
    const int buttonHeight = font->getHeight() + 6;
    const int windowHeight = buttonHeight + 10 + body.height;
    window_->setSize(body.width, windowHeight);

    if (buttons < DIALOG_OK || buttons > DIALOG_YES_NO_CANCEL) {
        Logger::log("Dialog " + name_ + " has no button set " + std::to_string(buttons) + "; it shows \"OK\" instead.",
                    1);
        buttons = DIALOG_OK;
    }
    const ButtonSet& set = kButtonSets[buttons];
    const int buttonTop = (windowHeight - window_->getBorderWidth() - 10) - buttonHeight;
    for (int i = 0; i < set.count; ++i) {
        const std::string caption = set.captions[i];
        const int buttonWidth = font->getTextWidth(caption, captionStyle->spacing) + 26;
        // The buttons' centres divide the window's width into equal parts.
        const int centre = ((i + 1) * body.width) / (set.count + 1);
        TiXmlElement element = widgetElement("Button");
        element.SetAttribute("x", centre - static_cast<int>(static_cast<float>(buttonWidth) * 0.5f));
        element.SetAttribute("y", buttonTop);
        element.SetAttribute("width", buttonWidth);
        element.SetAttribute("height", buttonHeight);
        element.SetAttribute("name", caption);
        element.SetAttribute("style", style_->button->getName());
        addText(element, "text", caption);
        auto button = std::make_unique<vorlButton>(caption, &element, window_);
        button->init();
        buttons_.listen(button.get(), GUI_CLICKED);
        window_->addWidget(button.release(), true, false);
    }
    return windowHeight;
}

void Dialog::init()
{
    InteractiveWidget::init();
    show();
}

void Dialog::release()
{
    if (!isInitialised()) return;
    // The window goes before buttons_, as in the constructor's clean-up, because its buttons still
    // use that listener while they are deleted.
    safeDelete(window_);
    buttons_.release();
    InteractiveWidget::release();
}

void Dialog::draw()
{
    checkInit();
    window_->draw();
}

// Returns true on every path, so the dialog claims each event it is given, even a click that has
// no listener or no known result.
bool Dialog::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (event->getType() == Event::GUI) {
        const auto* button = dynamic_cast<const Widget*>(sender);
        const int result = button != nullptr ? resultOf(button->name()) : 0;
        if (result != 0 && listener_ != nullptr) {
            // The answer lives on the stack, so a listener must not keep a pointer to it after the
            // call.
            GuiEvent answer(result);
            listener_->handleEvent(this, &answer);
        }
        return true;
    }
    EventListener* window = window_;
    window->handleEvent(sender, event);
    return true;
}

}  // namespace vorl
