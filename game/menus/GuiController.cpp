#include "game/menus/GuiController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "game/modes/GameLogic.h"
#include "game/triggers/ReadyGoTrigger.h"
#include "gui/GuiManager.h"

using vorl::Singleton;

namespace {

Game* game() { return Singleton<Game>::instance(); }

void hideAll(std::initializer_list<const char*> screens)
{
    for (const char* screen : screens) hideScreen(screen);
}

// ---- actions, one per row of the table below

void closeTip(GuiController&, vorl::EventSender*, int)
{
    Singleton<vorl::GuiManager>::instance()->closeDialog();
    Singleton<vorl::TriggerManager>::instance()->addTrigger(new ReadyGoTrigger());
}

void resumeGame(GuiController&, vorl::EventSender*, int)
{
    hideScreen("EscMenu");
    showScreen("InGame");
    playClick();
    if (GameLogic* mode = game()->getLogic()) mode->resume();
}

void quitGame(GuiController&, vorl::EventSender*, int)
{
    if (!Singleton<vorl::VariableManager>::instance()->getb("arcade")) castGameEvent(EVENT_LEVEL_LOST);
    game()->deleteLogic();
    hideScreen("EscMenu");
    playClick();
    showScreen("MainMenu");
}

void resultToMenu(GuiController&, vorl::EventSender*, int)
{
    hideAll({"ArcadeLose", "PuzzleWin", "NormalLose"});
    showScreen("MainMenu");
    playClick();
}

void retry(GuiController&, vorl::EventSender*, int)
{
    hideAll({"ArcadeLose", "NormalLose", "PuzzleWin"});
    playClick();
    game()->reloadLevel();
}

void lostToMaze(GuiController&, vorl::EventSender*, int)
{
    hideAll({"InGame", "NormalLose"});
    showScreen("Maze");
    playClick();
}

void nextTile(GuiController&, vorl::EventSender*, int)
{
    playClick();
    hideScreen("NormalWin");
    showScreen("Maze");
}

void wonToMenu(GuiController&, vorl::EventSender*, int)
{
    playClick();
    hideScreen("NormalWin");
    showScreen("MainMenu");
}

void pauseFromButton(GuiController&, vorl::EventSender*, int)
{
    // Exactly as if Escape had been released in play.
    GameLogic* mode = game()->getLogic();
    if (mode == nullptr) return;
    vorl::KeyEvent escape(1, GameLogic::kEscapeKey);
    mode->handleEvent(nullptr, &escape);
}

std::string senderName(vorl::EventSender* sender)
{
    auto* widget = dynamic_cast<vorl::Widget*>(sender);
    return widget != nullptr ? widget->getName() : std::string();
}

}  // namespace

void playClick() { Singleton<vorl::SoundManager>::instance()->play("buttonclic.ogg"); }

const std::vector<GuiController::Action>& GuiController::actions()
{
    static const std::vector<Action> rows = {
        {{"em/play"}, 1, resumeGame},
        {{"em/quit"}, 1, quitGame},
        {{"al/tomenu", "pw/tomenu"}, 1, resultToMenu},
        {{"nl/tomaze"}, 1, lostToMaze},
        {{"al/retry", "nl/retry", "pw/retry"}, 1, retry},
        {{"nw/next"}, 1, nextTile},
        {{"nw/tomenu"}, 1, wonToMenu},
        {{"Tip"}, kAnyCode, closeTip},
        {{"ig/quit"}, 1, pauseFromButton},
    };
    return rows;
}

const std::vector<GuiController::Subscription>& GuiController::subscriptions()
{
    static const std::vector<Subscription> table = {
        {{"em/play", "em/quit", "al/tomenu", "al/retry", "nl/tomaze", "nl/retry", "pw/tomenu", "pw/retry"}, 1},
        {{"nw/next", "nw/tomenu"}, 1},
        {{"ig/quit"}, 1},
    };
    return table;
}

GuiController::GuiController() : vorl::GuiListener(0) {}

GuiController::~GuiController() = default;

void GuiController::init()
{
    vorl::GuiListener::init();
    for (const Subscription& s : subscriptions())
        for (const std::string& name : s.names) listen(name, s.mask);
    showScreen("MainMenu");
}

bool GuiController::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    const std::string name = senderName(sender);
    const int code = event->getCode();
    for (const Action& row : actions()) {
        if (std::find(row.senders.begin(), row.senders.end(), name) == row.senders.end()) continue;
        if (row.codes != kAnyCode && (row.codes & code) == 0) continue;
        row.act(*this, sender, code);
        return true;
    }
    vorl::Logger::log("event received from \"" + name + "\"", 3);
    return true;
}
