// The event record: what the platform writes for a test outside the process,
// line by line with the frame under way.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/KSound.h"
#include "platform/Platform.h"

using namespace platform_test;
using vorl::testkit::censusNumbers;
using vorl::testkit::readFile;

namespace {

// Each test starts with the window of the base fixture up and the record open on a new file in a
// folder of its own. The record stays open while text() reads the file by its path, so a line
// counts only if it has already reached the file.
class EventRecord : public WindowTest {
protected:
    void SetUp() override
    {
        // The window comes first, so whatever its set-up does happens before the record opens and
        // the expected texts hold only the test's own events.
        WindowTest::SetUp();
        file = dir.path() + "/record.txt";
        ASSERT_TRUE(plat::test::setEventRecord(file));
    }
    std::string text() const { return readFile(file); }
    // One whole frame. The number in front of an event moves on in processEvents, not in the flip:
    // what is recorded after a flip still carries the frame just shown.
    void frame()
    {
        window->processEvents();
        window->flipBackBuffer();
    }

    TempDir dir;
    std::string file;
};

TEST_F(EventRecord, EachLineCarriesTheFrameUnderWayAndIsWrittenAtOnce)
{
    // Before any processEvents the number is 0, the same as during the first frame.
    KAppTools::messageBox("Caption", "Some text");
    EXPECT_EQ(text(), "0 messagebox Caption\tSome text\n");
    frame();
    frame();
    // Two frames have run, numbered 0 and 1, so this line carries 1; the third processEvents below
    // makes it 2.
    KAppTools::openUrl("https://example.org/a?b=1", false);
    frame();
    plat::recordEvent("show", "MainMenu");
    EXPECT_EQ(text(),
              "0 messagebox Caption\tSome text\n"
              "1 url https://example.org/a?b=1\n"
              "2 show MainMenu\n");
}

// Whatever an argument holds, an event is one line, and it reads back.
TEST_F(EventRecord, ANewlineOrABackslashInAnArgumentIsEscaped)
{
    KAppTools::messageBox("Caption", "first line\nsecond line");
    // Left as it is, the part after the line break would read back as an event of its own.
    plat::recordEvent("url", "https://a.example/x\r\n0 show Forged");
    // The backslash before the n is doubled so that it does not read back as a line break; the tab
    // stays a tab.
    plat::recordEvent("messagebox", "C:\\games\\n\tdone");
    EXPECT_EQ(text(),
              "0 messagebox Caption\tfirst line\\nsecond line\n"
              "0 url https://a.example/x\\r\\n0 show Forged\n"
              "0 messagebox C:\\\\games\\\\n\tdone\n");
}

// Only a regular file holds a record: a pipe, a device or a folder is turned
// away at once, with or without a reader at the other end.
TEST_F(EventRecord, ATargetThatIsNoRegularFileIsRefused)
{
    const std::string fifo = dir.path() + "/record.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // With a reader there, even a non-blocking open for writing would succeed, so the refusal has
    // to come from the kind of file. O_NONBLOCK lets this open return without a writer.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::filesystem::create_directories(dir.path() + "/folder");
    for (const std::string& target :
         {fifo, std::string("/dev/null"), dir.path() + "/folder", dir.path() + "/missing/record.txt"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(plat::test::setEventRecord(target));
        // SetUp left a record open, so a refused target also ends the recording that was under
        // way.
        EXPECT_FALSE(plat::isRecordingEvents());
    }
    close(reader);
    // A file that is not there yet is made.
    EXPECT_TRUE(plat::test::setEventRecord(dir.path() + "/new.txt"));
    plat::recordEvent("show", "MainMenu");
    EXPECT_EQ(readFile(dir.path() + "/new.txt"), "0 show MainMenu\n");
}

TEST_F(EventRecord, FramesFollowTheScriptsCounting)
{
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText("3 close\n", "s.txt", error)) << error;
    for (int i = 0; i < 4; ++i) {
        window->processEvents();
        plat::recordEvent("frame", std::to_string(i));
        // The fourth pass has no flip, and its line still carries 3.
        if (i < 3) window->flipBackBuffer();
    }
    EXPECT_EQ(text(), "0 frame 0\n1 frame 1\n2 frame 2\n3 frame 3\n");
}

TEST_F(EventRecord, SamplesAndMusicAreRecordedWhenTheyStart)
{
    const std::string wav = dir.path() + "/beep.wav";
    writeFile(wav, vorl::testkit::wavBytes(50));
    KSound beep;
    ASSERT_TRUE(beep.loadSample(wav.c_str(), 70, false, 3));
    beep.playSample();
    // Neither the loading nor the stop writes a line; only the start does, with the volume given
    // at loading.
    beep.stopSample();
    const std::string ogg = readFile(std::string(VORL_TEST_SOURCE_DIR) + "/tests/platform/fixtures/tone.ogg");
    KSound music;
    // The name mixes slashes and backslashes, and the record keeps what follows the last of
    // either: tone.music.ogg.
    ASSERT_TRUE(music.loadStreamFromMemory(ogg.data(), ogg.size(), "/some/data\\sound\\tone.music.ogg"));
    music.playStream(true);
    EXPECT_EQ(text(), "0 sound beep.wav 70\n0 music tone.music.ogg 100\n");
}

TEST_F(EventRecord, ACensusStepWritesTheResidentSetTheHeapAndTheCountsOfItsSource)
{
    plat::setCensusSource([] { return std::string("triggers=3 sprites=12"); });
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText("1 census\n3 census\n", "s.txt", error)) << error;
    EXPECT_FALSE(plat::isTakingCensus());
    frame();
    EXPECT_EQ(text(), "");
    frame();
    EXPECT_TRUE(plat::isTakingCensus());
    // Memory touched between two censuses shows in the second.
    std::vector<char> block(64u << 20, 1);
    // Frame 2 has no census step; frame 3 takes the second census while the block is alive.
    frame();
    frame();
    // The source is set for the platform, not for this fixture, so it is taken off again here.
    plat::setCensusSource(nullptr);
    std::istringstream lines(text());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // rfind with position 0 matches only at the start of the line.
    EXPECT_EQ(first.rfind("1 census frame rss=", 0), 0u) << first;
    EXPECT_EQ(second.rfind("3 census frame rss=", 0), 0u) << second;
    EXPECT_NE(first.find(" triggers=3 sprites=12"), std::string::npos) << first;
    const auto a = censusNumbers(first);
    const auto b = censusNumbers(second);
    ASSERT_TRUE(a.count("rss") && a.count("heap") && b.count("rss") && b.count("heap"));
    EXPECT_GT(a.at("rss"), 1000);
    // The block is 64 MiB, or 65536 KiB, and filling it with ones touches its pages; 60000 leaves
    // room for memory given back in between. Reading an element here keeps the block in use.
    EXPECT_GE(b.at("rss") - a.at("rss"), 60000) << block[12345];
    EXPECT_GE(b.at("heap") - a.at("heap"), 60000);
}

