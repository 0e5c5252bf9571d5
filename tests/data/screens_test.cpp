// The game's screen and style files as the game loads them: the whole data
// tree walked folder by folder in the start-up order, then every screen and
// widget the game's code looks up, of the kind it needs, the depths and
// places the code relies on, and the input rules of screens that are up
// together.
//
// The screens need the fonts, pictures and animations that the data tools
// make, and every widget type they use. Until the built tree and the toolkit
// have them all, the tests skip and say what is missing.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/fonts/Font.h"
#include "engine/fonts/FontManager.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationManager.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "gui/Style.h"
#include "gui/WidgetFactory.h"
#include "support/SceneFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
namespace fs = std::filesystem;

const fs::path kTree = fs::path(VORL_TEST_BUILD_DIR) / "data";
const fs::path kSources = fs::path(VORL_TEST_SOURCE_DIR) / "data" / "tree";

// The folders in the order the game walks them at start-up.
const char* const kWalks[] = {"data\\base\\",  "data\\sound\\", "data\\gfx\\",
                              "data\\fonts\\", "data\\anims\\", "data\\gui\\"};

// --- What the screen files ask of the rest of the tree -------------------

std::vector<fs::path> filesEndingIn(const fs::path& root, const std::string& suffix)
{
    std::vector<fs::path> out;
    if (!fs::exists(root)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool inTree(const std::string& bareName)
{
    if (!fs::exists(kTree)) return false;
    for (const auto& entry : fs::recursive_directory_iterator(kTree))
        if (entry.path().filename() == bareName) return true;
    return false;
}

void collect(const TiXmlElement* e, const std::function<void(const TiXmlElement*)>& visit)
{
    visit(e);
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) collect(c, visit);
}

// Fonts named by the styles, pictures named by styles and screens, widget
// types of the screens that the factory does not build, and a built tree
// missing altogether: each one a reason to wait.
std::vector<std::string> missingPieces()
{
    std::vector<std::string> missing;
    if (!fs::exists(kTree / "gui" / "styles.sty.xml")) return {"the built data tree " + kTree.string()};
    std::set<std::string> fonts, pictures, types;
    for (const fs::path& file : filesEndingIn(kSources, ".sty.xml")) {
        TiXmlDocument doc(file.string());
        if (!doc.LoadFile()) return {"a readable " + file.string()};
        collect(doc.RootElement(), [&](const TiXmlElement* e) {
            const char* text = e->GetText();
            if (!text) return;
            const std::string value = text;
            if (e->ValueStr() == "font") fonts.insert(value);
            for (const char* ext : {".png", ".tga", ".bmp", ".jpg"})
                if (value.size() > 4 && value.compare(value.size() - 4, 4, ext) == 0) pictures.insert(value);
        });
    }
    for (const fs::path& file : filesEndingIn(kSources, ".gui.xml")) {
        TiXmlDocument doc(file.string());
        if (!doc.LoadFile()) return {"a readable " + file.string()};
        collect(doc.RootElement(), [&](const TiXmlElement* e) {
            if (const char* bg = e->Attribute("background")) pictures.insert(bg);
            if (e->ValueStr() == "widget" && e->Attribute("type")) types.insert(e->Attribute("type"));
        });
    }
    for (const std::string& f : fonts)
        if (!fs::exists(kTree / "fonts" / (f + ".font.xml"))) missing.push_back("font " + f);
    for (const std::string& p : pictures)
        if (!inTree(p)) missing.push_back("picture " + p);
    for (const std::string& t : types)
        if (!WidgetFactory::find(t)) missing.push_back("widget type " + t);
    return missing;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// --- The loaded screens ---------------------------------------------------

std::string attribute(const Widget& w, const char* name)
{
    TiXmlDocument doc;
    doc.Parse(w.getElementText().c_str());
    const TiXmlElement* e = doc.RootElement();
    const char* v = e ? e->Attribute(name) : nullptr;
    return v ? v : "";
}

int alignOf(const Widget& w)
{
    const std::string a = attribute(w, "align");
    return a == "center" ? 1 : a == "right" ? 2 : 0;
}

// Where a widget takes the pointer (interactive widgets) or paints (the
// others), in screen coordinates: a text is centred on, or ends at, its
// position by its alignment; a slider's knob runs along its track.
Rect screenArea(const Widget& w)
{
    const std::string type = attribute(w, "type");
    // A text button is where its current label shows, alignment included.
    if (const auto* button = dynamic_cast<const TextButton*>(&w)) return button->getAbsoluteRect();
    Rect r = w.getAbsoluteRect();
    if (type == "Slider") {
        const Vector2 p = w.getAbsolutePosition();
        const float length = static_cast<float>(std::atoi(attribute(w, "width").c_str()));
        float kw = 0, kh = 0;
        if (auto* style = Singleton<GuiManager>::instance()->getStyleAs<SliderStyle>(attribute(w, "style")))
            if (auto* knob = dynamic_cast<Graphic*>(Singleton<ResourceManager>::instance()->get(style->pointer))) {
                kw = static_cast<float>(knob->getWidth());
                kh = static_cast<float>(knob->getHeight());
            }
        return Rect(p.x - kw * 0.5f, p.y - kh * 0.5f, p.x + length + kw * 0.5f, p.y + kh * 0.5f);
    }
    const float width = r.getWidth();
    if (const auto* area = dynamic_cast<const TextArea*>(&w)) {
        // Each line is placed by the area's alignment within its maximum width.
        const float max = static_cast<float>(area->getMaxWidth());
        if (area->getAlign() == 1) return Rect(r.left - max * 0.5f, r.top, r.left + max * 0.5f, r.bottom);
        if (area->getAlign() == 2) return Rect(r.left - max, r.top, r.left, r.bottom);
        return r;
    }
    if (type == "Label" || type == "TextButton") {
        const int align = alignOf(w);
        if (align == 1) return Rect(r.left - width * 0.5f, r.top, r.left + width * 0.5f, r.bottom);
        if (align == 2) return Rect(r.left - width, r.top, r.left, r.bottom);
    }
    return r;
}

bool meet(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::string describe(const Rect& r)
{
    return "(" + std::to_string(static_cast<int>(r.left)) + ", " + std::to_string(static_cast<int>(r.top)) + ")-(" +
           std::to_string(static_cast<int>(r.right)) + ", " + std::to_string(static_cast<int>(r.bottom)) + ")";
}

class GameScreens : public SceneTest {
protected:
    void SetUp() override
    {
        const std::vector<std::string> missing = missingPieces();
        if (!missing.empty()) GTEST_SKIP() << "the screens still need: " << joined(missing);
        SceneTest::SetUp();
        fs::copy(kTree, dir.file("data"), fs::copy_options::recursive);
        fs::remove(dir.file("data/mazes/save.maze.xml"));
    }

    // The walks of the game's start-up, in order. The sounds play no part
    // in the screens; only the start-up test reads them.
    void loadLikeTheGame()
    {
        for (const char* folder : kWalks)
            if (std::string(folder) != "data\\sound\\") walk(folder);
    }

    GuiManager* gui() { return Singleton<GuiManager>::instance(); }

    WidgetHolder* holder(const std::string& name)
    {
        WidgetHolder* h = gui()->getHolder(name);
        EXPECT_NE(h, nullptr) << "no screen " << name;
        return h;
    }

    // The holder's own depth and those of all its widgets.
    std::pair<int, int> depthRange(WidgetHolder& h)
    {
        int lo = h.getZ(), hi = h.getZ();
        for (const Widget* w : h.getChildren()) {
            lo = std::min(lo, w->getZ());
            hi = std::max(hi, w->getZ());
        }
        return {lo, hi};
    }

    std::vector<std::pair<const Widget*, Rect>> inputAreas(const std::string& holderName)
    {
        std::vector<std::pair<const Widget*, Rect>> out;
        if (WidgetHolder* h = holder(holderName))
            for (const Widget* w : h->getChildren())
                if (w->getKind() == INTERACTIVE_WIDGET) out.emplace_back(w, screenArea(*w));
        return out;
    }
};

// --- The whole tree loads as the game loads it ----------------------------

TEST_F(GameScreens, TheStartUpWalksLoadEveryScreenWithoutErrorOrReplacement)
{
    // The splash is up before the other folders are read: its screen and its
    // picture come from the base folder alone.
    walk(kWalks[0]);
    auto* splash = dynamic_cast<GuiScreen*>(gui()->getHolder("SplashScreen"));
    ASSERT_NE(splash, nullptr) << "SplashScreen must be defined in data\\base\\";
    EXPECT_NE(splash->getBackground(), nullptr);
    for (std::size_t i = 1; i < std::size(kWalks); ++i) ASSERT_NO_THROW(walk(kWalks[i])) << kWalks[i];

    std::vector<std::string> bad;
    for (const std::string& e : logEntries(logText())) {
        const bool error = e.rfind("0:", 0) == 0;
        const bool replaced = e.find("replaced") != std::string::npos || e.find("overridden") != std::string::npos;
        if (error || replaced) bad.push_back(e);
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);

    // Every holder of every screen file was built, none of them twice.
    std::vector<std::string> declared;
    for (const fs::path& file : filesEndingIn(dir.file("data"), ".gui.xml")) {
        TiXmlDocument doc(file.string());
        ASSERT_TRUE(doc.LoadFile()) << file;
        for (const TiXmlElement* o = doc.RootElement()->FirstChildElement("overlay"); o;
             o = o->NextSiblingElement("overlay"))
            declared.push_back(o->Attribute("name"));
    }
    for (const std::string& name : declared) EXPECT_NE(gui()->getHolder(name), nullptr) << name;
    std::set<std::string> unique(declared.begin(), declared.end());
    EXPECT_EQ(unique.size(), declared.size());
}

// --- Every name the game looks up, of the kind it needs --------------------

// What the game's code does with a widget decides what it must be.
enum class Need {
    Label,        // setText through a Label
    TextArea,     // a text with "$nl$" line breaks
    Image,        // setSequence
    Clickable,    // a click (code 1): any button
    Hoverable,    // click, pointer entered and left (1, 2, 4): ImageButton or TextButton
    ImageButton,  // setState, including "disabled"
    TextButton,   // TextButton::setState
    Button,       // vorlButton::setText
    CheckBox,     // setChecked, value changes
    Slider,       // setValue, getValue
    Shown,        // shown and hidden: any widget
};

bool satisfies(const Widget& w, Need need, std::string& why)
{
    const std::string type = attribute(w, "type");
    const auto is = [&](std::initializer_list<const char*> types) {
        for (const char* t : types)
            if (type == t) return true;
        why = "is a " + type;
        return false;
    };
    switch (need) {
    case Need::Label:
        if (dynamic_cast<const Label*>(&w)) return true;
        why = "is no Label";
        return false;
    case Need::TextArea:
        if (dynamic_cast<const TextArea*>(&w)) return true;
        why = "is no TextArea";
        return false;
    case Need::Image: return is({"Image"}) && w.getKind() == PLAIN_WIDGET;
    case Need::Clickable: return is({"Button", "TextButton", "ImageButton"}) && w.getKind() == INTERACTIVE_WIDGET;
    case Need::Hoverable: return is({"TextButton", "ImageButton"}) && w.getKind() == INTERACTIVE_WIDGET;
    case Need::ImageButton: return is({"ImageButton"}) && w.getKind() == INTERACTIVE_WIDGET;
    case Need::TextButton: return is({"TextButton"}) && w.getKind() == INTERACTIVE_WIDGET;
    case Need::Button: return is({"Button"}) && w.getKind() == INTERACTIVE_WIDGET;
    case Need::CheckBox: return is({"CheckBox"}) && w.getKind() == INTERACTIVE_WIDGET;
    case Need::Slider: return is({"Slider"}) && w.getKind() == INTERACTIVE_WIDGET;
    case Need::Shown: return true;
    }
    return false;
}

struct Required {
    const char* screen;
    const char* widget;
    Need need;
    // Looked up by name over all screens (listened to, or found through the
    // GUI manager), so no screen earlier in name order may have that name.
    bool global;
};

const Required kRequired[] = {
    {"MainMenu", "mm/play", Need::Clickable, true},
    {"MainMenu", "mm/options", Need::Clickable, true},
    {"MainMenu", "mm/scores", Need::Clickable, true},
    {"MainMenu", "mm/quit", Need::Clickable, true},
    {"PlayMenu", "pm/normalmode", Need::Hoverable, true},
    {"PlayMenu", "pm/arcademode", Need::Hoverable, true},
    {"PlayMenu", "pm/puzzlemode", Need::Hoverable, true},
    {"PlayMenu", "pm/tutorial", Need::Hoverable, true},
    {"PlayMenu", "pm/arrow", Need::Shown, false},
    {"MazeMenu", "m/new", Need::Clickable, true},
    {"MazeMenu", "m/continue", Need::Clickable, true},
    {"DifficultyMenu", "dm/easy", Need::Clickable, true},
    {"DifficultyMenu", "dm/normal", Need::Clickable, true},
    {"DifficultyMenu", "dm/hard", Need::Clickable, true},
    {"DifficultyMenu", "dm/extreme", Need::Clickable, true},
    {"Options", "options/fullscreen", Need::CheckBox, true},
    {"Options", "options/tips", Need::CheckBox, true},
    {"Options", "options/tipslabel", Need::Shown, false},
    {"Options", "options/volume", Need::Slider, true},
    {"HighScores", "hs/title", Need::TextArea, false},
    {"HighScores", "hs/upload", Need::Clickable, true},
    {"HighScores", "hs/others", Need::Clickable, true},
    {"Maze", "m/arrow", Need::Shown, false},
    {"Maze", "m/tomenu", Need::Clickable, true},
    {"Comic", "mc/comic", Need::Image, false},
    {"Comic", "mc/ok", Need::Clickable, true},
    {"InGame", "ig/time", Need::Label, false},
    {"InGame", "ig/score", Need::Label, false},
    {"InGame", "ig/difficulty", Need::Label, false},
    {"InGame", "ig/quit", Need::ImageButton, true},
    {"ReadyGo", "rg/title", Need::Image, false},
    {"EscMenu", "em/play", Need::Clickable, true},
    {"EscMenu", "em/quit", Need::Clickable, true},
    {"ArcadeLose", "al/score", Need::Label, false},
    {"ArcadeLose", "al/time", Need::Label, false},
    {"ArcadeLose", "al/newrecord", Need::Shown, false},
    {"ArcadeLose", "al/addtoranking", Need::Clickable, true},
    {"ArcadeLose", "al/tomenu", Need::Clickable, true},
    {"ArcadeLose", "al/retry", Need::Clickable, true},
    {"NormalLose", "nl/tomaze", Need::Clickable, true},
    {"NormalLose", "nl/retry", Need::Clickable, true},
    {"NormalWin", "nw/next", Need::Clickable, true},
    {"NormalWin", "nw/tomenu", Need::Clickable, true},
    {"PuzzleWin", "pw/tomenu", Need::Clickable, true},
    {"PuzzleWin", "pw/retry", Need::Clickable, true},
    // The end of a game writes its score and time into the result screen it
    // shows, the puzzle's too.
    {"PuzzleWin", "al/score", Need::Label, false},
    {"PuzzleWin", "al/time", Need::Label, false},
    {"NormalModeCompleted", "nmc/tomenu", Need::TextButton, true},
    {"Tutorial", "t/text", Need::Label, false},
    {"Tutorial", "t/image", Need::Image, false},
    {"Tutorial", "t/next", Need::Button, true},
};

// Screens the game shows and hides by name with nothing looked up inside.
const char* const kPlainScreens[] = {"SplashScreen", "NormalExplanation", "ArcadeExplanation", "PuzzleExplanation",
                                     "TutorialExplanation"};

TEST_F(GameScreens, EveryScreenAndWidgetTheGameUsesIsThereOfTheKindItNeeds)
{
    loadLikeTheGame();
    for (const Required& row : kRequired) {
        SCOPED_TRACE(std::string(row.screen) + " / " + row.widget);
        WidgetHolder* h = holder(row.screen);
        if (!h) continue;
        Widget* w = h->getWidget(row.widget);
        ASSERT_NE(w, nullptr) << "missing";
        std::string why;
        EXPECT_TRUE(satisfies(*w, row.need, why)) << why;
        if (row.global) {
            EXPECT_EQ(gui()->getWidget(row.widget), w) << "another screen answers to this name first";
        }
    }
    for (const char* name : kPlainScreens) holder(name);
}

TEST_F(GameScreens, TheSequencesTheGameSwitchesToExist)
{
    loadLikeTheGame();
    // "ig/quit" goes disabled at every game start; the check boxes show
    // "down" when checked and "over" when not.
    struct Row {
        const char* screen;
        const char* widget;
        std::vector<const char*> states;  // 0 idle, 1 over, 2 down, 3 disabled
    };
    const Row rows[] = {
        {"InGame", "ig/quit", {"idle", "over", "down", "disabled"}},
        {"Options", "options/fullscreen", {"idle", "over", "down"}},
        {"Options", "options/tips", {"idle", "over", "down"}},
    };
    for (const Row& row : rows) {
        WidgetHolder* h = holder(row.screen);
        ASSERT_NE(h, nullptr);
        Widget* w = h->getWidget(row.widget);
        ASSERT_NE(w, nullptr) << row.widget;
        TiXmlDocument doc;
        doc.Parse(w->getElementText().c_str());
        const TiXmlElement* anim = doc.RootElement()->FirstChildElement("animation");
        ASSERT_TRUE(anim && anim->GetText()) << row.widget;
        const Animation* animation = Singleton<AnimationManager>::instance()->getAnimation(anim->GetText());
        ASSERT_NE(animation, nullptr) << anim->GetText();
        for (const char* state : row.states)
            EXPECT_NE(animation->getSequence(state), nullptr)
                << row.widget << ": " << anim->GetText() << " has no " << state;
    }
}

// --- Depths: what lies above what ----------------------------------------

TEST_F(GameScreens, ScreensLieAtTheDepthsTheBoardAndTheMazeNeed)
{
    loadLikeTheGame();
    struct Row {
        const char* screen;
        int above;  // every depth of the screen and its widgets is greater
        int below;  // ... and smaller
        const char* why;
    };
    // clang-format off
    const Row rows[] = {
        {"InGame", -1, 80, "the gems of the preview queue lie at 80, the wheels above"},
        {"Maze", -1, 75, "the maze paints its tiles at 75"},
        {"Comic", 200, 32767, "above the tiles (100) and their unlocking cover (200)"},
        {"NormalModeCompleted", 200, 32767, "above the tiles and their cover"},
        {"ReadyGo", 1001, 32767, "above the skull (1000) and the coins (1001)"},
    };
    // clang-format on
    for (const Row& row : rows) {
        WidgetHolder* h = holder(row.screen);
        if (!h) continue;
        const auto [lo, hi] = depthRange(*h);
        EXPECT_GT(lo, row.above) << row.screen << ": " << row.why;
        EXPECT_LT(hi, row.below) << row.screen << ": " << row.why;
    }
    // Dialogs open at 32767 and up, over every screen; the tutorial covers
    // the menus it is opened from.
    for (const char* name :
         {"MainMenu", "PlayMenu", "NormalExplanation", "ArcadeExplanation", "PuzzleExplanation", "TutorialExplanation",
          "Tutorial", "EscMenu", "ArcadeLose", "NormalLose", "NormalWin", "PuzzleWin"}) {
        if (WidgetHolder* h = holder(name)) {
            EXPECT_LT(depthRange(*h).second, 32767) << name;
        }
    }
    WidgetHolder* tutorial = holder("Tutorial");
    ASSERT_NE(tutorial, nullptr);
    for (const char* name : {"MainMenu", "PlayMenu", "NormalExplanation", "ArcadeExplanation", "PuzzleExplanation",
                             "TutorialExplanation"}) {
        if (WidgetHolder* h = holder(name)) {
            EXPECT_GT(tutorial->getZ(), depthRange(*h).second) << name;
        }
    }
}

// --- Places the code relies on --------------------------------------------

TEST_F(GameScreens, TheArrowsSwingNextToWhatTheyPointAt)
{
    loadLikeTheGame();
    // The game writes each arrow's left edge, relative to its screen, between
    // a far and a rest position.
    struct Row {
        const char* screen;
        const char* arrow;
        int far, rest;
        Rect target;  // screen coordinates; empty: the widget named below
        const char* targetWidget;
    };
    // clang-format off
    const Row rows[] = {
        {"PlayMenu", "pm/arrow", 700, 725, Rect(), "pm/tutorial"},
        {"Maze", "m/arrow", 428, 453, Rect(380, 80, 420, 120), nullptr},  // the start tile (7, 0)
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arrow);
        WidgetHolder* h = holder(row.screen);
        ASSERT_NE(h, nullptr);
        Widget* arrow = h->getWidget(row.arrow);
        ASSERT_NE(arrow, nullptr);
        const Rect a = arrow->getAbsoluteRect();
        const float x0 = h->getAbsolutePosition().x;
        Rect target = row.target;
        if (row.targetWidget) {
            Widget* t = h->getWidget(row.targetWidget);
            ASSERT_NE(t, nullptr);
            target = screenArea(*t);
        }
        EXPECT_LT(target.right, x0 + row.far) << "the arrow would reach into " << describe(target);
        EXPECT_LE(x0 + row.rest + a.getWidth(), 800.0f) << "the arrow leaves the display";
        const float middle = (a.top + a.bottom) * 0.5f;
        EXPECT_TRUE(target.top <= middle && middle <= target.bottom)
            << "arrow rows " << describe(a) << " miss " << describe(target);
    }
}

TEST_F(GameScreens, ReadyGoIsCentredOnTheWheelsAndTheMazeKeepsOffItsGrid)
{
    loadLikeTheGame();
    WidgetHolder* readyGo = holder("ReadyGo");
    ASSERT_NE(readyGo, nullptr);
    Widget* title = readyGo->getWidget("rg/title");
    ASSERT_NE(title, nullptr);
    const Vector2 c = title->getAbsoluteRect().getCenter();
    EXPECT_NEAR(c.x, 400.0f, 1.0f);
    EXPECT_NEAR(c.y, 372.0f, 1.0f);

    // Clicks on the grid belong to the maze: no widget of the screen may take
    // them. The maze places tiles from the screen's origin.
    WidgetHolder* maze = holder("Maze");
    ASSERT_NE(maze, nullptr);
    EXPECT_EQ(maze->getAbsolutePosition().x, 0.0f);
    EXPECT_EQ(maze->getAbsolutePosition().y, 0.0f);
    const Rect grid(100, 80, 700, 520);
    for (const auto& [w, area] : inputAreas("Maze"))
        EXPECT_FALSE(meet(area, grid)) << w->getName() << " " << describe(area);
}

TEST_F(GameScreens, EverythingOnEveryScreenLiesOnTheDisplay)
{
    loadLikeTheGame();
    const Rect display(0, 0, 800, 600);
    for (const fs::path& file : filesEndingIn(dir.file("data"), ".gui.xml")) {
        TiXmlDocument doc(file.string());
        ASSERT_TRUE(doc.LoadFile());
        for (const TiXmlElement* o = doc.RootElement()->FirstChildElement("overlay"); o;
             o = o->NextSiblingElement("overlay")) {
            WidgetHolder* h = holder(o->Attribute("name"));
            if (!h) continue;
            for (const Widget* w : h->getChildren()) {
                const Rect area = screenArea(*w);
                EXPECT_TRUE(display.left <= area.left && area.right <= display.right && display.top <= area.top &&
                            area.bottom <= display.bottom)
                    << h->getName() << " / " << w->getName() << " " << describe(area);
                EXPECT_GT(area.getWidth(), 0.0f) << h->getName() << " / " << w->getName() << " shows nothing";
            }
        }
    }
}

TEST_F(GameScreens, TheTextsTheGameWritesFitTheirPlaces)
{
    loadLikeTheGame();
    // The best score's three lines, and the message without one.
    WidgetHolder* scores = holder("HighScores");
    ASSERT_NE(scores, nullptr);
    auto* title = dynamic_cast<TextArea*>(scores->getWidget("hs/title"));
    ASSERT_NE(title, nullptr);
    title->setText("LEVEL: EXTREME $nl$ SCORE: 999999 $nl$ TIME: 99:59");
    EXPECT_EQ(title->getLines().size(), 3u);
    const float recordBottom = title->getAbsoluteRect().bottom;
    title->setText("You don't have a $nl$ high score recorded yet.");
    EXPECT_EQ(title->getLines().size(), 2u);
    for (const char* button : {"hs/upload", "hs/others"}) {
        Widget* b = scores->getWidget(button);
        ASSERT_NE(b, nullptr);
        EXPECT_LT(recordBottom, screenArea(*b).top) << button;
    }

    // The longest tutorial page stays clear of the page button.
    WidgetHolder* tutorial = holder("Tutorial");
    ASSERT_NE(tutorial, nullptr);
    auto* text = dynamic_cast<Label*>(tutorial->getWidget("t/text"));
    Widget* next = tutorial->getWidget("t/next");
    ASSERT_TRUE(text && next);
    text->setText(
        "RIGHT-CLICK or press SPACE to make gems fall faster in Arcade and Maze mode! In Puzzle mode use it "
        "to make new gems fall so you can solve the whole level.");
    EXPECT_LT(text->getAbsoluteRect().bottom, next->getAbsoluteRect().top);
    Widget* image = tutorial->getWidget("t/image");
    ASSERT_NE(image, nullptr);
    EXPECT_LT(image->getAbsoluteRect().bottom, text->getAbsoluteRect().top);

    // The in-game labels keep their widest texts inside the display.
    WidgetHolder* inGame = holder("InGame");
    ASSERT_NE(inGame, nullptr);
    const std::pair<const char*, const char*> hud[] = {
        {"ig/score", "999999"}, {"ig/time", "99:59"}, {"ig/difficulty", "SLOWDOWN"}, {"ig/difficulty", "LEVEL 99"}};
    for (const auto& [name, value] : hud) {
        auto* label = dynamic_cast<Label*>(inGame->getWidget(name));
        ASSERT_NE(label, nullptr) << name;
        label->setText(value);
        const Rect area = screenArea(*label);
        // Off the wheels' ring (x 180..620).
        EXPECT_TRUE(area.right < 180.0f || area.left > 620.0f) << name << " " << value << " " << describe(area);
        EXPECT_GE(area.left, 0.0f) << name << " " << value;
    }

    // The help beside the wheels ends above the rule under it on the plaque
    // of the play screen's background (rules at y 136 and 216).
    const std::pair<const char*, float> help[] = {{"ig/turnhelp", 136.0f}, {"ig/drophelp", 216.0f}};
    for (const auto& [name, rule] : help) {
        Widget* area = inGame->getWidget(name);
        ASSERT_NE(area, nullptr) << name;
        EXPECT_LT(screenArea(*area).bottom, rule - 1.0f) << name << " " << describe(screenArea(*area));
    }
}

// --- Screens that take input together ------------------------------------

TEST_F(GameScreens, ScreensUpTogetherKeepTheirButtonsApart)
{
    loadLikeTheGame();
    // Every visible screen sees every mouse event, so the buttons of screens
    // up at the same time must not overlap.
    // clang-format off
    const std::pair<const char*, const char*> together[] = {
        {"MainMenu", "PlayMenu"},          {"MainMenu", "MazeMenu"},
        {"MainMenu", "DifficultyMenu"},    {"MainMenu", "Options"},
        {"MainMenu", "HighScores"},        {"MainMenu", "NormalExplanation"},
        {"MainMenu", "ArcadeExplanation"}, {"MainMenu", "PuzzleExplanation"},
        {"MainMenu", "TutorialExplanation"}, {"PlayMenu", "NormalExplanation"},
        {"PlayMenu", "ArcadeExplanation"}, {"PlayMenu", "PuzzleExplanation"},
        {"PlayMenu", "TutorialExplanation"}, {"InGame", "ReadyGo"},
        {"Maze", "Comic"},
    };
    // clang-format on
    for (const auto& [first, second] : together)
        for (const auto& [a, ra] : inputAreas(first))
            for (const auto& [b, rb] : inputAreas(second))
                EXPECT_FALSE(meet(ra, rb)) << first << "/" << a->getName() << " " << describe(ra) << " meets " << second
                                           << "/" << b->getName() << " " << describe(rb);

    // Screens get an event in name order, each while it is visible then. A
    // click that shows a screen later in that order is seen by that screen's
    // buttons too: none of them may lie under the button clicked.
    // clang-format off
    const std::pair<const char*, const char*> shows[] = {
        {"mm/play", "PlayMenu"},   {"mm/options", "Options"},   {"em/play", "InGame"},
        {"em/quit", "MainMenu"},   {"al/tomenu", "MainMenu"},   {"al/retry", "InGame"},
        {"dm/easy", "Maze"},       {"dm/easy", "InGame"},       {"dm/extreme", "Maze"},
        {"dm/extreme", "InGame"},  {"nw/tomenu", "MainMenu"},   {"pw/retry", "InGame"},
        {"pm/arcademode", "DifficultyMenu"}, {"pm/tutorial", "Tutorial"},
    };
    // clang-format on
    for (const auto& [button, shown] : shows) {
        Widget* b = gui()->getWidget(button);
        ASSERT_NE(b, nullptr) << button;
        const std::string from = b->getParent() ? b->getParent()->getName() : "";
        if (from >= shown) continue;  // that screen has had the event already
        const Rect rb = screenArea(*b);
        for (const auto& [w, area] : inputAreas(shown))
            EXPECT_FALSE(meet(rb, area)) << button << " " << describe(rb) << " lies over " << shown << "/"
                                         << w->getName() << " " << describe(area);
    }
}

}  // namespace
