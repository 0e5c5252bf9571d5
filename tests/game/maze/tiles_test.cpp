// The three kinds of tile: read from a maze file's element, written as a
// line of the save file, and what each does once it is unlocked.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "KGameWindow.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/triggers/Trigger.h"
#include "engine/variables/Variable.h"
#include "game/config/Difficulty.h"
#include "game/core/Screens.h"
#include "game/maze/ComicTile.h"
#include "game/maze/GameTile.h"
#include "game/maze/TreasureTile.h"
#include "game/modes/GameLogic.h"
#include "gui/GuiManager.h"
#include "gui/Image.h"
#include "support/MazeFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Numbers outside 1 to 4 give Easy, and so does a name that is not an exact match: case counts,
// and a trailing blank as in \"Hard \" is enough to miss. A misspelt difficulty therefore makes an
// easy game, not an error.
TEST(DifficultyNames, AreExactBothWays)
{
    const std::vector<std::pair<int, std::string>> names = {{1, "Easy"}, {2, "Normal"}, {3, "Hard"}, {4, "Extreme"},
                                                            {0, "Easy"}, {5, "Easy"},   {-3, "Easy"}};
    for (const auto& [difficulty, name] : names) EXPECT_EQ(difficultyName(difficulty), name) << difficulty;
    const std::vector<std::pair<std::string, int>> back = {{"Easy", 1}, {"Normal", 2},  {"Hard", 3}, {"Extreme", 4},
                                                           {"hard", 1}, {"EXTREME", 1}, {"", 1},     {"Hard ", 1}};
    for (const auto& [name, difficulty] : back) EXPECT_EQ(difficultyFromName(name), difficulty) << name;
}

// Fixture that builds tiles straight from XML text, without a maze around them, so a test sees
// what the tile itself does on reading, writing and activation.
class Tiles : public MazeTest {
protected:
    // A tile from the text of one element.
    std::unique_ptr<Tile> read(const std::string& element, int chosenDifficulty, std::string* problem = nullptr)
    {
        // The document lives only for this call while the tile outlives it, so a tile must not
        // keep pointers into the element it was read from.
        TiXmlDocument document;
        document.Parse(element.c_str());
        EXPECT_FALSE(document.Error()) << element;
        // The caller owns the tile. The result is null when the element makes no tile, and the
        // reason is then left in problem if one was passed.
        return std::unique_ptr<Tile>(Tile::fromXml(document.RootElement(), chosenDifficulty, problem));
    }
};

TEST_F(Tiles, AreReadFromTheirElements)
{
    struct Case {
        std::string element;
        // The difficulty the player chose for the whole maze, 1 to 4.
        int chosen;
        // 0 is a game, 1 a comic and 2 the treasure.
        int type;
        int difficulty;  // game tiles
        std::string face;
        bool visible;
    };
    // The choice raises a hidden game tile by one less than its number, up to 4: Normal with
    // choice 3 gives 2 + 3 - 1 = 4, and Extreme with choice 2 would give 5 and is held at 4. An
    // unknown or missing name starts from Easy, so \"hard\" with choice 2 gives 2.
    const std::vector<Case> cases = {
        {R"(<tile x="3" y="4" type="game" difficulty="Easy" goal="300" status="hidden" />)", 1, 0, 1, "idle", false},
        {R"(<tile x="3" y="4" type="game" difficulty="Easy" goal="300" status="hidden" />)", 3, 0, 3, "idle", false},
        {R"(<tile x="3" y="4" type="game" difficulty="Normal" goal="300" status="hidden" />)", 3, 0, 4, "idle", false},
        {R"(<tile x="3" y="4" type="game" difficulty="Hard" goal="300" status="hidden" />)", 4, 0, 4, "idle", false},
        {R"(<tile x="3" y="4" type="game" difficulty="Extreme" goal="300" status="hidden" />)", 2, 0, 4, "idle", false},
        {R"(<tile x="3" y="4" type="game" difficulty="Bogus" goal="300" status="hidden" />)", 1, 0, 1, "idle", false},
        {R"(<tile x="3" y="4" type="game" difficulty="hard" goal="300" status="hidden" />)", 2, 0, 2, "idle", false},
        {R"(<tile x="3" y="4" type="game" goal="300" status="hidden" />)", 1, 0, 1, "idle", false},
        {R"(<tile x="3" y="4" type="game" difficulty="Hard" goal="300" status="unlocked" />)", 1, 0, 3, "game_Hard",
         true},
        {R"(<tile x="3" y="4" type="game" difficulty="Easy" goal="300" status="selectable" />)", 1, 0, 1, "idle",
         false},
        {R"(<tile x="3" y="4" type="comic" vignette="story03" status="unlocked" />)", 1, 1, 0, "comic", true},
        {R"(<tile x="3" y="4" type="comic" vignette="map" status="unlocked" />)", 1, 1, 0, "map", true},
        {R"(<tile x="3" y="4" type="comic" vignette="map" status="hidden" />)", 1, 1, 0, "idle", false},
        {R"(<tile x="3" y="4" type="treasure" status="selectable" />)", 1, 2, 0, "idle", false},
        {R"(<tile x="3" y="4" type="treasure" status="unlocked" />)", 1, 2, 0, "treasure", true},
        {R"(<tile x="3" y="4" type="treasure" />)", 1, 2, 0, "idle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element + " chosen " + std::to_string(c.chosen));
        std::unique_ptr<Tile> t = read(c.element, c.chosen);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getType(), c.type);
        // Only an unlocked tile shows its face; the others show \"idle\". The vignette \"map\" has
        // a face of its own, where story vignettes share \"comic\".
        EXPECT_EQ(t->getSequenceName(), c.face);
        // A selectable tile is read as invisible too, so being on the map is not settled by
        // reading the element alone.
        EXPECT_EQ(t->isVisible(), c.visible);
        EXPECT_EQ(t->getGridPosition().x, 3.0f);
        EXPECT_EQ(t->getGridPosition().y, 4.0f);
        // Cells are 40 pixels apart from an origin at (100, 80): 100 + 40 * 3 = 220 and 80 + 40 *
        // 4 = 240.
        EXPECT_EQ(t->getPosition().x, 220.0f);
        EXPECT_EQ(t->getPosition().y, 240.0f);
        EXPECT_EQ(t->getZ(), 100);
        // Comics and the treasure have no difficulty or goal; the cast gives null for them and the
        // 0 in their rows is not compared.
        if (auto* g = dynamic_cast<GameTile*>(t.get())) {
            EXPECT_EQ(g->getDifficulty(), c.difficulty);
            EXPECT_EQ(g->getGoal(), 300);
        }
    }
}

