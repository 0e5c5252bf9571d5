// One copy of each picture's pixels, and files decoded ahead on worker
// threads that load as they would have loaded alone.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"
#include "platform/KPrefetch.h"
#include "platform/KSound.h"
#include "platform/Platform.h"

using namespace platform_test;

namespace {

using vorl::testkit::Picture;
using vorl::testkit::writePng;

class PictureCopies : public PlainViewTest {
protected:
    TempDir temp;
};

// A picture's pixels are only kept once it is drawn, as its texture;
// pictures of one unchanged file share one texture; a file changed since is
// another picture.
TEST_F(PictureCopies, OneUnchangedFileIsOneTextureAndNoDecodedPixels)
{
    const std::string file = temp.path() + "/p.png";
    writePng(file, Picture(30, 20, 0xFFFF0000u));
    const plat::test::PictureMemory before = plat::test::pictureMemory();
    {
        KGraphic a, b;
        ASSERT_TRUE(a.loadPicture(file, true, true));
        ASSERT_TRUE(b.loadPicture(file, true, true));
        plat::test::PictureMemory now = plat::test::pictureMemory();
        EXPECT_EQ(now.sources - before.sources, 1);
        EXPECT_EQ(now.textures - before.textures, 0) << "not drawn yet";
        EXPECT_EQ(now.pixelBytes, before.pixelBytes);
        a.blitRect(0, 0, 30, 20, 0, 0);
        b.blitRect(0, 0, 30, 20, 40, 0);
        window->flipBackBuffer();
        EXPECT_EQ(plat::test::pictureMemory().textures - before.textures, 1);

        // Drawn once, a picture keeps its pixels whatever becomes of its file.
        writePng(file, Picture(31, 20, 0xFF0000FFu));
        KGraphic changed;
        ASSERT_TRUE(changed.loadPicture(file, true, true));
        EXPECT_EQ(plat::test::pictureMemory().sources - before.sources, 2);
        EXPECT_EQ(changed.getWidth(), 31.0f);
        EXPECT_EQ(a.getWidth(), 30.0f);

        a.blitRect(0, 0, 30, 20, 0, 0);
        b.blitRect(0, 0, 30, 20, 40, 0);
        changed.blitRect(0, 0, 31, 20, 80, 0);
        window->flipBackBuffer();
        EXPECT_TRUE(pixelNear(5, 5, 0xFF0000));
        EXPECT_TRUE(pixelNear(45, 5, 0xFF0000));
        EXPECT_TRUE(pixelNear(85, 5, 0x0000FF));
        now = plat::test::pictureMemory();
        EXPECT_EQ(now.textures - before.textures, 2);
        EXPECT_EQ(now.pixelBytes, before.pixelBytes);

        // The last of the sharers frees it.
        a.freePicture();
        EXPECT_EQ(plat::test::pictureMemory().sources - before.sources, 2);
    }
    const plat::test::PictureMemory after = plat::test::pictureMemory();
    EXPECT_EQ(after.sources, before.sources);
    EXPECT_EQ(after.textures, before.textures);
}

TEST(PictureFiles, APictureWithoutAWindowIsDecodedAgainWhenFirstDrawn)
{
    ensurePlatform();
    plat::test::reset();
    const TempDir temp;
    const std::string file = temp.path() + "/early.png";
    writePng(file, Picture(8, 4, 0xFF00FF00u));
    KGraphic early;
    ASSERT_TRUE(early.loadPicture(file, true, true));
    EXPECT_EQ(plat::test::pictureMemory().pixelBytes, 0u);
    {
        KGameWindow window;
        ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
        plat::test::setFrameCapture(true);
        KGraphic::setView(0, 0, 0, 1, true);
        early.blitRect(0, 0, 8, 4, 0, 0);
        window.flipBackBuffer();
        EXPECT_EQ(plat::test::pictureMemory().pixelBytes, 0u);
        EXPECT_TRUE(pixelNear(7, 3, 0x00FF00));
    }

    // A new window decodes it again from its file; a file gone by then
    // leaves the picture out, with a line in the log, and nothing else.
    std::filesystem::remove(file);
    KGameWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
    KGraphic::setView(0, 0, 0, 1, true);
    plat::test::setFrameCapture(true);
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 2; ++frame) {
        KGraphic::setView(0, 0, 0, 1, true);
        early.blitRect(0, 0, 8, 4, 0, 0);
        early.blitRect(0, 0, 8, 4, 10, 0);
        window.flipBackBuffer();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pixelNear(7, 3, 0x000000));
    const std::size_t at = said.find("early.png could not be decoded again");
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find("could not be decoded again", at + 40), std::string::npos) << "said more than once: " << said;
    EXPECT_EQ(early.getWidth(), 8.0f);
    plat::test::reset();
}

