/*
 * Checks one row of the menu's needs against the GUI and turns a failed look-up into a sentence
 * for the log. describeMissing works from the outside in, from style or screen to widget, and
 * leaves the test of the widget's type to isKind. tutorialNeeds supplies the rows for the
 * tutorial's screen.
 */
#include "game/menus/MenuNeeds.h"

#include "engine/core/Singleton.h"
#include "game/core/Screens.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/ImageButton.h"
#include "gui/Label.h"
#include "gui/Slider.h"
#include "gui/Style.h"

using Need = GuiController::Need;

namespace {

// Whether the widget (null when there is none) is of the kind the row uses
// it as, and that kind's name.
bool isKind(vorl::Widget* w, Need::Kind kind, const char*& kindName)
{
    // Each case sets the name before its test, so the caller can word the failure. A dynamic_cast
    // of null gives null, so a widget that was not found fails here as well.
    switch (kind) {
    case Need::INTERACTIVE: kindName = "a widget that takes input"; return dynamic_cast<vorl::InteractiveWidget*>(w);
    case Need::LABEL: kindName = "a Label or TextArea"; return dynamic_cast<vorl::Label*>(w);
    case Need::IMAGE: kindName = "an Image"; return dynamic_cast<vorl::Image*>(w);
    case Need::BUTTON: kindName = "a Button"; return dynamic_cast<vorl::vorlButton*>(w);
    case Need::SLIDER: kindName = "a Slider"; return dynamic_cast<vorl::Slider*>(w);
    case Need::CHECK_BOX: kindName = "a CheckBox"; return dynamic_cast<vorl::CheckBox*>(w);
    case Need::STATE_BUTTON:
        kindName = "a TextButton or ImageButton";
        return dynamic_cast<vorl::TextButton*>(w) != nullptr || dynamic_cast<vorl::ImageButton*>(w) != nullptr;
    default: kindName = "a widget"; return w != nullptr;
    }
}

}  // namespace

std::string describeMissing(const Need& need)
{
    const std::string name = need.name;
    // A style row's name is not a screen's, so it is settled before the screen look-up.
    if (need.kind == Need::DIALOG_STYLE) {
        if (vorl::Singleton<vorl::GuiManager>::instance()->getStyleAs<vorl::DialogStyle>(name) != nullptr) return "";
        return "The dialog style \"" + name + "\" is missing";
    }
    if (findScreen(name) == nullptr) return "The screen \"" + name + "\" is missing";
    if (need.kind == Need::SCREEN) return "";
    vorl::Widget* widget = findWidget(name, need.widget);
    // The kind is named also when no widget has the name at all.
    const char* kindName = "";
    if (isKind(widget, need.kind, kindName)) return "";
    return "The widget \"" + std::string(need.widget) + "\" of \"" + name + "\" is missing or not " + kindName;
}

const std::vector<Need>& tutorialNeeds()
{
    // showTutorialPage uses exactly these, so a widget added there needs a row here too.
    static const std::vector<Need> needs = {
        {Need::SCREEN, "Tutorial"},
        {Need::LABEL, "Tutorial", "t/text"},
        {Need::IMAGE, "Tutorial", "t/image"},
        {Need::BUTTON, "Tutorial", "t/next"},
    };
    return needs;
}
