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

struct ButtonSet {
    const char* captions[3];
    int count;
};

const ButtonSet kButtonSets[] = {
    {{"OK"}, 1},
    {{"OK", "Cancel"}, 2},
    {{"Yes", "No"}, 2},
    {{"Retry", "Cancel"}, 2},
    {{"Yes", "No", "Cancel"}, 3},
};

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
    node->LinkEndChild(new TiXmlText(text));
    element.LinkEndChild(node);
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
    GuiManager* gui = Singleton<GuiManager>::instance();
    const DisplaySettings display = Singleton<Engine>::instance()->getDisplaySettings();

    float X = x;
    float Y = y;
    if (x == -1.0f && y == -1.0f) {
        // The display's centre in whole pixels.
        const int centreX = display.width / 2;
        const int centreY = display.height / 2;
        X = static_cast<float>(centreX);
        Y = static_cast<float>(centreY);
    }
    const int W0 = static_cast<int>(static_cast<float>(display.width) / 1.5f);

    TiXmlElement windowElement = widgetElement("Window");
    windowElement.SetAttribute("name", "window");
    windowElement.SetAttribute("zorder", 0x7fff + gui->openDialogCount());
    windowElement.SetAttribute("x", static_cast<int>(X));
    windowElement.SetAttribute("y", static_cast<int>(Y));
    windowElement.SetAttribute("width", W0);
    windowElement.SetAttribute("height", 128);
    windowElement.SetAttribute("style", style_->window->getName());
    addText(windowElement, "text", title);
    window_ = new DialogWindow("window", &windowElement);
    window_->init();
    const int b = window_->getBorderWidth();
    const int hh = window_->getHeaderHeight();

    std::unique_ptr<Image> icon;
    float iw = 0.0f;
    float ih = 0.0f;
    int iconSpace = 0;
    if (!iconSequence.empty()) {
        TiXmlElement iconElement = widgetElement("Image");
        iconElement.SetAttribute("x", 0);
        iconElement.SetAttribute("y", 0);
        iconElement.SetAttribute("name", "image");
        addText(iconElement, "animation", style_->icons);
        icon = std::make_unique<Image>(name_ + "image", &iconElement, window_);
        icon->init();
        icon->setSequence(iconSequence, true, 0);
        iw = icon->getRect().getWidth();
        ih = icon->getRect().getHeight();
        iconSpace = static_cast<int>(iw + 10.0f);
    }

    TiXmlElement textElement = widgetElement("TextArea");
    textElement.SetAttribute("x", W0 / 2 + iconSpace);
    textElement.SetAttribute("y", hh + 10);
    textElement.SetAttribute("width", W0 - (2 * b + 20) - iconSpace);
    textElement.SetAttribute("name", "text");
    textElement.SetAttribute("align", "center");
    textElement.SetAttribute("style", style_->text->getName());
    addText(textElement, "text", text);
    auto area = std::make_unique<TextArea>("text", &textElement, window_);
    area->init();
    // Reading the element back condenses runs of white space; the dialog
    // shows its text as it was given.
    area->setText(text);
    const float tw = area->getRect().getWidth();
    const float th = area->getRect().getHeight();

    const float border2 = static_cast<float>(2 * b);
    int W = static_cast<int>(border2 + tw + 20.0f);
    if (icon) W = static_cast<int>(iw + 10.0f + static_cast<float>(W));
    if (W < window_->getTitleWidth() + 2 * b) {
        W = window_->getTitleWidth() + 2 * b + 20;
        if (!icon) {
            area->setPosition(static_cast<int>(static_cast<float>(W) * 0.5f), static_cast<int>(area->getPosition().y));
        }
    }
    if (icon) {
        const int gap = static_cast<int>(static_cast<float>(W - 2 * b) - iw - tw) / 3;
        icon->setPosition(gap, hh + 10);
        area->setPosition(static_cast<int>(iw + static_cast<float>(2 * gap) + tw * 0.5f),
                          static_cast<int>(area->getPosition().y));
    }
    const float contentHeight = icon && ih > th ? ih : th;
    const int H = static_cast<int>(static_cast<float>(b) + (static_cast<float>(hh) + contentHeight + 20.0f));

    // The buttons' height follows the font of their caption style.
    const std::string& captionStyleName = style_->button->textLabel;
    const LabelStyle* captionStyle = gui->getStyleAs<LabelStyle>(captionStyleName);
    if (captionStyle == nullptr) {
        throw Exception("Style " + captionStyleName + " for the buttons of Dialog widget " + name_ +
                        " could not be found.");
    }
    const Font* font = Singleton<FontManager>::instance()->getFont(captionStyle->font);
    if (font == nullptr) {
        throw Exception("Font " + captionStyle->font + " for the buttons of Dialog widget " + name_ +
                        " could not be found.");
    }
    const int bh = font->getHeight() + 6;
    window_->setSize(W, H);
    const int H2 = bh + 10 + H;
    window_->setSize(W, H2);

    if (buttons < DIALOG_OK || buttons > DIALOG_YES_NO_CANCEL) {
        Logger::log("Dialog " + name_ + " has no button set " + std::to_string(buttons) + "; it shows \"OK\" instead.",
                    1);
        buttons = DIALOG_OK;
    }
    const ButtonSet& set = kButtonSets[buttons];
    for (int i = 0; i < set.count; ++i) {
        const std::string caption = set.captions[i];
        const int bw = font->getTextWidth(caption, captionStyle->spacing) + 26;
        TiXmlElement buttonElement = widgetElement("Button");
        buttonElement.SetAttribute("x", ((i + 1) * W) / (set.count + 1) - static_cast<int>(static_cast<float>(bw) * 0.5f));
        buttonElement.SetAttribute("y", (H2 - b - 10) - bh);
        buttonElement.SetAttribute("width", bw);
        buttonElement.SetAttribute("height", bh);
        buttonElement.SetAttribute("name", caption);
        buttonElement.SetAttribute("style", style_->button->getName());
        addText(buttonElement, "text", caption);
        auto button = std::make_unique<vorlButton>(caption, &buttonElement, window_);
        button->init();
        buttons_.listen(button.get(), GUI_CLICKED);
        window_->addWidget(button.release(), true, false);
    }
    window_->addWidget(area.release(), false, false);
    if (icon) window_->addWidget(icon.release(), false, false);

    const int halfW = W / 2;
    const int halfH = H2 / 2;
    switch (anchor) {
    case ANCHOR_TOP_CENTER: X -= static_cast<float>(halfW); break;
    case ANCHOR_TOP_RIGHT: X -= static_cast<float>(W); break;
    case ANCHOR_MIDDLE_LEFT: Y -= static_cast<float>(halfH); break;
    case ANCHOR_CENTER:
        X -= static_cast<float>(halfW);
        Y -= static_cast<float>(halfH);
        break;
    case ANCHOR_MIDDLE_RIGHT:
        X -= static_cast<float>(W);
        Y -= static_cast<float>(halfH);
        break;
    case ANCHOR_BOTTOM_LEFT: Y -= static_cast<float>(H2); break;
    case ANCHOR_BOTTOM_CENTER:
        X -= static_cast<float>(halfW);
        Y -= static_cast<float>(H2);
        break;
    case ANCHOR_BOTTOM_RIGHT:
        X -= static_cast<float>(W);
        Y -= static_cast<float>(H2);
        break;
    default: break;
    }
    window_->setPosition(static_cast<int>(X), static_cast<int>(Y));

    TiXmlElement own = widgetElement(nullptr);
    own.SetAttribute("name", "dialog");
    own.SetAttribute("zorder", 99999);
    own.SetAttribute("x", static_cast<int>(X));
    own.SetAttribute("y", static_cast<int>(Y));
    elementText_ = xml::print(own);
    window_->show();
    init();
}

void Dialog::init()
{
    InteractiveWidget::init();
    show();
}

void Dialog::release()
{
    if (!isInitialised()) return;
    safeDelete(window_);
    buttons_.release();
    InteractiveWidget::release();
}

void Dialog::draw()
{
    checkInit();
    window_->draw();
}

bool Dialog::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (event->getType() == Event::GUI) {
        const auto* button = dynamic_cast<const Widget*>(sender);
        const int result = button != nullptr ? resultOf(button->name()) : 0;
        if (result != 0 && listener_ != nullptr) {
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