// A file that stops decoding part-way fails where it is loaded, with the
// decoder's reason, whether it was decoded ahead or alone; one that goes bad
// or changes size between its load and its first draw is left out of the
// frame with a line on the standard error stream, once, and the rest of the
// frame is drawn.
TEST_F(PictureCopies, DecodingFailuresShowAtTheLoadOrAtTheFirstDraw)
{
    const std::string cut = temp.path() + "/cut.png";
    writePng(cut, Picture(40, 40, 0xFF00FF00u));
    std::string bytes = vorl::testkit::readFile(cut);
    // The header and the start of the pixel data, without the rest.
    writeFile(cut, bytes.substr(0, bytes.size() - 40));
    std::string alone, ahead;
    {
        KGraphic g;
        EXPECT_FALSE(g.loadPicture(cut, true, true, &alone));
    }
    {
        const KPrefetch decoding({{KPrefetch::PICTURE, cut}});
        KGraphic g;
        EXPECT_FALSE(g.loadPicture(cut, true, true, &ahead));
    }
    EXPECT_EQ(alone.rfind("it cannot be decoded (", 0), 0u) << alone;
    EXPECT_EQ(ahead, alone);

    const std::string spoilt = temp.path() + "/spoilt.png", resized = temp.path() + "/resized.png",
                      kept = temp.path() + "/kept.png";
    writePng(spoilt, Picture(10, 10, 0xFFFF0000u));
    writePng(resized, Picture(10, 10, 0xFFFF0000u));
    writePng(kept, Picture(10, 10, 0xFF0000FFu));
    KGraphic a, b, c;
    ASSERT_TRUE(a.loadPicture(spoilt, true, true));
    ASSERT_TRUE(b.loadPicture(resized, true, true));
    ASSERT_TRUE(c.loadPicture(kept, true, true));
    writeFile(spoilt, bytes.substr(0, bytes.size() - 40));
    writePng(resized, Picture(12, 10, 0xFFFF0000u));
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 2; ++frame) {
        KGraphic::setView(0, 0, 0, 1, true);
        a.blitRect(0, 0, 10, 10, 0, 0);
        b.blitRect(0, 0, 10, 10, 20, 0);
        c.blitRect(0, 0, 10, 10, 40, 0);
        window->flipBackBuffer();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pixelNear(5, 5, 0x000000));
    EXPECT_TRUE(pixelNear(25, 5, 0x000000));
    EXPECT_TRUE(pixelNear(45, 5, 0x0000FF));
    EXPECT_NE(said.find("spoilt.png could not be decoded again (it cannot be decoded ("), std::string::npos) << said;
    EXPECT_NE(said.find("resized.png could not be decoded again (it is now 12 x 10 pixels, not 10 x 10)"),
              std::string::npos)
        << said;
    std::size_t lines = 0;
    for (std::size_t at = said.find("could not be decoded again"); at != std::string::npos;
         at = said.find("could not be decoded again", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << said;
    EXPECT_EQ(a.getWidth(), 10.0f);
}

// A 1 x 1 24-bit BMP.
std::string bmpOfOneRedPixel()
{
    std::string b = "BM";
    auto le = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le(58, 4);  // file size
    le(0, 4);   // reserved
    le(54, 4);  // pixel offset
    le(40, 4);  // header size
    le(1, 4);   // width
    le(1, 4);   // height
    le(1, 2);   // planes
    le(24, 2);  // bits per pixel
    le(0, 4);   // no compression
    le(4, 4);   // pixel bytes
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    b += std::string("\x00\x00\xff\x00", 4);  // blue, green, red, padding
    return b;
}

// Asked for in order, out of order, never, or for files that are not
// pictures at all: every answer is the one the file gives when it is loaded
// alone, and nothing decoded ahead is left behind (the sanitizer build checks
// for leaks).
TEST(DecodingAhead, EachFileLoadsAsItWouldAlone)
{
    ensurePlatform();
    plat::test::reset();
    const TempDir temp;
    std::vector<KPrefetch::File> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back({KPrefetch::PICTURE, temp.path() + "/p" + std::to_string(i) + ".png"});
        writePng(files.back().path, Picture(i + 1, 2, 0xFF808080u));
    }
    const std::string bad = temp.path() + "/bad.png";
    writeFile(bad, "not a picture");
    files.insert(files.begin() + 20, {KPrefetch::PICTURE, bad});
    // A pipe would block whoever opens it: the workers must leave it alone.
    const std::string pipe = temp.path() + "/pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    files.insert(files.begin() + 5, {KPrefetch::PICTURE, pipe});
    files.push_back({KPrefetch::PICTURE, temp.path() + "/missing.png"});
    // SDL's BMP reader clears SDL's error text, which SDL keeps per thread:
    // the worker that decodes it must give that back when it ends.
    files.push_back({KPrefetch::PICTURE, temp.path() + "/dot.bmp"});
    writeFile(files.back().path, bmpOfOneRedPixel());
    files.push_back({KPrefetch::SAMPLE, temp.path() + "/never-asked.ogg"});
    vorl::testkit::writeOgg(files.back().path, 50);

    KGameWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
    {
        const KPrefetch ahead(files);
        auto widthOf = [](const std::string& file) {
            KGraphic g;
            return g.loadPicture(file, true, true) ? static_cast<int>(g.getWidth()) : -1;
        };
        // Out of order: p3 after p7 is no longer ahead and loads by itself.
        EXPECT_EQ(widthOf(temp.path() + "/p7.png"), 8);
        EXPECT_EQ(widthOf(temp.path() + "/p3.png"), 4);
        for (int i = 8; i < 40; ++i) {
            if (i == 20) {
                EXPECT_EQ(widthOf(bad), -1);
            }
            EXPECT_EQ(widthOf(temp.path() + "/p" + std::to_string(i) + ".png"), i + 1) << i;
        }
        EXPECT_EQ(widthOf(temp.path() + "/missing.png"), -1);
        EXPECT_EQ(widthOf(temp.path() + "/dot.bmp"), 1);
        EXPECT_EQ(widthOf(temp.path() + "/p0.png"), 1);
    }
    EXPECT_EQ(plat::test::pictureMemory().pixelBytes, 0u);
    plat::test::reset();
}

