// The picture generator: sizes the game relies on, straight alpha in every
// file format, and animation files whose frames, sequences and end modes
// match what the game asks of them. The build's data tree is checked (the
// generator's listing names its files), and one fresh run must reproduce it.
#include "canvas.h"
#include "parts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The font files come from the build's definitions. The fresh run must draw with the same fonts as
// the build did, or pictures with lettering would differ.
gfx::Fonts testFonts() { return {WENDRATH_GFX_SANS_BOLD, WENDRATH_GFX_SERIF_BOLD}; }

// One step of a sequence: the frame it shows and for how many milliseconds. A missing name is kept
// as "" and a missing delay as -1, so that the step checks can report them.
struct Step {
    std::string frame;
    int delay;
};
struct Sequence {
    std::string atend;  // "" when absent
    std::vector<Step> steps;
};
// One animation as written in its file. Steps refer to frames by name, and frames to pictures by
// bare file name, so reaching a picture takes two lookups and then picturePath.
struct Animation {
    std::string file;                           // the .anim.xml it came from
    std::map<std::string, std::string> frames;  // frame name -> picture
    std::map<std::string, Sequence> sequences;
};

// Loads the listing and the animation files once and shares them between the tests through static
// pointers. The tests must not change the tree on disk, because the others read the same files.
class GeneratedTree : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the fixture. If the listing cannot be
    // opened the loop reads nothing, files_ stays empty and SetUp reports it for each test.
    static void SetUpTestSuite()
    {
        root_ = new fs::path(WENDRATH_GFX_DATA_DIR);
        files_ = new std::vector<std::string>();
        anims_ = new std::map<std::string, Animation>();
        std::ifstream listing(WENDRATH_GFX_LISTING);
        std::string line;
        while (std::getline(listing, line)) {
            // Keeps the part of the line before the first space: "a/b.tga rest" gives "a/b.tga".
            // Without a space find returns npos and substr takes the whole line.
            std::string file = line.substr(0, line.find(' '));
            files_->push_back(file);
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (file.rfind("anims/", 0) == 0) readAnimFile(*root_ / file);
        }
    }
    static void TearDownTestSuite()
    {
        delete root_;
        delete files_;
        delete anims_;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may assume a
    // filled list.
    void SetUp() override
    {
        ASSERT_GT(files_->size(), 250u) << "no generated tree in " << *root_ << "; build gfx_data first";
    }

    // Adds the animations of one file to anims_. It is static because SetUpTestSuite calls it
    // before a fixture object exists, and returns void because the ASSERT macros need that.
    static void readAnimFile(const fs::path& path)
    {
        TiXmlDocument doc(path.string().c_str());
        ASSERT_TRUE(doc.LoadFile()) << path;
        for (TiXmlElement* a = doc.RootElement()->FirstChildElement("animation"); a;
             a = a->NextSiblingElement("animation")) {
            std::string name = a->Attribute("name");
            // All files share one map, so a name must be unique over the whole tree. On a repeat
            // the rest of the file is left unread, rather than mixing the frames of two
            // animations.
            ASSERT_EQ(anims_->count(name), 0u) << "animation " << name << " defined twice";
            Animation& anim = (*anims_)[name];
            anim.file = path.filename().string();
            for (TiXmlElement* f = a->FirstChildElement("frames")->FirstChildElement(); f; f = f->NextSiblingElement())
                anim.frames[f->Attribute("name")] = f->Attribute("file");
            for (TiXmlElement* s = a->FirstChildElement("sequences")->FirstChildElement(); s;
                 s = s->NextSiblingElement()) {
                Sequence& seq = anim.sequences[s->Attribute("name")];
                // Attribute returns null when the attribute is absent, and a string cannot be
                // built from null, hence the test before the use.
                seq.atend = s->Attribute("atend") ? s->Attribute("atend") : "";
                for (TiXmlElement* st = s->FirstChildElement(); st; st = st->NextSiblingElement()) {
                    // QueryIntAttribute leaves the variable alone when the attribute is missing or
                    // is no number, so -1 survives and fails the check for a delay above 0.
                    int delay = -1;
                    st->QueryIntAttribute("delay", &delay);
                    seq.steps.push_back({st->Attribute("name") ? st->Attribute("name") : "", delay});
                }
            }
        }
    }

    // Finds a picture by bare name, looking in gfx before base, and returns an empty path when
    // neither folder has it. This works only while no name occurs in both folders, which
    // BareNamesAreUniqueWithOneKindMarker checks.
    static fs::path picturePath(const std::string& name)
    {
        for (const char* folder : {"gfx", "base"})
            if (fs::exists(*root_ / folder / name)) return *root_ / folder / name;
        return {};
    }

    // Pointers rather than objects, so that the data is built in SetUpTestSuite and freed in
    // TearDownTestSuite instead of during program start and exit.
    static fs::path* root_;
    static std::vector<std::string>* files_;  // "<folder>/<name>" as listed by the generator
    static std::map<std::string, Animation>* anims_;
};

