// What the maze does with clicks, keys, the games' results and its screens,
// and the unlocking of a tile with its cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Headless.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "game/maze/GameTile.h"
#include "game/maze/Maze.h"
#include "game/modes/GameLogic.h"
#include "game/triggers/UnlockTileTrigger.h"
#include "gui/GuiManager.h"
#include "gui/Image.h"
#include "support/GameEvents.h"
#include "support/MazeFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

vorl::TriggerManager* triggers() { return Singleton<vorl::TriggerManager>::instance(); }

// Around the start tile (7, 0), rows 0 and 1 of columns 5 to 9:
//   T C S G .
//   . c g G g
// with S and G (8, 1) unlocked, and a game tile far away at (0, 10).
const std::string kAroundStart =
    "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
    "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"hidden\" />\n"
    "<tile x=\"6\" y=\"1\" type=\"comic\" vignette=\"mapped\" status=\"hidden\" />\n"
    "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
    "<tile x=\"7\" y=\"1\" type=\"game\" difficulty=\"Normal\" goal=\"60\" status=\"hidden\" />\n"
    "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Hard\" goal=\"90\" status=\"hidden\" />\n"
    "<tile x=\"8\" y=\"1\" type=\"game\" difficulty=\"Easy\" goal=\"30\" status=\"unlocked\" />\n"
    "<tile x=\"9\" y=\"1\" type=\"game\" difficulty=\"Easy\" goal=\"30\" status=\"hidden\" />\n"
    "<tile x=\"0\" y=\"10\" type=\"game\" difficulty=\"Easy\" goal=\"30\" status=\"hidden\" />\n";

class MazeEvents : public MazeTest {
protected:
    void SetUp() override
    {
        MazeTest::SetUp();
        writeSave(kAroundStart);
        ASSERT_TRUE(continueMaze());
        ASSERT_EQ(cells(5, 9, 0, 1), "#?U?.\n.#?U?\n");
    }
    // Frames until the unlocking has ended (1.5 s and a frame).
    void unlockTime() { frames(92); }
    // The text of cell (x, y)'s line in the save file; empty without one.
    std::string savedLine(int x, int y)
    {
        const std::string text = saveText();
        const std::string key = "<tile x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" ";
        const std::size_t at = text.find(key);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    }
    std::string savedStatus(int x, int y)
    {
        const std::string line = savedLine(x, y);
        const std::size_t at = line.find("status=\"");
        return at == std::string::npos ? std::string() : line.substr(at + 8, line.find('"', at + 8) - at - 8);
    }
};

TEST_F(MazeEvents, AClickUnlocksOneTileAndTheMazeWaitsForIt)
{
    GameEventLog events(EVENT_TILE_UNLOCKED);
    clickCell(8, 0);
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U*.\n.#?U?\n");
    EXPECT_FALSE(maze()->isInputEnabled());
    // Another click meanwhile does nothing.
    clickCell(6, 0);
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U*.\n.#?U?\n");
    EXPECT_TRUE(events.codes.empty());
    unlockTime();
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_TILE_UNLOCKED}));
    EXPECT_TRUE(maze()->isInputEnabled());
    // The tile's game runs; the maze was saved as the game started, with the
    // tile not yet won.
    EXPECT_NE(dynamic_cast<NormalGameLogic*>(mode()), nullptr);
    EXPECT_FALSE(screenShown("Maze"));
    EXPECT_EQ(savedStatus(8, 0), "selectable");
    EXPECT_EQ(savedStatus(7, 0), "unlocked");
}

TEST_F(MazeEvents, AClickOnNoSelectableTileChangesNothing)
{
    const std::size_t before = triggers()->getTriggerCount();
    const std::vector<std::pair<float, float>> points = {{50, 50}, {300, 90}, {700, 500}, {400, 100}, {440, 140}};
    for (const auto& [x, y] : points) {
        clickAt(x, y);
        EXPECT_TRUE(maze()->isInputEnabled());
    }
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U?.\n.#?U?\n");
    EXPECT_EQ(triggers()->getTriggerCount(), before);
}

