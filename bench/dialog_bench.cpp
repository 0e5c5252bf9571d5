// Cost of a message dialog's whole life: built from its style, painted for a
// frame, closed and deleted at the next frame; and the heap it leaves
// behind, which must stay flat over 10,000 cycles.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "support_bench.h"

namespace {

using namespace vorl;

void writeTga(const std::string& path, int width, int height, std::uint32_t colour)
{
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[18] = {0,
                                      0,
                                      2,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      static_cast<unsigned char>(width),
                                      static_cast<unsigned char>(width >> 8),
                                      static_cast<unsigned char>(height),
                                      static_cast<unsigned char>(height >> 8),
                                      32,
                                      0x28};
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (int i = 0; i < width * height; ++i) out.write(reinterpret_cast<const char*>(&colour), 4);
}

// A font with the capitals, a window style, a button style and a dialog
// style with an icons animation, walked as the game walks its folders.
void writeDialogTree(const std::string& root)
{
    for (const char* folder : {"gfx", "fonts", "anims", "gui"}) std::filesystem::create_directories(root + folder);
    for (const char* piece : {"tl", "tr", "bl", "br", "l", "r", "t", "b"})
        writeTga(root + "gfx/b_" + piece + ".tga", 2, 2, 0xFF808080u);
    writeTga(root + "gfx/wbg.tga", 16, 16, 0xFF28323Cu);
    writeTga(root + "gfx/hdr.tga", 8, 10, 0xFF000080u);
    writeTga(root + "gfx/btnbg.tga", 4, 4, 0xFF305070u);
    writeTga(root + "gfx/icon.tga", 24, 24, 0xFFE0E000u);
    writeTga(root + "fonts/plain.font.tga", 160, 9, 0xFFFFFFFFu);
    std::ofstream font(root + "fonts/plain.font.xml");
    font << "<font name=\"plain\">";
    for (int c = 'A'; c <= 'Z'; ++c)
        font << "<char id=\"" << c << "\" x=\"" << (c - 'A') * 6 << "\" y=\"0\" width=\"6\" height=\"9\"/>";
    for (int c = 'a'; c <= 'z'; ++c)
        font << "<char id=\"" << c << "\" x=\"" << (c - 'a') * 6 << "\" y=\"0\" width=\"5\" height=\"9\"/>";
    font << "<char id=\"32\" x=\"156\" y=\"0\" width=\"4\" height=\"9\"/></font>";
    font.close();
    std::ofstream(root + "anims/icons.anim.xml")
        << "<a><animation name=\"icons\"><frames><frame name=\"i\" file=\"icon.tga\"/></frames><sequences>"
           "<sequence name=\"idle\"><s name=\"i\" delay=\"100\"/></sequence>"
           "<sequence name=\"info\"><s name=\"i\" delay=\"100\"/></sequence></sequences></animation></a>";
    std::ofstream(root + "gui/bench.sty.xml")
        << "<styles><style type=\"Label\" name=\"lbl\"><font>plain</font><spacing>1</spacing></style>"
           "<style type=\"Border\" name=\"brd\"><corners><topLeft>b_tl.tga</topLeft><topRight>b_tr.tga</topRight>"
           "<bottomLeft>b_bl.tga</bottomLeft><bottomRight>b_br.tga</bottomRight></corners><sides><left>b_l.tga</left>"
           "<right>b_r.tga</right><top>b_t.tga</top><bottom>b_b.tga</bottom></sides></style>"
           "<style type=\"Window\" name=\"win\"><titleBkg>hdr.tga</titleBkg><titleLabel>lbl</titleLabel>"
           "<bkg>wbg.tga</bkg><border>brd</border></style>"
           "<style type=\"Button\" name=\"btn\"><textLabel>lbl</textLabel><bkg>btnbg.tga</bkg>"
           "<outborder>brd</outborder><downborder>brd</downborder></style>"
           "<style type=\"Dialog\" name=\"dlg\"><icons>icons</icons><window>win</window><text>lbl</text>"
           "<button>btn</button></style></styles>";
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

// One cycle: showDialog, a frame that paints it, closeDialog, and the next
// frame, which deletes it. The game's tip dialog: an icon, a title, a few
// lines of text, Yes and No.
void DialogOpenPaintClose(benchmark::State& state)
{
    bench::HeadlessEngine run;
    const std::string root = run.folder() + "/data/";
    writeDialogTree(root);
    for (const char* folder : {"gfx/", "fonts/", "anims/", "gui/"})
        Singleton<ResourceManager>::instance()->load(root + folder, false);
    Engine* engine = Singleton<Engine>::instance();
    GuiManager* gui = Singleton<GuiManager>::instance();
    const std::string text =
        "Three gems of one colour in a row along a ring explode and score and larger groups score more $nl$ "
        "Release Space to drop the falling gem fast";
    auto cycle = [&] {
        gui->showDialog("Tip", nullptr, "Tip of the day", text, "dlg", DIALOG_YES_NO, "info", -1, -1, ANCHOR_CENTER);
        engine->update(engine->getTime());
        engine->render();
        gui->closeDialog();
        engine->update(engine->getTime());
        engine->render();
    };
    // Warm-up: the frame queue and the renderer reach their working sizes.
    for (int i = 0; i < 100; ++i) cycle();
    const std::size_t before = heapInUse();
    for (auto _ : state) cycle();
    const std::size_t after = heapInUse();
    const double growth = static_cast<double>(after) - static_cast<double>(before);
    state.counters["heap_growth_bytes"] = growth;
    state.counters["heap_growth_per_cycle"] = growth / static_cast<double>(state.iterations());
    // A few bytes of allocator bookkeeping may come and go; a leak of one
    // dialog's worth per cycle would be megabytes.
    if (growth > 64.0 * 1024.0) state.SkipWithError("the heap grew over the cycles");
}
BENCHMARK(DialogOpenPaintClose)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
