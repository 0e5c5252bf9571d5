// A PNG tried at its load (checked whole, not inflated, its pixels not
// kept) and then drawn must fail where it is spoilt, with the decoder's
// reason: for every kind of PNG and every way of spoiling one. A file whose
// chunks are not whole (cut, a wrong CRC) fails at its load; one whose
// compressed data is broken loads with its header's size and is left out of
// its first frame, named on the standard error stream. Among the cut files
// are some that once made the decoder read the same broken chunk for ever (a
// grey picture cut inside its tRNS chunk): they must fail, and in bounded
// time.
#include <zlib.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"

using namespace platform_test;

namespace {

void put32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::string chunk(const char* type, const std::string& data)
{
    std::string out;
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    return out;
}

std::string deflated(const std::string& raw)
{
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(size);
    return packed;
}

struct Kind {
    const char* name;
    int colour;  // PNG colour type
    int depth;
    bool interlaced;
    std::string extra;  // chunks before IDAT (PLTE, tRNS)
};

int channelsOf(int colour) { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }

// The rows of a w x h picture of that kind (filter 0, bytes of a pattern),
// in the passes of Adam7 when interlaced; a bad filter byte where asked.
std::string rawRows(const Kind& k, int w, int h, bool badFilter)
{
    const int bits = channelsOf(k.colour) * k.depth;
    std::string raw;
    auto rows = [&](int pw, int ph) {
        if (pw == 0 || ph == 0) return;
        const std::size_t bytes = (static_cast<std::size_t>(pw) * bits + 7) / 8;
        for (int y = 0; y < ph; ++y) {
            raw.push_back(badFilter && raw.empty() ? '\x07' : '\0');
            for (std::size_t x = 0; x < bytes; ++x)
                raw.push_back(static_cast<char>((x * 7 + y * 3) & (k.colour == 3 ? 1 : 0xFF)));
        }
    };
    if (!k.interlaced) {
        rows(w, h);
    } else {
        static const int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        static const int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (int p = 0; p < 7; ++p)
            rows((w - start[p][0] + step[p][0] - 1) / step[p][0], (h - start[p][1] + step[p][1] - 1) / step[p][1]);
    }
    return raw;
}

std::string png(const Kind& k, int w, int h, const std::string& idat)
{
    std::string header;
    put32(header, static_cast<std::uint32_t>(w));
    put32(header, static_cast<std::uint32_t>(h));
    header += static_cast<char>(k.depth);
    header += static_cast<char>(k.colour);
    header += std::string("\0\0", 2);
    header += static_cast<char>(k.interlaced ? 1 : 0);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + k.extra + chunk("IDAT", idat) +
           chunk("IEND", "");
}

}  // namespace

TEST(PngTrial, EveryKindAndEverySpoilingFailsWhereItIsSpoilt)
{
    ensurePlatform();
    plat::test::reset();
    const TempDir temp;
    KGameWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 16, true, "t"));
    // What the decoder says of any PNG that libpng cannot read.
    const std::string unreadable = "it cannot be decoded (Error reading the PNG file.)";
    const std::string plte = chunk("PLTE", std::string("\xff\x00\x00\x00\xff\x00", 6));
    const Kind kinds[] = {
        {"rgba8", 6, 8, false, ""},
        {"rgb8", 2, 8, false, ""},
        {"rgb16", 2, 16, false, ""},
        {"grey1", 0, 1, false, ""},
        {"grey8 keyed", 0, 8, false, chunk("tRNS", std::string("\0\x10", 2))},
        {"grey-alpha8", 4, 8, false, ""},
        {"palette1", 3, 1, false, plte},
        {"palette keyed", 3, 8, false, plte + chunk("tRNS", std::string("\x00\xff", 2))},
        {"palette half", 3, 8, false, plte + chunk("tRNS", std::string("\x80", 1))},
        {"rgba8 interlaced", 6, 8, true, ""},
        {"grey2 interlaced", 0, 2, true, ""},
    };
    const int w = 13, h = 9;
    int files = 0;
    // Where a spoilt file fails: its load, its first draw, or nowhere.
    enum Where { NOWHERE, AT_LOAD, AT_DRAW };
    struct Variant {
        std::string name;
        std::string bytes;
        Where fails;
    };
    for (const Kind& k : kinds) {
        const std::string raw = rawRows(k, w, h, false);
        std::vector<Variant> variants = {
            {"whole", png(k, w, h, deflated(raw)), NOWHERE},
            {"bad filter", png(k, w, h, deflated(rawRows(k, w, h, true))), AT_DRAW},
            {"rows short", png(k, w, h, deflated(raw.substr(0, raw.size() / 2))), AT_DRAW},
            {"rows over", png(k, w, h, deflated(raw + std::string(40, '\0'))), NOWHERE},
            {"not deflate", png(k, w, h, std::string(30, '\x55')), AT_DRAW},
        };
        std::string spoilt = deflated(raw);
        spoilt[spoilt.size() / 2] = static_cast<char>(spoilt[spoilt.size() / 2] ^ 0x5A);
        variants.push_back({"deflate spoilt", png(k, w, h, spoilt), AT_DRAW});
        std::string crc = variants[0].bytes;
        crc[crc.size() - 13] ^= 1;  // the last byte of IDAT's data: its CRC is wrong
        variants.push_back({"crc wrong", crc, AT_LOAD});
        const std::string whole = variants[0].bytes;
        for (std::size_t cut = 34; cut < whole.size(); cut += 5)
            variants.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut), AT_LOAD});

        for (const Variant& v : variants) {
            const std::string file = temp.path() + "/" + std::to_string(files++) + ".png";
            writeFile(file, v.bytes);
            SCOPED_TRACE(std::string(k.name) + ", " + v.name);
            ::testing::internal::CaptureStderr();
            std::string decoderSays;
            int width = 0, height = 0;
            const bool decoded = plat::test::decodePictureToDraw(file, width, height, decoderSays);
            std::string trialSays;
            KGraphic g;
            const bool tried = g.loadPicture(file, true, true, &trialSays);
            KGraphic::setView(0, 0, 0, 1, true);
            g.blitRect(0, 0, static_cast<float>(w), static_cast<float>(h), 0, 0);
            window.flipBackBuffer();
            const std::string drawSays = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(tried, v.fails != AT_LOAD);
            if (v.fails == AT_LOAD) {
                // The reason the decoder gives where it reads far enough to
                // see the damage; a cut in the IEND it never reads is the same.
                EXPECT_EQ(trialSays, unreadable);
                if (!decoded) {
                    EXPECT_EQ(trialSays, decoderSays);
                }
                continue;
            }
            EXPECT_EQ(decoded, v.fails == NOWHERE);
            EXPECT_EQ(trialSays, "");
            EXPECT_EQ(g.getWidth(), static_cast<float>(w));
            EXPECT_EQ(g.getHeight(), static_cast<float>(h));
            if (v.fails == AT_DRAW) {
                EXPECT_EQ(decoderSays, unreadable);
                EXPECT_NE(drawSays.find(file + " could not be decoded again (" + decoderSays + ")"), std::string::npos)
                    << drawSays;
            } else {
                EXPECT_EQ(width, w);
                EXPECT_EQ(height, h);
                EXPECT_EQ(drawSays.find("could not be decoded again"), std::string::npos) << drawSays;
            }
        }
    }
    plat::test::reset();
}