TEST_F(MazeEvents, AClickOnTheEdgeOfTwoSelectableTilesUnlocksOne)
{
    // (8, 0) and (7, 1) meet at the corner (420, 120).
    clickAt(420, 120);
    const std::string shown = cells(5, 9, 0, 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '*'), 1) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '?'), 3) << shown;
    EXPECT_EQ(shown, "#?U*.\n.#?U?\n");
    // (6, 0) and (6, 1) share the edge y = 120 from x = 340 to 380.
    hideScreen("Maze");
    writeSave(
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"7\" y=\"1\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"6\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n"
        "<tile x=\"6\" y=\"1\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n");
    ASSERT_TRUE(continueMaze());
    ASSERT_EQ(cells(6, 7, 0, 1), "?U\n?U\n");
    clickAt(360, 120);
    EXPECT_EQ(cells(6, 7, 0, 1), "*U\n?U\n");
    unlockTime();
    // One game started, and the other tile is still face down.
    EXPECT_NE(mode(), nullptr);
    EXPECT_TRUE(tile(6, 1)->isFaceDown());
}

TEST_F(MazeEvents, ALostGameTurnsItsTileFaceDownAndSelectableAtOnce)
{
    clickCell(8, 0);
    unlockTime();
    castGameEvent(EVENT_LEVEL_LOST);
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U?.\n.#?U?\n");
    EXPECT_EQ(maze()->getCurrentTile(), nullptr);
    EXPECT_EQ(savedStatus(8, 0), "selectable");
    game()->deleteLogic();
    showScreen("Maze");
    frame();
    clickCell(8, 0);
    EXPECT_EQ(maze()->getCurrentTile(), tile(8, 0));
}

TEST_F(MazeEvents, AWonGameOpensTheNeighboursAndIsSaved)
{
    clickCell(7, 1);
    unlockTime();
    castGameEvent(EVENT_LEVEL_WON);
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U?.\n.?*U?\n");
    EXPECT_EQ(savedStatus(7, 1), "unlocked");
    EXPECT_EQ(savedStatus(6, 1), "hidden");
    // The tile stays won whatever follows.
    castGameEvent(EVENT_LEVEL_LOST);
    EXPECT_FALSE(tile(7, 1)->isFaceDown());
}

TEST_F(MazeEvents, AWinAfterARetryStillOpensTheNeighbours)
{
    clickCell(8, 0);
    unlockTime();
    castGameEvent(EVENT_LEVEL_LOST);
    // "nl/retry": the same game again, without the maze in between.
    game()->reloadLevel();
    frame();
    EXPECT_EQ(savedStatus(8, 0), "selectable");
    castGameEvent(EVENT_LEVEL_WON);
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U*.\n.#?U?\n");
    EXPECT_EQ(savedStatus(8, 0), "unlocked");
    EXPECT_EQ(tile(8, 0)->getSequenceName(), "game_Hard");
    EXPECT_EQ(tile(8, 0)->getAlpha(), 1.0f);
}

TEST_F(MazeEvents, ARetriedTileForgottenByAnotherClickIsNotWonByItsGame)
{
    clickCell(8, 0);
    unlockTime();
    castGameEvent(EVENT_LEVEL_LOST);
    game()->deleteLogic();
    showScreen("Maze");
    frame();
    clickCell(9, 1);
    unlockTime();
    castGameEvent(EVENT_LEVEL_WON);
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U?.\n.#?U*\n");
}

TEST_F(MazeEvents, TheTreasureKeepsTheMazeStill)
{
    writeSave(
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
        "<tile x=\"6\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n");
    ASSERT_TRUE(continueMaze());
    clickCell(8, 0);
    unlockTime();
    EXPECT_FALSE(maze()->isInputEnabled());
    clickCell(6, 0);
    EXPECT_EQ(maze()->getCurrentTile(), tile(8, 0));
    // The menus' end of the treasure casts 512: the treasure goes face down
    // again and is saved so.
    castGameEvent(EVENT_LEVEL_LOST);
    EXPECT_TRUE(tile(8, 0)->isFaceDown());
    EXPECT_EQ(savedStatus(8, 0), "selectable");
}

TEST_F(MazeEvents, EscapeSavesAndGoesToTheMainMenu)
{
    tapKey("escape");
    EXPECT_FALSE(screenShown("Maze"));
    EXPECT_TRUE(screenShown("MainMenu"));
    EXPECT_FALSE(maze()->isVisible());
    EXPECT_EQ(savedLine(7, 0),
              "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />");
    EXPECT_EQ(savedStatus(8, 0), "selectable");
    EXPECT_EQ(savedStatus(6, 0), "hidden");
    // Hidden, the maze hears no clicks.
    clickCell(8, 0);
    EXPECT_EQ(maze()->getCurrentTile(), nullptr);
}

