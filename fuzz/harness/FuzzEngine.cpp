/*
 * Starts the game once in a scratch folder on the shipped data tree, then lets the harness
 * functions run input after input in that one process. A harness picks the shipped parts it needs
 * with useShipped, writes its input, runs it through load and play, clears what it loaded and ends
 * with checkRestored. loaded_ tracks which shipped parts the managers hold, and shipped_ keeps the
 * counts taken after start-up for the final comparison. An Exception raised by an input ends up in
 * the Outcome, while trouble with the harness or its surroundings goes to fail, which aborts.
 */
#include "fuzz/harness/FuzzEngine.h"

#include <fcntl.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <typeindex>

#include "Headless.h"
#include "KAppTools.h"
#include "Platform.h"
#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/fonts/FontManager.h"
#include "engine/overlays/OverlayManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sprites/AnimationManager.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/TriggerManager.h"
#include "game/Game.h"
#include "game/core/DataFolders.h"
#include "game/core/Random.h"
#include "gui/Button.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "gui/Widget.h"
#include "tools/headless/HeadlessStart.h"
#include "tools/headless/ScratchFolder.h"
#include "tools/headless/ShippedData.h"

#ifndef VORL_FUZZ_DATA_DIR
#define VORL_FUZZ_DATA_DIR ""
#endif
#ifndef VORL_FUZZ_SEEDS_DIR
#define VORL_FUZZ_SEEDS_DIR ""
#endif

namespace fs = std::filesystem;

namespace vorl::fuzz {

namespace {

// A function-local static, so it exists whenever configure or start first asks for it.
HarnessOptions& options()
{
    static HarnessOptions o;
    return o;
}

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "fuzz harness: %s\n", why.c_str());
    std::fflush(stderr);
    std::abort();
}

// The game logs only to a regular file. A long run would fill the disk with
// the warnings of bad inputs, so once the game is up every descriptor of its
// log is pointed at /dev/null instead.
void discardLog(const std::string& path)
{
    std::error_code ec;
    // The links under /proc/self/fd show resolved paths, so the log's path must be resolved as
    // well or the comparison would miss it when a parent folder is a symlink.
    const fs::path log = fs::canonical(path, ec);
    if (ec) return;
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (fs::read_symlink(entry.path(), linkError) != log || linkError) continue;
        const int fd = std::atoi(entry.path().filename().c_str());
        // dup2 swaps the target beneath the same descriptor number, so the game goes on writing to
        // its open log without noticing.
        if (fd != nowhere) dup2(nowhere, fd);
    }
    ::close(nowhere);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A frame position for a widget coordinate: the pointer stays near the
// frame, whatever a data file made of the widget.
int pointerCoordinate(float v)
{
    // clamp passes NaN through, and converting NaN to int is undefined; -100 is also where the
    // idle pointer rests. Infinities are handled by the clamp: +inf gives 2000.
    if (std::isnan(v)) return -100;
    return static_cast<int>(std::clamp(v, -1000.0f, 2000.0f));
}

}  // namespace

// Has to run before the first FuzzEngine::get(), since start reads the options once, during
// construction.
void configure(const HarnessOptions& o) { options() = o; }

// The first call boots the whole game; later calls return the same engine, which is stopped at
// process exit.
FuzzEngine& FuzzEngine::get()
{
    static FuzzEngine engine;
    return engine;
}

FuzzEngine::FuzzEngine() { start(); }

FuzzEngine::~FuzzEngine() { stop(); }

