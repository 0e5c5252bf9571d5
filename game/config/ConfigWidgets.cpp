/*
 * Turns the config record into what the menus show: one function formats the best score as label
 * text, the other pushes that text and the visibility of several widgets to the screens by name.
 */
#include "game/config/ConfigWidgets.h"

#include <cstdio>

#include "game/config/Difficulty.h"
#include "game/core/Screens.h"

std::string highScoreText(const GameConfig& config)
{
    if (config.bestScore == 0) return "You don't have a $nl$ high score recorded yet.";
    char text[128];
    // A bestTime of 125 gives 125 / 60 = 2 and 125 % 60 = 5, shown as 02:05; a score of 950 is
    // padded to 000950.
    std::snprintf(text, sizeof text, "LEVEL: %s $nl$ SCORE: %06u $nl$ TIME: %02u:%02u",
                  upperCase(difficultyName(config.bestDifficulty)).c_str(), config.bestScore, config.bestTime / 60u,
                  config.bestTime % 60u);
    return text;
}

void refreshConfigWidgets(const GameConfig& config)
{
    const bool allTips = config.allTipsShown();
    setWidgetShown("Options", "options/tips", allTips);
    setWidgetShown("Options", "options/tipslabel", allTips);
    setWidgetShown("PlayMenu", "pm/arrow", (config.progress & GameConfig::kTutorialDone) == 0);
    setLabelText("HighScores", "hs/title", highScoreText(config));
    if (config.bestScore == 0) setWidgetShown("HighScores", "hs/upload", false);
}