TEST_F(MazeEvents, OutsideNormalPlayTheMazeDoesNothing)
{
    Singleton<vorl::VariableManager>::instance()->setb("mazemode", false);
    clickCell(8, 0);
    tapKey("escape");
    EXPECT_EQ(maze()->getCurrentTile(), nullptr);
    EXPECT_TRUE(screenShown("Maze"));
    castGameEvent(EVENT_LEVEL_WON);
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U?.\n.#?U?\n");
}

TEST_F(MazeEvents, ShowingTheMazeStartsTheMenuMusicOnce)
{
    vorl::SoundManager* sounds = Singleton<vorl::SoundManager>::instance();
    hideScreen("Maze");
    sounds->stop("menu.music.ogg");
    takeSounds();
    showScreen("Maze");
    showScreen("MainMenu");
    hideScreen("MainMenu");
    hideScreen("Maze");
    showScreen("Maze");
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"menu.music.ogg"}));
    EXPECT_TRUE(maze()->isVisible());
}

TEST_F(MazeEvents, TheComicLeadsBackToItsNeighbours)
{
    clickCell(6, 0);
    unlockTime();
    EXPECT_TRUE(screenShown("Comic"));
    EXPECT_EQ(findWidget<vorl::Image>("Comic", "mc/comic")->getSequenceName(), "story01");
    // While the comic is up the maze hears nothing.
    clickCell(8, 0);
    EXPECT_EQ(maze()->getCurrentTile(), tile(6, 0));
    clickWidget("mc/ok");
    EXPECT_FALSE(screenShown("Comic"));
    EXPECT_EQ(cells(5, 9, 0, 1), "?*U?.\n.??U?\n");
    EXPECT_EQ(savedStatus(6, 0), "unlocked");
    EXPECT_EQ(savedStatus(5, 0), "selectable");
    EXPECT_EQ(savedStatus(6, 1), "hidden");
}

TEST_F(MazeEvents, OnlyTheVignetteMapRevealsTheMaze)
{
    // "mapped" has "map" in its save line, and reveals nothing.
    clickCell(6, 0);
    unlockTime();
    clickWidget("mc/ok");
    clickCell(6, 1);
    unlockTime();
    ASSERT_TRUE(screenShown("Comic"));
    clickWidget("mc/ok");
    EXPECT_FALSE(tile(0, 10)->isVisible());
    writeSave(
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"7\" y=\"1\" type=\"comic\" vignette=\"map\" status=\"hidden\" />\n"
        "<tile x=\"2\" y=\"9\" type=\"treasure\" status=\"hidden\" />\n");
    ASSERT_TRUE(continueMaze());
    clickCell(7, 1);
    unlockTime();
    EXPECT_EQ(findWidget<vorl::Image>("Comic", "mc/comic")->getSequenceName(), "idle");
    EXPECT_EQ(tile(7, 1)->getSequenceName(), "map");
    EXPECT_FALSE(tile(2, 9)->isVisible());
    clickWidget("mc/ok");
    EXPECT_TRUE(tile(2, 9)->isVisible());
    EXPECT_TRUE(tile(2, 9)->isFaceDown());
    // Continued, the unlocked map shows every tile at once.
    ASSERT_TRUE(continueMaze());
    EXPECT_TRUE(tile(2, 9)->isVisible());
}

TEST_F(MazeEvents, SelectableTilesBlinkBetweenFullAndHalfOpacity)
{
    std::vector<float> alphas;
    for (int f = 0; f < 130; ++f) {
        frame();
        alphas.push_back(tile(8, 0)->getAlpha());
        EXPECT_EQ(tile(7, 0)->getAlpha(), 1.0f);
    }
    const auto [lo, hi] = std::minmax_element(alphas.begin(), alphas.end());
    EXPECT_NEAR(*lo, 0.5f, 0.01f);
    EXPECT_NEAR(*hi, 1.0f, 0.01f);
    // Half-way down after half a second, at the bottom after one, back up after two.
    const auto lowest = std::min_element(alphas.begin(), alphas.end()) - alphas.begin();
    EXPECT_NEAR(static_cast<double>(lowest), 60.0, 2.0);
    EXPECT_NEAR(alphas[30], 0.75f, 0.02f);
    EXPECT_EQ(tile(6, 0)->getAlpha(), tile(8, 0)->getAlpha());
}