void FuzzEngine::start()
{
    keepLog_ = options().keepLog;
    dataDir_ = options().dataDir;
    // The data folder comes from the options, then from VORL_FUZZ_DATA, then from the build's
    // default. A variable that is set but empty counts as unset.
    if (dataDir_.empty()) {
        const char* env = std::getenv("VORL_FUZZ_DATA");
        dataDir_ = env != nullptr && *env != '\0' ? env : VORL_FUZZ_DATA_DIR;
    }
    std::error_code ec;
    if (dataDir_.empty() || !fs::is_directory(fs::path(dataDir_) / "gui", ec))
        fail("no data tree at \"" + dataDir_ + "\" (build it first, or set VORL_FUZZ_DATA)");
    dataDir_ = fs::absolute(dataDir_).string();
    seedsDir_ = options().seedsDir.empty() ? VORL_FUZZ_SEEDS_DIR : options().seedsDir;
    if (!fs::is_directory(fs::path(seedsDir_) / "gui", ec)) fail("no fuzz seeds at \"" + seedsDir_ + "\"");
    seedsDir_ = fs::absolute(seedsDir_).string();

    scratch_ = std::make_unique<headless::ScratchFolder>("vorl-fuzz");
    programDir_ = scratch_->path() + "/";
    fs::create_directory(programDir_ + "in");
    fs::create_directory(programDir_ + "appdata");
    // The folders the game only reads are shared; the maze folder, which
    // the game writes into, is its own.
    headless::installShippedData(dataDir_, programDir_, {"mazes"});

    headless::startPlatform(programDir_, programDir_ + "appdata");
    // Parks the pointer outside the frame so that it hovers over nothing; gestures returns it to
    // the same place.
    plat::test::setMouse(-100, -100);

    // The game starts as it always does: the log, the engine with its
    // display request, the configuration, the whole data tree, the menus.
    try {
        // A fixed seed makes every start draw the same random numbers.
        gameSrand(1);
        Singleton<Game>::create();
        Singleton<Game>::instance()->init();
    } catch (const Exception& e) {
        fail("the game does not start on the shipped data tree: " + e.getMessage());
    }
    // Must follow init: discardLog only redirects descriptors that are already open.
    if (!keepLog_) discardLog(programDir_ + "VORL.log.html");
    // These counts are taken with the whole tree loaded and no input seen yet. checkRestored
    // measures against them after every input, so nothing may be loaded between init and here.
    shipped_.resources = Singleton<ResourceManager>::instance()->resourceCount();
    shipped_.fonts = Singleton<FontManager>::instance()->fonts().size();
    shipped_.animations = Singleton<AnimationManager>::instance()->animationCount();
    shipped_.styles = Singleton<GuiManager>::instance()->getStyles().size();
    shipped_.holders = Singleton<GuiManager>::instance()->holders().size();
    shipped_.sprites = spriteCount();
    loaded_ = ALL_SHIPPED;
}

// The game goes first, while the platform it runs on still works, and the scratch folder goes last
// because the log and the game's other files live in it. An Exception is printed rather than
// passed on, as this runs from the destructor, where an escaping one would terminate the process.
void FuzzEngine::stop()
{
    try {
        if (Singleton<Game>::isCreated()) Singleton<Game>::destroy();
    } catch (const Exception& e) {
        std::fprintf(stderr, "fuzz harness: shutting down: %s\n", e.getMessage().c_str());
    }
    plat::shutdown();
    scratch_.reset();
}

// release followed by init leaves an empty manager that can load again. Styles and screens live in
// the same manager, so both bits are dropped together.
void FuzzEngine::clearGui()
{
    GuiManager* gui = Singleton<GuiManager>::instance();
    gui->release();
    gui->init();
    loaded_ &= ~(STYLES | SCREENS);
}

void FuzzEngine::clearFonts()
{
    // Labels point at their fonts.
    clearGui();
    FontManager* fonts = Singleton<FontManager>::instance();
    fonts->release();
    fonts->init();
    loaded_ &= ~FONTS;
}

void FuzzEngine::clearAnimations()
{
    // Images point at their animations.
    clearGui();
    AnimationManager* animations = Singleton<AnimationManager>::instance();
    animations->release();
    animations->init();
    loaded_ &= ~ANIMATIONS;
}

// Brings the managers to the requested set of shipped parts, doing only the work needed: a harness
// asking for what is already loaded costs nothing. All clearing comes before any loading, because
// clearFonts and clearAnimations empty the GUI as well and change loaded_ on the way.
void FuzzEngine::useShipped(unsigned parts)
{
    if (parts & SCREENS) parts |= STYLES;
    if ((loaded_ & FONTS) && !(parts & FONTS)) clearFonts();
    if ((loaded_ & ANIMATIONS) && !(parts & ANIMATIONS)) clearAnimations();
    const unsigned gui = STYLES | SCREENS;
    // Screens cannot be dropped alone. Going from STYLES | SCREENS to STYLES clears both, and the
    // GUI step below then finds neither bit set and loads the styles again.
    if ((loaded_ & gui) != (parts & gui)) clearGui();
    try {
        if ((parts & FONTS) && !(loaded_ & FONTS)) {
            // Fonts and animations are loaded ahead of the GUI, whose labels and images point at
            // them. addFontFile only queues; loadFonts reads the queue.
            FontManager* fonts = Singleton<FontManager>::instance();
            for (const std::string& file : shippedFiles(".font.xml")) fonts->addFontFile(file);
            fonts->loadFonts();
            loaded_ |= FONTS;
        }
        if ((parts & ANIMATIONS) && !(loaded_ & ANIMATIONS)) {
            for (const std::string& file : shippedFiles(".anim.xml"))
                Singleton<AnimationManager>::instance()->load(file);
            loaded_ |= ANIMATIONS;
        }
        // By now the GUI is either as requested or empty, so testing for empty is enough.
        if ((parts & gui) != 0 && (loaded_ & gui) == 0) {
            GuiManager* manager = Singleton<GuiManager>::instance();
            for (const std::string& file : shippedFiles(".sty.xml")) manager->addStyleFile(file);
            if (parts & SCREENS)
                for (const std::string& file : shippedFiles(".gui.xml")) manager->addGuiFile(file);
            manager->loadAll();
            loaded_ |= parts & gui;
        }
    } catch (const Exception& e) {
        // Only shipped files are read here, so a failure cannot be blamed on the input.
        fail("the shipped data tree does not load again: " + e.getMessage());
    }
}

