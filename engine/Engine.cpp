/*
 * Brings up the window, the clocks and the managers, drives them frame by frame, and passes events
 * on to the listeners. Settings and the GUI toolkit must be given before init; release then undoes
 * init and also copes with one that threw part-way. Each frame calls update and then render, both
 * working on the singletons that init created. Key, mouse and application events go through
 * deliver, while game, joypad and bind events walk lists the engine keeps itself. Loss of focus
 * pauses the running clocks, which in turn holds back the triggers timed by the game clock.
 */
#include "engine/Engine.h"

#include <cstring>
#include <memory>

#include "KAppTools.h"
#include "KGameWindow.h"
#include "KGraphic.h"
#include "Platform.h"
#include "engine/collision/CollisionManager.h"
#include "engine/core/Exception.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/fonts/FontManager.h"
#include "engine/input/InputManager.h"
#include "engine/overlays/OverlayManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimationManager.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"

namespace vorl {

// The buffer is cleared first and its last byte is never written, so the title always ends in a
// zero; a longer text is cut off.
void DisplaySettings::setTitle(const std::string& text)
{
    std::memset(title, 0, sizeof(title));
    std::strncpy(title, text.c_str(), sizeof(title) - 1);
}

namespace {

// The line is logged before the call, so when an init throws, the log ends with the manager it was
// in. The singleton must have been created already.
template <class Manager>
void initManager(const char* line)
{
    Logger::log(line, 3);
    Singleton<Manager>::instance()->init();
}

// Skips a manager that was never created, which lets release run after an init that stopped early.
template <class Manager>
void deleteManager()
{
    if (Singleton<Manager>::isCreated()) Singleton<Manager>::destroy();
}

// An entry with mask 0 belongs to a listener that has gone but still takes up a place in the list.
std::size_t liveEntries(const DispatchList& list)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].mask != 0) ++n;
    return n;
}

// What the engine holds alive, for the census lines of the event record.
std::string census()
{
    // Gives an empty string unless everything read below exists, as instance() is used without
    // further checks.
    if (!Singleton<Engine>::isCreated() || !Singleton<TriggerManager>::isCreated() ||
        !Singleton<SpriteManager>::isCreated() || !Singleton<EventManager>::isCreated())
        return std::string();
    std::size_t sprites = 0;
    const std::vector<SpriteGroup*>& groups = Singleton<SpriteManager>::instance()->items();
    for (const SpriteGroup* group : groups) sprites += group->members().size();
    const Engine* engine = Singleton<Engine>::instance();
    const EventManager* events = Singleton<EventManager>::instance();
    // Key, mouse and application listeners are counted on the EventManager singleton, the other
    // three kinds on the engine.
    const DispatchList* lists[] = {&events->keyList(),  &events->mouseList(), &events->appList(),
                                   &engine->gameList(), &engine->bindList(),  &engine->joypadList()};
    std::size_t listeners = 0;
    // Entries of listeners gone and not yet swept by a walk of their list.
    std::size_t gone = 0;
    // A list of five entries, two of them with mask 0, adds 3 to listeners and 2 to gone.
    for (const DispatchList* list : lists) {
        const std::size_t live = liveEntries(*list);
        listeners += live;
        gone += list->size() - live;
    }
    return "triggers=" + std::to_string(Singleton<TriggerManager>::instance()->getTriggerCount()) +
           " groups=" + std::to_string(groups.size()) + " sprites=" + std::to_string(sprites) +
           " listeners=" + std::to_string(listeners) + " gone=" + std::to_string(gone);
}

}  // namespace

// Game time is engine time until setGameTimer supplies another clock.
Engine::Engine() : _AppListener(0x0FFFFFFF), gameClock_(&engineClock_), appPath_(KAppTools::makeFilePath("/")) {}

// A destructor must not let an exception out, or the program is terminated. The call names
// Engine::release because virtual dispatch no longer reaches a derived class here.
Engine::~Engine()
{
    try {
        Engine::release();
    } catch (const Exception&) {
    }
}

