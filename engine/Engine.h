#pragma once
#include <cstdint>
#include <string>

#include "engine/GuiSystem.h"
#include "engine/core/Logger.h"
#include "engine/core/Timer.h"
#include "engine/events/DispatchList.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventManager.h"

class KGameWindow;

namespace vorl {

// The display request the game fills before Engine::init.
struct DisplaySettings {
    std::uint16_t width = 800;
    std::uint16_t height = 600;
    std::uint16_t bitsPerPixel = 16;
    std::uint16_t windowed = 1;            // 0: full screen
    std::uint16_t textureSmoothing = 1;    // non-zero: linear filtering
    std::int16_t maxFramesPerSecond = 60;  // 0 or less: no cap
    char title[128] = {};

    // Copies at most 127 characters and keeps the field zero-terminated.
    void setTitle(const std::string& text);
};

// The engine's centre: owns the window, the engine clock and the managers
// (the GUI manager made through the toolkit handed to it), runs one frame of
// work in update and paints it in render. It is also the second dispatch
// stage: input that no screen handled, application events, the game's
// events, bindings and joysticks end in handleEvent, which gives each to the
// listener list of its type.
//
// Its "initialised" state is its application-listener part's, set when init
// has made and started every manager.
class Engine : public Logger, public EventManager, public _AppListener {
public:
    Engine();
    ~Engine() override;

    // Opens the window and makes and starts every manager, logging each step.
    // Throws on failure, and at once without a GUI toolkit; release undoes
    // whatever part of it was done.
    void init() override;
    void release() override;
    bool isInitialised() const { return _AppListener::isInitialised(); }
    void checkInit() const { _AppListener::checkInit(); }

    // One frame: window message, engine clock, input, triggers (while the
    // game clock runs), sprites, GUI, overlays, collision.
    void update(std::uint32_t timeMs);
    // Clear, paint the queued overlays, flip.
    void render();

    // Delivers the event to the list of its type, then deletes it.
    void cast(EventSender* sender, Event* event) override;
    // Delivers without taking the event; always true.
    bool handleEvent(EventSender* sender, Event* event) override;

    // Window-message hook: turns activation (message 28) into application
    // events cast on the EventManager singleton.
    static bool activationCallback(void* window, unsigned message, std::uintptr_t first, std::intptr_t second);

    void addGameListener(EventListener* listener, int mask);
    void removeGameListener(EventListener* listener, int mask);
    void addJoypadListener(EventListener* listener, int mask);
    void removeJoypadListener(EventListener* listener, int mask);
    void addBindListener(EventListener* listener, int mask) { binds_.add(listener, mask); }
    void removeBindListener(EventListener* listener, int mask) { binds_.remove(listener, mask); }

    bool toggleFullscreen();

    // The game clock reads this timer from now on; null selects the engine
    // clock again.
    void setGameTimer(Timer* timer);
    Timer* getGameTimer() const { return gameClock_; }
    Timer& getTimer() { return engineClock_; }
    std::uint32_t getTime() const { return engineClock_.getTime(); }

    // Ignored once the Engine is initialised.
    void setDisplaySettings(const DisplaySettings& settings);
    DisplaySettings getDisplaySettings() const { return display_; }
    // What init makes the GUI manager from and release deletes it with;
    // needed before init, ignored once the Engine is initialised.
    void setGuiToolkit(const GuiToolkit& toolkit);

    std::string getAppPath() const { return appPath_; }
    KGameWindow* getWindow() const { return window_; }
    bool isQuitting() const { return quit_; }
    void quit() { quit_ = true; }

    const DispatchList& gameList() const { return games_; }
    const DispatchList& bindList() const { return binds_; }
    const DispatchList& joypadList() const { return joypads_; }

    // The address named in the message init throws when the machine cannot
    // render: the program's support page, handed in before init (empty until
    // then; the engine has none of its own).
    void setSupportSite(const std::string& address) { supportSite_ = address; }
    const std::string& supportSite() const { return supportSite_; }

private:
    void onActivation(int code);

    DisplaySettings display_;
    GuiToolkit guiToolkit_;
    // Made by init from the toolkit; not owned.
    GuiSystem* gui_ = nullptr;
    KGameWindow* window_ = nullptr;
    Timer engineClock_;
    Timer* gameClock_;
    bool quit_ = false;
    std::string appPath_;
    std::string supportSite_;
    DispatchList games_;
    DispatchList binds_;
    DispatchList joypads_;
    // The clocks that a deactivation paused, resumed on reactivation.
    bool pausedEngineClock_ = false;
    Timer* pausedGameClock_ = nullptr;
};

}  // namespace vorl
