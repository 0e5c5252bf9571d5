// The resource walk over fixture trees: its order, the duplicate rule, the
// kinds of names, the hand-overs to other managers and the failure messages.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Headless.h"
#include "KAppTools.h"
#include "Platform.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Sound.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimationManager.h"
#include "support/FileCalls.h"
#include "support/SceneFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

// Makes an empty file and answers its path.
std::string writeEmpty(const std::string& path)
{
    writeFile(path, "");
    return path;
}

const char* const kReplaced =
    " has been replaced due to name matching. Filenames in the resources directory tree must be unique.";

// Records what the walk hands over, and what was registered when the loads
// were asked for.
class RecordingHandler : public FontFileHandler, public GuiFileHandler {
public:
    explicit RecordingHandler(std::string logPath, std::string watched)
        : logPath_(std::move(logPath)), watched_(std::move(watched))
    {
    }
    void addFontFile(const std::string& path) override { calls.push_back("font " + path); }
    void addGuiFile(const std::string& path) override { calls.push_back("gui " + path); }
    void addStyleFile(const std::string& path) override { calls.push_back("style " + path); }
    void loadFonts() override
    {
        const auto entries = logEntries(readFile(logPath_));
        const auto finished = std::count(entries.begin(), entries.end(), "2:Resource Loading Finished");
        const bool registered = Singleton<ResourceManager>::instance()->get(watched_) != nullptr;
        calls.push_back("loadFonts after " + std::to_string(finished) + " finished lines, " + watched_ +
                        (registered ? " registered" : " missing"));
    }
    void loadAll() override { calls.push_back("loadAll"); }

    std::vector<std::string> calls;

private:
    std::string logPath_;
    std::string watched_;
};

class ResourceWalk : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        plat::test::useRecordingAudio(true);
    }
    void TearDown() override
    {
        resources()->setFontHandler(nullptr);
        resources()->setGuiHandler(nullptr);
        SceneTest::TearDown();
    }
    static ResourceManager* resources() { return Singleton<ResourceManager>::instance(); }
    // The folder as the walk builds it: program folder, then the Windows-style
    // relative part.
    std::string walkPath(const std::string& relative) const { return KAppTools::makeFilePath(relative); }
    unsigned widthOf(const std::string& name) const
    {
        auto* picture = dynamic_cast<Graphic*>(resources()->get(name));
        return picture != nullptr ? picture->getWidth() : 0u;
    }
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> out;
        for (const std::string& e : logEntries(logText()))
            if (e.rfind("1:", 0) == 0) out.push_back(e.substr(2));
        return out;
    }
};

TEST_F(ResourceWalk, GoesBreadthFirstAndTheLaterFileWins)
{
    // Widths tell the four x.png apart. Breadth first: t, then a and b, then
    // a/c - so a/c's picture wins; a depth-first walk would leave b's.
    writePng(data("data/t/x.png"), Picture(1, 1, 0xFFFF0000u));
    writePng(data("data/t/a/x.png"), Picture(2, 1, 0xFFFF0000u));
    writePng(data("data/t/a/c/x.png"), Picture(3, 1, 0xFFFF0000u));
    writePng(data("data/t/b/x.png"), Picture(4, 1, 0xFFFF0000u));
    writeFile(data("data/t/1.gui.xml"), "<screen/>");
    writeFile(data("data/t/a/2.gui.xml"), "<screen/>");
    writeFile(data("data/t/b/3.gui.xml"), "<screen/>");
    writeFile(data("data/t/a/c/4.gui.xml"), "<screen/>");
    // Entered although its name looks like a picture: it is a folder.
    writeFile(data("data/t/pics.png/5.gui.xml"), "<screen/>");
    // Not entered: a dot folder (also one named like a picture) and a link
    // back up the tree.
    writeFile(data("data/t/.git/6.gui.xml"), "<screen/>");
    writeFile(data("data/t/.cache.png/7.gui.xml"), "<screen/>");
    std::filesystem::create_directory_symlink(data("data/t"), data("data/t/loop"));

    RecordingHandler handler(dir.file("VORL.log.html"), "x.png");
    resources()->setGuiHandler(&handler);
    walk("data\\t\\");

    EXPECT_EQ(widthOf("x.png"), 3u);
    const std::string t = walkPath("data\\t\\");
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"gui " + t + "1.gui.xml", "gui " + t + "a\\2.gui.xml",
                                                       "gui " + t + "b\\3.gui.xml", "gui " + t + "pics.png\\5.gui.xml",
                                                       "gui " + t + "a\\c\\4.gui.xml", "loadAll"}));
    EXPECT_EQ(warnings(), std::vector<std::string>(3, std::string("x.png") + kReplaced));
    EXPECT_EQ(resources()->get("pics.png"), nullptr);
    EXPECT_EQ(resources()->get(".cache.png"), nullptr);
}