fs::path* GeneratedTree::root_ = nullptr;
std::vector<std::string>* GeneratedTree::files_ = nullptr;
std::map<std::string, Animation>* GeneratedTree::anims_ = nullptr;

TEST_F(GeneratedTree, PicturesHaveTheSizesTheGameReliesOn)
{
    struct Row {
        const char* folder;
        const char* name;
        int width, height;
    };
    // clang-format off
    const Row rows[] = {
        {"gfx", "gem_blue.tga", 24, 24},       {"gfx", "gem_green.tga", 24, 24},     {"gfx", "gem_yellow.tga", 24, 24},
        {"gfx", "gem_pink.tga", 24, 24},       {"gfx", "gem_red.tga", 24, 24},       {"gfx", "gem_rainbow.tga", 24, 24},
        {"gfx", "gem_hexp.tga", 24, 24},       {"gfx", "gem_slowdown.tga", 24, 24},  {"gfx", "gem_randspin.tga", 24, 24},
        {"gfx", "tile_empty.bmp", 40, 40},     {"gfx", "tile_back.png", 40, 40},     {"gfx", "tile_easy.png", 40, 40},
        {"gfx", "tile_normal.png", 40, 40},    {"gfx", "tile_hard.png", 40, 40},     {"gfx", "tile_extreme.png", 40, 40},
        {"gfx", "tile_comic.png", 40, 40},     {"gfx", "tile_map.png", 40, 40},      {"gfx", "tile_treasure.png", 40, 40},
        {"gfx", "bg_menu.png", 800, 600},      {"gfx", "bg_game.png", 800, 600},     {"gfx", "bg_maze.png", 800, 600},
        {"gfx", "bg_shade.png", 800, 600},     {"base", "splash.png", 800, 600},
    };
    // clang-format on
    for (auto& r : rows) {
        fs::path p = *root_ / r.folder / r.name;
        // Stops at the first missing picture, before it is read.
        ASSERT_TRUE(fs::exists(p)) << p;
        gfx::Image im = gfx::readPicture(p.string());
        EXPECT_EQ(im.width, r.width) << r.name;
        EXPECT_EQ(im.height, r.height) << r.name;
    }
    // Rings: square, centred on the wheel centre, and the outer one taller than
    // 376 px so that a gem put into its top hole is below the picture's top.
    struct Ring {
        const char* name;
        int outerRadius;
    };
    // Each ring is given with its outer radius in pixels, from the largest to the smallest.
    for (Ring r : {Ring{"big_wheel.tga", 220}, Ring{"med_wheel.tga", 180}, Ring{"lit_wheel.tga", 140}}) {
        gfx::Image im = gfx::readPicture((*root_ / "gfx" / r.name).string());
        EXPECT_EQ(im.width, im.height) << r.name;
        // The picture must hold the full circle: radius 220 needs at least 440 pixels. In a
        // picture of exactly 440 the rim probe below reads (220, 220 - 220 + 4), which is (220,
        // 4), four pixels inside the outer edge.
        EXPECT_GE(im.width, 2 * r.outerRadius) << r.name;
        // The ring band is opaque at the top hole's rim and transparent at the centre.
        EXPECT_EQ(im.pixel(im.width / 2, im.height / 2 - r.outerRadius + 4)[3], 255) << r.name;
        EXPECT_EQ(im.pixel(im.width / 2, im.height / 2)[3], 0) << r.name;
    }
    // A square picture of at least 440 pixels meets this already; the check keeps the limit in
    // force should the radius in the list above be lowered.
    EXPECT_GT(gfx::readPicture((*root_ / "gfx" / "big_wheel.tga").string()).height, 376);
}