TEST(DecodingAhead, SamplesWaitForTheSoundDeviceAndLoadAsAlone)
{
    ensurePlatform();
    plat::test::reset();
    plat::shutdown();  // the sound device is closed: samples wait for it
    KAppTools::init();
    const TempDir temp;
    std::vector<KPrefetch::File> files;
    for (int i = 0; i < 12; ++i) {
        files.push_back({KPrefetch::SAMPLE, temp.path() + "/s" + std::to_string(i) + ".ogg"});
        vorl::testkit::writeOgg(files.back().path, 40 + 10 * i, i % 2 ? 44100 : 22050, 1 + i % 2);
    }
    files.push_back({KPrefetch::SAMPLE, temp.path() + "/beep.wav"});
    writeFile(files.back().path, vorl::testkit::wavBytes(50));
    {
        const KPrefetch ahead(files);
        std::vector<std::unique_ptr<KSound>> sounds;
        for (const KPrefetch::File& f : files) {
            sounds.push_back(std::make_unique<KSound>());
            EXPECT_TRUE(sounds.back()->loadSample(f.path.c_str(), 100, false, 3)) << f.path;
        }
        sounds[3]->playSample();
        EXPECT_TRUE(sounds[3]->isPlaying());
    }
    plat::test::reset();
}

}  // namespace

namespace {

// The sound device is opened ahead, off the main thread, by a list with
// samples; a failure to open it is still reported by the first sound, once,
// in the words it has when that sound opens the device itself.
TEST(DecodingAhead, AFailedOpeningAheadIsReportedByTheFirstSoundAsBefore)
{
    ensurePlatform();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    const TempDir temp;
    const std::string sample = temp.path() + "/s.ogg";
    vorl::testkit::writeOgg(sample, 50);
    auto firstSoundsReport = [&](bool ahead) {
        plat::shutdown();
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        KAppTools::init();
        ::testing::internal::CaptureStderr();
        std::unique_ptr<KPrefetch> decoding;
        if (ahead) decoding = std::make_unique<KPrefetch>(std::vector<KPrefetch::File>{{KPrefetch::SAMPLE, sample}});
        decoding.reset();
        const std::string beforeAnySound = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(beforeAnySound, "");
        ::testing::internal::CaptureStderr();
        {
            KSound first;
            EXPECT_FALSE(first.loadSample(sample.c_str(), 100, false, 3));
            KSound second;
            EXPECT_FALSE(second.loadSample(sample.c_str(), 100, false, 3));
        }
        return ::testing::internal::GetCapturedStderr();
    };
    const std::string itself = firstSoundsReport(false);
    EXPECT_EQ(itself.rfind("Sound is off: ", 0), 0u) << itself;
    EXPECT_EQ(std::count(itself.begin(), itself.end(), '\n'), 1);
    EXPECT_EQ(firstSoundsReport(true), itself);
    plat::shutdown();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ensurePlatform();
}

}  // namespace
