#pragma once
// Screens and their widgets by name. A screen or widget that the screen
// files do not provide is skipped: every look-up answers null for it and the
// setters do nothing.
#include <string>

#include "engine/core/Singleton.h"
#include "gui/GuiManager.h"

vorl::WidgetHolder* findScreen(const std::string& screen);

template <class T = vorl::Widget>
T* findWidget(const std::string& screen, const std::string& widget)
{
    vorl::WidgetHolder* holder = findScreen(screen);
    return holder != nullptr ? dynamic_cast<T*>(holder->getWidget(widget)) : nullptr;
}

void showScreen(const std::string& screen);
void hideScreen(const std::string& screen);
bool isScreenVisible(const std::string& screen);
// The text of a Label (or TextArea) of the screen.
void setLabelText(const std::string& screen, const std::string& widget, const std::string& text);
std::string labelText(const std::string& screen, const std::string& widget);
// A widget of the screen is shown or hidden.
void setWidgetShown(const std::string& screen, const std::string& widget, bool shown);
// The state of an ImageButton or a TextButton (0 idle .. 3 disabled); -1 for
// neither.
void setButtonState(const std::string& screen, const std::string& widget, int state);
int buttonState(const std::string& screen, const std::string& widget);
