// The menu controller's tutorial: six pages of a text and a picture on the
// modal screen "Tutorial", paged with "t/next".
#include "engine/core/Singleton.h"
#include "game/Game.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "game/tips/Tips.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/Label.h"

namespace {

constexpr int kLastPage = kTutorialPages - 1;

}  // namespace

void GuiController::showTutorialPage()
{
    if (!tutorialReady_) return;
    vorl::WidgetHolder* screen = findScreen("Tutorial");
    auto* next = findWidget<vorl::vorlButton>("Tutorial", "t/next");
    ++tutorialPage_;
    if (tutorialPage_ > kLastPage) {
        tutorialPage_ = 0;
        screen->showModal();
        next->setText("Next");
    } else if (tutorialPage_ == kLastPage) {
        next->setText("Exit");
    }
    findWidget<vorl::Label>("Tutorial", "t/text")->setText(tutorialTexts[tutorialPage_]);
    findWidget<vorl::Image>("Tutorial", "t/image")->setSequence(tutorialImages[tutorialPage_], true, 0);
}

void GuiController::nextTutorialPage()
{
    if (tutorialPage_ != kLastPage) {
        showTutorialPage();
        return;
    }
    // Hiding ends the screen's hold on the input.
    hideScreen("Tutorial");
    Game* game = vorl::Singleton<Game>::instance();
    game->getConfig().progress |= GameConfig::kTutorialDone;
    game->saveConfig();
}

bool GuiController::openTutorialInstead()
{
    if ((vorl::Singleton<Game>::instance()->getConfig().progress & GameConfig::kTutorialDone) != 0) return false;
    showTutorialPage();
    return true;
}
