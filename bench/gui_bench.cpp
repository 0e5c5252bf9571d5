// Cost of the GUI: a frame with several visible screens full of labels
// (queued by the GUI manager, sorted, painted headless), and loading screen
// files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KAppTools.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "gui/GuiManager.h"
#include "support_bench.h"

namespace {

using namespace vorl;

// 32-bit uncompressed TGA, top-left origin, one colour per column range.
void writeTga(const std::string& path, int width, int height, std::uint32_t (*colour)(int x))
{
    // The folder must already exist, since ofstream creates none and a failed open goes unreported
    // here. The file is flushed and closed when out goes out of scope, so it is complete once this
    // returns.
    std::ofstream out(path, std::ios::binary);
    // The sizes are two bytes each, low byte first: the 570-pixel font strip gives 0x3A, 0x02. In
    // the last byte, 0x20 puts the first row at the top and 8 is the number of alpha bits; the row
    // order below relies on it.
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
                                      static_cast<unsigned char>(width & 0xff),
                                      static_cast<unsigned char>(width >> 8),
                                      static_cast<unsigned char>(height & 0xff),
                                      static_cast<unsigned char>(height >> 8),
                                      32,
                                      0x28};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colour depends on x alone, so all rows are alike. TGA stores a pixel as blue,
            // green, red, alpha; taking the bytes out by shifts gives that order on a machine of
            // either endianness.
            const std::uint32_t c = colour(x);
            const char bgra[4] = {static_cast<char>(c & 0xff), static_cast<char>((c >> 8) & 0xff),
                                  static_cast<char>((c >> 16) & 0xff), static_cast<char>(c >> 24)};
            out.write(bgra, 4);
        }
    }
}

// The temporary stream is destroyed at the end of the statement, which closes the file, so a load
// right after this call reads the whole text.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A folder with a 95-glyph font, one label style and screens of labels.
class GuiData {
public:
    explicit GuiData(const std::string& root) : root_(root)
    {
        // Missing parents are made too, so root_ itself need not exist yet. Only these two folders
        // are made here; a benchmark that needs others makes them itself.
        std::filesystem::create_directories(root_ + "/fonts");
        std::filesystem::create_directories(root_ + "/gui");
        // Each 6-pixel cell has five opaque white columns and a transparent sixth, which keeps
        // neighbouring glyphs apart. The lambda captures nothing, so it converts to the plain
        // function pointer writeTga takes.
        writeTga(root_ + "/fonts/bench.font.tga", 95 * 6, 8,
                 [](int x) -> std::uint32_t { return x % 6 < 5 ? 0xFFFFFFFFu : 0x00000000u; });
        std::string font = "<font name=\"bench\">";
        // Codes 32 to 126 are the 95 cells of the strip. 'A' (65) starts at x = 33 * 6 = 198, and
        // the last glyph at 564 ends exactly at the width of 570, so the range, the cell width and
        // the picture must change together.
        for (int c = 32; c < 127; ++c) {
            font += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string((c - 32) * 6) +
                    "\" y=\"0\" width=\"6\" height=\"8\"/>";
        }
        writeText(root_ + "/fonts/bench.font.xml", font + "</font>");
        writeText(root_ + "/gui/bench.sty.xml",
                  "<styles><style type=\"Label\" name=\"l\"><font>bench</font><spacing>1</spacing></style></styles>");
    }
    // holders x widgets labels, holder i at a different place.
    static std::string screens(int holders, int widgets, const std::string& prefix)
    {
        std::string xml = "<gui>";
        for (int h = 0; h < holders; ++h) {
            // Callers find a holder again by this name, prefix plus index, so a prefix "S" with 5
            // holders gives S0 to S4.
            const std::string name = prefix + std::to_string(h);
            xml += "<overlay type=\"GuiScreen\" name=\"" + name + "\" x=\"" + std::to_string(h * 20) + "\" zorder=\"" +
                   std::to_string(h) + "\">";
            // Labels fill rows of four, 180 apart across and 14 down: label 39 lands in column 3,
            // row 9, at x = 540, y = 126.
            for (int w = 0; w < widgets; ++w) {
                xml += "<widget type=\"Label\" name=\"" + name + "/" + std::to_string(w) + "\" x=\"" +
                       std::to_string((w % 4) * 180) + "\" y=\"" + std::to_string((w / 4) * 14) +
                       "\" style=\"l\" align=\"center\"><text>Label " + std::to_string(w) + " of screen " + name +
                       "</text></widget>";
            }
            xml += "</overlay>";
        }
        return xml + "</gui>";
    }
    void write(const std::string& file, const std::string& xml) { writeText(root_ + "/gui/" + file, xml); }
    std::string path(const std::string& file) const { return root_ + "/gui/" + file; }
    // The path is given to the resource manager with a closing slash, so folder is passed bare, as
    // in "gui".
    void walk(const std::string& folder)
    {
        Singleton<ResourceManager>::instance()->load(root_ + "/" + folder + "/", false);
    }

private:
    std::string root_;
};

