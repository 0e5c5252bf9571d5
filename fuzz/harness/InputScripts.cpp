// VORL_SCRIPT files: read at start as the platform reads the variable's
// file, then run frame by frame against the game's screens.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "Headless.h"
#include "Platform.h"
#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "fuzz/harness/Harnesses.h"
#include "gui/GuiManager.h"
#include "gui/Widget.h"

namespace vorl::fuzz {

namespace {

// What the harness cannot run and put back (see Harnesses.h): a close
// ends the engine for good, a far frame would keep an inactive window
// waiting for it, and a screenshot must not land outside the scratch
// folder.
bool runnable(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Either separator: a screenshot name may climb out of its folder.
    if (text.find_first_of("/\\") != std::string::npos) return false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frame, command;
        words >> frame >> command;
        if (command == "close") return false;
        long long number = 0;
        const auto [end, error] = std::from_chars(frame.data(), frame.data() + frame.size(), number);
        if (error == std::errc() && end == frame.data() + frame.size() && number > kScriptFrames) return false;
    }
    return true;
}

// The screens the script plays on: the main menu with the options panel
// beside it, as the game shows them, the toolkit's screen over them, and
// the game's cursor.
void showScreens()
{
    GuiManager* gui = Singleton<GuiManager>::instance();
    for (const char* name : {"MainMenu", "Options", "Toolkit"})
        if (WidgetHolder* holder = gui->getHolder(name)) holder->show();
    gui->setCursor("normal.tga", "drag.tga");
}

// Ends the script and lets go of everything it held: the window active,
// no key or button down, the pointer off the frame.
void settle(FuzzEngine& engine)
{
    std::string unused;
    plat::test::loadScriptText("", "none", unused);
    plat::test::postActivation(true);
    plat::test::releaseAllInput();
    plat::test::setMouse(-100, -100);
    engine.frames(1);
}

}  // namespace

Outcome inputScript(const std::uint8_t* data, std::size_t size)
{
    Outcome outcome;
    if (!runnable(data, size)) {
        outcome.rejected = true;
        return outcome;
    }
    FuzzEngine& engine = FuzzEngine::get();
    engine.useShipped(ALL_SHIPPED);
    const std::string path = plat::nativePath(engine.writeInput("fuzz.script.txt", data, size));
    engine.linkIntoInput("toolkit.sty.xml", engine.seedFile("gui\\toolkit.sty.xml"));
    engine.linkIntoInput("toolkit.gui.xml", engine.seedFile("gui\\toolkit.gui.xml"));
    try {
        engine.walkInput();
    } catch (const Exception& e) {
        std::fprintf(stderr, "fuzz harness: the toolkit's screen does not load: %s\n", e.getMessage().c_str());
        std::abort();
    }
    showScreens();

    outcome = engine.load([&] {
        std::string error;
        if (!plat::test::loadScript(path, error)) throw Exception(error);
    });
    // Screenshots named by the script land in a folder of their own.
    const std::string shots = engine.emptyFolder("shots");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(shots);
    engine.play(outcome, [&] {
        try {
            for (int frame = 0; frame <= kScriptFrames + 1 && (frame < 2 || plat::test::scriptHasStepsLeft()); ++frame)
                engine.frames(1);
        } catch (const std::logic_error& e) {
            // The window left inactive for good: the game stops with this
            // message too.
            outcome.loaded = false;
            outcome.message = e.what();
        }
    });
    std::filesystem::current_path(before);
    engine.emptyFolder("shots");
    settle(engine);
    engine.clearGui();
    engine.checkRestored(FONTS | ANIMATIONS);
    return outcome;
}

}  // namespace vorl::fuzz