TEST_F(EventRecord, AScriptWithACensusStillRunsWithoutARecord)
{
    // An empty name closes the record.
    ASSERT_TRUE(plat::test::setEventRecord(""));
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText("0 census\n", "s.txt", error)) << error;
    frame();
    EXPECT_FALSE(plat::isTakingCensus());
    // A census step is still checked without a record: an argument is refused.
    EXPECT_FALSE(plat::test::loadScriptText("0 census now\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: 'census' takes no arguments");
}

TEST_F(EventRecord, AChangeOfTheMasterVolumesIsRecordedWithBothVolumes)
{
    // This writes nothing, because both volumes are at 100 already. The -1 below leaves the second
    // volume as it was, hence "70 100", and the repeated 70 and 40 add no line.
    KSound::setMasterVolumes(100, 100);
    KSound::setMasterVolumes(70, -1);
    KSound::setMasterVolumes(70, 40);
    KSound::setMasterVolumes(70, 40);
    KSound::setMasterVolumes(100, 100);
    EXPECT_EQ(text(), "0 volume 70 100\n0 volume 70 40\n0 volume 100 100\n");
}

TEST_F(EventRecord, TheWindowIsRecordedEachTimeItChangesMode)
{
    ASSERT_TRUE(window->setFullscreen(true));
    ASSERT_TRUE(window->setFullscreen(false));
    EXPECT_EQ(text(), "0 window fullscreen\n0 window windowed\n");
}

TEST_F(EventRecord, NothingIsWrittenOnceTheRecordIsClosed)
{
    ASSERT_TRUE(plat::test::setEventRecord(""));
    EXPECT_FALSE(plat::isRecordingEvents());
    KAppTools::messageBox("Caption", "");
    plat::recordEvent("show", "X");
    EXPECT_EQ(text(), "");
}

}  // namespace