TEST_F(GeneratedTree, CursorTipIsTheTopLeftPixel)
{
    for (const char* name : {"normal.tga", "drag.tga"}) {
        gfx::Image im = gfx::readPicture((*root_ / "gfx" / name).string());
        // The second pixel on the diagonal must be more than half opaque, while the corner itself
        // may be a faint smoothed edge and needs only some alpha.
        EXPECT_GT(im.pixel(1, 1)[3], 128) << name;
        EXPECT_GT(im.pixel(0, 0)[3], 0) << name;
    }
}

TEST_F(GeneratedTree, TgaFilesAreUncompressed32BitWithTopLeftOrigin)
{
    int count = 0;
    for (auto& file : *files_) {
        fs::path path = *root_ / file;
        if (path.extension() != ".tga") continue;
        ++count;
        std::ifstream f(path, std::ios::binary);
        // Zeroed first, so that a file shorter than the header fails the checks on its type and
        // depth instead of comparing leftover memory.
        unsigned char h[18] = {};
        f.read(reinterpret_cast<char*>(h), 18);
        // Type 2 is uncompressed true colour, and byte 16 holds the bits per pixel.
        EXPECT_EQ(h[2], 2) << path;
        EXPECT_EQ(h[16], 32) << path;
        // 0x28 is 0x20 for rows stored from the top plus 8 for the alpha bits.
        EXPECT_EQ(h[17], 0x28) << path;
        // Width and height are stored low byte first: 440 is 0x1B8, stored as 0xB8 and 0x01.
        size_t w = h[12] | (h[13] << 8), hh = h[14] | (h[15] << 8);
        // Header and pixels only, with no palette, identification text or footer. A 24 by 24 gem
        // takes 18 + 24 * 24 * 4 = 2322 bytes.
        EXPECT_EQ(fs::file_size(path), 18 + w * hh * 4) << path;
    }
    EXPECT_EQ(count, 14);  // 3 rings, 9 gems, 2 cursors
}

TEST_F(GeneratedTree, BareNamesAreUniqueWithOneKindMarker)
{
    std::set<std::string> names;
    const char* markers[] = {".jpg", ".tga",      ".png",     ".bmp",     ".wav",
                             ".ogg", ".anim.xml", ".gui.xml", ".sty.xml", ".font.xml"};
    for (auto& file : *files_) {
        ASSERT_TRUE(fs::exists(*root_ / file)) << file;
        std::string n = fs::path(file).filename().string();
        // The folder is not part of the compared name, so the same file name in two folders counts
        // as a clash.
        EXPECT_TRUE(names.insert(n).second) << n << " twice";
        int found = 0;
        // A marker counts wherever it stands in the name, not just at the end. "a.tga.png" would
        // count 2, and "a.xml" 0, because only the longer .xml endings are markers; both fail.
        for (const char* m : markers) found += n.find(m) != std::string::npos;
        EXPECT_EQ(found, 1) << n;
    }
}

