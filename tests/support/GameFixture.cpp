/*
 * Runs the whole game headless for a test and plays it through the pointer, the buttons and the
 * keys. SetUp installs a data tree in the test's folder, starts the platform and then the Game;
 * input helpers change the platform's state and run frames so that the game sees each change. On
 * top of them sit helpers that click widgets, answer dialogs, turn wheels and drop gems. Others
 * set up or read the board, the screens, the picture and the event record, which is a file read
 * again at each request.
 */
#include "support/GameFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "Headless.h"
#include "KAppTools.h"
#include "Platform.h"
#include "engine/Engine.h"
#include "engine/input/InputManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteManager.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/core/Random.h"
#include "game/modes/GameLogic.h"
#include "game/triggers/ReadyGoTrigger.h"
#include "gui/Button.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "tools/headless/ShippedData.h"

namespace vorl::testkit {

namespace fs = std::filesystem;

namespace {

// The shipped tree: read-only folders shared by link, the maze folder (which
// the game writes into) copied, and the screen folder copied too when some
// of its files are left out or changed.
void installData(const TempDir& dir, const std::vector<std::string>& screenFilesLeftOut,
                 const std::vector<ScreenFileEdit>& screenFileEdits)
{
    std::set<std::string> copied = {"mazes"};
    // Screen files are changed only in a copy; through the shared link the removal or edit would
    // reach the tree other tests use.
    if (!screenFilesLeftOut.empty() || !screenFileEdits.empty()) copied.insert("gui");
    headless::installShippedData(std::string(VORL_TEST_BUILD_DIR) + "/data", dir.path(), copied);
    const fs::path screens = fs::path(dir.path()) / "data" / "gui";
    for (const std::string& file : screenFilesLeftOut) ASSERT_TRUE(fs::remove(screens / file)) << file;
    for (const ScreenFileEdit& edit : screenFileEdits) {
        const std::string path = (screens / edit.file).string();
        std::string text = readFile(path);
        const std::size_t at = text.find(edit.from);
        // A text that is not found fails the test instead of leaving the file silently unedited.
        // Only the first place it occurs is replaced.
        ASSERT_NE(at, std::string::npos) << edit.file << ": " << edit.from;
        text.replace(at, edit.from.size(), edit.to);
        writeFile(path, text);
    }
}

}  // namespace

// The order matters: the data must lie in place before anything starts, and the record is opened
// before the Game exists, so that start-up is in it. The file lists and startAtSetUp are read
// here, so a test class has to set them earlier, for instance in its constructor.
void GameTest::SetUp()
{
    installData(dir, screenFilesLeftOut, screenFileEdits);
    startHeadless(dir.path());
    plat::test::setFrameCapture(true);
    plat::test::setPacing(plat::test::Pacing::AdvanceToDeadline);
    ASSERT_TRUE(plat::test::setEventRecord(dir.file("record.txt")));
    plat::test::setMouse(0, 0);
    // A fixed seed, so that a test meets the same random sequence in each run.
    gameSrand(1);
    // The hook for a test's own preparations: the platform is up, the Game not yet made.
    beforeStart();
    if (startAtSetUp) startGame();
}

void GameTest::startGame()
{
    Singleton<Game>::create();
    game()->init();
}

void GameTest::TearDown()
{
    // The picture has to be saved before the Game is destroyed and the platform reset. A width of
    // 0 means there is no frame to save.
    if (::testing::Test::HasFailure() && plat::test::frameWidth() > 0) {
        fs::create_directories(std::string(VORL_TEST_BUILD_DIR) + "/test-failures");
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        plat::test::saveFramePng(std::string(VORL_TEST_BUILD_DIR) + "/test-failures/" + info->test_suite_name() + "." +
                                 info->name() + ".png");
    }
    // A test with startAtSetUp off may never have made the Game.
    if (Singleton<Game>::isCreated()) Singleton<Game>::destroy();
    plat::test::reset();
}

Wheel* GameTest::wheel(int ring) { return level()->getWheel(ring); }

// The parameter hides the method mode(), hence this->mode() below.
void GameTest::startPlay(int mode)
{
    game()->getConfig().tips = 0;
    game()->loadLevel(mode);
    // The ready-go sequence starts in the first frame and ends 2 s later.
    frame();
    // Moves the fake clock over the sequence in one go. It must follow the frame above, which
    // starts the sequence; the frames after it let the game notice the end.
    plat::test::advance(ReadyGoTrigger::kDuration);
    ASSERT_TRUE(framesUntil([&] { return this->mode()->isRunning(); }, 200)) << "play never began";
    ASSERT_FALSE(this->mode()->isPaused());
}

void GameTest::clearBoard()
{
    for (int ring = 0; ring < 3; ++ring)
        for (unsigned h = 0; h < wheel(ring)->getHoleCount(); ++h) wheel(ring)->deleteGem(h);
}

// Makes a gem from its letter and adds it to the "Gems" sprite group, but puts it on no wheel.
// Small letters are colours by their place in the string, counted from 1: b is 1, y is 3, r is 5.
// Capitals are the special kinds, so R is a rainbow and r a plain gem. Other letters are not
// allowed for.
Gem* GameTest::makeGem(char code)
{
    const std::string colours = "bgypr";
    const Vector2 at(223.0f, 9.0f);
    Gem* gem = nullptr;
    switch (code) {
    case 'R': gem = Gem::make(Gem::RAINBOW, 0, at); break;
    case 'B': gem = Gem::make(Gem::BOMB, 0, at); break;
    case 'S': gem = Gem::make(Gem::SLOWDOWN, 0, at); break;
    case 'X': gem = Gem::make(Gem::RANDOM_SPIN, 0, at); break;
    default: gem = Gem::make(Gem::NORMAL, static_cast<int>(colours.find(code)) + 1, at); break;
    }
    gem->init();
    Singleton<SpriteManager>::instance()->getGroup("Gems")->add(gem);
    return gem;
}

Gem* GameTest::put(int ring, unsigned hole, char code)
{
    Wheel* w = wheel(ring);
    Gem* gem = makeGem(code);
    // Whatever sat in the hole is taken out and deleted first; for an empty hole this deletes
    // null, which does nothing.
    delete w->takeGem(hole);
    // insertGem goes by angle, so the hole's number is turned into its present angle.
    w->insertGem(w->holeAngle(hole), gem);
    return gem;
}

// The reverse of makeGem, with '.' for an empty hole.
char GameTest::codeOf(const Gem* gem)
{
    if (gem == nullptr) return '.';
    switch (gem->getKind()) {
    case Gem::RAINBOW: return 'R';
    case Gem::BOMB: return 'B';
    case Gem::SLOWDOWN: return 'S';
    case Gem::RANDOM_SPIN: return 'X';
    // Index 0 of the string is '?', given for a colour outside 1 to 5; colour 3 gives 'y'.
    default: return "?bgypr"[gem->getColour() >= 1 && gem->getColour() <= 5 ? gem->getColour() : 0];
    }
}

// One letter per hole from hole 0 up, so a test can compare a whole ring with a string.
std::string GameTest::ringCodes(int ring)
{
    std::string out;
    for (unsigned h = 0; h < wheel(ring)->getHoleCount(); ++h) out += codeOf(wheel(ring)->gemIn(h));
    return out;
}

void GameTest::frame() { game()->frame(); }

void GameTest::frames(int n)
{
    for (int i = 0; i < n; ++i) frame();
}

void GameTest::pointerTo(float x, float y)
{
    // Rounds to the nearest pixel, where a bare cast would cut 9.7 down to 9.
    plat::test::setMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// The first argument picks the button: true for the left, false for the right.
void GameTest::leftButton(bool down) { plat::test::setMouseButton(true, down); }

void GameTest::rightButton(bool down) { plat::test::setMouseButton(false, down); }

void GameTest::key(const std::string& name, bool down) { plat::test::setKey(plat::keyIndex(name), down); }

// Down and up each get a frame of their own; set within one frame, the game might see no change at
// all.
void GameTest::tapKey(const std::string& name)
{
    key(name, true);
    frame();
    key(name, false);
    frame();
}

// Move, press and release are three separate frames, so the pointer already rests on the spot when
// the button goes down.
void GameTest::clickAt(float x, float y)
{
    pointerTo(x, y);
    frame();
    leftButton(true);
    frame();
    leftButton(false);
    frame();
}

Vector2 GameTest::centreOf(const std::string& name)
{
    Widget* widget = Singleton<GuiManager>::instance()->getWidget(name);
    // ASSERT cannot be used in a function that returns a value, so the failure is noted and 0,0
    // returned. clickWidget asserts first and so never clicks there.
    EXPECT_NE(widget, nullptr) << "no widget " << name;
    if (widget == nullptr) return Vector2(0.0f, 0.0f);
    auto* text = dynamic_cast<TextButton*>(widget);
    return text != nullptr ? text->getAbsoluteRect().getCenter() : widget->getAbsoluteRect().getCenter();
}

void GameTest::clickWidget(const std::string& name)
{
    ASSERT_NE(Singleton<GuiManager>::instance()->getWidget(name), nullptr) << "no widget " << name;
    const Vector2 c = centreOf(name);
    clickAt(c.x, c.y);
}

namespace {

Dialog* topDialog() { return dynamic_cast<Dialog*>(Singleton<GuiManager>::instance()->getTopDialog()); }

// Null both when no dialog is on top and when its window has no such widget.
Widget* dialogWidget(const std::string& button)
{
    Dialog* dialog = topDialog();
    return dialog != nullptr ? dialog->getWindow()->getWidget(button) : nullptr;
}

}  // namespace

// Searches only the window of the topmost dialog, since several dialogs may use the same button
// name.
void GameTest::answerDialog(const std::string& button)
{
    ASSERT_NE(topDialog(), nullptr) << "no dialog is open";
    Widget* widget = dialogWidget(button);
    ASSERT_NE(widget, nullptr) << "the dialog has no button " << button;
    const Vector2 c = widget->getAbsoluteRect().getCenter();
    clickAt(c.x, c.y);
}

Vector2 GameTest::dialogButton(const std::string& button)
{
    Widget* widget = dialogWidget(button);
    EXPECT_NE(widget, nullptr) << "no dialog is open with a button " << button;
    return widget != nullptr ? widget->getAbsoluteRect().getCenter() : Vector2(0.0f, 0.0f);
}

Rect GameTest::dialogRect()
{
    Dialog* dialog = topDialog();
    EXPECT_NE(dialog, nullptr) << "no dialog is open";
    return dialog != nullptr ? dialog->getWindow()->getAbsoluteRect() : Rect();
}

// Walks the menus to the tip and leaves it open: the centre of OK is returned, not clicked.
Vector2 GameTest::newMazeTipOk()
{
    clickWidget("mm/play");
    clickWidget("pm/normalmode");
    clickWidget("dm/normal");
    EXPECT_TRUE(topDialog() != nullptr && topDialog()->getName() == "MenuTip");
    return dialogButton("OK");
}

// Drags the ring with the left button until it shows the wanted rotation index, and tells whether
// it got there. With 20 holes, from index 18 to 3 is 5 ahead, so it turns counter-clockwise; from
// 2 to 15 is 13 ahead, more than half, so it turns the other way.
bool GameTest::turnWheelTo(int ring, int target)
{
    Wheel* w = wheel(ring);
    const int count = static_cast<int>(w->getHoleCount());
    // Counter-clockwise raises the index: go the short way round.
    const int ahead = ((target - w->getRotationIndex()) % count + count) % count;
    const float direction = ahead <= count / 2 ? 1.0f : -1.0f;
    // Half a grab band inside the rim, the middle of the band that takes hold of the wheel.
    const float radius = static_cast<float>(w->getRadius() - Wheel::kGrabBand / 2);
    // Pointer angle in degrees, 0 straight up, counter-clockwise.
    float angle = 0.0f;
    const auto at = [&](float a) {
        // Adding 90 puts 0 at the top: the cosine is 0 and the sine 1, and the sine is subtracted
        // because screen y grows downwards. At 90 the pointer is left of the centre.
        const float t = (a + 90.0f) * 3.1415927f / 180.0f;
        pointerTo(Wheel::kCentreX + std::cos(t) * radius, Wheel::kCentreY - std::sin(t) * radius);
    };
    at(angle);
    frame();
    leftButton(true);
    frame();
    // The limit ends the drag when the wheel does not follow: for 20 holes, 80 steps of 10
    // degrees, more than two full turns.
    for (int i = 0; i < 4 * count && w->getRotationIndex() != target; ++i) {
        angle += direction * 10.0f;
        at(angle);
        frame();
    }
    leftButton(false);
    frame();
    return w->getRotationIndex() == target;
}

void GameTest::waitForFallingGem()
{
    // Also ends when play is over and there is no mode, so a caller checks mode() before it uses
    // the gem.
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr || level()->getFallingGem() != nullptr; }, 200));
}

