/*
 * Drives a whole Engine on the headless platform through start, window messages, fullscreen
 * switches, failed starts and release. Tests built on EngineTest find the engine running: they
 * post messages or advance the test clock, call update, then check the engine's state and the log.
 * Tests of failed starts and late listeners create and destroy the singleton by hand. Singletons,
 * the logger count and forced platform settings outlive a test, so whatever a test sets up by hand
 * it must also undo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Headless.h"
#include "KGameWindow.h"
#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Graphic.h"
#include "engine/variables/Variable.h"
#include "gui/GuiManager.h"
#include "support/CodeRecorder.h"
#include "support/EngineFixture.h"
#include "support/SceneFixture.h"
#include "tools/headless/HeadlessStart.h"

namespace {

using namespace vorl;
using vorl::testkit::logEntries;

class EngineRun : public testkit::EngineTest {};

TEST_F(EngineRun, InitLogsItsStepsAndPublishesTheWindowSize)
{
    // An entry is the message level, a colon and the text, in the order written.
    const std::vector<std::string> entries = logEntries(logText());
    // clang-format off
    const std::vector<std::string> expected = {
        "3:New Logger Registered",           // the test's logger
        "3:Initialising Misc Tools",
        "3:Initialising Misc Tools .. OK",
        "3:Checking OGL Support",
        "3:Creating window",
        "3:Creating window .. OK",
        "3:New Logger Registered",           // the Engine's own logger part
        "3:Initialising Resource Manager",
        "3:New Logger Registered",           // the ResourceManager is a logger too
        "3:Initialising Event Manager",
        "3:Initialising Sprite Manager",
        "3:Initialising Trigger Manager",
        "3:Initialising Overlay Manager",
        "3:Initialising Input Manager",
        "3:Initialising Sound Manager",
        "3:Initialising Collision Manager",
        "3:Initialising Variable Manager",
        "3:Initialising Font Manager",
        "3:Initialising Animation Manager",
        "3:Initialising GUI Manager",
    };
    // clang-format on
    std::vector<std::string> steps;
    // What the renderer reports about itself is left out of the comparison. With position 0, rfind
    // can match only at the start, so this drops entries that begin with "3:Renderer" and keeps
    // one that merely mentions it later.
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(steps),
                 [](const std::string& e) { return e.rfind("3:Renderer", 0) != 0; });
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(Singleton<VariableManager>::instance()->geti("width"), 800);
    EXPECT_EQ(Singleton<VariableManager>::instance()->geti("height"), 600);
}

TEST_F(EngineRun, ACloseRequestEndsTheFrameAtOnce)
{
    // Time has to pass first: without it the elapsed time would be 0 even if the clock step had
    // run.
    plat::test::advance(100);
    plat::test::postClose();
    engine()->update(engine()->getTime());
    EXPECT_TRUE(engine()->isQuitting());
    EXPECT_EQ(engine()->getTimer().getElapsed(), 0u);  // the clock step did not run
    // A main loop may still call render after the update that met the close request.
    EXPECT_NO_THROW(engine()->render());
}

TEST_F(EngineRun, DeactivationPausesOnlyRunningClocksAndReactivationResumesThem)
{
    Timer running;
    running.init();
    // The engine now looks after two clocks, its own and this one, and activation has to treat
    // both alike.
    engine()->setGameTimer(&running);
    plat::test::advance(100);
    plat::test::postActivation(false);
    engine()->update(engine()->getTime());
    EXPECT_FALSE(engine()->getTimer().isRunning());
    EXPECT_FALSE(running.isRunning());
    // Both clocks stopped at 100, so after these 5000 they must still read 100 and not 5100.
    plat::test::advance(5000);
    plat::test::postActivation(true);
    engine()->update(engine()->getTime());
    EXPECT_TRUE(engine()->getTimer().isRunning());
    EXPECT_TRUE(running.isRunning());
    EXPECT_EQ(running.getTime(), 100u);  // the inactive span counts for neither clock
    EXPECT_EQ(engine()->getTime(), 100u);

    // A clock the game paused itself stays paused after reactivation.
    running.pause();
    plat::test::postActivation(false);
    engine()->update(engine()->getTime());
    plat::test::postActivation(true);
    engine()->update(engine()->getTime());
    EXPECT_FALSE(running.isRunning());
    EXPECT_TRUE(engine()->getTimer().isRunning());
    // The engine holds a pointer to a local timer, so it is taken back before that timer goes out
    // of scope. Null makes the engine's own timer the game timer again.
    engine()->setGameTimer(nullptr);
    EXPECT_EQ(engine()->getGameTimer(), &engine()->getTimer());
}

TEST_F(EngineRun, ApplicationEventsReachTheEnginesOwnList)
{
    testkit::CodeRecorder<AppListener> watcher(0x0FFFFFFF);
    watcher.init();
    plat::test::postActivation(false);
    engine()->update(engine()->getTime());
    plat::test::postActivation(true);
    engine()->update(engine()->getTime());
    // Deactivation arrives as code 4 and activation as code 2, in the order the messages were
    // posted.
    EXPECT_EQ(watcher.codes, (std::vector<int>{4, 2}));
    // The event is handled within the call, so the engine is quitting without another update. The
    // caller does not delete the event.
    engine()->cast(nullptr, new AppEvent(AppEvent::QUIT));
    EXPECT_TRUE(engine()->isQuitting());
}

TEST_F(EngineRun, ToggleFullscreenGoesBothWays)
{
    ASSERT_FALSE(engine()->getWindow()->isFullscreen());
    // The setting and the real window are both checked after each switch, since either could
    // change without the other.
    EXPECT_TRUE(engine()->toggleFullscreen());
    EXPECT_EQ(engine()->getDisplaySettings().windowed, 0);
    EXPECT_TRUE(engine()->getWindow()->isFullscreen());
    EXPECT_TRUE(engine()->toggleFullscreen());
    EXPECT_EQ(engine()->getDisplaySettings().windowed, 1);
    EXPECT_FALSE(engine()->getWindow()->isFullscreen());
    const auto entries = logEntries(logText());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "3:Toggling from windowed to fullscreen"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "3:Toggling from fullscreen to windowed"), entries.end());
}

TEST_F(EngineRun, ASecondInitThrowsBeforeItTouchesAnything)
{
    // A picture drawn before: its texture lives on the window's renderer.
    Graphic dot(2, 2, 0xFF00FF00u, 0xFF00FF00u, true);
    // Capture is turned on before the frame is painted, so that its pixels can be read back
    // afterwards.
    plat::test::setFrameCapture(true);
    testkit::PaintOverlay paint([&] { dot.draw(10, 10); });
    paint.draw();
    frame();
    // The mask drops the top byte and leaves the three colour bytes to compare.
    ASSERT_EQ(plat::test::pixel(10, 10) & 0xFFFFFFu, 0x00FF00u);
    KGameWindow* window = engine()->getWindow();
    // Moves the clock away from its start, so that a restart by the second init would show as a
    // different time.
    plat::test::advance(250);
    engine()->update(engine()->getTime());
    const std::uint32_t time = engine()->getTime();
    const std::size_t lines = logEntries(logText()).size();

    EXPECT_EQ(testkit::messageOf([&] { engine()->init(); }), "Object being initialised twice.");
    EXPECT_EQ(logEntries(logText()).size(), lines);
    EXPECT_EQ(engine()->getWindow(), window);
    EXPECT_EQ(engine()->getTime(), time);  // the clock was not restarted
    // Rendering emptied the queue, so the overlay has to be queued again. The same green pixel
    // shows that the texture, and with it the renderer, outlived the refused init.
    paint.draw();
    frame();
    EXPECT_EQ(plat::test::pixel(10, 10) & 0xFFFFFFu, 0x00FF00u);
}

TEST_F(EngineRun, DisplaySettingsAreFixedAfterInit)
{
    DisplaySettings other;
    other.width = 1024;
    // After init the call is ignored without an exception: the width stays 800, not 1024.
    engine()->setDisplaySettings(other);
    EXPECT_EQ(engine()->getDisplaySettings().width, 800);
}

TEST(DisplaySettingsTitle, IsCopiedBounded)
{
    DisplaySettings d;
    d.setTitle(std::string(300, 'x'));
    // Of the 300 characters 127 are kept, followed by the zero that ends the string.
    EXPECT_EQ(std::string(d.title).size(), 127u);
}

TEST(EngineFailure, NoRendererThrowsAndReleaseUndoesTheRest)
{
    testkit::TempDir dir;
    testkit::startHeadless(dir.path());
    // This holds for the whole process and is set back below; otherwise later tests could not
    // start an engine.
    plat::test::forceNoAcceleration(true);
    {
        // This logger is registered before the engine and released after it, so the log stays open
        // through the failed init and the destroy.
        Logger game;
        game.init();
        Singleton<Engine>::create();
        Singleton<Engine>::instance()->setGuiToolkit(GuiManager::toolkit());
        Singleton<Engine>::instance()->setSupportSite("https://support.example/vorl");
        try {
            Singleton<Engine>::instance()->init();
            FAIL() << "init should throw";
        } catch (const Exception& e) {
            // Only the start of the message is compared here; the support site set above is looked
            // for separately.
            EXPECT_EQ(e.getMessage().rfind("OpenGL drivers are not properly installed on your computer", 0), 0u);
            EXPECT_NE(
                e.getMessage().find(Singleton<Engine>::instance()->supportSite() + "'s Frequently Asked Questions"),
                std::string::npos);
        }
        Singleton<Engine>::destroy();
        EXPECT_FALSE(Singleton<EventManager>::isCreated());
        game.release();
    }
    plat::test::forceNoAcceleration(false);
    const std::string log = testkit::readFile(dir.file("VORL.log.html"));
    EXPECT_NE(log.find("</html>"), std::string::npos);  // the last logger closed it
    EXPECT_EQ(Logger::loggerCount(), 0);
}

TEST(EngineFailure, AWindowThatCannotBeMadeThrowsAndReleaseUndoesTheRest)
{
    testkit::TempDir dir;
    testkit::startHeadless(dir.path());
    {
        Logger game;
        game.init();
        Singleton<Engine>::create();
        Singleton<Engine>::instance()->setGuiToolkit(GuiManager::toolkit());
        DisplaySettings display;
        display.width = 0;  // no window has no pixels
        Singleton<Engine>::instance()->setDisplaySettings(display);
        // The exception carries the name of the step that failed. The log ends with the same step
        // and has no ".. OK" entry after it.
        EXPECT_EQ(testkit::messageOf([] { Singleton<Engine>::instance()->init(); }), "Creating game window");
        const auto entries = logEntries(testkit::readFile(dir.file("VORL.log.html")));
        EXPECT_EQ(entries.back(), "3:Creating window");
        // The event manager is made after the window, so a start that fails at the window has not
        // reached it.
        EXPECT_FALSE(Singleton<EventManager>::isCreated());
        Singleton<Engine>::destroy();
        game.release();
    }
    EXPECT_NE(testkit::readFile(dir.file("VORL.log.html")).find("</html>"), std::string::npos);
    EXPECT_EQ(Logger::loggerCount(), 0);
}

TEST(EngineFailure, InitWithoutAGuiToolkitThrowsBeforeAnyStep)
{
    // No platform folder and no logger are set up here: the toolkit check comes before any step
    // that would need them.
    Singleton<Engine>::create();
    Engine* e = Singleton<Engine>::instance();
    EXPECT_EQ(testkit::messageOf([e] { e->init(); }),
              "The Engine was given no GUI toolkit to make its GUI manager from.");
    EXPECT_EQ(e->getWindow(), nullptr);
    EXPECT_FALSE(Singleton<EventManager>::isCreated());
    Singleton<Engine>::destroy();
}

TEST(EngineFailure, OperationsBeforeInitThrow)
{
    // Created but not initialised: each of these calls has to refuse with an exception instead of
    // using parts that do not exist yet.
    Singleton<Engine>::create();
    Engine* e = Singleton<Engine>::instance();
    EXPECT_THROW(e->update(0), Exception);
    EXPECT_THROW(e->toggleFullscreen(), Exception);
    EXPECT_THROW(e->addGameListener(nullptr, 1), Exception);
    EXPECT_THROW(e->cast(nullptr, new GameEvent(1)), Exception);  // the event is still freed
    Singleton<Engine>::destroy();
}

TEST(EngineFailure, TheActivationHookWithoutAnEventManagerDropsTheEvent)
{
    // The case depends on earlier tests having destroyed their engine, so it stops here if an
    // event manager is left over.
    ASSERT_FALSE(Singleton<EventManager>::isCreated());
    // The event it makes is freed (the sanitizer build checks for the leak)
    // and the kit goes on handling every message.
    EXPECT_TRUE(Engine::activationCallback(nullptr, K_MSG_ACTIVATEAPP, 1, 0));
    EXPECT_TRUE(Engine::activationCallback(nullptr, K_MSG_ACTIVATEAPP, 0, 0));
    // A message other than the activation one is also answered with true.
    EXPECT_TRUE(Engine::activationCallback(nullptr, K_MSG_ACTIVATEAPP + 1, 0, 0));
}

TEST(ListenerLifetime, DestroyedAfterTheEngineWithoutThrowing)
{
    testkit::TempDir dir;
    testkit::startHeadless(dir.path());
    Logger game;
    game.init();
    headless::startEngine("Wendrath");
    class Late : public KeyListener {
    public:
        Late() : KeyListener(2) {}
        bool handleEvent(EventSender*, Event*) override { return true; }
    };
    // Made on the heap so that the test decides when it dies, which is after the engine it
    // registered with.
    auto* late = new Late();
    late->init();
    Singleton<Engine>::destroy();
    delete late;  // must not throw or touch the deleted Engine
    // Released last, because logging without an open log throws and the log must outlast both the
    // engine and the listener.
    game.release();
}

}  // namespace

namespace {

using namespace vorl;
using vorl::testkit::logEntries;

class EngineShutdown : public testkit::EngineTest {};

// Release deletes the managers in its order, the Engine's application
// listener leaves, the event and resource managers go, and the Engine's own
// dispatcher part and logger part are released last.
TEST_F(EngineShutdown, ReleaseLogsEachStepInOrder)
{
    // Counts the entries written during the start, so that only those of the release are compared.
    const std::size_t before = logEntries(logText()).size();
    // The test's own logger is still registered, so the log stays open and readable while the
    // engine writes its release steps.
    Singleton<Engine>::destroy();
    std::vector<std::string> entries = logEntries(logText());
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(before));
    // clang-format off
    const std::vector<std::string> expected = {
        "3:Deleting InputManager",
        "3:Deleting OverlayManager",
        "3:Deleting TriggerManager",
        "3:Deleting SpriteManager",
        "3:Deleting AnimationManager",
        "3:Deleting GuiManager",
        "3:Deleting FontManager",
        "3:Deleting EventManager",   // the singleton
        "3:Deleting ResourceManager",
        "2:Releasing Resources",
        "2:Resources Released",
        "3:Logger Released",         // the ResourceManager's logger
        "3:Deleting EventManager",   // the Engine's own dispatcher part
        "3:Logger Released",         // the Engine's logger part
    };
    // clang-format on
    EXPECT_EQ(entries, expected);
}

}  // namespace
