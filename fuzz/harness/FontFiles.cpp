// Font files: queued by the walk and read at its end, each with the picture
// beside it; then used by labels and text areas.
#include <tinyxml.h>

#include <fstream>

#include "KAppTools.h"
#include "Platform.h"
#include "engine/core/Singleton.h"
#include "engine/fonts/FontManager.h"
#include "fuzz/harness/Harnesses.h"

namespace vorl::fuzz {

namespace {

TiXmlElement* child(TiXmlElement& parent, const char* name, const std::string& text = std::string())
{
    auto* element = new TiXmlElement(name);
    if (!text.empty()) element->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(element);
    return element;
}

void save(TiXmlElement* root, const std::string& path)
{
    TiXmlDocument document;
    document.LinkEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    std::ofstream(plat::nativePath(path), std::ios::binary) << printer.CStr();
}

// Label styles in the font (plain and spaced) and a screen of labels in
// every alignment and text areas that wrap, break and justify.
void writeProbe(const std::string& folder, const std::string& font)
{
    auto* styles = new TiXmlElement("styles");
    for (const char* spacing : {"0", "2"}) {
        TiXmlElement* style = child(*styles, "style");
        style->SetAttribute("type", "Label");
        style->SetAttribute("name", std::string("probe") + spacing);
        child(*style, "font", font);
        child(*style, "spacing", spacing);
    }
    save(styles, folder + "probe.sty.xml");

    std::string printable;
    for (char c = 32; c < 127; ++c) printable += c;
    const std::string prose =
        "Spin the three wheels $nl$ so that three gems of one colour line up; a run of five "
        "makes coins, and the skull crunches a column. " +
        printable;
    auto* screens = new TiXmlElement("gui");
    TiXmlElement* screen = child(*screens, "overlay");
    screen->SetAttribute("type", "GuiScreen");
    screen->SetAttribute("name", "FontProbe");
    screen->SetAttribute("x", 0);
    screen->SetAttribute("y", 0);
    screen->SetAttribute("width", 800);
    screen->SetAttribute("height", 600);
    struct Line {
        const char* type;
        const char* align;
        int x, y, width;
        const char* style;
    };
    // clang-format off
    const Line lines[] = {
        {"Label", "left", 10, 10, 0, "probe0"},       {"Label", "center", 400, 50, 0, "probe2"},
        {"Label", "right", 790, 90, 0, "probe0"},     {"TextArea", "justify", 10, 130, 300, "probe0"},
        {"TextArea", "center", 420, 130, 1, "probe2"}, {"TextArea", "right", 0, 400, 800, "probe2"},
    };
    // clang-format on
    int n = 0;
    for (const Line& line : lines) {
        TiXmlElement* widget = child(*screen, "widget");
        widget->SetAttribute("type", line.type);
        widget->SetAttribute("name", "probe/" + std::to_string(n++));
        widget->SetAttribute("x", line.x);
        widget->SetAttribute("y", line.y);
        if (line.width > 0) widget->SetAttribute("width", line.width);
        widget->SetAttribute("align", line.align);
        widget->SetAttribute("style", line.style);
        child(*widget, "text", line.width > 0 ? prose : printable);
    }
    save(screens, folder + "probe.gui.xml");
}

}  // namespace

Outcome fontFile(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& engine = FuzzEngine::get();
    engine.useShipped(0);
    // The walk would make the picture beside the file a resource of its
    // own, and a new one for every input: the font is queued as the walk
    // queues it, and the picture is only the font's texture.
    const std::string path = engine.writeInput("fuzz.font.xml", data, size);
    engine.linkIntoInput("fuzz.font.tga", KAppTools::makeFilePath("data\\fonts\\text.font.tga"));
    FontManager* fonts = Singleton<FontManager>::instance();
    Outcome outcome = engine.load([&] {
        fonts->addFontFile(path);
        fonts->loadFonts();
    });
    engine.play(outcome, [&] {
        for (const auto& entry : fonts->fonts()) {
            writeProbe(engine.emptyFolder("probe"), entry.first);
            engine.walk(KAppTools::makeFilePath("probe\\"));
            engine.exercise(engine.allHolders(), false);
        }
    });
    engine.clearFonts();
    engine.checkRestored(0);
    return outcome;
}

}  // namespace vorl::fuzz
