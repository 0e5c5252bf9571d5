// The score pages: the addresses built from the settings and the record,
// every query value percent-encoded; the settings from the environment; and
// the way from the buttons through the Yes/No dialog to the browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Headless.h"
#include "KAppTools.h"
#include "KGameWindow.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "game/config/GameConfig.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "game/menus/ScorePages.h"
#include "gui/Dialog.h"
#include "gui/GuiListener.h"
#include "gui/GuiManager.h"
#include "gui/ImageButton.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Tests the score-page addresses in two ways: through the address functions with fixed settings
// and records, and through the buttons, dialogs and test browser of the running game. The settings
// come from environment variables, which the entire process shares, so the names are cleared
// before values are set and again afterwards. The ScorePages fixture turns its two fields, the
// settings and the full-screen flag, into environment and stored configuration before the game
// starts. Derived fixtures change only those fields, in their constructors, and inherit the rest.
const char* const kSettingNames[] = {"WENDRATH_SCORE_SITE",   "WENDRATH_SCORE_UID",     "WENDRATH_SCORE_CLASS",
                                     "WENDRATH_SCORE_ROOT",   "WENDRATH_SCORE_SHIFT_P", "WENDRATH_SCORE_SHIFT_U",
                                     "WENDRATH_SCORE_SHIFT_Z"};

void clearSettings()
{
    for (const char* name : kSettingNames) unsetenv(name);
}

// Makes a configuration that differs from the defaults only in the three values an upload reports.
GameConfig record(std::uint32_t score, std::uint32_t seconds, std::uint8_t difficulty)
{
    GameConfig config;
    config.bestScore = score;
    config.bestTime = seconds;
    config.bestDifficulty = difficulty;
    return config;
}