TEST_F(Tiles, ElementsThatNameNoTileOrLackWhatTheirKindNeedsMakeNone)
{
    // Covers an unknown type, a missing attribute and a value that is not a number. The type is
    // compared exactly, so \"Game\" is refused, and an empty \"y\" counts as no number, not as
    // missing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<tile x="1" y="1" type="door" status="hidden" />)",
         "its type \"door\" is none of game, comic and treasure"},
        {R"(<tile x="1" y="1" type="Game" goal="5" status="hidden" />)",
         "its type \"Game\" is none of game, comic and treasure"},
        {R"(<tile x="1" y="1" status="hidden" />)", "it has no \"type\""},
        {R"(<tile y="1" type="treasure" />)", "it has no \"x\""},
        {R"(<tile x="1" type="treasure" />)", "it has no \"y\""},
        {R"(<tile x="one" y="1" type="treasure" />)", "its \"x\" is not a number"},
        {R"(<tile x="1" y="" type="treasure" />)", "its \"y\" is not a number"},
        {R"(<tile x="1" y="1" type="game" difficulty="Easy" status="hidden" />)", "it has no \"goal\""},
        {R"(<tile x="1" y="1" type="game" difficulty="Easy" goal="lots" />)", "its \"goal\" is not a number"},
        {R"(<tile x="1" y="1" type="comic" status="hidden" />)", "it has no \"vignette\""},
    };
    for (const auto& [element, why] : cases) {
        // Fresh for each case, so a message left by the case before cannot pass for this one.
        std::string problem;
        EXPECT_EQ(read(element, 1, &problem), nullptr) << element;
        EXPECT_EQ(problem, why) << element;
    }
    // Numbers as the engine reads them everywhere: blanks and a sign first,
    // the digits up to the first other character, held within int.
    std::unique_ptr<Tile> t = read(R"(<tile x=" +12abc" y="-3" type="game" goal="99999999999" />)", 1);
    // Neither difficulty nor status is given here, and the tile is still made: unlike the position
    // and the goal they are optional.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getGridPosition().x, 12.0f);
    EXPECT_EQ(t->getGridPosition().y, -3.0f);
    // 99999999999 does not fit an int and stops at the largest one instead of wrapping round.
    EXPECT_EQ(dynamic_cast<GameTile*>(t.get())->getGoal(), 2147483647);
}

