// Program folder, paths, folder listings, per-user folder, message boxes and
// web pages.
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "PlatformTestSupport.h"
#include "platform/Platform.h"

using namespace platform_test;

namespace {

// The fixture start has already run init once, so both calls here are repeats: each must answer
// true and leave the program folder alone.
TEST(AppTools, InitIsIdempotentAndAnswersTrue)
{
    ensurePlatform();
    EXPECT_TRUE(KAppTools::init());
    EXPECT_TRUE(KAppTools::init());
    // A lone "/" asks for the program folder itself, and the answer ends in a slash because
    // programDir() does.
    EXPECT_EQ(KAppTools::makeFilePath("/"), programDir());
}

// A relative folder is made absolute once, against the folder the program
// was started from: a path made from it is not joined to it again. A
// backslash ending the name is part of it.
TEST(AppTools, ProgramFolderFromTheEnvironment)
{
    ensurePlatform();
    plat::test::Options o;
    // With no folder given in the options, the VORL_PROGRAM_DIR value set in the loop decides. The
    // per-user folder stays fixed, so that only one thing varies.
    o.programDir = "";
    o.appDataDir = programDir() + "appdata";
    // The base that relative cases are joined to: "r1" becomes start + "/r1/". For "back\" a slash
    // still has to be added after the backslash, since that one belongs to the name and separates
    // nothing.
    const std::string start = std::filesystem::current_path().string();
    const struct {
        const char* given;
        std::string folder;
    } cases[] = {{"/opt/wendrath", "/opt/wendrath/"}, {"r1", start + "/r1/"}, {"back\\", start + "/back\\/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        setenv("VORL_PROGRAM_DIR", c.given, 1);
        plat::test::configure(o);
        EXPECT_EQ(KAppTools::makeFilePath("/"), c.folder);
        EXPECT_EQ(KAppTools::makeFilePath("data\\gui\\"), c.folder + "data\\gui\\");
        // A made folder path keeps its ending separator, so a file name can be appended directly.
        // Starting with "/", the result must pass through makeFilePath unchanged, or the program
        // folder would stand in it twice.
        const std::string walked = KAppTools::makeFilePath("data\\base\\") + "splash.png";
        EXPECT_EQ(KAppTools::makeFilePath(walked), walked);
    }
    // The variable belongs to the whole process, so it goes before the platform is set up again.
    // The last check shows that the tests after this one get the shared program folder back.
    unsetenv("VORL_PROGRAM_DIR");
    ensurePlatform();
    EXPECT_EQ(KAppTools::makeFilePath("/"), programDir());
}

// The XDG base-directory rules: $XDG_DATA_HOME when it is absolute, else
// ~/.local/share; with no absolute home, the program folder.
TEST(AppTools, ThePerUserFolderFollowsTheXdgRules)
{
    ensurePlatform();
    const TempDir temp;
    const std::string home = temp.path() + "/home";
    std::filesystem::create_directories(home);
    // Copied into a string because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // After the loop this pointer is only compared with null, to tell an unset variable from an
    // empty one. Its text is read from the copy.
    const char* savedXdgValue = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = savedXdgValue ? savedXdgValue : "";
    struct Case {
        const char* what;
        const char* home;  // null: unset
        const char* xdg;   // null: unset
        std::string folder;
    };
    // Only the home folder exists beforehand, so .local/share and the named folder in it have to
    // be created by the call under test.
    const std::string fallback = home + "/.local/share/Wendrath";
    const std::string homeValue = home;
    const std::string absolute = temp.path() + "/data/";
    const std::string backslashed = temp.path() + "/x\\dg";
    // The per-user folder is returned without an ending separator, so the slash that ends
    // programDir() is cut off for the comparison.
    const std::string program = programDir().substr(0, programDir().size() - 1);
    // Relative to where this test runs, into the temporary folder.
    const std::string relative =
        std::filesystem::relative(temp.path(), std::filesystem::current_path()).string() + "/relative";
    // The rows hold c_str() pointers into the strings above, which therefore have to stay alive
    // and unchanged until the loop ends. The absolute value ends in a slash, and the expected
    // folder still has just one slash before the name.
    const Case cases[] = {
        {"absolute", homeValue.c_str(), absolute.c_str(), temp.path() + "/data/Wendrath"},
        {"relative", homeValue.c_str(), relative.c_str(), fallback},
        {"empty", homeValue.c_str(), "", fallback},
        {"unset", homeValue.c_str(), nullptr, fallback},
        {"a backslash", homeValue.c_str(), backslashed.c_str(), backslashed + "/Wendrath"},
        {"a relative home", "home", nullptr, program},
        {"no home", nullptr, relative.c_str(), program},
    };
    KAppTools::setAppDataFolderName("Wendrath");
    plat::test::Options o;
    o.programDir = programDir();
    // An empty value here hands the choice to the environment. With a folder given, as in the
    // shared setup, the cases could not differ.
    o.appDataDir = "";
    // Configured once, before the variables change: the cases pass only if getAppDataFolder reads
    // HOME and XDG_DATA_HOME anew at each call.
    plat::test::configure(o);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.home) setenv("HOME", c.home, 1);
        else unsetenv("HOME");
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        const std::string folder = KAppTools::getAppDataFolder();
        EXPECT_EQ(folder, c.folder);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    // Seen from the working directory, the relative value points into the temporary folder. Had it
    // been followed instead of ignored, its folder would have been created here.
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/relative"));
    setenv("HOME", savedHome.c_str(), 1);
    if (savedXdgValue) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    ensurePlatform();
}

// The folder's name is the program's to give: without one, the player's
// files go to the program folder, not loose into the data home.
TEST(AppTools, WithoutAFolderNameThePerUserFolderIsTheProgramFolder)
{
    ensurePlatform();
    const TempDir temp;
    const char* savedXdgValue = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = savedXdgValue ? savedXdgValue : "";
    KAppTools::setAppDataFolderName("");
    plat::test::Options o;
    o.programDir = programDir();
    o.appDataDir = "";
    plat::test::configure(o);
    // This is an absolute and existing data home, so the missing name is the only reason left for
    // not using it.
    setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
    EXPECT_EQ(KAppTools::getAppDataFolder(), programDir().substr(0, programDir().size() - 1));
    // The returned path alone would not show a stray folder or file, so the data home is checked
    // for having stayed empty.
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
    if (savedXdgValue) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    ensurePlatform();
}

// Two steps are checked in turn. makeFilePath joins a relative name to the program folder and
// keeps its backslashes, then nativePath turns them into slashes: "data\gui\" gives dir +
// "data\gui\", then dir + "data/gui/". A leading slash or a drive letter counts as absolute, even
// in "d:x", and an empty name means the program folder.
TEST(AppTools, MakeFilePathAndNativePath)
{
    ensurePlatform();
    const std::string dir = programDir();
    struct Case {
        const char* name;
        std::string path;    // makeFilePath
        std::string native;  // nativePath of that
    };
    // clang-format off
    const Case cases[] = {
        {"/", dir, dir},
        {"\\", dir, dir},
        {"VORL.log.html", dir + "VORL.log.html", dir + "VORL.log.html"},
        {"data\\gui\\", dir + "data\\gui\\", dir + "data/gui/"},
        {"data\\mazes\\maze", dir + "data\\mazes\\maze", dir + "data/mazes/maze"},
        {"config.cfg", dir + "config.cfg", dir + "config.cfg"},
        {"/usr/share/x.png", "/usr/share/x.png", "/usr/share/x.png"},
        {"C:\\games\\a.png", "C:\\games\\a.png", "C:/games/a.png"},
        {"d:x", "d:x", "d:x"},
        {"", dir, dir},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string made = KAppTools::makeFilePath(c.name);
        EXPECT_EQ(made, c.path);
        EXPECT_EQ(plat::nativePath(made), c.native);
    }
    // The walk hands back paths that it already made absolute.
    const std::string walked = KAppTools::makeFilePath("data\\base\\") + "sub\\" + "a.png";
    EXPECT_EQ(KAppTools::makeFilePath(walked), walked);
}

TEST(AppTools, FopenTakesBackslashPaths)
{
    ensurePlatform();
    std::filesystem::create_directories(programDir() + "data/base");
    // Written through a plain slash path, so that opening it below succeeds only if plat::fopen
    // converts the backslashes.
    writeFile(programDir() + "data/base/x.txt", "hello");
    std::FILE* f = plat::fopen(KAppTools::makeFilePath("data\\base\\x.txt"), "rb");
    ASSERT_NE(f, nullptr);
    // Zero-filled and larger than the text: fread asks for 8 bytes and gets 5, and the zeros
    // behind them end the string for the comparison.
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    std::fclose(f);
    EXPECT_STREQ(buf, "hello");
}

struct Listed {
    std::string name;
    unsigned flags;
    // Needed by EXPECT_EQ, which compares whole vectors of entries, so order, names and flags all
    // have to match.
    bool operator==(const Listed& o) const { return name == o.name && flags == o.flags; }
};

// GoogleTest prints entries with this when a comparison fails; a plain folder "sub" with flags
// 0x10 reads "sub/10".
std::ostream& operator<<(std::ostream& os, const Listed& l) { return os << l.name << "/" << std::hex << l.flags; }

// Collects what enumerateFiles reports, in its order. The default limit is far above the number of
// entries in these tests, so a walk without an explicit limit runs to its end.
std::vector<Listed> list(const std::string& pattern, std::size_t stopAfter = 1000)
{
    std::vector<Listed> out;
    KAppTools::enumerateFiles(pattern, [&](const std::string& name, unsigned flags) {
        out.push_back({name, flags});
        // Returning false ends the walk. The entry is stored before the test, so with stopAfter 3
        // the third entry is kept and 3 < 3 then stops it; a limit of 0 would still yield one
        // entry.
        return out.size() < stopAfter;
    });
    return out;
}

TEST(AppTools, EnumerateFilesSortsLikeWindowsAndFlagsFolders)
{
    ensurePlatform();
    const TempDir temp;
    const std::string root = temp.path();
    const std::string tree = root + "/tree";
    std::filesystem::create_directories(tree + "/sub");
    std::filesystem::create_directories(tree + "/.git");
    // The names pin down the order. Letters compare as capitals, so "_x.png" comes after "Zed.wav"
    // ('_' is 0x5F, 'Z' is 0x5A), though it would come before a small z. Names equal but for case
    // put the capital first: "a.PNG", then "a.png". Both can exist only on a file system that
    // tells case apart.
    for (const char* f : {"B.png", "a.png", "_x.png", "a.PNG", "Zed.wav"}) writeFile(tree + "/" + f, "x");
    // The target is relative to the folder holding the link, so "sub" means tree/sub.
    ASSERT_EQ(symlink("sub", (tree + "/link").c_str()), 0);
    // A link to a file is listed with 0x400, whose low byte is zero, so it still counts as a file.
    // The link to a folder has 0x410 and counts as a folder.
    ASSERT_EQ(symlink("B.png", (tree + "/flink.png").c_str()), 0);

    // clang-format off
    const std::vector<Listed> expected = {
        {".", 0x10},           {"..", 0x10},      {".git", 0x10},    {"a.PNG", 0},
        {"a.png", 0},          {"B.png", 0},      {"flink.png", 0x400}, {"link", 0x410},
        {"sub", 0x10},         {"Zed.wav", 0},    {"_x.png", 0},
    };
    // clang-format on
    // The walk's own pattern: backslashes and "*.*".
    EXPECT_EQ(list(root + "\\tree\\*.*"), expected);
    // A folder path ending in a slash, with no mask, lists the same as "*.*".
    EXPECT_EQ(list(tree + "/"), expected);
    // A folder's low flag byte is non-zero; a symlinked folder is marked.
    for (const Listed& l : expected)
        EXPECT_EQ((l.flags & 0xFF) != 0,
                  l.name == "." || l.name == ".." || l.name == ".git" || l.name == "sub" || l.name == "link");

    EXPECT_EQ(list(tree + "/*.*", 3).size(), 3u);
    // A missing folder, and below it a file standing where a folder is expected, give no entries
    // at all, not even "." and "..".
    EXPECT_TRUE(list(root + "/missing/*.*").empty());
    EXPECT_TRUE(list(tree + "/B.png/*.*").empty());
}

// Folders whose names hold a backslash, as the system names them: only what
// the engine joins to them is its own.
TEST(AppTools, ABackslashInTheSystemsFoldersIsPartOfTheirNames)
{
    ensurePlatform();
    const TempDir temp;
    const std::string program = temp.path() + "/back\\slash/";
    // Not created here: getAppDataFolder has to make it, with the backslash kept inside the one
    // folder name.
    const std::string perUser = temp.path() + "/x\\dg/Wendrath";
    std::filesystem::create_directories(program + "data/base");
    writeFile(program + "data/base/x.txt", "hello");
    plat::test::Options o;
    o.programDir = program;
    o.appDataDir = perUser;
    plat::test::configure(o);

    const std::string made = KAppTools::makeFilePath("data\\base\\x.txt");
    // The configured folder at the front is kept as it is, backslash included, and only the rest
    // is converted. Converting the whole path would look for a folder "back" with "slash" in it,
    // and the file would not be found.
    EXPECT_EQ(plat::nativePath(made), program + "data/base/x.txt");
    EXPECT_EQ(plat::nativePath(KAppTools::makeFilePath("data\\base\\")), program + "data/base/");
    std::FILE* f = plat::fopen(made, "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The three entries are ".", ".." and "x.txt".
    EXPECT_EQ(list(KAppTools::makeFilePath("data\\base\\") + "*.*").size(), 3u);

    const std::string folder = KAppTools::getAppDataFolder();
    EXPECT_EQ(folder, perUser);
    EXPECT_TRUE(std::filesystem::is_directory(perUser));
    EXPECT_EQ(plat::nativePath(folder + "\\wdr_config.cfg"), perUser + "/wdr_config.cfg");
    // The last argument is the number of bytes to write, here the three of "abc".
    ASSERT_TRUE(plat::replaceFile(folder + "\\wdr_config.cfg", "abc", 3));
    EXPECT_EQ(vorl::testkit::readFile(perUser + "/wdr_config.cfg"), "abc");

    // A path under neither folder is the engine's through and through.
    EXPECT_EQ(plat::nativePath(temp.path() + "/elsewhere\\a.png"), temp.path() + "/elsewhere/a.png");
    // A relative path has no system folder at its front to keep, so each backslash in it is
    // converted.
    EXPECT_EQ(plat::nativePath("data\\gui\\"), "data/gui/");
    ensurePlatform();
}

TEST(AppTools, AppDataFolderHasNoTrailingSeparatorAndExists)
{
    ensurePlatform();
    const std::string folder = KAppTools::getAppDataFolder();
    EXPECT_EQ(folder, programDir() + "appdata");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The folder has no ending separator, so callers add their own backslash. Opening for writing
    // creates the file, and the check through a slash path proves that it lies inside the folder,
    // not beside it under a name containing a backslash.
    std::FILE* f = plat::fopen(folder + "\\wdr_config.cfg", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists(folder + "/wdr_config.cfg"));
}

TEST(AppTools, MessageBoxesAndUrlsAreRecordedWhenHeadless)
{
    ensurePlatform();
    // Drops what earlier tests recorded, since the counts below are exact.
    plat::test::reset();
    const std::string caption =
        "Could not write config file, make sure you have read and write permission on the file config.cfg";
    KAppTools::messageBox(caption, "");
    const std::string longUrl = "http://example.invalid/wdr_scores.php?ref=2&d=" + std::string(3000, 'A');
    EXPECT_TRUE(KAppTools::openUrl("http://example.invalid/wdr_scores.php?ref=2", true));
    // Refused whole, never cut: a cut address is another request.
    EXPECT_FALSE(KAppTools::openUrl(longUrl, false));
    // Exactly the permitted length, which must be accepted. The full address it is cut from is
    // longer and was refused.
    const std::string longest = longUrl.substr(0, KAppTools::kMaxUrlLength);
    EXPECT_TRUE(KAppTools::openUrl(longest, false));

    ASSERT_EQ(plat::test::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::messageBoxes()[0].first, caption);
    EXPECT_EQ(plat::test::messageBoxes()[0].second, "");
    // Two records for three calls: the refused address left none. Each record pairs the address
    // with the flag passed as second argument.
    ASSERT_EQ(plat::test::openedUrls().size(), 2u);
    EXPECT_EQ(plat::test::openedUrls()[0],
              std::make_pair(std::string("http://example.invalid/wdr_scores.php?ref=2"), true));
    EXPECT_EQ(plat::test::openedUrls()[1].first, longest);
    EXPECT_FALSE(plat::test::openedUrls()[1].second);

    plat::test::reset();
    EXPECT_TRUE(plat::test::messageBoxes().empty());
    EXPECT_TRUE(plat::test::openedUrls().empty());
}

// SDL's box does not wrap: what it is given has lines that fit.
TEST(AppTools, AShownMessageBoxHasLinesThatFit)
{
    const std::string address =
        "https://ranking.example/wdr_upload.php?ref=2&uid=40213&score=3725&time=754"
        "&class=WDR7K2M9Q4X8B3N6&lang=eng&root=%2Fwendrath%2Fv1%2F&p=DHCF&u=hfe&z=G";
    // Lines hold at most 64 characters. A line breaks at a space, which the break replaces, and
    // existing line breaks stay. The 148-character address has no space, so it is cut into pieces
    // of 64, 64 and 20. In the last case the 64 letters fill their line exactly and "b" moves to
    // the next.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"Short.\n\nTwo lines.", "Short.\n\nTwo lines."},
        {"The browser could not be started: xdg-open, the system's opener, could not be started (No such file "
         "or directory).",
         "The browser could not be started: xdg-open, the system's opener,\ncould not be started (No such file or "
         "directory)."},
        {"The page's address:\n" + address,
         "The page's address:\n" + address.substr(0, 64) + "\n" + address.substr(64, 64) + "\n" + address.substr(128)},
        {std::string(64, 'a') + " b", std::string(64, 'a') + "\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::test::shownBoxText(c.text), c.shown);
        std::istringstream lines(plat::test::shownBoxText(c.text));
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 64u) << line;
    }
}

// The real opener, as a player's machine has it: none at all, one that finds
// no browser, and one that takes the address as its one argument, no shell
// between.
TEST(AppTools, APageIsOpenedByTheSystemsOpenerOrSaysWhyNot)
{
    ensurePlatform();
    const TempDir temp;
    const std::string bin = temp.path() + "/bin";
    std::filesystem::create_directories(bin);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    plat::test::Options o;
    o.programDir = programDir();
    o.appDataDir = programDir() + "appdata";
    // Only with headless off does openUrl start a program; otherwise it would just record the
    // address.
    o.headless = false;
    plat::test::configure(o);
    // PATH now names a single, still empty folder, so the first attempt finds no opener, whatever
    // is installed on the machine.
    setenv("PATH", bin.c_str(), 1);
    // Quotes, a semicolon and a command substitution: if a shell read this address, the touch
    // would leave a file "ran" behind, which is checked for at the end.
    const std::string url = "https://a.example/wdr_scores.php?ref=2&q=$(touch " + temp.path() + "/ran)'\";x";

    std::string why;
    EXPECT_FALSE(KAppTools::openUrl(url, true, &why));
    EXPECT_EQ(why, "xdg-open, the system's opener, could not be started (No such file or directory)");

    writeFile(bin + "/xdg-open", "#!/bin/sh\nexit 3\n");
    // The system starts the script only if it is marked executable. The mode is set once, and the
    // rewritten script below relies on keeping it.
    chmod((bin + "/xdg-open").c_str(), 0755);
    // Emptied before each further call, so that the text compared comes from that call and not
    // from the one before.
    why.clear();
    EXPECT_FALSE(KAppTools::openUrl(url, true, &why));
    EXPECT_EQ(why, "no program to open web pages with was found (xdg-open ended with status 3)");

    writeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.got\"\n");
    why.clear();
    EXPECT_TRUE(KAppTools::openUrl(url, false, &why));
    EXPECT_EQ(why, "");
    // Read directly after the call, so the opener must have finished by the time openUrl returns.
    // The "1" shows that the address arrived as one argument, unchanged.
    EXPECT_EQ(vorl::testkit::readFile(bin + "/xdg-open.got"), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/ran"));
    EXPECT_TRUE(plat::test::openedUrls().empty()) << "opened for real, not recorded";

    // Put back before the platform returns to headless, since programs started later in this
    // process are looked up through PATH.
    setenv("PATH", savedPath.c_str(), 1);
    ensurePlatform();
}

TEST(AppTools, FakeClockWrapsModulo2To32)
{
    ensurePlatform();
    // Starts 0x100 below the wrap: adding 0x180 gives 0x100000080, of which 32 bits keep 0x80.
    plat::test::useFakeClock(0xFFFFFF00u);
    const std::uint32_t before = KAppTools::getMilliseconds();
    plat::test::advance(0x180);
    const std::uint32_t after = KAppTools::getMilliseconds();
    EXPECT_EQ(before, 0xFFFFFF00u);
    EXPECT_EQ(after, 0x80u);
    // Unsigned subtraction wraps as well, so the elapsed time comes out right across the wrap:
    // 0x80 - 0xFFFFFF00 is 0x180.
    EXPECT_EQ(after - before, 0x180u);
    plat::test::reset();
    EXPECT_EQ(KAppTools::getMilliseconds(), 0u);
}

}  // namespace