void Engine::init()
{
    // Before any step: a second init must not recreate the live window (its
    // textures would be lost) or restart the clock.
    if (Logger::isInitialised()) throw Exception("Object being initialised twice.");
    // Both functions are required before the window is made: create is used further down, destroy
    // in release.
    if (guiToolkit_.create == nullptr || guiToolkit_.destroy == nullptr)
        throw Exception("The Engine was given no GUI toolkit to make its GUI manager from.");
    Logger::log("Initialising Misc Tools", 3);
    KAppTools::init();
    Logger::log("Initialising Misc Tools .. OK", 3);

    // A window left by an init that threw is used again rather than leaked.
    if (window_ == nullptr) window_ = new KGameWindow();

    Logger::log("Checking OGL Support", 3);
    if (!window_->isHardwareAccelerated()) {
        throw Exception(
            "OpenGL drivers are not properly installed on your computer or your graphic card does not support "
            "accelerated graphics. Check " +
            supportSite_ +
            "'s Frequently Asked Questions (FAQ) for more details. You can also upgrade your graphic card's drivers "
            "throught the Upgrade Drivers option next to this game's Startup menu shortcut. Thank you.");
    }

    Logger::log("Creating window", 3);
    if (!window_->createGameWindow(display_.width, display_.height, display_.bitsPerPixel, display_.windowed != 0,
                                   display_.title)) {
        throw Exception("Creating game window");
    }
    Logger::log("Creating window .. OK", 3);
    Logger::log("Renderer: " + plat::rendererSummary(), 3);

    // Activation messages can arrive from here on, before the managers exist; activationCallback
    // catches the Exception a missing one raises.
    window_->setMessageHook(&Engine::activationCallback);
    window_->setMaxFrameRate(display_.maxFramesPerSecond);
    KGraphic::setClearColor(0, 0, 0, 1);
    KGraphic::setTextureQuality(display_.textureSmoothing != 0);

    engineClock_.init();

    Logger::init();
    // The qualified name runs Object's own init for this base and bypasses any override,
    // Engine::init among them.
    static_cast<EventManager*>(this)->Object::init();

    // All managers are created before the first is initialised, so an init may look up any other
    // manager's instance.
    Singleton<ResourceManager>::create();
    Singleton<EventManager>::create();
    Singleton<FontManager>::create();
    gui_ = guiToolkit_.create();
    Singleton<AnimationManager>::create();
    Singleton<SpriteManager>::create();
    Singleton<TriggerManager>::create();
    Singleton<OverlayManager>::create();
    Singleton<InputManager>::create();
    Singleton<SoundManager>::create();
    Singleton<CollisionManager>::create();
    Singleton<VariableManager>::create();
    // The resource manager gets its handlers before any init runs, and so before anything can be
    // loaded through it. Release takes them away again before their targets are destroyed.
    Singleton<ResourceManager>::instance()->setAnimationHandler(Singleton<AnimationManager>::instance());
    Singleton<ResourceManager>::instance()->setFontHandler(Singleton<FontManager>::instance());
    Singleton<ResourceManager>::instance()->setGuiHandler(gui_);

    initManager<ResourceManager>("Initialising Resource Manager");
    initManager<EventManager>("Initialising Event Manager");
    initManager<SpriteManager>("Initialising Sprite Manager");
    initManager<TriggerManager>("Initialising Trigger Manager");
    initManager<OverlayManager>("Initialising Overlay Manager");
    initManager<InputManager>("Initialising Input Manager");
    initManager<SoundManager>("Initialising Sound Manager");
    initManager<CollisionManager>("Initialising Collision Manager");
    initManager<VariableManager>("Initialising Variable Manager");
    // Comes after the EventManager's init, and release undoes it while that manager still exists.
    _AppListener::init();
    initManager<FontManager>("Initialising Font Manager");
    initManager<AnimationManager>("Initialising Animation Manager");
    Logger::log("Initialising GUI Manager", 3);
    gui_->init();

    // Only possible once the VariableManager has been initialised above.
    Singleton<VariableManager>::instance()->seti("width", display_.width);
    Singleton<VariableManager>::instance()->seti("height", display_.height);
    plat::setCensusSource(&census);
}

