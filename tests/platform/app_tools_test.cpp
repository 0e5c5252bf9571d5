// Program folder, paths, folder listings, per-user folder, message boxes and
// web pages.
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "platform/Platform.h"

using namespace platform_test;

namespace {

// Two further init calls in a row must both report success, and the program folder must still be
// the same afterwards.
TEST(AppTools, InitIsIdempotentAndAnswersTrue) {
    ensurePlatform();
    EXPECT_TRUE(KAppTools::init());
    EXPECT_TRUE(KAppTools::init());
    EXPECT_EQ(KAppTools::makeFilePath("/"), programDir());
}

TEST(AppTools, ProgramFolderFromTheEnvironment) {
    ensurePlatform();
    plat::test::Options o;
    // The empty programDir is what leaves the choice to the environment variable. The per-user
    // folder is given outright, so it stays in the test's own folder and nothing has to be made
    // under /opt.
    o.programDir = "";
    o.appDataDir = programDir() + "appdata";
    setenv("VORL_PROGRAM_DIR", "/opt/wendrath", 1);
    // The variable is set before configure() and stays set until both paths have been read. It is
    // removed before ensurePlatform(), so the last check sees the usual program folder again.
    plat::test::configure(o);
    // The variable has no slash at its end and the answer has one, so file names can be appended
    // directly.
    EXPECT_EQ(KAppTools::makeFilePath("/"), "/opt/wendrath/");
    EXPECT_EQ(KAppTools::makeFilePath("data\\gui\\"), "/opt/wendrath/data\\gui\\");
    unsetenv("VORL_PROGRAM_DIR");
    ensurePlatform();
    EXPECT_EQ(KAppTools::makeFilePath("/"), programDir());
}

TEST(AppTools, MakeFilePathAndNativePath) {
    ensurePlatform();
    const std::string dir = programDir();
    // One row follows a name through both steps: makeFilePath() puts the program folder in front
    // and leaves backslashes alone, then nativePath() turns them into slashes.
    struct Case {
        const char* name;
        std::string path;     // makeFilePath
        std::string native;   // nativePath of that
    };
    // A lone separator and the empty name both mean the program folder. A leading slash or a drive
    // letter makes a name absolute, so nothing is put in front of it; "d:x" shows that the drive
    // letter is enough without a separator.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string made = KAppTools::makeFilePath(c.name);
        EXPECT_EQ(made, c.path);
        EXPECT_EQ(plat::nativePath(made), c.native);
    }
    // The walk hands back paths that it already made absolute.
    const std::string walked = KAppTools::makeFilePath("data\\base\\") + "sub\\" + "a.png";
    // Making a path twice must give the same path, or a listed file would get the program folder
    // in front of it a second time.
    EXPECT_EQ(KAppTools::makeFilePath(walked), walked);
}

TEST(AppTools, FopenTakesBackslashPaths) {
    ensurePlatform();
    std::filesystem::create_directories(programDir() + "data/base");
    writeFile(programDir() + "data/base/x.txt", "hello");
    // On this platform a backslash is an ordinary character in a file name, so the path only
    // reaches data/base/x.txt if plat::fopen() converts it.
    std::FILE* f = plat::fopen(KAppTools::makeFilePath("data\\base\\x.txt"), "rb");
    ASSERT_NE(f, nullptr);
    // Eight zeroed bytes hold the five that are read and leave a terminator for the string
    // comparison below.
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    std::fclose(f);
    EXPECT_STREQ(buf, "hello");
}

struct Listed {
    std::string name;
    unsigned flags;
    // Lets whole listings be compared as vectors, so the order, the names and the flags are
    // checked in one go.
    bool operator==(const Listed& o) const { return name == o.name && flags == o.flags; }
};

// Found by GoogleTest when a comparison fails, so a folder prints as "sub/10" and not as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Listed& l) { return os << l.name << "/" << std::hex << l.flags; }

// Collects what the callback receives, in the order of the calls. The entry that reaches stopAfter
// is still stored before the callback answers false: with 3, the third entry is kept and the
// listing ends there.
std::vector<Listed> list(const std::string& pattern, std::size_t stopAfter = 1000) {
    std::vector<Listed> out;
    KAppTools::enumerateFiles(pattern, [&](const std::string& name, unsigned flags) {
        out.push_back({name, flags});
        return out.size() < stopAfter;
    });
    return out;
}

