// A file replaced as a whole: what the configuration copies and the maze save
// are written with. The old file stays whole until the new one is complete.
#include <filesystem>

#include "PlatformTestSupport.h"
#include "platform/Platform.h"

using namespace platform_test;

namespace {

namespace fs = std::filesystem;

using vorl::testkit::readFile;

// Names in the folder besides the file itself.
int othersIn(const TempDir& dir, const std::string& name) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) n += entry.path().filename() != name ? 1 : 0;
    return n;
}

TEST(ReplaceFile, ANewFileTakesThePlaceOfTheOldOneInsteadOfRewritingIt) {
    TempDir dir;
    const std::string path = dir.file("config.cfg");
    writeFile(path, "old bytes");
    // A second name for the old file: rewriting the file in place would change
    // what it reads too.
    const std::string second = dir.file("second-name");
    fs::create_hard_link(path, second);
    ASSERT_TRUE(plat::replaceFile(path, "new", 3));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(readFile(second), "old bytes");
    fs::remove(second);
    EXPECT_EQ(othersIn(dir, "config.cfg"), 0);
}

TEST(ReplaceFile, AFileThatCannotBeWrittenWholeLeavesTheOldOneAsItWas) {
    TempDir dir;
    const std::string path = dir.file("config.cfg");
    writeFile(path, "old bytes");
    // A full disk, as the process sees it: no file may grow past 8 bytes.
    bool replaced = true;
    {
        const vorl::testkit::FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        const std::string bigger(24, 'x');
        replaced = plat::replaceFile(path, bigger.data(), bigger.size());
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(readFile(path), "old bytes");
    EXPECT_EQ(othersIn(dir, "config.cfg"), 0);
}

TEST(ReplaceFile, AFolderThatIsNotThereIsAFailureWithNothingWritten) {
    TempDir dir;
    EXPECT_FALSE(plat::replaceFile(dir.file("missing/config.cfg"), "new", 3));
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

}  // namespace