TEST_F(Tiles, WriteOneLineWithTheirAttributesInOrder)
{
    // After init a tile is shown and face down, so the flags only have to turn it up or hide it.
    // Hiding comes after revealing, which leaves hidden as the final state whatever was done
    // before.
    auto gameTile = [](bool shown, bool up, bool inPlay) {
        auto* t = new GameTile(vorl::Vector2(7, 0), 2, 450);
        t->init();
        if (up) t->reveal();
        if (!shown) t->hide();
        t->setInPlay(inPlay);
        return std::unique_ptr<Tile>(t);
    };
    auto comicTile = [](bool shown, bool up) {
        auto* t = new ComicTile(vorl::Vector2(14, 10), "story07");
        t->init();
        if (up) t->reveal();
        if (!shown) t->hide();
        return std::unique_ptr<Tile>(t);
    };
    auto treasureTile = [](bool shown, bool up) {
        auto* t = new TreasureTile(vorl::Vector2(0, 5));
        t->init();
        if (up) t->reveal();
        if (!shown) t->hide();
        return std::unique_ptr<Tile>(t);
    };
    // The prefixes stop inside the status attribute, so the expectations below differ only in the
    // status word, and a changed order or spacing fails as well.
    const std::string game = R"(<tile x="7" y="0" type="game" difficulty="Normal" goal="450" status=")";
    const std::string comic = R"(<tile x="14" y="10" type="comic" vignette="story07" status=")";
    const std::string treasure = R"(<tile x="0" y="5" type="treasure" status=")";
    EXPECT_EQ(gameTile(false, false, false)->toXml(), game + "hidden\" />");
    EXPECT_EQ(gameTile(true, false, false)->toXml(), game + "selectable\" />");
    EXPECT_EQ(gameTile(true, true, false)->toXml(), game + "unlocked\" />");
    // Until its game is won the tile is not unlocked.
    EXPECT_EQ(gameTile(true, true, true)->toXml(), game + "selectable\" />");
    EXPECT_EQ(comicTile(false, false)->toXml(), comic + "hidden\" />");
    // Unlike a game or the treasure, a comic that is shown but unread is written as hidden, so the
    // file does not record that it was on the map.
    EXPECT_EQ(comicTile(true, false)->toXml(), comic + "hidden\" />");
    EXPECT_EQ(comicTile(true, true)->toXml(), comic + "unlocked\" />");
    EXPECT_EQ(treasureTile(false, false)->toXml(), treasure + "hidden\" />");
    EXPECT_EQ(treasureTile(true, false)->toXml(), treasure + "selectable\" />");
    EXPECT_EQ(treasureTile(true, true)->toXml(), treasure + "unlocked\" />");
}

TEST_F(Tiles, AnyVignetteIsWrittenEscapedAndReadBackAsItWas)
{
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"story01", R"(vignette="story01")"},
        {"a&b<c>d", R"(vignette="a&amp;b&lt;c&gt;d")"},
        {"say \"hi\"", R"(vignette='say &quot;hi&quot;')"},
        {"it's", R"(vignette="it&apos;s")"},
        {"two\nlines\tand a tab", R"(vignette="two&#x0A;lines&#x09;and a tab")"},
        {"\" /><tile x=\"0\" y=\"0\" type=\"treasure\" status=\"unlocked", ""},
    };
    // clang-format on
    for (const auto& [vignette, written] : cases) {
        // Revealed first, so that the line says unlocked and reading it back restores the same
        // state; otherwise the comparison of the two lines would not cover the face.
        auto* made = new ComicTile(vorl::Vector2(2, 3), vignette);
        made->init();
        made->reveal();
        const std::string line = made->toXml();
        delete made;
        // The last vignette has no expected spelling. It contains a quote and a whole second tile,
        // and what matters is that it comes back as one attribute value.
        if (!written.empty()) {
            EXPECT_NE(line.find(written), std::string::npos) << line;
        }
        TiXmlDocument document;
        document.Parse(line.c_str());
        ASSERT_FALSE(document.Error()) << line;
        // A vignette that broke out of its quotes would show up here as a second element.
        EXPECT_EQ(document.RootElement()->NextSiblingElement(), nullptr) << line;
        std::unique_ptr<Tile> back = read(line, 1);
        ASSERT_NE(back, nullptr) << line;
        EXPECT_EQ(dynamic_cast<ComicTile*>(back.get())->getVignette(), vignette);
        // Writing the tile again gives the same line, so saving and loading repeatedly does not
        // pile up escapes.
        EXPECT_EQ(back->toXml(), line);
    }
}

TEST_F(Tiles, AGameTileStartsANormalGameWithItsGoalAndDifficulty)
{
    // Normal (2) with choice 2 is raised to 2 + 2 - 1 = 3, which is why Hard is expected below.
    std::unique_ptr<Tile> t = read(R"(<tile x="7" y="0" type="game" difficulty="Normal" goal="777" />)", 2);
    // Activation is called directly, without the click and the unlocking that come before it in
    // the maze, so the game exists as soon as the call returns.
    t->activate();
    EXPECT_EQ(Singleton<vorl::VariableManager>::instance()->geti("goal"), 777);
    EXPECT_EQ(game()->getConfig().difficulty, 3);
    ASSERT_NE(dynamic_cast<NormalGameLogic*>(mode()), nullptr);
    frame();
    EXPECT_EQ(label("InGame", "ig/difficulty"), "HARD");
}