TEST(AppTools, EnumerateFilesSortsLikeWindowsAndFlagsFolders) {
    ensurePlatform();
    const TempDir temp;
    const std::string root = temp.path();
    const std::string tree = root + "/tree";
    std::filesystem::create_directories(tree + "/sub");
    std::filesystem::create_directories(tree + "/.git");
    // "a.png" and "a.PNG" are two files here, which needs a file system that tells upper from
    // lower case.
    for (const char* f : {"B.png", "a.png", "_x.png", "a.PNG", "Zed.wav"}) writeFile(tree + "/" + f, "x");
    // A relative link target counts from the folder that holds the link, so "sub" means tree/sub.
    ASSERT_EQ(symlink("sub", (tree + "/link").c_str()), 0);
    ASSERT_EQ(symlink("B.png", (tree + "/flink.png").c_str()), 0);

    // Case is ignored first, and "a.PNG" comes before "a.png" when nothing else differs. "_x.png"
    // follows "Zed.wav" because the underscore sorts after the capital letters. A link to a folder
    // carries both marks: 0x400 + 0x10 = 0x410.
    const std::vector<Listed> expected = {
        {".", 0x10},           {"..", 0x10},      {".git", 0x10},    {"a.PNG", 0},
        {"a.png", 0},          {"B.png", 0},      {"flink.png", 0x400}, {"link", 0x410},
        {"sub", 0x10},         {"Zed.wav", 0},    {"_x.png", 0},
    };
    // The walk's own pattern: backslashes and "*.*".
    EXPECT_EQ(list(root + "\\tree\\*.*"), expected);
    // A folder path that ends in a slash, with no pattern after it, lists the same entries.
    EXPECT_EQ(list(tree + "/"), expected);
    // A folder's low flag byte is non-zero; a symlinked folder is marked.
    for (const Listed& l : expected) EXPECT_EQ((l.flags & 0xFF) != 0, l.name == "." || l.name == ".." ||
                                               l.name == ".git" || l.name == "sub" || l.name == "link");

    EXPECT_EQ(list(tree + "/*.*", 3).size(), 3u);
    // A missing folder, and a file used as a folder, give no entries at all, not even "." and
    // "..".
    EXPECT_TRUE(list(root + "/missing/*.*").empty());
    EXPECT_TRUE(list(tree + "/B.png/*.*").empty());
}

TEST(AppTools, AppDataFolderHasNoTrailingSeparatorAndExists) {
    ensurePlatform();
    const std::string folder = KAppTools::getAppDataFolder();
    EXPECT_EQ(folder, programDir() + "appdata");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The folder comes without a separator at its end, so the caller adds one, and a backslash
    // must work here too.
    std::FILE* f = plat::fopen(folder + "\\wdr_config.cfg", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists(folder + "/wdr_config.cfg"));
}

TEST(AppTools, MessageBoxesAndUrlsAreRecordedWhenHeadless) {
    ensurePlatform();
    plat::test::reset();
    const std::string caption =
        "Could not write config file, make sure you have read and write permission on the file config.cfg";
    KAppTools::messageBox(caption, "");
    // This has to be longer than kMaxUrlLength, both for the refusal and for the cut to exactly
    // that length further down.
    const std::string longUrl = "http://example.invalid/wdr_scores.php?ref=2&d=" + std::string(3000, 'A');
    EXPECT_TRUE(KAppTools::openUrl("http://example.invalid/wdr_scores.php?ref=2", true));
    // Refused whole, never cut: a cut address is another request.
    EXPECT_FALSE(KAppTools::openUrl(longUrl, false));
    // An address of exactly kMaxUrlLength characters is still accepted, so the limit is inclusive.
    const std::string longest = longUrl.substr(0, KAppTools::kMaxUrlLength);
    EXPECT_TRUE(KAppTools::openUrl(longest, false));

    ASSERT_EQ(plat::test::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::messageBoxes()[0].first, caption);
    EXPECT_EQ(plat::test::messageBoxes()[0].second, "");
    // Three addresses were tried and two are recorded: the refused one leaves no trace. The second
    // half of each record is the flag that was passed to openUrl().
    ASSERT_EQ(plat::test::openedUrls().size(), 2u);
    EXPECT_EQ(plat::test::openedUrls()[0], std::make_pair(std::string("http://example.invalid/wdr_scores.php?ref=2"), true));
    EXPECT_EQ(plat::test::openedUrls()[1].first, longest);
    EXPECT_FALSE(plat::test::openedUrls()[1].second);

    plat::test::reset();
    EXPECT_TRUE(plat::test::messageBoxes().empty());
    EXPECT_TRUE(plat::test::openedUrls().empty());
}

TEST(AppTools, FakeClockWrapsModulo2To32) {
    ensurePlatform();
    // The clock starts 0x100 before the wrap, so advancing by 0x180 passes zero and ends at 0x80.
    // The unsigned difference 0x80 - 0xFFFFFF00 is still 0x180, which is why elapsed times must be
    // taken by unsigned subtraction.
    plat::test::useFakeClock(0xFFFFFF00u);
    const std::uint32_t before = KAppTools::getMilliseconds();
    plat::test::advance(0x180);
    const std::uint32_t after = KAppTools::getMilliseconds();
    EXPECT_EQ(before, 0xFFFFFF00u);
    EXPECT_EQ(after, 0x80u);
    EXPECT_EQ(after - before, 0x180u);
    plat::test::reset();
    EXPECT_EQ(KAppTools::getMilliseconds(), 0u);
}

}  // namespace