std::vector<std::string> FuzzEngine::shippedFiles(const std::string& suffix) const
{
    std::vector<std::string> files;
    // The game's folders in its order, each folder's files by name.
    for (const char* folder : kDataFolders) {
        const std::string relative = headless::folderName(folder);
        std::vector<std::string> names;
        std::error_code ec;
        // A folder that is absent sets ec and yields no entries instead of throwing.
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(dataDir_) / relative, ec)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().lexically_relative(dataDir_).generic_string();
            if (endsWith(name, suffix)) names.push_back(name);
        }
        // Directory iteration has no defined order; sorting makes each run load the files in the
        // same one.
        std::sort(names.begin(), names.end());
        for (std::string name : names) {
            // Turns a name relative to the data folder into a game path: fonts/x.font.xml becomes
            // data\fonts\x.font.xml before makeFilePath completes it.
            std::replace(name.begin(), name.end(), '/', '\\');
            files.push_back(KAppTools::makeFilePath("data\\" + name));
        }
    }
    return files;
}

// Picks a smaller set of screen files that still shows every type and style value found in the
// readable ones. A file is kept only if it has a value that no earlier file had: after one with
// GuiScreen and Label, a second with just Label is left out. The result depends on the order of
// shippedFiles.
std::vector<std::string> FuzzEngine::coveringScreenFiles() const
{
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const std::string& file : shippedFiles(".gui.xml")) {
        TiXmlDocument document;
        if (!document.LoadFile(plat::nativePath(file).c_str()) || document.RootElement() == nullptr) continue;
        bool brings = false;
        // An explicit stack replaces recursion, so nesting depth does not matter; the visiting
        // order has no effect on the result.
        std::vector<const TiXmlElement*> pending{document.RootElement()};
        while (!pending.empty()) {
            const TiXmlElement* element = pending.back();
            pending.pop_back();
            // The insert stands before the ||, so each value is recorded even when the file has
            // already been chosen. The other way round, later files would be kept for values
            // already covered.
            for (const char* key : {"type", "style"})
                if (const char* value = element->Attribute(key)) brings = seen.insert(value).second || brings;
            for (const TiXmlElement* c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
                pending.push_back(c);
        }
        if (brings) files.push_back(file);
    }
    return files;
}

std::string FuzzEngine::seedFile(const std::string& relative) const { return seedsDir_ + "\\" + relative; }

std::string FuzzEngine::inputFolder() const { return KAppTools::makeFilePath("in\\"); }

// Keeps the folder and deletes its entries. remove_all deletes a symlink itself, not what it
// points to, so files linked in by linkIntoInput survive.
std::string FuzzEngine::emptyFolder(const std::string& name)
{
    const fs::path folder = programDir_ + name;
    std::error_code ec;
    fs::create_directory(folder, ec);
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    return folder.string() + "/";
}

