// The options screen through the menu controller: the volume applied live,
// the full-screen and tips switches, and the record saved on every way out
// of "Options"; a quick grab of the knob and the box in the real program;
// and a start in full screen that toggles nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "Headless.h"
#include "KGameWindow.h"
#include "KSound.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "game/config/GameConfig.h"
#include "game/core/Screens.h"
#include "gui/ImageButton.h"
#include "gui/Slider.h"
#include "support/GameFixture.h"
#include "support/ProgramRun.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

class Options : public GameTest {
protected:
    int toggles()
    {
        const auto entries = logEntries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                              [](const std::string& e) { return e.rfind("3:Toggling from", 0) == 0; }));
    }
    std::uint8_t storedByte(std::size_t offset)
    {
        return static_cast<std::uint8_t>(readFile(programConfigFile()).at(offset));
    }
    vorl::Slider* volume() { return findWidget<vorl::Slider>("Options", "options/volume"); }
    vorl::CheckBox* box(const char* name) { return findWidget<vorl::CheckBox>("Options", name); }
    KGameWindow* window() { return Singleton<vorl::Engine>::instance()->getWindow(); }
};

TEST_F(Options, TheVolumeSliderAppliesEveryChangeAtOnce)
{
    clickWidget("mm/options");
    // Both ends of the range are covered, and the last value, 73, differs from the stored 100, so
    // the check after the loop would notice a save made by the slider.
    for (int value : {40, 0, 100, 73}) {
        SCOPED_TRACE(value);
        volume()->setValue(value);
        EXPECT_EQ(game()->getConfig().volume, value);
        EXPECT_EQ(KSound::getMusicMasterVolume(), value);
        EXPECT_EQ(KSound::getEffectsMasterVolume(), value);
    }
    // Saved only on the way out.
    EXPECT_EQ(storedByte(1), 100);
}

TEST_F(Options, DraggingTheVolumeKnobIsHeardAtOnce)
{
    clickWidget("mm/options");
    // The knob sits at the right end of the track (100).
    const vorl::Vector2 track = volume()->getAbsolutePosition();
    const float length = static_cast<float>(volume()->getLength());
    pointerTo(track.x + length, track.y);
    frame();
    leftButton(true);
    frames(30);
    // The knob moves in steps of 10, so the loop can stop short of the middle: with a length of
    // 125 the last offset is 65, while the middle is 62.5. The move after the loop lands exactly
    // there, which is what makes the value 50 and not nearly 50.
    for (float x = track.x + length; x >= track.x + length / 2; x -= 10) {
        pointerTo(x, track.y);
        frame();
    }
    pointerTo(track.x + length / 2, track.y);
    frame();
    leftButton(false);
    frame();
    EXPECT_EQ(volume()->getValue(), 50);
    EXPECT_EQ(game()->getConfig().volume, 50);
    EXPECT_EQ(KSound::getMusicMasterVolume(), 50);
}

TEST_F(Options, TheSwitchesFlipTheirBytes)
{
    clickWidget("mm/options");
    ASSERT_TRUE(screenShown("Options"));
    EXPECT_FALSE(window()->isFullscreen());
    clickWidget("options/fullscreen");
    EXPECT_TRUE(box("options/fullscreen")->isChecked());
    EXPECT_EQ(game()->getConfig().fullScreen, 1);
    EXPECT_EQ(toggles(), 1);
    EXPECT_TRUE(window()->isFullscreen());
    // The display settings hold the opposite sense, windowed, so 0 here means full screen.
    EXPECT_EQ(Singleton<vorl::Engine>::instance()->getDisplaySettings().windowed, 0);
    clickWidget("options/fullscreen");
    EXPECT_EQ(game()->getConfig().fullScreen, 0);
    EXPECT_EQ(toggles(), 2);
    EXPECT_FALSE(window()->isFullscreen());

    // The tips box shows once every tip was seen.
    game()->getConfig().progress = GameConfig::kAllTipsShown;
    // The progress was changed directly in the live record, with no widget involved; the save
    // comes before the box is looked at.
    game()->saveConfig();
    ASSERT_TRUE(box("options/tips")->isVisible());
    EXPECT_TRUE(box("options/tips")->isChecked());
    clickWidget("options/tips");
    EXPECT_EQ(game()->getConfig().tips, 0);
    clickWidget("options/tips");
    EXPECT_EQ(game()->getConfig().tips, 1);
}

