// Screen and style files: the two kinds the GUI manager loads at the end of
// a walk, styles first.
#include "Headless.h"
#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "fuzz/harness/Harnesses.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/Style.h"

namespace vorl::fuzz {

namespace {

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Outcome screenFile(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& engine = FuzzEngine::get();
    const unsigned kept = FONTS | ANIMATIONS;
    engine.useShipped(kept);
    engine.writeInput("fuzz.gui.xml", data, size);
    for (const std::string& style : engine.shippedFiles(".sty.xml")) engine.linkIntoInput(baseName(style), style);
    engine.linkIntoInput("toolkit.sty.xml", engine.seedFile("gui\\toolkit.sty.xml"));
    Outcome outcome = engine.load([&] { engine.walkInput(); });
    engine.play(outcome, [&] { engine.exercise(engine.allHolders()); });
    engine.clearGui();
    engine.checkRestored(kept);
    return outcome;
}

Outcome styleFile(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& engine = FuzzEngine::get();
    const unsigned kept = FONTS | ANIMATIONS;
    engine.useShipped(kept);
    engine.writeInput("fuzz.sty.xml", data, size);
    // The shipped styles and the toolkit's come first (the walk lists a
    // folder by name), so the input's styles replace theirs and every
    // screen finds the styles that the input leaves out.
    for (const std::string& style : engine.shippedFiles(".sty.xml"))
        engine.linkIntoInput("base-" + baseName(style), style);
    engine.linkIntoInput("base-toolkit.sty.xml", engine.seedFile("gui\\toolkit.sty.xml"));
    // The screens that use every shipped style, and every widget, cost a
    // fifth of them all.
    static const std::vector<std::string> screens = engine.coveringScreenFiles();
    for (const std::string& screen : screens) engine.linkIntoInput(baseName(screen), screen);
    engine.linkIntoInput("toolkit.gui.xml", engine.seedFile("gui\\toolkit.gui.xml"));
    Outcome outcome = engine.load([&] { engine.walkInput(); });
    engine.play(outcome, [&] {
        const std::vector<WidgetHolder*> shown = engine.allHolders();
        engine.exercise(shown, false);
        for (WidgetHolder* holder : shown) holder->hide();
        // The tip dialog as a level opens it, with every button.
        GuiManager* gui = Singleton<GuiManager>::instance();
        if (gui->getStyleAs<DialogStyle>("BasicDialogStyle") == nullptr) return;
        // A dialog is built at run time from its style's parts: a part that
        // is missing ends the game as it opens, with the part's message.
        try {
            gui->showDialog("Tip", nullptr, "Tip", "Three gems of one colour in a row explode.", "BasicDialogStyle",
                            DIALOG_YES_NO_CANCEL, "tip_coin", -1, -1, ANCHOR_CENTER);
        } catch (const Exception& e) {
            outcome.message = e.getMessage();
            return;
        }
        engine.exerciseDialog();
        gui->closeDialog();
        engine.frames(1);
    });
    engine.clearGui();
    engine.checkRestored(kept);
    return outcome;
}

}  // namespace vorl::fuzz