// Many more pictures and samples than workers decode ahead at once, with
// names repeated across folders: what is registered, which file wins, the
// warnings and where a failure stops the walk are those of a walk that
// decodes each file in its turn.
TEST_F(ResourceWalk, DecodingAheadKeepsTheWalksOrderWinnersAndFailure)
{
    plat::test::useRecordingAudio(false);
    const char* folders[] = {"data/m/", "data/m/a/", "data/m/b/"};
    std::vector<std::string> expectedWarnings;
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 30; ++i) {
            // p0..p9 in every folder, the others once; width = folder * 100 + i + 1.
            const std::string name =
                i < 10 ? "p" + std::to_string(i) + ".png" : "f" + std::to_string(f) + "_" + std::to_string(i) + ".png";
            writePng(data(folders[f] + name), Picture(f * 100 + i + 1, 1, 0xFF102030u));
            if (f > 0 && i < 10) expectedWarnings.push_back(name + kReplaced);
        }
        writeOgg(data(std::string(folders[f]) + "s" + std::to_string(f) + ".ogg"), 60, 22050 * (f + 1));
    }
    // Warnings come in the walk's order: the listing sorts "p0.png" after "f..." names.
    std::sort(expectedWarnings.begin(), expectedWarnings.begin() + 10);
    std::sort(expectedWarnings.begin() + 10, expectedWarnings.end());
    walk("data\\m\\");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(widthOf("p" + std::to_string(i) + ".png"), 200u + i + 1) << i;
    for (int f = 0; f < 3; ++f)
        for (int i = 10; i < 30; ++i)
            EXPECT_EQ(widthOf("f" + std::to_string(f) + "_" + std::to_string(i) + ".png"), f * 100u + i + 1);
    EXPECT_EQ(warnings(), expectedWarnings);
    SoundManager* sounds = Singleton<SoundManager>::instance();
    for (const char* sample : {"s0.ogg", "s1.ogg", "s2.ogg"}) {
        sounds->play(sample);
        EXPECT_TRUE(sounds->isPlaying(sample)) << sample;
        sounds->stop(sample);
    }

    // A bad picture in the middle stops the walk there, with its own message;
    // what the workers decoded past it is never registered.
    for (int i = 0; i < 40; ++i) writePng(data("data/n/q" + std::to_string(100 + i) + ".png"), Picture(i + 1, 1));
    writeFile(data("data/n/q120.png"), "not a picture");
    EXPECT_EQ(messageOf([&] { walk("data\\n\\"); }),
              "Failed to load " + walkPath("data\\n\\") + "q120.png graphic: it is not a PNG, JPEG or BMP picture.");
    EXPECT_EQ(widthOf("q119.png"), 20u);
    EXPECT_EQ(resources()->get("q121.png"), nullptr);
    EXPECT_EQ(resources()->get("q139.png"), nullptr);
}

// Folders named ahead (as the game names its data folders before the first
// is loaded) decode as one queue across their loads. Each load still
// registers, replaces, warns, hands over and fails exactly as a walk of that
// folder alone; a folder loaded out of that order, and the folders after a
// failed one, are walked as usual.
class ResourceWalkAcrossFolders : public ResourceWalk, public ::testing::WithParamInterface<bool> {};

