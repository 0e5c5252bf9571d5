/*
 * Gives the game access to GUI screens and widgets by name. The functions all rest on findScreen,
 * which answers null until the GuiManager exists, so callers need not check whether the GUI is up
 * or a name is present. Text is passed only to labels and state only to the two button types, told
 * apart by dynamic_cast.
 */
#include "game/core/Screens.h"

#include "gui/Button.h"
#include "gui/ImageButton.h"
#include "gui/Label.h"

vorl::WidgetHolder* findScreen(const std::string& screen)
{
    if (!vorl::Singleton<vorl::GuiManager>::isCreated()) return nullptr;
    return vorl::Singleton<vorl::GuiManager>::instance()->getHolder(screen);
}

void showScreen(const std::string& screen)
{
    if (vorl::WidgetHolder* holder = findScreen(screen)) holder->show();
}

void hideScreen(const std::string& screen)
{
    if (vorl::WidgetHolder* holder = findScreen(screen)) holder->hide();
}

bool isScreenVisible(const std::string& screen)
{
    vorl::WidgetHolder* holder = findScreen(screen);
    return holder != nullptr && holder->isVisible();
}

void setLabelText(const std::string& screen, const std::string& widget, const std::string& text)
{
    if (auto* label = findWidget<vorl::Label>(screen, widget)) label->setText(text);
}

std::string labelText(const std::string& screen, const std::string& widget)
{
    auto* label = findWidget<vorl::Label>(screen, widget);
    // An empty string can mean a missing label as well as one without text.
    return label != nullptr ? label->getText() : std::string();
}

void setWidgetShown(const std::string& screen, const std::string& widget, bool shown)
{
    vorl::Widget* w = findWidget(screen, widget);
    if (w == nullptr) return;
    if (shown) w->show();
    else w->hide();
}

void setButtonState(const std::string& screen, const std::string& widget, int state)
{
    vorl::Widget* w = findWidget(screen, widget);
    // A dynamic_cast of null yields null, so a missing widget falls through both branches, just
    // like a widget of another type.
    if (auto* image = dynamic_cast<vorl::ImageButton*>(w)) image->setState(state);
    else if (auto* text = dynamic_cast<vorl::TextButton*>(w)) text->setState(state);
}

int buttonState(const std::string& screen, const std::string& widget)
{
    vorl::Widget* w = findWidget(screen, widget);
    if (auto* image = dynamic_cast<vorl::ImageButton*>(w)) return image->getState();
    if (auto* text = dynamic_cast<vorl::TextButton*>(w)) return text->getState();
    return -1;
}