void Engine::release()
{
    // Undoes whatever init did, also when it stopped half-way.
    plat::setCensusSource(nullptr);
    deleteManager<VariableManager>();
    deleteManager<CollisionManager>();
    deleteManager<SoundManager>();
    deleteManager<InputManager>();
    deleteManager<OverlayManager>();
    deleteManager<TriggerManager>();
    deleteManager<SpriteManager>();
    // The resource manager outlives the three it was handed, so its pointers to them are cleared
    // first.
    if (Singleton<ResourceManager>::isCreated()) {
        Singleton<ResourceManager>::instance()->setAnimationHandler(nullptr);
        Singleton<ResourceManager>::instance()->setGuiHandler(nullptr);
        Singleton<ResourceManager>::instance()->setFontHandler(nullptr);
    }
    deleteManager<AnimationManager>();
    // Called even when init never got as far as create, so a toolkit's destroy has to accept that
    // nothing was made.
    if (guiToolkit_.destroy != nullptr) guiToolkit_.destroy();
    gui_ = nullptr;
    deleteManager<FontManager>();

    if (_AppListener::isInitialised()) _AppListener::release();
    deleteManager<EventManager>();
    deleteManager<ResourceManager>();

    games_.clear();
    binds_.clear();
    joypads_.clear();
    // The window goes only after all managers, so whatever they free in their own release still
    // has a window behind it.
    safeDelete(window_);
    EventManager::release();
    Logger::release();
}

// The order matters: window events come first, then the clock, and only then the managers that
// work from the new time. timeMs goes to overlays and collisions alone; triggers use the game
// clock.
void Engine::update(std::uint32_t timeMs)
{
    checkInit();
    window_->processEvents();
    // A quit ends the update at once, so clocks and managers do not advance in that frame.
    if (window_->isQuitRequested()) {
        quit_ = true;
        return;
    }
    engineClock_.update();
    Singleton<InputManager>::instance()->update();
    // A paused game clock stops the triggers, while sprites, GUI, overlays and collisions are
    // still updated.
    if (gameClock_->isRunning()) Singleton<TriggerManager>::instance()->update(gameClock_->getTime());
    Singleton<SpriteManager>::instance()->update();
    gui_->update();
    Singleton<OverlayManager>::instance()->update(static_cast<int>(timeMs));
    Singleton<CollisionManager>::instance()->update(timeMs);
}

// Resets the view, draws what the overlay queue holds, and then flips the back buffer to show it.
void Engine::render()
{
    KGraphic::setView(0, 0, 0, 1.0f, true);
    Singleton<OverlayManager>::instance()->render();
    window_->flipBackBuffer(true, true);
}

// Takes ownership of the event, which is deleted on return. A listener must not keep the pointer.
void Engine::cast(EventSender* sender, Event* event)
{
    // Stands before checkInit so that the event is freed even if that throws.
    const std::unique_ptr<Event> owned(event);
    checkInit();
    handleEvent(sender, event);
}

// The event's type selects the list and its code selects the listeners in it. The result is true
// for unknown types too.
bool Engine::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    const auto toAll = [&](EventListener* l) { l->handleEvent(sender, event); };
    switch (event->getType()) {
    case Event::KEY:
    case Event::MOUSE: deliver(sender, event); break;
    case Event::APP:
        // The clocks are paused or resumed before the listeners hear of it, so they already see
        // the new state.
        onActivation(event->getCode());
        deliver(sender, event);
        break;
    case Event::JOYPAD: joypads_.walk(event->getCode(), toAll); break;
    case Event::GAME: games_.walk(event->getCode(), toAll); break;
    case Event::BIND: binds_.walk(event->getCode(), toAll); break;
    default: break;
    }
    return true;
}