TEST_P(ResourceWalkAcrossFolders, EveryLoadIsTheWalkOfItsFolderAlone)
{
    plat::test::useRecordingAudio(false);
    for (int i = 0; i < 20; ++i) writePng(data("data/e1/p" + std::to_string(i) + ".png"), Picture(i + 1, 1));
    writeOgg(data("data/e1/s1.ogg"), 60);
    writeFile(data("data/e1/one.gui.xml"), "<screen/>");
    writePng(data("data/other/o.png"), Picture(50, 1));
    for (int i = 0; i < 5; ++i) writePng(data("data/e2/sub/p" + std::to_string(i) + ".png"), Picture(100 + i, 1));
    writeOgg(data("data/e2/s2.ogg"), 80, 22050, 1);
    writeFile(data("data/e2/two.gui.xml"), "<screen/>");
    for (int i = 0; i < 10; ++i) writePng(data("data/e3/q" + std::to_string(i) + ".png"), Picture(200 + i, 1));
    writeFile(data("data/e3/q5.png"), "not a picture");
    writePng(data("data/e4/p0.png"), Picture(300, 1));
    writeOgg(data("data/e4/s4.ogg"), 40);

    if (GetParam()) {
        std::vector<std::string> folders;
        for (const char* f : {"data\\e1\\", "data\\e2\\", "data\\e3\\", "data\\e4\\"}) folders.push_back(walkPath(f));
        resources()->expect(folders);
    }
    RecordingHandler handler(dir.file("VORL.log.html"), "p0.png");
    resources()->setGuiHandler(&handler);
    walk("data\\e1\\");
    EXPECT_EQ(widthOf("p0.png"), 1u);
    walk("data\\other\\");
    walk("data\\e2\\");
    EXPECT_EQ(messageOf([&] { walk("data\\e3\\"); }),
              "Failed to load " + walkPath("data\\e3\\") + "q5.png graphic: it is not a PNG, JPEG or BMP picture.");
    walk("data\\e4\\");

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(widthOf("p" + std::to_string(i) + ".png"), i == 0 ? 300u : i < 5 ? 100u + i : i + 1u) << i;
    EXPECT_EQ(widthOf("o.png"), 50u);
    EXPECT_EQ(widthOf("q4.png"), 204u);
    EXPECT_EQ(resources()->get("q6.png"), nullptr);
    std::vector<std::string> replaced;
    for (const char* name : {"p0.png", "p1.png", "p2.png", "p3.png", "p4.png", "p0.png"})
        replaced.push_back(name + std::string(kReplaced));
    EXPECT_EQ(warnings(), replaced);
    EXPECT_EQ(handler.calls,
              (std::vector<std::string>{"gui " + walkPath("data\\e1\\") + "one.gui.xml", "loadAll", "loadAll",
                                        "gui " + walkPath("data\\e2\\") + "two.gui.xml", "loadAll", "loadAll"}));
    const auto entries = logEntries(logText());
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "2:Loading Resources"), 5);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "2:Resource Loading Finished"), 4);
    SoundManager* sounds = Singleton<SoundManager>::instance();
    for (const char* sample : {"s1.ogg", "s2.ogg", "s4.ogg"}) {
        sounds->play(sample);
        EXPECT_TRUE(sounds->isPlaying(sample)) << sample;
        sounds->stop(sample);
    }
}

INSTANTIATE_TEST_SUITE_P(NamedAheadOrNot, ResourceWalkAcrossFolders, ::testing::Bool());

