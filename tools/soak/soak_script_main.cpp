// Writes the script of the seeded random player:
//
//   wendrath_soak_script PROGRAM_DIR FRAMES SEED OUT_FILE [CENSUS_FRAME ...]
//
// PROGRAM_DIR holds data/ as the game reads it. The screens are loaded
// headless to learn where their buttons lie (and where the buttons of the
// game's dialogs come up); the player's clicks aim at those places.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Headless.h"
#include "KAppTools.h"
#include "Platform.h"
#include "SoakPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/core/Random.h"
#include "game/menus/GuiController.h"
#include "game/tips/Tips.h"
#include "gui/Button.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "gui/Widget.h"
#include "tools/headless/HeadlessStart.h"

using namespace vorl;

namespace {

// How often each button is aimed at, against 3 for the rest. Quitting would
// end the run early; the full-screen switch and the score pages do little
// headless; leaving a game by its menu cuts the game short.
int weightOf(const std::string& name)
{
    // clang-format off
    static const std::map<std::string, int> weights = {
        {"mm/quit", 0},       {"options/fullscreen", 1}, {"hs/upload", 1}, {"hs/others", 1},
        {"al/addtoranking", 1}, {"em/quit", 1},          {"ig/quit", 2},   {"t/next", 6},
        {"mm/play", 5},       {"pm/normalmode", 5},     {"pm/arcademode", 5}, {"pm/puzzlemode", 5},
        {"dm/easy", 5},       {"dm/normal", 4},          {"dm/hard", 3},   {"dm/extreme", 2},
    };
    // clang-format on
    const auto at = weights.find(name);
    return at != weights.end() ? at->second : 3;
}

void addCentre(std::vector<soak::Target>& targets, const std::string& name, const Widget& widget, int weight,
               bool avoid = false)
{
    // A text button answers where its caption lies; a widget without a
    // size of its own (a slider's bar) along its line from its corner.
    const auto* text = dynamic_cast<const TextButton*>(&widget);
    const Rect area = text != nullptr ? text->getAbsoluteRect() : widget.getAbsoluteRect();
    Vector2 c = area.getCenter();
    if (area.getWidth() <= 0.0f) c.x = area.left;
    if (area.getHeight() <= 0.0f) c.y = area.top;
    for (const soak::Target& t : targets)
        if (t.name == name && t.x == static_cast<int>(c.x) && t.y == static_cast<int>(c.y)) return;
    soak::Target target{name, static_cast<int>(c.x), static_cast<int>(c.y), weight};
    if (avoid) {
        // Never let go over it, with a margin round its area.
        target.avoid = true;
        target.left = static_cast<int>(area.left) - 6;
        target.top = static_cast<int>(area.top) - 6;
        target.right = static_cast<int>(area.right) + 6;
        target.bottom = static_cast<int>(area.bottom) + 6;
    }
    targets.push_back(target);
}

// Every widget of the screens that takes input, where it lies once its
// screen has been shown for a frame.
void screenTargets(std::vector<soak::Target>& targets)
{
    Engine* engine = Singleton<Engine>::instance();
    for (const auto& [screen, holder] : Singleton<GuiManager>::instance()->holders()) {
        holder->show();
        engine->update(engine->getTime());
        engine->render();
        for (const Widget* widget : holder->getChildren()) {
            if (widget->getKind() != INTERACTIVE_WIDGET) continue;
            addCentre(targets, widget->getName(), *widget, weightOf(widget->getName()),
                      weightOf(widget->getName()) == 0);
        }
        holder->hide();
    }
}

// The buttons of the dialogs the game opens, as they come up.
void dialogTargets(std::vector<soak::Target>& targets)
{
    GuiManager* gui = Singleton<GuiManager>::instance();
    struct Probe {
        std::string text;
        int buttons;
        std::string icon;
        std::string name;  // the button's own target besides "dialog/BUTTON", if any
    };
    std::vector<Probe> probes = {{GuiController::kBrowserNotice, DIALOG_YES_NO, "", ""},
                                 {GuiController::kMenuTipText, DIALOG_OK, "", "menutip"}};
    // The tips come with their pictures, the one of Puzzle without; the
    // first game of a run shows the first.
    for (int row = 0; row < kTipRows; ++row)
        probes.push_back({tipTexts()[static_cast<std::size_t>(row)], DIALOG_OK,
                          row < kTipImageRows ? tipImages[static_cast<std::size_t>(row)] : "", row == 0 ? "tip0" : ""});
    for (const Probe& probe : probes) {
        Engine* engine = Singleton<Engine>::instance();
        gui->showDialog("probe", nullptr, "", probe.text, GuiController::kDialogStyle, probe.buttons, probe.icon, -1.0f,
                        -1.0f, ANCHOR_CENTER);
        auto* dialog = dynamic_cast<Dialog*>(gui->getTopDialog());
        if (dialog == nullptr) continue;
        engine->update(engine->getTime());
        for (const Widget* button : dialog->getWindow()->getChildren())
            if (button->getKind() == INTERACTIVE_WIDGET) {
                addCentre(targets, "dialog/" + button->getName(), *button, 2);
                if (!probe.name.empty()) addCentre(targets, probe.name + "/" + button->getName(), *button, 0);
            }
        gui->closeDialog();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s PROGRAM_DIR FRAMES SEED OUT_FILE [CENSUS_FRAME ...]\n", argv[0]);
        return 2;
    }
    const std::string programDir = std::filesystem::absolute(argv[1]).string();
    soak::PlayerSettings settings;
    settings.frames = std::atoi(argv[2]);
    settings.seed = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const std::string out = argv[4];
    for (int i = 5; i < argc; ++i) settings.censusFrames.push_back(std::atoi(argv[i]));
    // The first game's gems: a fresh run draws its first stack from the
    // start of the game's random sequence, before any other draw, with the
    // first tip's mix (normal gems only).
    gameSrand(1);
    std::vector<std::pair<int, int>> mix = stackMix(500, 0, false, false);
    gameShuffle(mix);
    for (const auto& [kind, colour] : mix) settings.firstColours.push_back(kind == Gem::NORMAL ? colour : -1);
    if (settings.frames < 1000) {
        std::fprintf(stderr, "wendrath_soak_script: FRAMES must be at least 1000\n");
        return 2;
    }

    headless::startPlatform(programDir, programDir);

    int status = 0;
    std::vector<soak::Target> targets;
    {
        Logger log;
        try {
            log.init();
            headless::startEngine("Wendrath soak");
            headless::loadGameData();
            screenTargets(targets);
            dialogTargets(targets);
        } catch (const Exception& e) {
            std::fprintf(stderr, "wendrath_soak_script: %s\n", e.getMessage().c_str());
            status = 1;
        }
        if (Singleton<Engine>::isCreated()) Singleton<Engine>::destroy();
        log.release();
    }
    plat::shutdown();
    if (status != 0) return status;
    if (targets.empty()) {
        std::fprintf(stderr, "wendrath_soak_script: the screens of %s have no buttons\n", programDir.c_str());
        return 1;
    }

    std::ofstream file(out, std::ios::binary);
    for (const soak::Target& t : targets)
        file << "# target " << t.name << " " << t.x << " " << t.y << " weight " << t.weight
             << (t.avoid ? " avoided" : "") << "\n";
    file << soak::writeScript(settings, targets);
    if (!file) {
        std::fprintf(stderr, "wendrath_soak_script: could not write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
