#pragma once
// What the menu controller's rows look up, checked once at its start.
#include <string>
#include <vector>

#include "game/menus/GuiController.h"

// Empty when the need is there; else what is missing, for the log
// ("The screen \"HighScores\" is missing").
std::string describeMissing(const GuiController::Need& need);

// The "Tutorial" screen and its text, image and page button.
const std::vector<GuiController::Need>& tutorialNeeds();