// The walk looks at each picture and sample once (the check that only
// regular files of a data file's size are loaded, and the picture cache's
// identity, come from that one look) and opens it once, to decode it; other
// files are looked at by the walk and then by their readers.
TEST_F(ResourceWalk, EachPictureAndSampleIsLookedAtAndOpenedOnce)
{
    plat::test::useRecordingAudio(false);
    std::vector<std::string> decoded;
    for (int i = 0; i < 30; ++i) decoded.push_back(data("data/c/p" + std::to_string(i) + ".png"));
    decoded.push_back(data("data/c/sub/t.tga"));
    for (int i = 0; i < 30; ++i) writePng(decoded[static_cast<std::size_t>(i)], Picture(i + 1, 2));
    writeTga(decoded[30], Picture(4, 4));
    for (int i = 0; i < 6; ++i) {
        decoded.push_back(data("data/c/s" + std::to_string(i) + ".ogg"));
        writeOgg(decoded.back(), 40 + 10 * i);
    }
    const std::string screen = data("data/c/one.gui.xml");
    writeFile(screen, "<screen/>");
    RecordingHandler handler(dir.file("VORL.log.html"), "p0.png");
    resources()->setGuiHandler(&handler);

    const FileCalls calls(data("data/c/"));
    walk("data\\c\\");
    const auto counts = calls.counts();
    for (const std::string& file : decoded) {
        SCOPED_TRACE(file);
        ASSERT_NE(counts.find(file), counts.end());
        EXPECT_EQ(counts.at(file).looks, 1);
        EXPECT_EQ(counts.at(file).opens, 1);
    }
    EXPECT_EQ(widthOf("p29.png"), 30u);
    EXPECT_EQ(widthOf("t.tga"), 4u);
    EXPECT_NE(dynamic_cast<Sample*>(resources()->get("s5.ogg")), nullptr);
}

TEST_F(ResourceWalk, AReplacedResourceStaysAliveUntilShutdown)
{
    writePng(data("data/one/p.png"), Picture(5, 5, 0xFF00FF00u));
    writePng(data("data/two/p.png"), Picture(7, 7, 0xFF0000FFu));
    walk("data\\one\\");
    auto* first = dynamic_cast<Graphic*>(resources()->get("p.png"));
    ASSERT_NE(first, nullptr);
    walk("data\\two\\");
    auto* second = dynamic_cast<Graphic*>(resources()->get("p.png"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getWidth(), 7u);
    // Whoever holds the first one can still use it (and paint with it).
    EXPECT_TRUE(first->isInitialised());
    EXPECT_EQ(first->getWidth(), 5u);
    PaintOverlay paint([&] { first->draw(10, 10); });
    paint.draw();
    frame();
    EXPECT_TRUE(nearColour(pixel(12, 12), 0xFF00FF00u, 0));
    EXPECT_EQ(warnings(), (std::vector<std::string>{std::string("p.png") + kReplaced}));
}

TEST_F(ResourceWalk, NamesChooseWhatIsDone)
{
    const Picture red(2, 2, 0xFFFF0000u);
    struct Case {
        const char* file;
        const char* kind;  // what get() finds, or who gets the file
    };
    // clang-format off
    const Case cases[] = {
        {"Theme.JPG", "nothing"},            // case-sensitive suffixes
        {"notes.txt", "nothing"},
        {"readme", "nothing"},
        {"photo.jpg", "picture"},            // decoded by contents
        {"t.tga", "picture"},
        {"p.png", "picture"},
        {"b.bmp", "picture"},
        {"a.png.bak", "picture"},            // the suffix may stand anywhere
        {"s.wav", "sample"},
        {"click.ogg", "sample"},
        {"intro.music.ogg", "stream"},
        {"intro.music.wav", "sample"},       // ".wav" but not ".music.ogg"
        {"roce.loop.ogg", "sample"},
        {"x.ogg.anim.xml", "sample"},        // ".ogg" is tested before ".anim.xml"
        {"m.font.xml", "font"},
        {"g.gui.xml", "gui"},
        {"s.sty.xml", "style"},
        {"an.anim.xml", "animation"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string path = data(std::string("data/k/") + c.file);
        const std::string kind = c.kind;
        if (kind == "picture" || std::string(c.file) == "Theme.JPG") {
            if (std::string(c.file) == "t.tga") writeTga(path, red);
            else writePng(path, red);
        } else if (kind == "sample" || kind == "stream") {
            writeOgg(path, 50);
        } else if (kind == "animation") {
            writeFile(path, "<animations><animation name=\"spin\"/></animations>");
        } else {
            writeFile(path, "<x/>");
        }
    }
    writePng(data("data/k/sub/deep.png"), red);

    RecordingHandler handler(dir.file("VORL.log.html"), "deep.png");
    resources()->setFontHandler(&handler);
    resources()->setGuiHandler(&handler);
    walk("data\\k\\");

    const std::string k = walkPath("data\\k\\");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string kind = c.kind;
        Resource* r = resources()->get(c.file);
        if (kind == "picture") {
            EXPECT_NE(dynamic_cast<Graphic*>(r), nullptr);
        } else if (kind == "sample") {
            EXPECT_NE(dynamic_cast<Sample*>(r), nullptr);
        } else if (kind == "stream") {
            EXPECT_NE(dynamic_cast<Stream*>(r), nullptr);
        } else {
            EXPECT_EQ(r, nullptr);
        }
        if (r != nullptr) {
            EXPECT_EQ(r->getPath(), k + c.file);
        }
    }
    EXPECT_NE(Singleton<AnimationManager>::instance()->getAnimation("spin"), nullptr);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{
                                 "gui " + k + "g.gui.xml", "font " + k + "m.font.xml", "style " + k + "s.sty.xml",
                                 "loadFonts after 1 finished lines, deep.png registered", "loadAll"}));

    const auto entries = logEntries(logText());
    for (const char* line : {"3:Animation file found: an.anim.xml", "3:Gui file found: g.gui.xml",
                             "3:Gui style file found: s.sty.xml", "3:Font file found: m.font.xml"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), line), entries.end()) << line;

    // Lookups are exact: no folder, no other case.
    EXPECT_NE(resources()->get("deep.png"), nullptr);
    EXPECT_EQ(resources()->get("sub\\deep.png"), nullptr);
    EXPECT_EQ(resources()->get("P.png"), nullptr);
    EXPECT_EQ(resources()->get(""), nullptr);

    // A loop sample has one looping voice, any other sample three.
    int loopingLoads = 0;
    for (const auto& call : plat::test::audioCalls())
        if (call.op == "loadSample" && call.loop) {
            ++loopingLoads;
            EXPECT_EQ(call.file, k + "roce.loop.ogg");
        }
    EXPECT_EQ(loopingLoads, 1);

    // Every walk ends with the hand-overs.
    walk("data\\k\\sub\\");
    EXPECT_EQ(handler.calls.size(), 7u);
    EXPECT_EQ(handler.calls[5], "loadFonts after 2 finished lines, deep.png registered");
    EXPECT_EQ(handler.calls[6], "loadAll");
}