TEST_F(Options, EveryWayOutSavesTheRecord)
{
    struct Way {
        const char* button;
        const char* opens;
    };
    int value = 10;
    for (const Way& way : {Way{"mm/play", "PlayMenu"}, Way{"mm/scores", "HighScores"}}) {
        SCOPED_TRACE(way.button);
        clickWidget("mm/options");
        ASSERT_TRUE(screenShown("Options"));
        volume()->setValue(value);
        // This makes the later equality meaningful: the file must still hold something else. It
        // holds 100 against 10 in the first round, and 10 against 30 in the second.
        EXPECT_NE(storedByte(1), value);
        clickWidget(way.button);
        EXPECT_FALSE(screenShown("Options"));
        EXPECT_TRUE(screenShown(way.opens));
        EXPECT_EQ(storedByte(1), value);
        // A new value each round, since a repeated one would already be in the file and would hide
        // a missing save.
        value += 20;
    }
    // Any other way the screen goes: a game started from the menu hides it.
    clickWidget("mm/options");
    volume()->setValue(90);
    hideScreen("Options");
    EXPECT_EQ(storedByte(1), 90);
}

// A quick hand presses and moves on within one frame: the knob and the box
// take the press where it went down, not where the pointer is by the time
// the frame reads it.
TEST_F(Options, AQuickGrabOfTheKnobOrTheBoxIsTakenWhereItWentDown)
{
    const vorl::Vector2 options = centreOf("mm/options");
    clickWidget("mm/options");
    const vorl::Vector2 track = volume()->getAbsolutePosition();
    const vorl::Vector2 knob(track.x + static_cast<float>(volume()->getLength()), track.y);
    const vorl::Rect boxArea = box("options/fullscreen")->getAbsoluteRect();
    const vorl::Vector2 onBox = boxArea.getCenter();
    ASSERT_FALSE(HasFailure());
    Singleton<Game>::destroy();
    plat::test::reset();

    TempDir run;
    installProgramData(run);
    Script s;
    s.at(0).step("clock fake").at(10);
    s.click(options);
    // 18 px to the left within the press's frame: the knob follows to 90.
    s.mouse(knob).wait(1).step("press left").mouse(knob.x - 18, knob.y);
    s.wait(1).step("release left").wait(2);
    // Pressed on the box and off it at once: the box is ticked all the same.
    s.mouse(onBox).wait(1).step("press left").mouse(boxArea.right + 18, onBox.y);
    s.wait(1).step("release left").wait(2).screenshot("options.png");
    s.wait(1).step("close");
    const std::string record = run.file("record.txt");
    const ProgramRun result = runProgram(run, s.text(), "VORL_RECORD='" + record + "'");
    ASSERT_EQ(result.status, 0) << readFile(run.file("out.txt"));

    const std::vector<std::string> expected = {
        "show SplashScreen", "hide SplashScreen", "show MainMenu", "music menu.music.ogg 100", "show Options", "click",
        "volume 90 90",      "window fullscreen"};
    EXPECT_EQ(menuRecord(record), expected);
    if (HasFailure()) keepScreenshots(run, "options-quick-grab");
}

class FullScreenStart : public Options {
protected:
    // The record has to be in the file before the game reads it, so it is stored here and not in
    // the test body.
    void beforeStart() override
    {
        GameConfig config;
        config.fullScreen = 1;
        config.volume = 60;
        storeConfig(config);
    }
};

TEST_F(FullScreenStart, OpensInFullScreenWithTheBoxCheckedAndNeverToggles)
{
    EXPECT_EQ(Singleton<vorl::Engine>::instance()->getDisplaySettings().windowed, 0);
    EXPECT_TRUE(window()->isFullscreen());
    EXPECT_TRUE(box("options/fullscreen")->isChecked());
    EXPECT_EQ(volume()->getValue(), 60);
    EXPECT_EQ(KSound::getMusicMasterVolume(), 60);
    // A few frames give a delayed toggle the chance to show up in the log before it is counted.
    frames(5);
    EXPECT_EQ(toggles(), 0);
    EXPECT_EQ(game()->getConfig().fullScreen, 1);
    EXPECT_EQ(storedByte(0), 1);
}

}  // namespace