void GameTest::dropAndSettle()
{
    tapKey("space");
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr || level()->getFallingGem() == nullptr; }, 120));
}

// Drops gems on ring 2 until three of the first gem's colour lie side by side. Gems of other
// colours are parked on the far side of the wheel.
void GameTest::lineUpThreeByDragging()
{
    waitForFallingGem();
    ASSERT_NE(mode(), nullptr);
    const int colour = level()->getFallingGem()->getColour();
    int lined = 0;
    int otherHole = 10;
    while (lined < 3) {
        waitForFallingGem();
        ASSERT_NE(mode(), nullptr);
        const bool target = level()->getFallingGem()->getColour() == colour;
        // Five gems can be parked, in holes 10, 8, 6, 4 and 2; a sixth would need hole 0, where
        // the row begins.
        ASSERT_TRUE(target || otherHole >= 2) << "too many gems of other colours";
        // The row takes holes 0, 19 and 18. Parked gems go two holes apart, so they do not touch
        // each other.
        const int hole = target ? (20 - lined) % 20 : otherHole;
        // A hole is brought under the falling gem by the opposite rotation: index 1 for hole 19,
        // index 12 for hole 8.
        ASSERT_TRUE(turnWheelTo(2, (20 - hole) % 20)) << "hole " << hole;
        if (target) {
            ++lined;
        } else {
            otherHole -= 2;
        }
        dropAndSettle();
    }
}