TEST_F(GeneratedTree, EveryFrameNamesAWrittenPictureAndEveryStepAFrame)
{
    // Without this the loops below would pass on an empty map.
    ASSERT_FALSE(anims_->empty());
    for (auto& [name, anim] : *anims_) {
        EXPECT_TRUE(anim.sequences.count("idle")) << name << " has no idle";
        for (auto& [frame, file] : anim.frames)
            EXPECT_FALSE(picturePath(file).empty()) << name << "/" << frame << ": " << file;
        for (auto& [seq, s] : anim.sequences) {
            EXPECT_FALSE(s.steps.empty()) << name << "/" << seq;
            for (auto& st : s.steps) {
                // A step naming a frame its own animation lacks fails here, even if another
                // animation has a frame of that name.
                EXPECT_TRUE(anim.frames.count(st.frame)) << name << "/" << seq << " names " << st.frame;
                EXPECT_GT(st.delay, 0) << name << "/" << seq;
            }
        }
    }
}

TEST_F(GeneratedTree, AnimationsHaveTheSequencesAndEndModesTheGameNeeds)
{
    // A sequence and the end mode it must have. The comparison below is exact, so a change from
    // looping to stopping, or back, fails.
    struct Row {
        std::string anim, sequence, atend;  // atend "" = stop on the last frame
    };
    // clang-format off
    std::vector<Row> rows = {
        {"ig/skull", "idle", "loop"},    {"ig/skull", "crunch", "playidle"}, {"ig/skull", "smile", ""},
        {"ig/skull", "cry", ""},         {"ig/coin", "idle", "loop"},        {"ig/coin", "pick", ""},
        {"tile", "idle", ""},            {"tile", "game_Easy", ""},          {"tile", "game_Normal", ""},
        {"tile", "game_Hard", ""},       {"tile", "game_Extreme", ""},       {"tile", "comic", ""},
        {"tile", "map", ""},             {"tile", "treasure", ""},           {"btn_quit", "idle", ""},
        {"btn_quit", "over", ""},        {"btn_quit", "down", ""},           {"btn_quit", "disabled", ""},
        {"checkbox", "idle", ""},        {"checkbox", "over", ""},           {"checkbox", "down", ""},
        {"arrow_left", "idle", ""},      {"readygo", "idle", ""},            {"comics", "idle", ""},
    };
    // clang-format on
    for (const char* code : {"01", "02", "03", "04", "05", "10", "20", "30", "40"}) {
        // Each code gives four rows. "01" asks for explosion01 with the sequences explosion and
        // idle, and for break01 with break and idle, none of them looping.
        rows.push_back({std::string("explosion") + code, "explosion", ""});
        rows.push_back({std::string("break") + code, "break", ""});
        rows.push_back({std::string("explosion") + code, "idle", ""});
        rows.push_back({std::string("break") + code, "idle", ""});
    }
    for (const char* tip : {"idle", "tip_match5", "tip_rainbow", "tip_coin", "tip_bomb", "tip_randspin",
                            "tip_verticalexp", "tip_slowdown", "tip_movealot", "tip_feedback", "tip_disabletips",
                            "tip_step1", "tip_step2", "tip_step3", "tip_caution", "tip_rightclick"})
        rows.push_back({"tips", tip,
                        std::string(tip) == "tip_step2" || std::string(tip) == "tip_movealot" ||
                                std::string(tip) == "tip_rightclick"
                            ? "loop"
                            : ""});
    for (auto& r : rows) {
        // find is used here because [] would add an empty animation under a missing name, and the
        // failure would then be blamed on the sequence.
        auto a = anims_->find(r.anim);
        ASSERT_NE(a, anims_->end()) << r.anim;
        auto s = a->second.sequences.find(r.sequence);
        ASSERT_NE(s, a->second.sequences.end()) << r.anim << "/" << r.sequence;
        EXPECT_EQ(s->second.atend, r.atend) << r.anim << "/" << r.sequence;
    }
    // ReadyGo: two pictures of one second each.
    auto& rg = (*anims_)["readygo"].sequences["idle"];
    // Checked before the two steps are indexed; with fewer steps the next line would read past the
    // vector.
    ASSERT_EQ(rg.steps.size(), 2u);
    EXPECT_EQ(rg.steps[0].delay + rg.steps[1].delay, 2000);
}