void Engine::onActivation(int code)
{
    switch (code) {
    case AppEvent::QUIT: quit_ = true; break;
    case AppEvent::DEACTIVATED:
        // Only the clocks running now are paused, so reactivation does not
        // resume a clock the game had paused itself (the pause menu).
        if (engineClock_.isRunning()) {
            engineClock_.pause();
            pausedEngineClock_ = true;
        }
        // When both pointers name the same clock, the step above has dealt with it. Otherwise the
        // clock itself is remembered, not just a flag, because setGameTimer may change the current
        // one before reactivation.
        if (gameClock_ != &engineClock_ && gameClock_->isRunning()) {
            gameClock_->pause();
            pausedGameClock_ = gameClock_;
        }
        break;
    case AppEvent::ACTIVATED:
        if (pausedEngineClock_) engineClock_.resume();
        if (pausedGameClock_ != nullptr) pausedGameClock_->resume();
        // Cleared so that a second activation in a row resumes nothing. A second deactivation
        // finds the clocks stopped and leaves these marks as they are.
        pausedEngineClock_ = false;
        pausedGameClock_ = nullptr;
        break;
    default: break;
    }
}

// Turns the window's activation message into an AppEvent; other messages are passed over. An
// Exception stops here instead of running on into the window's message handling.
bool Engine::activationCallback(void* window, unsigned message, std::uintptr_t first, std::intptr_t second)
{
    if (message != K_MSG_ACTIVATEAPP) return true;
    Event* event = new AppEvent(first != 0 ? AppEvent::ACTIVATED : AppEvent::DEACTIVATED);
    bool handedOver = false;
    try {
        EventManager* manager = Singleton<EventManager>::instance();
        // Set before the call because cast owns the event from its start, even if it throws. Only
        // a failure to get the manager leaves the event to be deleted here.
        handedOver = true;
        manager->cast(nullptr, event);
    } catch (const Exception&) {
        if (!handedOver) delete event;
    }
    return true;
}

// The mask is matched against the code of each GAME event. Release empties the list, so listeners
// have to register again after a new init.
void Engine::addGameListener(EventListener* listener, int mask)
{
    checkInit();
    games_.add(listener, mask);
}

void Engine::removeGameListener(EventListener* listener, int mask)
{
    checkInit();
    games_.remove(listener, mask);
}

void Engine::addJoypadListener(EventListener* listener, int mask)
{
    checkInit();
    joypads_.add(listener, mask);
}

void Engine::removeJoypadListener(EventListener* listener, int mask)
{
    checkInit();
    joypads_.remove(listener, mask);
}

bool Engine::toggleFullscreen()
{
    checkInit();
    Logger::log(
        display_.windowed != 0 ? "Toggling from windowed to fullscreen" : "Toggling from fullscreen to windowed", 3);
    // Flipped before the call, which expects the new mode: 1 becomes 0 and setFullscreen receives
    // true.
    display_.windowed = display_.windowed == 0 ? 1 : 0;
    return window_->setFullscreen(display_.windowed == 0);
}

void Engine::setGameTimer(Timer* timer)
{
    // If the outgoing clock was paused by a deactivation, it is forgotten, so reactivation does
    // not touch a timer its owner may have deleted by then.
    if (pausedGameClock_ == gameClock_) pausedGameClock_ = nullptr;
    // Null returns to the engine clock. The engine never deletes the timer, which must live for as
    // long as it is set.
    gameClock_ = timer != nullptr ? timer : &engineClock_;
}

void Engine::setDisplaySettings(const DisplaySettings& settings)
{
    // Ignored without notice once the engine is initialised, as the window has already been made
    // from the old values.
    if (!isInitialised()) display_ = settings;
}

void Engine::setGuiToolkit(const GuiToolkit& toolkit)
{
    // Fixed from init on, so that release destroys the GUI with the same toolkit that created it.
    if (!isInitialised()) guiToolkit_ = toolkit;
}

}  // namespace vorl