namespace {

// The variables the platform sets while SDL's video starts are the user's
// again afterwards, set or unset, for the programs the game starts.
TEST(AppTools, TheVideoStartLeavesTheEnvironmentAsItWas)
{
    const char* const names[] = {"XCOMPOSEFILE", "XMODIFIERS", "DBUS_SESSION_BUS_ADDRESS"};
    const struct {
        const char* what;
        const char* values[3];
    } cases[] = {
        {"unset", {nullptr, nullptr, nullptr}},
        {"set", {"/home/u/.XCompose", "@im=ibus", "unix:path=/run/user/1000/bus"}},
        {"empty", {"", "", ""}},
    };
    // Unset and empty are separate cases because getenv tells them apart: null for the one, "" for
    // the other. Restoring an unset variable as an empty one would fail the first case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) {
            if (c.values[i]) setenv(names[i], c.values[i], 1);
            else unsetenv(names[i]);
        }
        // The platform has to be down first, or init would find it running and not start the video
        // again. The variables are set before that start, so that it meets this case's values.
        plat::shutdown();
        // Without a successful start the comparisons would prove nothing, so a failure ends the
        // test here.
        ASSERT_TRUE(KAppTools::init());
        for (int i = 0; i < 3; ++i) {
            const char* now = std::getenv(names[i]);
            if (c.values[i]) {
                ASSERT_NE(now, nullptr) << names[i];
                EXPECT_STREQ(now, c.values[i]) << names[i];
            } else {
                // The value is streamed only when the check fails, and then it is not null.
                EXPECT_EQ(now, nullptr) << names[i] << " is " << now;
            }
        }
    }
    for (const char* name : names) unsetenv(name);
    ensurePlatform();
}

}  // namespace
