#pragma once
// Helpers for the platform tests: a headless platform started once per
// process, temporary folders, picture files and pixel checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/KAppTools.h"
#include "platform/KBitmapFont.h"
#include "platform/KGameWindow.h"
#include "platform/KGraphic.h"
#include "support/MediaFiles.h"
#include "support/TestSupport.h"
#include "tools/headless/HeadlessStart.h"

namespace platform_test {

// Temporary folders and files come from the shared test support.
using vorl::testkit::TempDir;
using vorl::testkit::writeFile;

// The program folder of this test process.
inline const std::string& programDir()
{
    static const TempDir dir;
    static const std::string path = dir.path() + "/";
    return path;
}

// Headless platform with the fake clock at 0, started once per process (and
// again after a test shut it down).
inline void ensurePlatform() { vorl::headless::startPlatform(programDir(), programDir() + "appdata"); }

// An uncompressed 32-bit TGA, top-left origin, from 0xAARRGGBB pixels.
inline std::string tgaBytes(int w, int h, const std::vector<std::uint32_t>& argb)
{
    vorl::testkit::Picture picture(w, h);
    picture.pixels = argb;
    return vorl::testkit::tgaBytes(picture);
}

inline std::uint32_t rgbOf(std::uint32_t argb) { return argb & 0xFFFFFFu; }

// The colours (0xRRGGBB) of the captured frame's row y from x0 on, one per pixel.
inline std::vector<std::uint32_t> frameRow(int x0, int y, int n)
{
    std::vector<std::uint32_t> out;
    for (int x = x0; x < x0 + n; ++x) out.push_back(rgbOf(plat::test::pixel(x, y)));
    return out;
}

// Per-channel comparison of the captured frame's pixel with 0xRRGGBB.
inline ::testing::AssertionResult pixelNear(int x, int y, std::uint32_t rgb, int tolerance = 0)
{
    const std::uint32_t got = plat::test::pixel(x, y);
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((rgb >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "pixel (%d, %d) is %06X, expected %06X (+-%d)", x, y,
                          static_cast<unsigned>(rgbOf(got)), static_cast<unsigned>(rgb), tolerance);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

// A fresh headless 800 x 600 window with frame capture, per test.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensurePlatform();
        window = new KGameWindow;
        ASSERT_TRUE(window->createGameWindow(800, 600, 16, true, "test"));
        plat::test::setFrameCapture(true);
    }
    void TearDown() override
    {
        delete window;
        window = nullptr;
        plat::test::reset();
    }
    KGameWindow* window = nullptr;
};

// The window cleared to black, drawn in plain screen pixels (no offset,
// turn or zoom).
class PlainViewTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        KGraphic::setClearColor(0, 0, 0, 1);
        KGraphic::setView(0, 0, 0, 1, true);
    }
};

// The plain window with one bitmap font.
class FontWindowTest : public PlainViewTest {
protected:
    void TearDown() override
    {
        font.reset();
        PlainViewTest::TearDown();
    }
    // Writes file into dir: a picture rows high of solid columns, one opaque
    // 0xRRGGBB colour each, left to right. Then opens it as the font with
    // the table (which must outlive the font), by openPath when given, else
    // by the file's own path.
    void makeFont(const std::string& file, const std::vector<std::uint32_t>& columns, int rows, const KGlyph* table,
                  const std::string& openPath = std::string())
    {
        std::vector<std::uint32_t> argb;
        for (int y = 0; y < rows; ++y)
            for (std::uint32_t c : columns) argb.push_back(0xFF000000u | c);
        writeFile(dir.path() + "/" + file, tgaBytes(static_cast<int>(columns.size()), rows, argb));
        font = std::make_unique<KBitmapFont>(openPath.empty() ? dir.path() + "/" + file : openPath, table);
    }
    TempDir dir;
    std::unique_ptr<KBitmapFont> font;
};

}  // namespace platform_test