TEST_F(ResourceWalk, FailuresNameThePathAsTheWalkBuiltIt)
{
    writeFile(data("data/f1/bad.png"), "not a picture");
    writePng(data("data/f1/zz.png"), Picture(1, 1));
    writeFile(data("data/f2/sub/bad.tga"), "xx");
    std::filesystem::create_directories(data("data/f3"));
    std::filesystem::create_symlink(data("data/f3/nowhere.ogg"), data("data/f3/gone.music.ogg"));
    // 72 bytes claiming 65535 x 65535 pixels: refused from the header, before
    // anything is decoded.
    const unsigned char hugePng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0xff, 0xff, 0x00, 0x00, 0xff, 0xff, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb6, 0x05, 0xd9, 0x50, 0x00, 0x00, 0x00,
        0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x68, 0x40, 0x03, 0x0c, 0xa4, 0x0b, 0x00, 0x00, 0x40, 0x80,
        0x20, 0x01, 0x73, 0xfa, 0xca, 0xfc, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
    };
    writeFile(data("data/f4/huge.png"), std::string(reinterpret_cast<const char*>(hugePng), sizeof hugePng));

    struct Case {
        const char* folder;
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {"data\\f1\\",
         "Failed to load " + walkPath("data\\f1\\") + "bad.png graphic: it is not a PNG, JPEG or BMP picture."},
        {"data\\f2\\", "Failed to load " + walkPath("data\\f2\\") + "sub\\bad.tga graphic: its header is cut short."},
        {"data\\f4\\", "Failed to load " + walkPath("data\\f4\\") +
                             "huge.png graphic: its header gives 65535 x 65535 pixels, and a picture must have 1 to 4096 "
                             "on each side."},
        {"data\\f3\\", "Stream file " + walkPath("data\\f3\\") + "gone.music.ogg could not be opened."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(messageOf([&] { walk(c.folder); }), c.message);
    }
    // The walk stopped at the bad file.
    EXPECT_EQ(resources()->get("zz.png"), nullptr);

    // A folder that does not exist yields the two bookmarks and nothing else
    // but the GUI manager's loading lines, which every walk ends with.
    const std::size_t before = logEntries(logText()).size();
    walk("data\\missing\\");
    const auto entries = logEntries(logText());
    EXPECT_EQ(std::vector<std::string>(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end()),
              (std::vector<std::string>{"2:Loading Resources", "2:Resource Loading Finished", "2:Loading Style Files",
                                        "2:Style Files Loading Finished", "2:Loading Gui Files",
                                        "2:Gui Files Loading Finished"}));
}