bool GameTest::goldAt(int x, int y)
{
    const std::uint32_t argb = plat::test::pixel(x, y);
    const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
    // Strong red, well above blue: red 200 with blue 40 passes, white fails because its red and
    // blue are equal. Green is not looked at.
    return r > 120 && r > b + 60;
}

int GameTest::explosionsShown()
{
    int n = 0;
    for (Sprite* s : Singleton<SpriteManager>::instance()->getGroup("Gems")->members()) {
        auto* a = dynamic_cast<AnimatedSprite*>(s);
        // rfind from position 0 tests for a beginning, so any animation whose name starts with
        // "explosion" counts.
        if (a != nullptr && a->getAnimation()->getName().rfind("explosion", 0) == 0) ++n;
    }
    return n;
}

std::string GameTest::bytesOf(const GameConfig& config)
{
    const GameConfig::Bytes b = config.toBytes();
    return std::string(b.begin(), b.end());
}

GameConfig GameTest::readyToPlay()
{
    GameConfig config;
    config.tips = 0;
    config.progress = GameConfig::kTutorialDone;
    return config;
}

void GameTest::storeConfig(const GameConfig& config)
{
    // Both files get the same bytes, so it makes no difference which of them is read.
    writeFile(programConfigFile(), bytesOf(config));
    writeFile(perUserConfigFile(), bytesOf(config));
}

