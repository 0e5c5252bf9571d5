// Scripted runs: the step parser, and steps driving input, window events and
// screenshots frame by frame.
#include <sys/stat.h>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"
#include "platform/KInputDevices.h"
#include "platform/Platform.h"

using namespace platform_test;

namespace {

// Each line is loaded as a whole script of its own. Only the parser is tested: no processEvents
// follows, so no step runs.
TEST(Script, AcceptedLines)
{
    ensurePlatform();
    // The edges of what the parser takes: a tab between words, a comment after a step, a carriage
    // return at the end, .PNG in capitals, pointer positions outside the window and the largest
    // 32-bit signed frame number. The key name "substract" is spelled as the parser knows it.
    const char* accepted[] = {
        "",
        "   ",
        "# a comment",
        "0 clock fake",
        "0 mouse 400 300",
        "1 mouse -5 32767",
        "1 press left",
        "1 release right   # trailing comment",
        "2 key down escape",
        "2 key up substract",
        "3\tkey down oem7",
        "3 deactivate",
        "4 activate",
        "5 screenshot shots/frame5.png",
        "5 screenshot /tmp/x.PNG",
        "6 close",
        "2147483647 close",
        "7 close\r",
    };
    for (const char* line : accepted) {
        std::string error;
        EXPECT_TRUE(plat::test::loadScriptText(line, "s.txt", error)) << "'" << line << "': " << error;
    }
    // The last accepted line is still loaded as a script; the reset keeps it from the tests that
    // follow.
    plat::test::reset();
}

TEST(Script, RefusedLinesNameTheFileAndLine)
{
    ensurePlatform();
    struct Case {
        const char* text;
        const char* error;
    };
    // Several cases sit just past a limit or differ in one detail: 2147483648 is one more than the
    // largest frame number, commands and key names must match in case, and a step may not go back
    // to an earlier frame than the one before it.
    const Case cases[] = {
        {"close", "s.txt:1: expected a frame number, got 'close'"},
        {"-1 close", "s.txt:1: expected a frame number, got '-1'"},
        {"1x close", "s.txt:1: expected a frame number, got '1x'"},
        {"2147483648 close", "s.txt:1: expected a frame number, got '2147483648'"},
        {"# c\n\n4", "s.txt:3: missing command after the frame number"},
        {"5 close\n4 close", "s.txt:2: frame 4 comes after frame 5"},
        {"0 jump", "s.txt:1: unknown command 'jump'"},
        {"0 Close", "s.txt:1: unknown command 'Close'"},
        {"0 clock", "s.txt:1: 'clock' takes one argument: fake"},
        {"0 clock real", "s.txt:1: 'clock' takes one argument: fake"},
        {"0 mouse 1", "s.txt:1: 'mouse' takes two whole numbers X Y"},
        {"0 mouse 1 2 3", "s.txt:1: 'mouse' takes two whole numbers X Y"},
        {"0 mouse 1.5 2", "s.txt:1: 'mouse' takes two whole numbers X Y"},
        {"0 mouse 40000 2", "s.txt:1: 'mouse' takes two whole numbers X Y"},
        {"0 press middle", "s.txt:1: 'press' takes one argument: left or right"},
        {"0 release", "s.txt:1: 'release' takes one argument: left or right"},
        {"0 key down", "s.txt:1: 'key' takes down or up and a key name"},
        {"0 key press a", "s.txt:1: 'key' takes down or up and a key name"},
        {"0 key down Escape", "s.txt:1: unknown key name 'Escape'"},
        {"0 key up delete", "s.txt:1: unknown key name 'delete'"},
        {"0 deactivate now", "s.txt:1: 'deactivate' takes no arguments"},
        {"0 close 1", "s.txt:1: 'close' takes no arguments"},
        {"0 screenshot", "s.txt:1: 'screenshot' takes one file name ending in .png"},
        {"0 screenshot a.bmp", "s.txt:1: 'screenshot' takes one file name ending in .png"},
        {"0 screenshot a b.png", "s.txt:1: 'screenshot' takes one file name ending in .png"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(plat::test::loadScriptText(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    EXPECT_FALSE(plat::test::loadScript(programDir() + "no-such-script.txt", error));
    EXPECT_EQ(error, programDir() + "no-such-script.txt: cannot be read");
    // A folder would read as a script without steps, and a pipe would block.
    const TempDir folder;
    EXPECT_FALSE(plat::test::loadScript(folder.path(), error));
    EXPECT_EQ(error, folder.path() + ": cannot be read: it is a folder, not a regular file");
    // Nobody writes to this pipe, so a plain open for reading would wait for good; that the call
    // returns is part of the test.
    ASSERT_EQ(mkfifo(folder.file("pipe.txt").c_str(), 0600), 0);
    EXPECT_FALSE(plat::test::loadScript(folder.file("pipe.txt"), error));
    EXPECT_EQ(error, folder.file("pipe.txt") + ": cannot be read: it is not a regular file");
}

TEST_F(WindowTest, ScriptStepsRunInsideTheirFramesProcessEvents)
{
    const std::string file = programDir() + "steps.txt";
    // The steps of a frame run in the order of the file. Frame 1 has none, which shows that the
    // pointer and the keys keep their state until a later step changes them.
    writeFile(file,
              "# frame 0 is the first processEvents\n"
              "0 mouse 10 20\n"
              "0 key down escape\n"
              "2 press left\n"
              "2 mouse -3 700\n"
              "3 key up escape\n"
              "3 release left\n"
              "3 key down a\n");
    std::string error;
    ASSERT_TRUE(plat::test::loadScript(file, error)) << error;

    // The script replaces the devices from the start, before frame 0 runs.
    EXPECT_FALSE(KInputDevices::isKeyDown(24));
    struct Expect {
        int x, y;
        bool escape, left, a;
    };
    // clang-format off
    const Expect frames[] = {
        {10, 20, true, false, false},
        {10, 20, true, false, false},
        {-3, 700, true, true, false},
        {-3, 700, false, false, true},
        {-3, 700, false, false, true},
    };
    // clang-format on
    for (const Expect& e : frames) {
        // Each pass is one frame, so a row's index is the frame number of the script. After the
        // last step, in frame 4, the key a is still down.
        window->processEvents();
        // The position is passed on as scripted: -3 and 700 lie outside the 800x600 window and are
        // not clamped to it.
        EXPECT_EQ(KInputDevices::getMouseX(), e.x);
        EXPECT_EQ(KInputDevices::getMouseY(), e.y);
        // Key number 24 is the script's escape, and 25 below is its a.
        EXPECT_EQ(KInputDevices::isKeyDown(24), e.escape);
        EXPECT_EQ(KInputDevices::isLeftButtonDown(), e.left);
        EXPECT_FALSE(KInputDevices::isRightButtonDown());
        EXPECT_EQ(KInputDevices::isKeyDown(25), e.a);
        window->flipBackBuffer();
    }
}

// A press keeps where the pointer was as it went down, for its frame, when
// the pointer moves on within the frame: from a script's steps, which run
// inside their frame, and from the seams between two frames alike.
TEST_F(WindowTest, AScriptedPressKeepsWhereItWentDown)
{
    std::string error;
    ASSERT_TRUE(
        plat::test::loadScriptText("0 mouse 10 20\n"
                                   "1 press left\n"
                                   "1 mouse 28 20\n"
                                   "3 mouse 40 40\n"
                                   "3 press right\n"
                                   "3 release right\n",
                                   "s.txt", error))
        << error;
    struct Expect {
        bool left;
        int x, y;
        int mouseX;
    };
    int x = 0, y = 0;
    // One row a frame; x and y count only where left is true. In frame 1 the press goes down at
    // (10, 20) and the pointer moves on to 28, so the two readings differ. In frame 2 the button
    // is still held, but the press position is gone, as it lasts only for the frame of the press.
    const Expect frames[] = {{false, 0, 0, 10}, {true, 10, 20, 28}, {false, 0, 0, 28}, {false, 0, 0, 40}};
    for (const Expect& e : frames) {
        window->processEvents();
        EXPECT_EQ(KInputDevices::getPressPosition(true, x, y), e.left);
        if (e.left) {
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(e.x, e.y));
        }
        EXPECT_EQ(KInputDevices::getMouseX(), e.mouseX);
        // Down and up within a frame: the scripted devices show neither.
        EXPECT_FALSE(KInputDevices::getPressPosition(false, x, y));
        window->flipBackBuffer();
    }

    // The same through the seams: with the script gone, the press and the move are made between
    // two frames and show together in the next processEvents.
    plat::test::reset();
    plat::test::setMouse(100, 100);
    plat::test::setMouseButton(true, true);
    plat::test::setMouse(118, 100);
    EXPECT_FALSE(KInputDevices::getPressPosition(true, x, y));  // not before its frame
    window->processEvents();
    ASSERT_TRUE(KInputDevices::getPressPosition(true, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(100, 100));
    EXPECT_EQ(KInputDevices::getMouseX(), 118);
    // The button was never released, yet a second processEvents ends the press position.
    window->processEvents();
    EXPECT_FALSE(KInputDevices::getPressPosition(true, x, y));
}

// The number is the count of processEvents calls since the last reset or the last script loaded.
// Loading starts it at 0 again, so the step for frame 1 runs in the second call after the load,
// whatever ran before.
TEST_F(WindowTest, TheNextFrameIsNumberedAsTheScriptAndTheRecordNumberIt)
{
    plat::test::reset();
    EXPECT_EQ(plat::test::nextFrame(), 0);
    window->processEvents();
    window->processEvents();
    EXPECT_EQ(plat::test::nextFrame(), 2);
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText("1 mouse 5 5\n", "s.txt", error)) << error;
    EXPECT_EQ(plat::test::nextFrame(), 0);
    window->processEvents();
    EXPECT_EQ(plat::test::nextFrame(), 1);
    window->processEvents();
    EXPECT_EQ(KInputDevices::getMouseX(), 5);
    EXPECT_EQ(plat::test::nextFrame(), 2);
}

TEST_F(WindowTest, ScreenshotIsTheShownFrameSavedAtThatFramesFlip)
{
    const std::string shot = programDir() + "shot.png";
    // A picture left by an earlier run would satisfy the checks for the file.
    std::filesystem::remove(shot);
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText("1 screenshot " + shot + "\n", "s.txt", error)) << error;
    // The screenshot has to work without the frame capture that the pixel checks use.
    plat::test::setFrameCapture(false);

    // Takes the clear colour as 0xRRGGBB and splits it into the three parts from 0 to 1 that
    // setClearColor expects: 0xFF0000 becomes 1, 0, 0.
    auto frame = [&](std::uint32_t clear) {
        window->processEvents();
        KGraphic::setClearColor(((clear >> 16) & 0xFF) / 255.0f, ((clear >> 8) & 0xFF) / 255.0f,
                                (clear & 0xFF) / 255.0f, 1);
        KGraphic::setView(0, 0, 0, 1, true);
        KGraphic::drawRect(100, 100, 110, 105, 0, 255, 0, 1);
        window->flipBackBuffer();
    };
    // The three frames differ in colour, so the saved picture tells which one it holds: red is
    // frame 0, white frame 1 and blue frame 2.
    frame(0xFF0000);
    EXPECT_FALSE(std::filesystem::exists(shot));
    window->setFadeLevel(0.5f);
    frame(0xFFFFFF);  // frame 1: saved with its fade
    // The fade is back to full before the picture is drawn below; otherwise its pixels would be
    // dimmed a second time.
    window->setFadeLevel(1.0f);
    frame(0x0000FF);
    ASSERT_TRUE(std::filesystem::exists(shot));

    // Read it back by drawing it as a picture.
    KGraphic picture;
    ASSERT_TRUE(picture.loadPicture(shot, true, true));
    EXPECT_EQ(picture.getWidth(), 800.0f);
    EXPECT_EQ(picture.getHeight(), 600.0f);
    // Capture has to be on before the flip whose pixels are checked.
    plat::test::setFrameCapture(true);
    KGraphic::setClearColor(0, 0, 0, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    picture.blitRect(0, 0, 800, 600, 0, 0);
    window->flipBackBuffer();
    // White at half fade is 255 * 0.5 = 127.5, about 0x80, and the green rectangle becomes
    // 0x008000 the same way; the tolerance of 2 takes up the rounding.
    EXPECT_TRUE(pixelNear(0, 0, 0x808080, 2));
    EXPECT_TRUE(pixelNear(100, 100, 0x008000, 2));
    // The rectangle runs from 100 up to but not including 110, and from 100 up to 105 downwards:
    // (109, 104) is its last pixel and (110, 104) is background.
    EXPECT_TRUE(pixelNear(109, 104, 0x008000, 2));
    EXPECT_TRUE(pixelNear(110, 104, 0x808080, 2));
}

}  // namespace

namespace {

TEST(ScriptDeathTest, AMalformedScriptFromTheEnvironmentEndsStartUpWithStatus2)
{
    ensurePlatform();
    const std::string file = programDir() + "bad.txt";
    writeFile(file, "0 close\n1 mouse 3\n");
    // The block runs in a child process, so neither the shutdown nor the variable reaches this
    // one. The message is searched for in the child's error output, where the folder may stand in
    // front of the file name.
    EXPECT_EXIT(
        {
            plat::shutdown();
            setenv("VORL_SCRIPT", file.c_str(), 1);
            KAppTools::init();
        },
        ::testing::ExitedWithCode(2), "bad.txt:2: 'mouse' takes two whole numbers X Y");
}

TEST(Script, AScriptFromTheEnvironmentOnTheFakeClockHasItFromStartUp)
{
    ensurePlatform();
    const std::string file = programDir() + "fake-clock.txt";
    // The clock step is neither the first line nor run by a processEvents here; being in the
    // script is enough for start-up to switch the clock.
    writeFile(file, "0 mouse 1 1\n0 clock fake\n5 close\n");
    // The platform is already up, so it is shut down first to make the init below a real start-up
    // that reads the variable.
    plat::shutdown();
    // From the real clock, a fake one after init can only come from the script.
    plat::test::useRealClock();
    setenv("VORL_SCRIPT", file.c_str(), 1);
    KAppTools::init();
    // Left set, the variable would load this script again at a later start-up.
    unsetenv("VORL_SCRIPT");
    // Before any frame: whatever starts timing now reads the fake clock.
    EXPECT_TRUE(plat::test::isFakeClock());
    const std::uint32_t start = KAppTools::getMilliseconds();
    KGameWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
    // The fake clock does not run on by itself: opening a window takes real time but no time on
    // it.
    EXPECT_EQ(KAppTools::getMilliseconds(), start);
    plat::test::reset();
}

TEST(Script, AScriptFromTheEnvironmentIsReadAtStartUp)
{
    ensurePlatform();
    const std::string file = programDir() + "good.txt";
    writeFile(file, "0 key down space\n");
    plat::shutdown();
    setenv("VORL_SCRIPT", file.c_str(), 1);
    KAppTools::init();
    unsetenv("VORL_SCRIPT");
    KGameWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
    // Key number 4 is the script's space. Neither start-up nor opening the window runs a step; the
    // first processEvents is frame 0 and presses it.
    EXPECT_FALSE(KInputDevices::isKeyDown(4));
    window.processEvents();
    EXPECT_TRUE(KInputDevices::isKeyDown(4));
    plat::test::reset();
}

}  // namespace