TEST_F(ResourceWalk, OnlyRegularFilesOfADataFilesSizeAreLoaded)
{
    // A pipe named like a picture or a screen would block the walk for ever,
    // a link to a device named like a sound would grow without end, and a
    // music file is read whole.
    writePng(data("data/s/keep.png"), Picture(2, 2));
    ASSERT_EQ(mkfifo(data("data/s/pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(data("data/s/pipe.gui.xml").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", data("data/s/zero.ogg"));
    std::filesystem::create_symlink("/dev/zero", data("data/s/zero.music.ogg"));
    // Sparse: no disk space is taken.
    std::filesystem::resize_file(writeEmpty(data("data/s/big.music.ogg")), plat::kMaxDataFileBytes + 1);
    // Not loadable by name anyway: left alone without a line.
    ASSERT_EQ(mkfifo(data("data/s/notes.txt").c_str(), 0600), 0);
    // An earlier picture of a skipped file's name stays as it is.
    writePng(data("data/early/pipe.png"), Picture(3, 3));
    walk("data\\early\\");

    RecordingHandler handler(dir.file("VORL.log.html"), "keep.png");
    resources()->setGuiHandler(&handler);
    walk("data\\s\\");
    EXPECT_EQ(widthOf("keep.png"), 2u);
    EXPECT_EQ(widthOf("pipe.png"), 3u);
    for (const char* name : {"zero.ogg", "zero.music.ogg", "big.music.ogg"})
        EXPECT_EQ(resources()->get(name), nullptr) << name;
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"loadAll"}));
    const std::string s = walkPath("data\\s\\");
    std::vector<std::string> skipped;
    for (const std::string& e : logEntries(logText()))
        if (e.find(" is skipped: ") != std::string::npos) skipped.push_back(e);
    EXPECT_EQ(skipped, (std::vector<std::string>{
                           "0:" + s +
                               "big.music.ogg is skipped: it is 268435457 bytes long, more than the 268435456 a "
                               "data file may have.",
                           "1:" + s + "pipe.gui.xml is skipped: it is not a regular file.",
                           "1:" + s + "pipe.png is skipped: it is not a regular file.",
                           "1:" + s + "zero.music.ogg is skipped: it is not a regular file.",
                           "1:" + s + "zero.ogg is skipped: it is not a regular file.",
                       }));
}

TEST_F(ResourceWalk, ReleaseStopsTheMusicBeforeFreeingItAndLogsOnce)
{
    writePng(data("data/r/a.png"), Picture(1, 1));
    writePng(data("data/r/b/a.png"), Picture(1, 1));
    writeOgg(data("data/r/m.music.ogg"), 50);
    walk("data\\r\\");
    auto* music = dynamic_cast<Stream*>(resources()->get("m.music.ogg"));
    ASSERT_NE(music, nullptr);
    music->play();
    ASSERT_TRUE(music->isPlaying());
    plat::test::clearAudioCalls();

    const std::size_t before = logEntries(logText()).size();
    resources()->release();
    resources()->release();
    const auto entries = logEntries(logText());
    EXPECT_EQ(std::vector<std::string>(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end()),
              (std::vector<std::string>{"3:Deleting ResourceManager", "2:Releasing Resources", "2:Resources Released",
                                        "3:Logger Released"}));
    // The player is stopped and gone before the buffer it reads is freed.
    std::vector<std::string> ops;
    for (const auto& call : plat::test::audioCalls()) ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"stopStream", "free"}));
    EXPECT_EQ(Stream::getPlayer(), nullptr);
}

}  // namespace