void FrameWithVisibleScreens(benchmark::State& state)
{
    bench::HeadlessEngine run;
    GuiData data(run.folder() + "/data");
    const int holders = static_cast<int>(state.range(0));
    const int widgets = static_cast<int>(state.range(1));
    // Written before the gui folder is walked, so that the walk loads these screens and getHolder
    // below can find them.
    data.write("screens.gui.xml", GuiData::screens(holders, widgets, "S"));
    data.walk("fonts");
    data.walk("gui");
    GuiManager* gui = Singleton<GuiManager>::instance();
    for (int h = 0; h < holders; ++h) gui->getHolder("S" + std::to_string(h))->show();
    Engine* engine = Singleton<Engine>::instance();
    for (auto _ : state) {
        engine->update(engine->getTime());
        engine->render();
    }
    state.counters["widgets"] = holders * widgets;
}
BENCHMARK(FrameWithVisibleScreens)->Args({5, 40})->Unit(benchmark::kMicrosecond);

void LoadScreenFile(benchmark::State& state)
{
    bench::HeadlessEngine run;
    GuiData data(run.folder() + "/data");
    const int holders = static_cast<int>(state.range(0));
    const int widgets = static_cast<int>(state.range(1));
    data.walk("fonts");
    data.walk("gui");
    // Written only after the gui folder has been walked, so the walk does not load it and the
    // first timed load is the first time these holders are built.
    data.write("a.gui.xml", GuiData::screens(holders, widgets, "A"));
    GuiManager* gui = Singleton<GuiManager>::instance();
    // From the second round on every load also replaces (deletes) the
    // holders of the round before, as a later walk would, and logs one
    // warning per holder.
    for (auto _ : state) gui->loadGuiFile(data.path("a.gui.xml"));
    state.counters["widgets"] = holders * widgets;
}
// 100 screens of 50 labels make 5000 labels per load.
BENCHMARK(LoadScreenFile)->Args({100, 50})->Unit(benchmark::kMillisecond);

// A list box and a selector of n entries each: loading them must grow with n,
// not with its square (each entry built from the whole element did).
void LoadLongLists(benchmark::State& state)
{
    bench::HeadlessEngine run;
    const std::string root = run.folder() + "/data";
    GuiData data(root);
    // GuiData has made only fonts and gui, and writing a file does not create its folder, so these
    // two must exist before the writes below.
    std::filesystem::create_directories(root + "/gfx");
    std::filesystem::create_directories(root + "/anims");
    // One small opaque picture stands for every piece of every style here, as only the loading of
    // the lists is measured.
    writeTga(root + "/gfx/p.tga", 4, 4, [](int) -> std::uint32_t { return 0xFF808080u; });
    writeText(root + "/anims/a.anim.xml",
              "<a><animation name=\"arrow\"><frames><f name=\"p\" file=\"p.tga\"/></frames><sequences>"
              "<s name=\"idle\"><f name=\"p\" delay=\"100\"/></s></sequences></animation></a>");
    const std::string pictures[] = {"topLeft", "topRight", "bottomLeft", "bottomRight"};
    std::string border = "<style type=\"Border\" name=\"b\"><corners>";
    // Each name becomes an element holding the same picture, such as <topLeft>p.tga</topLeft>.
    for (const std::string& corner : pictures) border += "<" + corner + ">p.tga</" + corner + ">";
    border +=
        "</corners><sides><left>p.tga</left><right>p.tga</right><top>p.tga</top><bottom>p.tga</bottom></sides>"
        "</style>";
    // Within the file each style comes before the ones that name it: the border b, then the scroll
    // bar that uses it, then the list box that uses both. The label style l comes from the file
    // GuiData wrote.
    data.write("lists.sty.xml",
               "<styles>" + border +
                   "<style type=\"ScrollBar\" name=\"sb\"><face>p.tga</face><bkg>p.tga</bkg><arrUp>p.tga</arrUp>"
                   "<arrUpDown>p.tga</arrUpDown><arrDown>p.tga</arrDown><arrDownDown>p.tga</arrDownDown>"
                   "<border>b</border></style>"
                   "<style type=\"ListBox\" name=\"lb\"><arrow>p.tga</arrow><arrowDown>p.tga</arrowDown>"
                   "<textLabel>l</textLabel><itemsPerPage>8</itemsPerPage><border>b</border><scrollbar>sb</scrollbar>"
                   "<bkg>p.tga</bkg></style></styles>");
    // What is referred to is walked before what refers to it: pictures, then the fonts and
    // animations, then the styles. The long screen file is written after this, so only the timed
    // loop loads it.
    data.walk("gfx");
    data.walk("fonts");
    data.walk("anims");
    data.walk("gui");
    const int n = static_cast<int>(state.range(0));
    std::string items, options;
    // The text is built once, outside the timed loop. The list box and the selector get n entries
    // each, hence the 2 * n in the counter.
    for (int i = 0; i < n; ++i) {
        items += "<text>Item " + std::to_string(i) + "</text>";
        options += "<option>Option " + std::to_string(i) + "</option>";
    }
    data.write("long.gui.xml",
               "<gui><overlay type=\"GuiScreen\" name=\"Long\">"
               "<widget type=\"ListBox\" name=\"long/list\" width=\"200\" height=\"20\" style=\"lb\">" +
                   items +
                   "</widget><widget type=\"Selector\" name=\"long/sel\" style=\"l\">"
                   "<animation>arrow</animation>" +
                   options + "</widget></overlay></gui>");
    GuiManager* gui = Singleton<GuiManager>::instance();
    for (auto _ : state) gui->loadGuiFile(data.path("long.gui.xml"));
    state.counters["entries"] = 2 * n;
}
// The sizes show how the cost grows: from 1000 to 10000 entries, linear loading takes about 10
// times as long, quadratic loading about 100 times.
BENCHMARK(LoadLongLists)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