std::vector<std::string> GameTest::logEntries() const
{
    return vorl::testkit::logEntries(readFile(dir.file("VORL.log.html")));
}

// An empty string stands for a missing screen, a missing widget or one that is no Label, as well
// as for an empty label.
std::string GameTest::label(const std::string& screen, const std::string& widget) const
{
    WidgetHolder* holder = Singleton<GuiManager>::instance()->getHolder(screen);
    auto* l = holder != nullptr ? dynamic_cast<Label*>(holder->getWidget(widget)) : nullptr;
    return l != nullptr ? l->getText() : std::string();
}

bool GameTest::screenShown(const std::string& screen) const
{
    WidgetHolder* holder = Singleton<GuiManager>::instance()->getHolder(screen);
    return holder != nullptr && holder->isVisible();
}

// Names of the sounds and music recorded since the last call. The whole file is read again, and
// soundsTaken_ says how many names were handed out before.
std::vector<std::string> GameTest::takeSounds()
{
    std::vector<std::string> out;
    std::ifstream in(dir.file("record.txt"));
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) {
        // "FRAME KIND NAME VOLUME"
        const std::size_t a = line.find(' ');
        // For "120 sound click 80" the spaces are at 3, 9 and 15, which gives the kind "sound" and
        // the name "click".
        const std::size_t b = line.find(' ', a + 1);
        const std::string kind = line.substr(a + 1, b - a - 1);
        if (kind != "sound" && kind != "music") continue;
        const std::size_t c = line.find(' ', b + 1);
        all.push_back(line.substr(b + 1, c - b - 1));
    }
    // min keeps the start within the list should the record hold fewer entries than were taken.
    out.assign(all.begin() + static_cast<long>(std::min(soundsTaken_, all.size())), all.end());
    soundsTaken_ = all.size();
    return out;
}

// Keeps its own count, so takeSounds and takeRecord do not use up each other's entries.
std::vector<std::string> GameTest::takeRecord()
{
    std::ifstream in(dir.file("record.txt"));
    std::vector<std::string> all;
    // Drops the frame number: "120 sound click 80" becomes "sound click 80". A line without a
    // space stays whole, as npos + 1 is 0.
    for (std::string line; std::getline(in, line);) all.push_back(line.substr(line.find(' ') + 1));
    std::vector<std::string> out(all.begin() + static_cast<long>(std::min(recordTaken_, all.size())), all.end());
    recordTaken_ = all.size();
    return out;
}

}  // namespace vorl::testkit