// Letters, digits and - . _ ~ pass through unchanged; the other bytes tried here become % and two
// upper-case hex digits, so a space gives %20.
TEST(ScoreAddresses, EveryValueIsPercentEncoded)
{
    struct Case {
        const char* what;
        std::string encoded;
        const char* expected;
    };
    // Bytes above 127 are negative where char is signed, yet 0xE9 has to give %E9. The
    // control-byte row passes the length 4, because a plain C string would end at its zero byte
    // and lose the b and the newline.
    const Case cases[] = {
        {"unreserved", percentEncode("aZ09-._~"), "aZ09-._~"},
        {"reserved and space", percentEncode("& #=/?+%:"), "%26%20%23%3D%2F%3F%2B%25%3A"},
        {"above 127", percentEncode("\x80\xff\xe9"), "%80%FF%E9"},
        {"a control byte", percentEncode(std::string("a\0b\n", 4)), "a%00b%0A"},
        {"empty", percentEncode(""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.encoded, c.expected) << c.what;
}

// The parameters p, u and z repeat the score, the time and the difficulty with a shift added to
// the character code of each decimal digit, percent-encoded afterwards. With the default score
// shift of 17, the 3 of 3725 goes from code 51 to 68, which is D, and the whole number becomes
// DHCF.
TEST(ScoreAddresses, TheTableAndTheUploadFromFixedSettingsAndRecords)
{
    const ScoreSettings defaults;
    ScoreSettings odd;
    odd.site = "https://scores.example/r/";
    odd.uid = "12345";
    odd.access = "ABCDEFGH12345678";
    odd.root = "/a b&c/d#e=f/";
    // A negative shift moves digits down into punctuation: 3 is code 51, and 51 - 13 = 38 is the
    // ampersand. It has to be sent as %26, or it would start a new parameter.
    odd.shiftScore = -13;
    odd.shiftTime = -16;
    // This takes the digit 3 from 51 to 151, beyond ASCII, and it is sent as the single byte %97.
    odd.shiftDifficulty = 100;
    ScoreSettings landing = odd;
    // Score 1000 now gives > and =, time 10 with the kept shift of -16 gives ! and a space, and
    // difficulty 50 with -13 gives ( and #. A raw # would cut the address short, since a browser
    // treats what follows as a fragment.
    landing.shiftScore = 13;
    landing.shiftDifficulty = -13;
    ScoreSettings injecting = defaults;
    // Left unencoded, the & would add a second score parameter; encoded, the whole text stays the
    // value of uid.
    injecting.uid = "1&score=999999";

    EXPECT_EQ(scoreTableAddress(defaults), "https://wendrath.example/ranking/wdr_scores.php?ref=2");
    struct Case {
        const char* what;
        // Held by reference, so the settings objects above have to outlive the table.
        const ScoreSettings& settings;
        GameConfig config;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"never a score: 0, 0 and the difficulty 50", defaults, GameConfig(),
         "https://wendrath.example/ranking/wdr_upload.php?ref=2&uid=40213&score=0&time=0&class=WDR7K2M9Q4X8B3N6"
         "&lang=eng&root=%2Fwendrath%2Fv1%2F&p=A&u=a&z=ID"},
        {"a score at Hard", defaults, record(3725, 754, 3),
         "https://wendrath.example/ranking/wdr_upload.php?ref=2&uid=40213&score=3725&time=754&class=WDR7K2M9Q4X8B3N6"
         "&lang=eng&root=%2Fwendrath%2Fv1%2F&p=DHCF&u=hfe&z=G"},
        {"shifts onto & * % ( ' $ and above 127", odd, record(3725, 754, 3),
         "https://scores.example/r/wdr_upload.php?ref=2&uid=12345&score=3725&time=754&class=ABCDEFGH12345678"
         "&lang=eng&root=%2Fa%20b%26c%2Fd%23e%3Df%2F&p=%26%2A%25%28&u=%27%25%24&z=%97"},
        {"shifts onto = > ! space ( #", landing, record(1000, 10, 50),
         "https://scores.example/r/wdr_upload.php?ref=2&uid=12345&score=1000&time=10&class=ABCDEFGH12345678"
         "&lang=eng&root=%2Fa%20b%26c%2Fd%23e%3Df%2F&p=%3E%3D%3D%3D&u=%21%20&z=%28%23"},
        {"a setting cannot add a parameter", injecting, record(5, 6, 1),
         "https://wendrath.example/ranking/wdr_upload.php?ref=2&uid=1%26score%3D999999&score=5&time=6"
         "&class=WDR7K2M9Q4X8B3N6&lang=eng&root=%2Fwendrath%2Fv1%2F&p=F&u=g&z=E"},
        {"the largest score and time", defaults, record(4294967295u, 4294967295u, 4),
         "https://wendrath.example/ranking/wdr_upload.php?ref=2&uid=40213&score=4294967295&time=4294967295"
         "&class=WDR7K2M9Q4X8B3N6&lang=eng&root=%2Fwendrath%2Fv1%2F&p=ECJEJGHCJF&u=ecjejghcjf&z=H"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(scoreUploadAddress(c.settings, c.config), c.expected) << c.what;
}

TEST(ScoreSettingsFromTheEnvironment, ValuesAndTheirProblems)
{
    clearSettings();
    std::vector<std::string> problems;
    ScoreSettings s = ScoreSettings::fromEnvironment(problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.site, "https://wendrath.example/ranking/");
    // An empty reason means that the site is fit to be offered.
    EXPECT_EQ(s.siteProblem(), "");

    // The scheme of an address ignores case, so upper-case HTTP has to pass too, and the text is
    // kept as it was given.
    setenv("WENDRATH_SCORE_SITE", "HTTP://ranking.example.org/w/", 1);
    setenv("WENDRATH_SCORE_UID", "77777", 1);
    setenv("WENDRATH_SCORE_CLASS", "ZZZZ0000ZZZZ0000", 1);
    setenv("WENDRATH_SCORE_ROOT", "/elsewhere/01/", 1);
    // -47 and 198 are the two ends of the accepted range. Digits have the codes 48 to 57, so
    // shifted ones run from 48 - 47 = 1 to 57 + 198 = 255: they still fit in one byte and are
    // never zero.
    setenv("WENDRATH_SCORE_SHIFT_P", "-47", 1);
    setenv("WENDRATH_SCORE_SHIFT_U", "198", 1);
    setenv("WENDRATH_SCORE_SHIFT_Z", "0", 1);
    s = ScoreSettings::fromEnvironment(problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.site, "HTTP://ranking.example.org/w/");
    EXPECT_EQ(s.siteProblem(), "");
    EXPECT_EQ(s.uid, "77777");
    EXPECT_EQ(s.access, "ZZZZ0000ZZZZ0000");
    EXPECT_EQ(s.root, "/elsewhere/01/");
    EXPECT_EQ(s.shiftScore, -47);
    EXPECT_EQ(s.shiftTime, 198);
    EXPECT_EQ(s.shiftDifficulty, 0);

    // A shift that is no whole number in range keeps its default.
    for (const char* bad : {"x", "199", "-48", "5x", "1.5", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        // The values cover both near misses (199 and -48), text, trailing characters, a fraction
        // and a number too large for 64 bits.
        setenv("WENDRATH_SCORE_SHIFT_U", bad, 1);
        // Emptied each round, so that the single problem expected below belongs to this value.
        problems.clear();
        s = ScoreSettings::fromEnvironment(problems);
        EXPECT_EQ(s.shiftTime, 49);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], std::string("WENDRATH_SCORE_SHIFT_U \"") + bad +
                                   "\" is not a whole number from -47 to 198; the shift 49 is used instead.");
    }

    // Only web addresses are offered.
    for (const char* site : {"ftp://ranking.example/", "javascript:alert(1)//", "https://", "http:///x/",
                             "file:///etc/", "ranking.example/"}) {
        SCOPED_TRACE(site);
        setenv("WENDRATH_SCORE_SITE", site, 1);
        s = ScoreSettings::fromEnvironment(problems);
        EXPECT_EQ(s.siteProblem(),
                  std::string("the score site \"") + site + "\" (WENDRATH_SCORE_SITE) is not an http or https address");
    }

    // Nor an address that would carry a space or a control character to the
    // browser; the reason shows them percent-encoded.
    const struct {
        const char* site;
        // The site as the reason prints it: only the spaces and control characters are encoded, so
        // slashes and colons stay readable.
        const char* shown;
    } unfit[] = {
        {"https://ranking.example/\n0 url https://elsewhere.example/",
         "https://ranking.example/%0A0%20url%20https://elsewhere.example/"},
        {"https://ranking.example/w/\n", "https://ranking.example/w/%0A"},
        {"\nhttps://ranking.example/", "%0Ahttps://ranking.example/"},
        {"https://ranking.example/\tw/", "https://ranking.example/%09w/"},
        {"https://ranking.example/a b/", "https://ranking.example/a%20b/"},
        {"https://ranking.example/\r/", "https://ranking.example/%0D/"},
        {"https://ranking.example/\x7f/", "https://ranking.example/%7F/"},
    };
    for (const auto& c : unfit) {
        SCOPED_TRACE(c.shown);
        // The site with a leading newline is reported for its control character and not for its
        // scheme, so that check has to come first.
        setenv("WENDRATH_SCORE_SITE", c.site, 1);
        s = ScoreSettings::fromEnvironment(problems);
        EXPECT_EQ(s.siteProblem(), std::string("the score site \"") + c.shown +
                                       "\" (WENDRATH_SCORE_SITE) holds a space or a control character (shown "
                                       "percent-encoded)");
    }
    // No fixture cleans up after this test, and the values would otherwise reach later tests in
    // the same process.
    clearSettings();
}

// The buttons, the dialog and the browser in the running game, with a best
// score stored.
class ScorePages : public GameTest {
protected:
    // Clears first, so that a value from the shell or an earlier test cannot mix with the
    // fixture's own. The environment and the stored file both have to be ready before the game
    // starts.
    void beforeStart() override
    {
        clearSettings();
        for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
        GameConfig config = record(3725, 754, 3);
        config.fullScreen = fullScreen ? 1 : 0;
        config.progress = GameConfig::kTutorialDone;
        storeConfig(config);
    }
    // The game goes first and the variables after it, so the settings stay the same for as long as
    // the game exists.
    void TearDown() override
    {
        GameTest::TearDown();
        clearSettings();
    }
    // Drops the sounds made on the way to the high scores, so that a later takeSounds() returns
    // only what the press of the button caused. The return type is void because ASSERT_TRUE needs
    // it.
    void openDialog(const char* button)
    {
        clickWidget("mm/scores");
        ASSERT_TRUE(screenShown("HighScores"));
        takeSounds();
        clickWidget(button);
    }
    // Gives an empty string when no dialog is open, so tests can compare names without a null
    // check.
    std::string topDialog()
    {
        vorl::InteractiveWidget* top = Singleton<vorl::GuiManager>::instance()->getTopDialog();
        return top != nullptr ? top->getName() : "";
    }
    // rfind() with position 0 matches only at the beginning of an entry, which makes it a prefix
    // test. Switches in both directions count.
    int toggles()
    {
        int n = 0;
        for (const std::string& e : logEntries()) n += e.rfind("3:Toggling from", 0) == 0 ? 1 : 0;
        return n;
    }
    // Compares whole entries, the leading number and colon included, so part of a message does not
    // match.
    bool logged(const std::string& entry)
    {
        const auto entries = logEntries();
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }

    // Environment names and values, filled by the constructors of derived fixtures and applied in
    // beforeStart().
    std::vector<std::pair<std::string, std::string>> settings;
    bool fullScreen = false;
    // The upload address for the stored record under default settings: 3725 shifted by 17 is DHCF,
    // 754 by 49 is hfe, and 3 by 20 is G.
    const std::string upload =
        "https://wendrath.example/ranking/wdr_upload.php?ref=2&uid=40213&score=3725&time=754"
        "&class=WDR7K2M9Q4X8B3N6&lang=eng&root=%2Fwendrath%2Fv1%2F&p=DHCF&u=hfe&z=G";
};

TEST_F(ScorePages, NoOpensNothingAndChangesNothing)
{
    for (const char* button : {"hs/upload", "hs/others"}) {
        SCOPED_TRACE(button);
        // Taken before the dialog opens, so a changed byte shows whether the button or the answer
        // caused it to be written.
        const std::string before = readFile(programConfigFile());
        openDialog(button);
        EXPECT_EQ(topDialog(), std::string(button) == "hs/upload" ? "UploadScore" : "OthersScore");
        const auto sounds = takeSounds();
        // The button gives one click, and the opening of the dialog must not add another.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "buttonclic.ogg"), 1);
        answerDialog("No");
        EXPECT_EQ(topDialog(), "");
        EXPECT_TRUE(plat::test::openedUrls().empty());
        EXPECT_EQ(readFile(programConfigFile()), before);
        EXPECT_EQ(toggles(), 0);
        EXPECT_TRUE(screenShown("HighScores"));
    }
}

TEST_F(ScorePages, YesInAWindowOnlyOpensThePage)
{
    openDialog("hs/others");
    answerDialog("Yes");
    openDialog("hs/upload");
    answerDialog("Yes");
    // Pages are listed in the order they were opened. The second member differs by page: true for
    // the table, false for the upload.
    const std::vector<std::pair<std::string, bool>> opened = {
        {"https://wendrath.example/ranking/wdr_scores.php?ref=2", true}, {upload, false}};
    EXPECT_EQ(plat::test::openedUrls(), opened);
    EXPECT_EQ(toggles(), 0);
    EXPECT_EQ(game()->getConfig().fullScreen, 0);
    const std::string record = readFile(dir.file("record.txt"));
    // The newline right after the address shows that nothing was appended to it in the event
    // record.
    EXPECT_NE(record.find(" url " + upload + "\n"), std::string::npos);
}

// No browser to start: the player is told, with the address to open by hand,
// and the log says why; nothing counts as opened.
TEST_F(ScorePages, APageThatCannotBeOpenedIsReportedWithItsAddress)
{
    // This reason has to come back word for word in the message box, the log and the event record.
    const std::string why = "no program to open web pages with was found (xdg-open ended with status 3)";
    plat::test::failOpeningPages(why);
    const std::string table = "https://wendrath.example/ranking/wdr_scores.php?ref=2";
    // make_pair() turns both button names into const char*, which gives the two pairs one type, as
    // the braced list needs.
    for (const auto& [button, address] : {std::make_pair("hs/others", table), std::make_pair("hs/upload", upload)}) {
        SCOPED_TRACE(button);
        openDialog(button);
        answerDialog("Yes");
        EXPECT_EQ(topDialog(), "");
        const std::string text = "The browser could not be started: " + why + ".\n\nThe page's address:\n" + address;
        ASSERT_FALSE(plat::test::messageBoxes().empty());
        // Message boxes pile up over the loop, so the last one belongs to this page.
        EXPECT_EQ(plat::test::messageBoxes().back(),
                  std::make_pair(std::string("The web page could not be opened"), text));
        EXPECT_TRUE(logged("1:The score page could not be opened: " + why + ". Its address: " + address));
    }
    EXPECT_EQ(plat::test::messageBoxes().size(), 2u);
    EXPECT_TRUE(plat::test::openedUrls().empty());
    const std::string record = readFile(dir.file("record.txt"));
    EXPECT_EQ(record.find(" url "), std::string::npos);
    // In the record a tab parts the title from the text, and line breaks are written as a
    // backslash and an n, which keeps the event on one line.
    EXPECT_NE(record.find(" messagebox The web page could not be opened\tThe browser could not be started: " + why +
                          ".\\n\\nThe page's address:\\n" + upload + "\n"),
              std::string::npos)
        << record;
}

// An address fixed when the dialog opened would still carry 3725.
TEST_F(ScorePages, TheRequestIsBuiltFromTheRecordAtTheAnswer)
{
    openDialog("hs/upload");
    // A better score arrives while the dialog is open.
    game()->getConfig().bestScore = 4000;
    answerDialog("Yes");
    ASSERT_EQ(plat::test::openedUrls().size(), 1u);
    // The ampersands on both sides make 4000 the whole value and not the start of a longer number.
    EXPECT_NE(plat::test::openedUrls()[0].first.find("&score=4000&"), std::string::npos);
}

// The result screen is shown directly, with no game played, so the upload reports the stored
// record and gives the same address as from the high scores.
TEST_F(ScorePages, TheArcadeResultOffersTheUploadToo)
{
    showScreen("ArcadeLose");
    clickWidget("al/addtoranking");
    EXPECT_EQ(topDialog(), "UploadScore");
    answerDialog("Yes");
    ASSERT_EQ(plat::test::openedUrls().size(), 1u);
    EXPECT_EQ(plat::test::openedUrls()[0].first, upload);
}

class ScorePagesInFullScreen : public ScorePages {
protected:
    ScorePagesInFullScreen() { fullScreen = true; }
};

// The order matters here: the options box is unchecked, which switches the window and the
// configuration, and only then does the page open. The final state cannot show that order, so a
// listener on the box notes how many pages were open at the moment of the change.
TEST_F(ScorePagesInFullScreen, YesGoesToAWindowBeforeThePageOpens)
{
    auto* box = findWidget<vorl::CheckBox>("Options", "options/fullscreen");
    ASSERT_TRUE(box->isChecked());
    ASSERT_TRUE(Singleton<vorl::Engine>::instance()->getWindow()->isFullscreen());
    // What the box's change found opened by then.
    struct Watch : vorl::GuiListener {
        bool handleEvent(vorl::EventSender*, vorl::Event*) override
        {
            pagesOpenAtTheChange.push_back(plat::test::openedUrls().size());
            return true;
        }
        std::vector<std::size_t> pagesOpenAtTheChange;
    } watch;
    watch.init();
    watch.listen(box, vorl::GUI_CHANGED);

    openDialog("hs/upload");
    answerDialog("Yes");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(game()->getConfig().fullScreen, 0);
    EXPECT_EQ(toggles(), 1);
    EXPECT_TRUE(logged("3:Toggling from fullscreen to windowed"));
    EXPECT_FALSE(Singleton<vorl::Engine>::instance()->getWindow()->isFullscreen());
    // The single entry means that the box changed once, and its value 0 that no page was open by
    // then.
    EXPECT_EQ(watch.pagesOpenAtTheChange, std::vector<std::size_t>{0});
    ASSERT_EQ(plat::test::openedUrls().size(), 1u);
    EXPECT_EQ(plat::test::openedUrls()[0].first, upload);
    // Byte 0 is written with the next save.
    EXPECT_EQ(readFile(programConfigFile()).at(0), 1);
    game()->saveConfig();
    EXPECT_EQ(readFile(programConfigFile()).at(0), 0);
    // The watcher is a local object, so it is released while it and the box both still exist.
    watch.release();
}

// Both buttons are tried in one game, so a switch caused by the first "No" would fail the second
// round as well.
TEST_F(ScorePagesInFullScreen, NoStaysInFullScreenAndOpensNothing)
{
    auto* box = findWidget<vorl::CheckBox>("Options", "options/fullscreen");
    for (const char* button : {"hs/upload", "hs/others"}) {
        SCOPED_TRACE(button);
        openDialog(button);
        answerDialog("No");
        EXPECT_EQ(topDialog(), "");
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(game()->getConfig().fullScreen, 1);
        EXPECT_EQ(toggles(), 0);
        EXPECT_TRUE(Singleton<vorl::Engine>::instance()->getWindow()->isFullscreen());
        EXPECT_TRUE(plat::test::openedUrls().empty());
    }
}

class ScorePagesOffSite : public ScorePages {
protected:
    ScorePagesOffSite() { settings = {{"WENDRATH_SCORE_SITE", "ftp://ranking.example/"}}; }
};

TEST_F(ScorePagesOffSite, AreNotOfferedAndTheLogSaysWhy)
{
    // The refusal is already in the log before any button is pressed.
    EXPECT_TRUE(
        logged("1:The score pages are not offered: the score site \"ftp://ranking.example/\" "
               "(WENDRATH_SCORE_SITE) is not an http or https address."));
    openDialog("hs/upload");
    EXPECT_EQ(topDialog(), "");
    // The high scores are already on the screen, so the second button is clicked directly.
    clickWidget("hs/others");
    EXPECT_EQ(topDialog(), "");
    EXPECT_TRUE(plat::test::openedUrls().empty());
}

// The text after the newline has the form of a url event; written raw, it would read like a page
// the game had opened.
class ScorePagesForgingSite : public ScorePages {
protected:
    ScorePagesForgingSite()
    {
        settings = {{"WENDRATH_SCORE_SITE", "https://ranking.example/\n0 url https://elsewhere.example/"}};
    }
};

// A site that would add a line of its own to the event record is refused.
TEST_F(ScorePagesForgingSite, IsNotOfferedAndAddsNoLine)
{
    EXPECT_TRUE(
        logged("1:The score pages are not offered: the score site "
               "\"https://ranking.example/%0A0%20url%20https://elsewhere.example/\" (WENDRATH_SCORE_SITE) "
               "holds a space or a control character (shown percent-encoded)."));
    openDialog("hs/others");
    EXPECT_EQ(topDialog(), "");
    EXPECT_TRUE(plat::test::openedUrls().empty());
    EXPECT_EQ(readFile(dir.file("record.txt")).find(" url "), std::string::npos);
}

// The site is 24 + 1970 + 1 = 1995 characters long. The table's address adds 20 and comes to 2015,
// within the limit of 2047; the upload adds 124 and comes to 2119, beyond it. One setting thus
// covers both sides of the limit.
class ScorePagesLongSite : public ScorePages {
protected:
    ScorePagesLongSite()
    {
        fullScreen = true;
        settings = {{"WENDRATH_SCORE_SITE", "https://ranking.example/" + std::string(1970, 'a') + "/"}};
    }
};

TEST_F(ScorePagesLongSite, AnAddressTooLongIsRefusedAndNothingChanges)
{
    openDialog("hs/others");
    answerDialog("Yes");
    // The table's address is short enough: it opens (from a window).
    ASSERT_EQ(plat::test::openedUrls().size(), 1u);
    EXPECT_EQ(game()->getConfig().fullScreen, 0);
    // Back to full screen, as the options box does it.
    findWidget<vorl::CheckBox>("Options", "options/fullscreen")->setChecked(true);
    // Opening the table left the game in a window. Unless it is back in full screen, the check
    // after the refused upload would prove nothing.
    ASSERT_EQ(game()->getConfig().fullScreen, 1);
    openDialog("hs/upload");
    answerDialog("Yes");
    // Still the one page from the table.
    EXPECT_EQ(plat::test::openedUrls().size(), 1u);
    EXPECT_EQ(game()->getConfig().fullScreen, 1) << "no switch for a page that does not open";
    const std::size_t length =
        scoreUploadAddress(Singleton<GuiController>::instance()->getScoreSettings(), game()->getConfig()).size();
    // The expected length comes from the address function, so the log has to name the real size
    // whatever the record holds.
    EXPECT_TRUE(logged("1:The score page's address is " + std::to_string(length) +
                       " characters long, more than the 2047 a browser is handed: it is not opened."));
}

}  // namespace

namespace {

class FirstBestScore : public vorl::testkit::GameTest {};

// Kept as designed: the upload button, hidden while no score is recorded,
// comes back only with the next start of the program.
TEST_F(FirstBestScore, LeavesTheUploadButtonHiddenUntilTheNextStart)
{
    EXPECT_FALSE(findWidget("HighScores", "hs/upload")->isVisible());
    game()->getConfig().bestScore = 120;
    game()->saveConfig();
    // The title follows the save at once, with 120 padded to six digits, while the button does
    // not.
    EXPECT_EQ(label("HighScores", "hs/title"), "LEVEL: EASY $nl$ SCORE: 000120 $nl$ TIME: 00:00");
    EXPECT_FALSE(findWidget("HighScores", "hs/upload")->isVisible());
    // The old game has to go before startGame() makes the next one, which knows the score only
    // because it was saved above.
    vorl::Singleton<Game>::destroy();
    startGame();
    EXPECT_TRUE(findWidget("HighScores", "hs/upload")->isVisible());
}

}  // namespace