// ---- the unlocking

TEST_F(MazeEvents, TheCoverGrowsAndFadesOverTheNewFaceAndGoesAfterTheActivation)
{
    Tile* t = tile(8, 0);
    auto* unlock = new UnlockTileTrigger(t);
    triggers()->addTrigger(unlock);
    GameEventLog events(EVENT_TILE_UNLOCKED);
    const std::uint32_t start = vorl::Trigger::gameTime();
    frame();
    ASSERT_NE(unlock->getCover(), nullptr);
    vorl::Sprite* cover = unlock->getCover();
    EXPECT_EQ(t->getSequenceName(), "game_Hard");
    EXPECT_EQ(cover->getImageName(), "tile_empty.bmp");
    EXPECT_EQ(cover->getZ(), 200);
    EXPECT_EQ(cover->getPosition().x, t->getPosition().x);
    EXPECT_EQ(cover->getPosition().y, t->getPosition().y);
    EXPECT_EQ(cover->getGroup(), nullptr);
    // alpha = cos(2 pi t / 6 s) and zoom = 1 + t / 1.5 s, t the time since
    // the trigger was made.
    const double pi = std::acos(-1.0);
    for (int f = 0; f < 80; ++f) {
        const double s = (vorl::Trigger::gameTime() - start) / 1000.0;
        frame();
        EXPECT_NEAR(unlock->getCoverAlpha(), std::cos(2 * pi * s / 6), 0.001) << s;
        EXPECT_NEAR(unlock->getCoverZoom(), 1 + s / 1.5, 0.001) << s;
        EXPECT_EQ(cover->getAlpha(), unlock->getCoverAlpha());
    }
    EXPECT_TRUE(events.codes.empty());
    std::uint32_t activated = 0;
    ASSERT_TRUE(framesUntil(
        [&] {
            if (events.codes.empty()) activated = vorl::Trigger::gameTime() - start;
            return !events.codes.empty();
        },
        30));
    EXPECT_GE(activated, 1500u);
    EXPECT_LT(activated, 1517u);
    EXPECT_EQ(events.codes.size(), 1u);
    // The game of the tile has started.
    EXPECT_NE(mode(), nullptr);
    // The cover is deleted 20 ms after the end (the mode's clock runs from
    // its ready-go on, so the engine's game clock still holds).
    const std::size_t held = triggers()->getTriggerCount();
    frames(3);
    EXPECT_LT(triggers()->getTriggerCount(), held);
    frames(200);
    EXPECT_EQ(events.codes.size(), 1u);
}

TEST_F(MazeEvents, ThePlayerSeesTheCoverOutgrowTheTile)
{
    // Cell (8, 0) spans x 420..459 with its centre at 440; the cover, zoomed
    // about that centre, reaches x 465 at zoom 1.25 and x 475 at 1.75.
    frames(2);
    const std::uint32_t near = plat::test::pixel(465, 100);
    const std::uint32_t far = plat::test::pixel(475, 100);
    clickCell(8, 0);
    frames(40);
    EXPECT_NE(plat::test::pixel(465, 100), near);
    EXPECT_EQ(plat::test::pixel(475, 100), far);
    frames(35);
    EXPECT_NE(plat::test::pixel(475, 100), far);
}

TEST_F(MazeEvents, ATileWhoseMazeWentAwayDuringItsUnlockingDoesNothing)
{
    GameEventLog events(EVENT_TILE_UNLOCKED);
    clickCell(8, 0);
    frames(30);
    // Another maze meanwhile (the tile is deleted with the old one).
    hideScreen("Maze");
    writeSave(kAroundStart);
    ASSERT_TRUE(continueMaze());
    frames(100);
    EXPECT_TRUE(events.codes.empty());
    EXPECT_EQ(mode(), nullptr);
    EXPECT_TRUE(maze()->isInputEnabled());
    EXPECT_EQ(cells(5, 9, 0, 1), "#?U?.\n.#?U?\n");
}

}  // namespace