// Empties the input folder first, so linkIntoInput has to be called afterwards. The file is
// written through its native path, but the path returned is the game's form of it.
std::string FuzzEngine::writeInput(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string folder = emptyFolder("in");
    std::ofstream out(folder + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fail("cannot write the input into " + folder);
    return inputFolder() + name;
}

// Fails if the name already exists in the folder, so a name can be linked once per writeInput.
void FuzzEngine::linkIntoInput(const std::string& name, const std::string& target)
{
    std::error_code ec;
    fs::create_symlink(plat::nativePath(target), fs::path(programDir_ + "in") / name, ec);
    if (ec) fail("cannot link " + target + " into the input folder: " + ec.message());
}

void FuzzEngine::walk(const std::string& folder) { Singleton<ResourceManager>::instance()->load(folder, false); }

void FuzzEngine::walkInput() { walk(inputFolder()); }

void FuzzEngine::frames(int n)
{
    for (int i = 0; i < n; ++i) Singleton<Game>::instance()->frame();
}

Rect FuzzEngine::areaOf(const Widget& widget)
{
    // Asks a TextButton through its own type, so a getAbsoluteRect declared there is used even if
    // it is not virtual.
    if (const auto* text = dynamic_cast<const TextButton*>(&widget)) return text->getAbsoluteRect();
    return widget.getAbsoluteRect();
}

// Chooses at most the given number of click points, taking one widget of each class before any
// repeats. With two buttons and a label, in that order, and a limit of 2, the result is the first
// button and the label. Hidden holders, hidden widgets and plain widgets are passed over.
std::vector<FuzzEngine::Spot> FuzzEngine::spotsOf(const std::vector<const WidgetHolder*>& holders, std::size_t most)
{
    std::vector<const Widget*> firsts, others;
    std::set<std::type_index> seen;
    for (const WidgetHolder* holder : holders) {
        if (!holder->isVisible()) continue;
        for (const Widget* child : holder->getChildren()) {
            if (child->getKind() == PLAIN_WIDGET || !child->isVisible()) continue;
            (seen.insert(typeid(*child)).second ? firsts : others).push_back(child);
        }
    }
    firsts.insert(firsts.end(), others.begin(), others.end());
    std::vector<Spot> spots;
    for (const Widget* widget : firsts) {
        if (spots.size() >= most) break;
        const Rect r = areaOf(*widget);
        // The centre of the widget, brought into pointer range even when its coordinates are huge
        // or NaN.
        spots.push_back({pointerCoordinate((r.left + r.right) / 2), pointerCoordinate((r.top + r.bottom) / 2)});
    }
    return spots;
}

// Clicks every spot, then drags from the first one with a key held. Each press and release gets a
// frame of its own, since the game would miss a change that is undone before the next frame.
void FuzzEngine::gestures(const std::vector<Spot>& spots)
{
    // The drag below uses spots[0].
    if (spots.empty()) return;
    for (const Spot& s : spots) {
        plat::test::setMouse(s.x, s.y);
        plat::test::setMouseButton(true, true);
        frames(1);
        plat::test::setMouseButton(true, false);
        frames(1);
    }
    // The first click may have given a text box the focus: it types the key.
    const int key = plat::keyIndex("a");
    plat::test::setMouse(spots[0].x, spots[0].y);
    plat::test::setMouseButton(true, true);
    frames(1);
    // Moves with the button still down, so a slider or scroll bar sees a drag: from (100, 50) to
    // (160, 55).
    plat::test::setMouse(spots[0].x + 60, spots[0].y + 5);
    plat::test::setKey(key, true);
    frames(1);
    plat::test::setMouseButton(true, false);
    plat::test::setKey(key, false);
    frames(1);
    // Nothing may stay pressed for the next input; the last frame lets the game see the release.
    plat::test::releaseAllInput();
    plat::test::setMouse(-100, -100);
    frames(1);
}

std::vector<WidgetHolder*> FuzzEngine::allHolders() const
{
    std::vector<WidgetHolder*> holders;
    for (const auto& entry : Singleton<GuiManager>::instance()->holders()) holders.push_back(entry.second);
    return holders;
}

// Draws the holders as loaded, then again with longer label texts, then optionally clicks in them.
// The holders are left visible, so a caller that needs them hidden must do it.
void FuzzEngine::exercise(const std::vector<WidgetHolder*>& holders, bool withGestures)
{
    for (WidgetHolder* holder : holders) holder->show();
    frames(1);
    // The game writes its scores and messages into labels at run time.
    for (WidgetHolder* holder : holders)
        for (Widget* child : holder->getChildren())
            if (auto* label = dynamic_cast<Label*>(child)) label->setText(label->getText() + " 004250 $nl$ 12:34");
    frames(1);
    // The braces build a vector of const pointers, as the two vector types do not convert.
    if (withGestures) gestures(spotsOf({holders.begin(), holders.end()}, 4));
}

void FuzzEngine::exerciseDialog()
{
    // With no dialog open the cast yields null and the call does nothing.
    auto* dialog = dynamic_cast<Dialog*>(Singleton<GuiManager>::instance()->getTopDialog());
    if (dialog == nullptr || dialog->getWindow() == nullptr) return;
    frames(1);
    // The spots are plain coordinates worked out beforehand, so a click that closes the dialog
    // leaves no widget pointer in use here.
    gestures(spotsOf({dialog->getWindow()}, 3));
}

// The log's current length, used as a mark for logSince; 0 if the log is discarded or cannot be
// measured.
std::size_t FuzzEngine::logSize() const
{
    if (!keepLog_) return 0;
    std::error_code ec;
    const auto size = fs::file_size(programDir_ + "VORL.log.html", ec);
    return ec ? 0 : static_cast<std::size_t>(size);
}

// Returns what was logged after the mark. If the file does not open, the result is empty.
std::string FuzzEngine::logSince(std::size_t mark) const
{
    if (!keepLog_) return std::string();
    std::ifstream in(programDir_ + "VORL.log.html", std::ios::binary);
    in.seekg(static_cast<std::streamoff>(mark));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the reading of an input and turns an Exception into a refusal with its message. Exceptions
// of other types are not caught here. The log part is collected in both cases.
Outcome FuzzEngine::load(const std::function<void()>& body)
{
    Outcome outcome;
    const std::size_t mark = logSize();
    try {
        body();
    } catch (const Exception& e) {
        outcome.loaded = false;
        outcome.message = e.getMessage();
        // A refusal must say what is wrong.
        if (outcome.message.empty()) fail("an input was refused with an empty message");
    }
    outcome.log = logSince(mark);
    return outcome;
}

void FuzzEngine::play(Outcome& outcome, const std::function<void()>& body)
{
    // A refused input has nothing to play.
    if (!outcome.loaded) return;
    const std::size_t mark = logSize();
    try {
        body();
    } catch (const Exception& e) {
        outcome.playFailure = e.getMessage();
        // The placeholder keeps playFailure non-empty, so the failure can still be told from a
        // good run.
        if (outcome.playFailure.empty()) outcome.playFailure = "(an empty message)";
    }
    // Appended, so that the text load collected stays in front.
    outcome.log += logSince(mark);
}

// Aborts if an input left anything behind that could affect the next one. parts names the shipped
// parts that should still be loaded; the others must be empty. After animationFile passes 0, for
// example, fonts, animations, styles and screens must all count 0.
void FuzzEngine::checkRestored(unsigned parts) const
{
    if (parts & SCREENS) parts |= STYLES;
    const auto expect = [](const char* what, std::size_t got, std::size_t want) {
        if (got != want)
            fail(std::string("after the input ") + what + ": " + std::to_string(got) + " instead of " +
                 std::to_string(want));
    };
    GuiManager* gui = Singleton<GuiManager>::instance();
    // Resources, like sprites below, are compared with the start-up count whatever parts says.
    expect("resources", Singleton<ResourceManager>::instance()->resourceCount(), shipped_.resources);
    expect("fonts", Singleton<FontManager>::instance()->fonts().size(), (parts & FONTS) ? shipped_.fonts : 0);
    // A file left in the queue would be read together with the next input.
    expect("queued font files", Singleton<FontManager>::instance()->queuedFiles().size(), 0);
    expect("animations", Singleton<AnimationManager>::instance()->animationCount(),
           (parts & ANIMATIONS) ? shipped_.animations : 0);
    expect("styles", gui->getStyles().size(), (parts & STYLES) ? shipped_.styles : 0);
    expect("screens", gui->holders().size(), (parts & SCREENS) ? shipped_.holders : 0);
    expect("open dialogs", static_cast<std::size_t>(gui->openDialogCount()), 0);
    expect("modal holders", gui->getModalHolder() != nullptr ? 1 : 0, 0);
    expect("queued overlays", Singleton<OverlayManager>::instance()->queuedCount(), 0);
    expect("triggers", Singleton<TriggerManager>::instance()->getTriggerCount(), 0);
    expect("sprites", spriteCount(), shipped_.sprites);
    expect("game modes", Singleton<Game>::instance()->getLogic() != nullptr ? 1 : 0, 0);
}

// Counts across all groups, so a leftover sprite shows up whichever group it joined.
std::size_t FuzzEngine::spriteCount()
{
    std::size_t count = 0;
    for (const SpriteGroup* group : Singleton<SpriteManager>::instance()->items()) count += group->members().size();
    return count;
}

}  // namespace vorl::fuzz
