#pragma once
#include <string>

#include "game/config/GameConfig.h"

// The text of "hs/title": the best score with its difficulty and time, or
// that none is recorded ("$nl$" breaks the lines).
std::string highScoreText(const GameConfig& config);

// The widgets that show the record: the tips switch and its label (shown once
// every tip was seen), the play menu's tutorial arrow (hidden once the
// tutorial is done), the high-score text ("hs/upload" is hidden while no
// score is recorded).
void refreshConfigWidgets(const GameConfig& config);