TEST_F(GeneratedTree, EveryVignetteOfTheTableIsAComicSequence)
{
    std::vector<gfx::Vignette> table = gfx::readVignettes(WENDRATH_GFX_COMICS);
    // Has to be raised together with the comics table when a vignette is added. The maze tests
    // count the same 20 stories in their own list.
    ASSERT_EQ(table.size(), 20u);
    auto& comics = (*anims_)["comics"];
    for (auto& v : table) {
        EXPECT_TRUE(comics.sequences.count(v.name)) << v.name;
        // In the maze maps a name with "map" in it is kept for the treasure-map comic, so no drawn
        // story may contain it.
        EXPECT_EQ(v.name.find("map"), std::string::npos) << v.name;
        // Follows the chain from the sequence to its first step, from there to the frame, and from
        // the frame to the picture file. Only the first picture of a vignette is measured.
        gfx::Image im = gfx::readPicture(picturePath(comics.frames[comics.sequences[v.name].steps[0].frame]).string());
        EXPECT_EQ(im.width, 400);
        EXPECT_EQ(im.height, 300);
    }
}

TEST_F(GeneratedTree, SpritesCentredOnceHaveFramesOfOneSize)
{
    // These names are fixed; the loop below adds the animations whose names begin with explosion
    // or break, so a new one of those is covered without a change here.
    std::vector<std::string> names = {"ig/skull", "ig/coin", "readygo", "btn_quit", "checkbox", "tile", "tips"};
    for (auto& [name, anim] : *anims_)
        if (name.rfind("explosion", 0) == 0 || name.rfind("break", 0) == 0) names.push_back(name);
    for (auto& name : names) {
        auto& anim = (*anims_)[name];
        // -1 means no frame read yet. The first frame in name order sets the size the others must
        // have.
        int w = -1, h = -1;
        for (auto& [frame, file] : anim.frames) {
            gfx::Image im = gfx::readPicture(picturePath(file).string());
            if (w < 0) {
                w = im.width;
                h = im.height;
            }
            EXPECT_EQ(im.width, w) << name << "/" << frame;
            EXPECT_EQ(im.height, h) << name << "/" << frame;
        }
    }
    // Every skull frame fits inside the inner ring (radius 100).
    for (auto& [frame, file] : (*anims_)["ig/skull"].frames) {
        gfx::Image skull = gfx::readPicture(picturePath(file).string());
        for (int y = 0; y < skull.height; ++y)
            for (int x = 0; x < skull.width; ++x) {
                // Pixels with alpha up to 64 are ignored, so a soft glow or shadow may reach
                // further out than the skull itself.
                if (skull.pixel(x, y)[3] <= 64) continue;
                // Distance from the picture's centre. In a 200 by 200 frame the pixel (160, 180)
                // is 60 right and 80 down, exactly 100 away, and fails. An ASSERT stops at the
                // first such pixel instead of reporting each one.
                ASSERT_LT(std::hypot(x - skull.width / 2.0, y - skull.height / 2.0), 100.0)
                    << frame << " " << x << "," << y;
            }
    }
}

// Holds only while the generator's output depends on nothing that changes between runs, such as
// the time, a random seed or the order in which a folder is listed.
TEST_F(GeneratedTree, AFreshRunReproducesTheTreeByteForByte)
{
    const vorl::testkit::TempDir scratch;
    const fs::path again = scratch.path();
    gfx::Generated result = gfx::generateAll(again.string(), WENDRATH_GFX_COMICS, testFonts());
    // The loop below walks only the new files, so this count is what shows a file that the build's
    // listing has and the fresh run lacks.
    EXPECT_EQ(result.files.size(), files_->size());
    for (auto& file : result.files) {
        // Binary mode, so that no line ending is translated and the comparison is of the bytes on
        // disk.
        std::ifstream a(*root_ / file, std::ios::binary), b(again / file, std::ios::binary);
        ASSERT_TRUE(a && b) << file;
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        // EXPECT_TRUE on the comparison, because EXPECT_EQ would print the contents of whole
        // picture files when they differ.
        EXPECT_TRUE(sa.str() == sb.str()) << file << " differs";
    }
}