TEST_F(Tiles, AComicTileShowsItsVignetteModally)
{
    vorl::GuiManager* gui = Singleton<vorl::GuiManager>::instance();
    auto* comic = findWidget<vorl::Image>("Comic", "mc/comic");
    ASSERT_NE(comic, nullptr);
    // \"map\" names a face for the tile but no picture for the panel, which therefore shows
    // \"idle\".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"story05", "story05"}, {"map", "idle"}, {"story20", "story20"}};
    for (const auto& [vignette, sequence] : cases) {
        std::unique_ptr<Tile> t = read(R"(<tile x="1" y="1" type="comic" vignette=")" + vignette + R"(" />)", 1);
        // Sets a sequence that none of the cases expects, so a tile that left the panel alone
        // would fail.
        comic->setSequence("story01", true, 0);
        t->activate();
        EXPECT_EQ(comic->getSequenceName(), sequence) << vignette;
        EXPECT_TRUE(screenShown("Comic"));
        // Being shown is not enough: the comic must also hold the modal input, so that clicks do
        // not reach the maze beneath it.
        EXPECT_EQ(gui->getModalHolder(), gui->getHolder("Comic"));
        // Closed between cases, so that the next activation has to open the screen itself.
        hideScreen("Comic");
    }
}

TEST_F(Tiles, AVignetteThePictureLacksShowsTheEmptyPanelInsteadOfEndingTheGame)
{
    // An unknown vignette is no reason to refuse the element; it is noticed only on activation,
    // which falls back to \"idle\" and logs it.
    std::unique_ptr<Tile> t = read(R"(<tile x="1" y="1" type="comic" vignette="story99" status="unlocked" />)", 1);
    t->activate();
    EXPECT_EQ(findWidget<vorl::Image>("Comic", "mc/comic")->getSequenceName(), "idle");
    EXPECT_TRUE(screenShown("Comic"));
    const std::vector<std::string> log = logEntries();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "1:The comic vignette \"story99\" is not a sequence of \"mc/comic\"; it shows \"idle\" "
                        "instead."),
              log.end());
}

TEST_F(Tiles, TheTreasureFadesOutAndInToTheFanfare)
{
    // Starts the button in a state other than 0, so the 0 expected after activation shows that the
    // tile reset it.
    setButtonState("NormalModeCompleted", "nmc/tomenu", 3);
    // Music is playing beforehand, as in the real game; the sounds recorded up to here are then
    // dropped so that they do not mix with the fanfare.
    Singleton<vorl::SoundManager>::instance()->play("menu.music.ogg");
    takeSounds();
    std::unique_ptr<Tile> t = read(R"(<tile x="1" y="1" type="treasure" status="unlocked" />)", 1);
    t->activate();
    EXPECT_EQ(buttonState("NormalModeCompleted", "nmc/tomenu"), 0);
    KGameWindow* window = Singleton<vorl::Engine>::instance()->getWindow();
    // The fanfare after 1.5 s, black after 2 s, normal again 2 s later: the
    // game-clock times of the first frames that show them.
    const std::uint32_t start = vorl::Trigger::gameTime();
    // Keeps all the times the fanfare was heard, since it has to play exactly once.
    std::vector<std::uint32_t> fanfare;
    std::uint32_t black = 0;
    std::uint32_t back = 0;
    // Stops as soon as the picture is back to normal. The 250 frames are a limit of a little over
    // 4 s.
    for (int f = 1; f <= 250 && back == 0; ++f) {
        // The time the frame runs at: the flip moves the clock on.
        const std::uint32_t now = vorl::Trigger::gameTime() - start;
        frame();
        for (const std::string& s : takeSounds())
            if (s == "fanfare.ogg") fanfare.push_back(now);
        // Zero stands for not seen yet, and only the first black frame is recorded.
        if (black == 0 && window->getFadeLevel() == 0.0f) black = now;
        // The level is also 1 before the fade begins, so a normal picture counts as the return
        // only once black has been seen.
        if (black > 0 && window->getFadeLevel() == 1.0f) back = now;
    }
    ASSERT_EQ(fanfare.size(), 1u);
    // An event shows on the first frame at or after its time, so it may be late by up to one frame
    // of about 17 ms.
    EXPECT_GE(fanfare[0], 1500u);
    EXPECT_LT(fanfare[0], 1517u);
    EXPECT_GE(black, 2000u);
    EXPECT_LT(black, 2017u);
    // The fade back follows the fade out, and both can end up to a frame late, so two frames are
    // allowed here: 4000 + 2 * 17 = 4034.
    EXPECT_GE(back, 4000u);
    EXPECT_LT(back, 4034u);
}

}  // namespace
