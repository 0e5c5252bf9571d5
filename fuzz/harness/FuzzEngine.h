#pragma once
// The game as it starts and runs, for the fuzz harnesses: headless, on the
// fake clock, with dummy audio, started once per process in a scratch
// program folder whose "data" is the shipped tree. Each input is written
// into the folder "in" of that program folder and loaded the way the
// resource walk loads its kind; afterwards the harness puts the managers
// back, so inputs stay independent and memory stays flat.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace vorl {
class Widget;
class WidgetHolder;
}  // namespace vorl
namespace vorl::headless {
class ScratchFolder;
}

namespace vorl::fuzz {

// What one input did.
struct Outcome {
    // The harness refused the input before loading it (the fuzzer keeps it
    // out of its corpus); see each harness for what it refuses.
    bool rejected = false;
    // False when loading it threw the engine's exception: a data file the
    // game refuses with a message (the message).
    bool loaded = true;
    std::string message;
    // Not empty when the engine threw while it used what had loaded without
    // complaint (drawing it, clicking it): a finding, since the game would
    // end in the middle of play.
    std::string playFailure;
    // The log written while the input ran; only when the log is kept.
    std::string log;
};

// The shipped data that a harness keeps loaded besides every picture and
// sound (those are always loaded).
enum Shipped : unsigned {
    FONTS = 1,
    ANIMATIONS = 2,
    STYLES = 4,
    SCREENS = 8,
    ALL_SHIPPED = FONTS | ANIMATIONS | STYLES | SCREENS,
};

struct HarnessOptions {
    // The shipped data tree; empty: $VORL_FUZZ_DATA, else the build's.
    std::string dataDir;
    // The fuzzers' own seeds; empty: the source tree's fuzz/seeds.
    std::string seedsDir;
    // A real log file whose lines each Outcome carries (tests); otherwise
    // the log goes to /dev/null.
    bool keepLog = false;
};
// Before the first input; later calls change nothing.
void configure(const HarnessOptions& options);

class FuzzEngine {
public:
    // Starts the platform and the game (the log, the Engine, the shipped
    // tree walked in the game's order, the menus) on the first call.
    static FuzzEngine& get();

    FuzzEngine(const FuzzEngine&) = delete;
    FuzzEngine& operator=(const FuzzEngine&) = delete;

    // Leaves exactly these shipped parts loaded, loading their files as the
    // walk hands them over, and clearing what is not wanted (screens go
    // whenever fonts or animations change under them).
    void useShipped(unsigned parts);
    // Empties the GUI manager (styles, screens, dialogs, cursor), the fonts,
    // the animations; what depends on them goes too.
    void clearGui();
    void clearFonts();
    void clearAnimations();

    // The shipped files whose names end with suffix (".gui.xml"), as engine
    // paths under the program folder, in the tree's order.
    std::vector<std::string> shippedFiles(const std::string& suffix) const;
    // The shipped screen files, in the tree's order, that each bring a
    // widget or holder type or a style name that none before them used: the
    // handful that uses every style of the shipped style files.
    std::vector<std::string> coveringScreenFiles() const;
    // A file of the fuzzers' own seeds (fuzz/seeds/), as an engine path:
    // "gui\\toolkit.gui.xml" holds every widget that the shipped screens do
    // not use, in the styles of "gui\\toolkit.sty.xml".
    std::string seedFile(const std::string& relative) const;

    // The folder of that name in the program folder, made or emptied; its
    // native path, ending with '/'.
    std::string emptyFolder(const std::string& name);
    // Empties the input folder, then writes the input under name; answers
    // its engine path.
    std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size);
    // A link in the input folder to a file (engine path) of the shipped tree
    // or of the seeds.
    void linkIntoInput(const std::string& name, const std::string& target);
    // The walk of a folder (engine path ending with '\'), as the game walks
    // a data folder; walkInput walks the input folder.
    void walk(const std::string& folder);
    void walkInput();
    std::string inputFolder() const;  // engine path, ending with '\'
    const std::string& programDir() const { return programDir_; }

    // n passes of the game's frame loop: the current game mode's step, the
    // engine's update with the engine time, then its render.
    void frames(int n);
    // Shows the holders, runs a frame, writes into every label as the game
    // writes scores, runs a frame, then makes the gestures a player makes
    // on them: a click on up to four interactive widgets of different
    // classes, then a drag from the first with a key held on the way.
    // Drawing costs most of a frame, so an input gets about a dozen.
    void exercise(const std::vector<WidgetHolder*>& holders, bool withGestures = true);
    // Where a widget takes clicks on the screen: a text button's is its
    // label's, laid out by its alignment (the widget's own rect is not).
    static Rect areaOf(const Widget& widget);
    // Every holder loaded, in name order.
    std::vector<WidgetHolder*> allHolders() const;
    // The gestures on the buttons of the top dialog's window.
    void exerciseDialog();

    // Runs body, the loading of an input: the engine's exception becomes a
    // refused load in the outcome. The log written meanwhile is added when
    // kept.
    Outcome load(const std::function<void()>& body);
    // Runs body, the use of what loaded, when it loaded: the engine's
    // exception becomes the outcome's play failure.
    void play(Outcome& outcome, const std::function<void()>& body);

    // Aborts, naming what differs, when the game or its managers hold
    // anything that the last input should have taken with it (a resource, a
    // font, a style, a screen, a dialog, a trigger, a sprite, a game mode):
    // the state every input starts from is the same.
    void checkRestored(unsigned parts) const;

private:
    FuzzEngine();
    ~FuzzEngine();
    void start();
    void stop();
    std::size_t logSize() const;
    std::string logSince(std::size_t mark) const;
    struct Spot {
        int x, y;
    };
    // The centres of visible interactive children of the holders, one of
    // each class first, at most `most`.
    static std::vector<Spot> spotsOf(const std::vector<const WidgetHolder*>& holders, std::size_t most);
    void gestures(const std::vector<Spot>& spots);

    std::string dataDir_;
    std::string seedsDir_;
    std::unique_ptr<headless::ScratchFolder> scratch_;
    std::string programDir_;  // native, ending with '/'
    bool keepLog_ = false;
    unsigned loaded_ = 0;
    // What the game holds once it has started.
    struct Counts {
        std::size_t resources = 0, fonts = 0, animations = 0, styles = 0, holders = 0, sprites = 0;
    } shipped_;
    static std::size_t spriteCount();
};

}  // namespace vorl::fuzz