// Every writer keeps straight alpha: a half-covered edge pixel of a pure red
// disc reads back pure red, not darkened by its coverage.
TEST(PictureWriters, SemiTransparentEdgesKeepTheirColour)
{
    const vorl::testkit::TempDir scratch;
    const fs::path dir = scratch.path();
    gfx::Canvas c(32, 32);
    // The disc reaches from 4.5 to 27.5, inside the 32 pixel canvas. The half-pixel radius and the
    // curve leave many partly covered pixels on its edge.
    cairo_arc(c.cr(), 16, 16, 11.5, 0, 2 * 3.14159265358979);
    cairo_set_source_rgb(c.cr(), 1, 0, 0);
    cairo_fill(c.cr());
    for (const char* name : {"disc.png", "disc.tga"}) {
        std::string path = (dir / name).string();
        gfx::writePicture(path, c.image());
        gfx::Image im = gfx::readPicture(path);
        int edges = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const uint8_t* p = im.pixel(x, y);
                if (p[3] == 0 || p[3] == 255) continue;
                // Counted before the faint pixels are skipped, so the total covers each partly
                // transparent pixel.
                ++edges;
                // Cairo keeps colours multiplied by alpha, so few levels are left at low alpha: at
                // 10 one level is worth about 25 of 255 once divided back, at 16 about 16.
                if (p[3] < 16) continue;  // very faint pixels round to coarser colours
                EXPECT_GE(p[0], 240) << name << " at " << x << "," << y << " alpha " << int(p[3]);
                EXPECT_LE(p[1], 8) << name;
                EXPECT_LE(p[2], 8) << name;
            }
        // Without this a disc drawn with hard edges would pass with no edge colour checked.
        EXPECT_GT(edges, 20) << name;
        EXPECT_EQ(im.pixel(16, 16)[3], 255);
        EXPECT_EQ(im.pixel(0, 0)[3], 0);
    }
    // BMP is opaque: a written colour reads back exactly.
    gfx::Canvas opaque(5, 3);
    cairo_set_source_rgb(opaque.cr(), 0.2, 0.4, 0.6);
    cairo_paint(opaque.cr());
    gfx::writePicture((dir / "o.bmp").string(), opaque.image());
    gfx::Image bmp = gfx::readPicture((dir / "o.bmp").string());
    ASSERT_EQ(bmp.width, 5);
    ASSERT_EQ(bmp.height, 3);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153. The three channels differ, so swapped red and
    // blue would show, and (4, 2) is the last pixel of the last row.
    EXPECT_EQ(bmp.pixel(4, 2)[0], 51);
    EXPECT_EQ(bmp.pixel(4, 2)[1], 102);
    EXPECT_EQ(bmp.pixel(4, 2)[2], 153);
}

// The vignette table refuses names that would break the maze save or reveal.
TEST(VignetteTable, RejectsBadNames)
{
    const vorl::testkit::TempDir scratch;
    const fs::path dir = scratch.path();
    struct Row {
        const char* text;
        bool ok;
    };
    // clang-format off
    const Row rows[] = {
        {"story01 sea ship@10,20\n", true},
        {"# comment\nstory02 cave torch@1,2*0.5~\n", true},
        {"mapstory sea\n", false},        // contains "map"
        {"Story sea\n", false},           // upper case
        {"a&b sea\n", false},             // XML-special
        {"s1 sea\ns1 cave\n", false},     // twice
        {"s1\n", false},                  // no backdrop
        {"s1 sea ship\n", false},         // prop without position
    };
    // clang-format on
    for (auto& r : rows) {
        fs::path p = dir / "t.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // readVignettes opens the file. Each row overwrites the file of the row before.
        std::ofstream(p) << r.text;
        if (r.ok) {
            EXPECT_NO_THROW(gfx::readVignettes(p.string())) << r.text;
        } else {
            // Any type derived from std::exception counts as a refusal; the message is not
            // compared.
            EXPECT_THROW(gfx::readVignettes(p.string()), std::exception) << r.text;
        }
    }
}

}  // namespace
