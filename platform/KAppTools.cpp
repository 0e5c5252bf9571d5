#include "KAppTools.h"

#include "Headless.h"
#include "Internal.h"
#include "Platform.h"

#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

struct AppState {
    bool started = false;  // init ran (and shutdown has not)
    bool sdlUp = false;
    bool videoUp = false;
    bool atexitRegistered = false;
    std::string baseDir;            // the executable's folder, with a trailing '/'
    std::string givenProgramDir;    // VORL_PROGRAM_DIR as it was read
    std::string programDirFromEnv;  // that folder, absolute, with a trailing '/'
    std::string appDataDir;         // the per-user folder handed out last
    std::string appDataName;        // that folder's name, the program's
};

// Never destroyed: the exit-time shutdown may still need it.
AppState& app()
{
    static AppState& state = *new AppState;
    return state;
}

void atExit() { plat::shutdown(); }

// Only '/' separates: a backslash, even the last character, belongs to the
// folder's name.
std::string withTrailingSlash(std::string dir)
{
    if (dir.empty()) return "./";
    if (dir.back() != '/') dir += '/';
    return dir;
}

// Every relative name is joined to the program folder, and a path made from
// a relative program folder counts as relative again: it would be joined a
// second time. So the folder is made absolute once, against the folder the
// program was started from.
std::string absoluteFolder(const std::string& dir)
{
    if (dir[0] == '/') return withTrailingSlash(dir);
    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    return withTrailingSlash(ec ? dir : (start / dir).string());
}

std::string programDir()
{
    const plat::detail::Config& c = plat::detail::config();
    if (!c.programDir.empty()) return c.programDir;
    AppState& a = app();
    if (const char* env = std::getenv("VORL_PROGRAM_DIR"); env && *env) {
        if (a.givenProgramDir != env) {
            a.givenProgramDir = env;
            a.programDirFromEnv = absoluteFolder(env);
        }
        return a.programDirFromEnv;
    }
    if (a.baseDir.empty()) {
        if (char* base = SDL_GetBasePath()) {
            a.baseDir = withTrailingSlash(base);
            SDL_free(base);
        } else {
            std::error_code ec;
            a.baseDir = withTrailingSlash(std::filesystem::current_path(ec).string());
        }
    }
    return a.baseDir;
}

// The XDG base-directory rules: the program's folder in $XDG_DATA_HOME, or
// in ~/.local/share when that is unset, empty or relative (a relative one
// would put the player's files wherever the game was started from). Made,
// for its owner alone, when missing. Empty without a name, without an
// absolute home or when the folder cannot be made.
std::string perUserFolder()
{
    const std::string& name = app().appDataName;
    if (name.empty()) return "";
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/') base = std::string(home) + "/.local/share";
    else return "";
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string folder = base + "/" + name;
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return "";
        if (end == std::string::npos) break;
    }
    return folder;
}

// SDL's message box does not wrap: a longer line runs off the screen. Lines
// are broken at the last space that fits, and a word longer than a line (an
// address) wherever the line is full.
constexpr std::size_t kBoxLineLength = 64;

std::string wrappedForBox(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        while (line.size() > kBoxLineLength) {
            const std::size_t space = line.rfind(' ', kBoxLineLength);
            const bool atSpace = space != std::string::npos && space > 0;
            const std::size_t cut = atSpace ? space : kBoxLineLength;
            out += line.substr(0, cut) + '\n';
            line.erase(0, atSpace ? cut + 1 : cut);
        }
        out += line;
        if (end == text.size()) return out;
        out += '\n';
        start = end + 1;
    }
}

// Windows lists NTFS folders in upper-cased byte order ('_' after the letters);
// the same order here makes "which same-named file wins" the same everywhere.
bool listsBefore(const std::string& a, const std::string& b)
{
    auto rank = [](const std::string& s) { return s == "." ? 0 : s == ".." ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// SDL's X11 video opens an X input method, whose local form parses the
// locale's whole Compose table (half a megabyte of text) at once, and its
// IBus support and screen-saver inhibition ask D-Bus for the session bus,
// which, where none is announced, tries to start one (dbus-launch, looked
// for along the PATH). The game takes no typed text: while SDL's video
// starts, the input method gets an empty Compose table and no input-method
// server, and a missing session bus is not started. The variables are the
// user's again once the video is up, for the programs the game starts (the
// browser). The renderer's probe, forked meanwhile, starts the same way.
class VideoStartEnvironment {
public:
    VideoStartEnvironment()
    {
        set("XCOMPOSEFILE", "/dev/null");
        set("XMODIFIERS", "@im=none");
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (bus == nullptr || *bus == '\0') set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    ~VideoStartEnvironment()
    {
        for (const Saved& v : saved_) {
            if (v.was) setenv(v.name, v.value.c_str(), 1);
            else unsetenv(v.name);
        }
    }
    VideoStartEnvironment(const VideoStartEnvironment&) = delete;
    VideoStartEnvironment& operator=(const VideoStartEnvironment&) = delete;

private:
    struct Saved {
        const char* name;
        bool was;
        std::string value;
    };
    void set(const char* name, const char* value)
    {
        const char* before = std::getenv(name);
        saved_.push_back({name, before != nullptr, before != nullptr ? before : ""});
        setenv(name, value, 1);
    }
    std::vector<Saved> saved_;
};

}  // namespace

namespace plat::detail {

bool sdlUp() { return app().sdlUp; }

std::size_t systemFolderLength(const std::string& path)
{
    std::size_t longest = 0;
    const auto take = [&](const std::string& folder, bool endsInSlash) {
        if (folder.empty() || folder.size() <= longest || path.compare(0, folder.size(), folder) != 0) return;
        if (endsInSlash || path.size() == folder.size() || path[folder.size()] == '/' || path[folder.size()] == '\\')
            longest = folder.size();
    };
    take(programDir(), true);
    take(config().appDataDir, false);
    take(app().appDataDir, false);
    return longest;
}

void markShutDown()
{
    app().started = false;
    app().sdlUp = false;
    app().videoUp = false;
}

}  // namespace plat::detail

bool KAppTools::init()
{
    AppState& a = app();
    if (a.started) return a.videoUp;
    a.started = true;

    // A reader of the standard streams that goes away must not end the game
    // unheard: a write then fails (EPIPE) instead.
    std::signal(SIGPIPE, SIG_IGN);
    plat::detail::loadScriptFromEnvironment();
    plat::detail::openRecordFromEnvironment();

    // One malloc arena for every thread: the decoding workers' buffers and
    // the samples they hand to the main thread are reused from one heap
    // instead of each worker keeping a heap of its own, which costs resident
    // memory and fresh page faults on the main thread.
    mallopt(M_ARENA_MAX, 1);
    // Pictures' pixels (a texture, a decoded picture) are mapped on their
    // own and given back when freed. glibc would otherwise raise the size it
    // maps from at each such free, and the next pictures would land in the
    // heap, which keeps their room resident long after the picture budget
    // has let them go.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);

    if (plat::detail::config().headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        // No thread runs yet: the environment may change.
        const VideoStartEnvironment quietVideoStart;
        plat::detail::startRendererProbe();
        // After the probe's fork: the probe dies of a Ctrl-C to the terminal's
        // processes. Tests keep the default actions: a test process stops when
        // told to.
        if (!plat::detail::config().configured) plat::detail::catchQuitSignals();
        // Without a display SDL falls back on a driver that shows nothing: that
        // counts as a failure unless such a driver was asked for. The game's
        // entry reports it (plat::videoProblem); createGameWindow fails.
        a.videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!plat::detail::checkDisplay(a.videoUp) && a.videoUp) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            a.videoUp = false;
        }
    }
    // The joystick subsystem starts with the first captureJoystick, after
    // the window is up.
    a.sdlUp = true;
    programDir();
    if (!a.atexitRegistered) {
        a.atexitRegistered = true;
        std::atexit(atExit);
    }
    return a.videoUp;
}

std::string KAppTools::makeFilePath(const std::string& name)
{
    if (name == "/" || name == "\\") return programDir();
    const bool rooted = !name.empty() && (name[0] == '/' || name[0] == '\\');
    const bool drive = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    if (rooted || drive) return name;
    return programDir() + name;
}

std::uint32_t KAppTools::getMilliseconds() { return static_cast<std::uint32_t>(plat::detail::nowMs()); }

void KAppTools::setAppDataFolderName(const std::string& name) { app().appDataName = name; }

std::string KAppTools::getAppDataFolder()
{
    const plat::detail::Config& c = plat::detail::config();
    std::string folder = c.appDataDir;
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    } else {
        folder = perUserFolder();
    }
    if (folder.empty()) {
        folder = programDir();
        folder.pop_back();
    }
    // Written once: worker threads read it as they turn paths into native ones.
    if (app().appDataDir != folder) app().appDataDir = folder;
    return folder;
}

void KAppTools::messageBox(const std::string& caption, const std::string& text)
{
    plat::recordEvent("messagebox", caption + "\t" + text);
    if (plat::detail::recordOnly()) {
        plat::detail::recordMessageBox(caption, text);
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), wrappedForBox(text).c_str(),
                                 plat::detail::window()) != 0)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void KAppTools::enumerateFiles(const std::string& pattern, const EnumCallback& callback)
{
    std::string folder = plat::nativePath(pattern);
    if (folder.size() >= 3 && folder.compare(folder.size() - 3, 3, "*.*") == 0) folder.erase(folder.size() - 3);
    else if (!folder.empty() && folder.back() == '*') folder.pop_back();
    if (folder.empty()) folder = "./";
    if (folder.back() != '/') folder += '/';

    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    struct Entry {
        std::string name;
        unsigned flags;
    };
    std::vector<Entry> entries;
    while (const dirent* d = readdir(dir)) {
        Entry e{d->d_name, 0};
        bool isDir = d->d_type == DT_DIR;
        bool isLink = d->d_type == DT_LNK;
        if (d->d_type == DT_UNKNOWN) {
            struct stat st;
            if (lstat((folder + e.name).c_str(), &st) == 0) {
                isDir = S_ISDIR(st.st_mode);
                isLink = S_ISLNK(st.st_mode);
            }
        }
        if (isLink) {
            struct stat st;
            isDir = stat((folder + e.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            e.flags |= K_FILE_SYMLINK;
        }
        if (isDir) e.flags |= K_FILE_DIRECTORY;
        entries.push_back(std::move(e));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& x, const Entry& y) { return listsBefore(x.name, y.name); });
    for (const Entry& e : entries)
        if (!callback(e.name, e.flags)) return;
}

bool KAppTools::openUrl(const std::string& url, bool maximise, std::string* problem)
{
    std::string why;
    // A cut address would be another request.
    if (url.size() > kMaxUrlLength)
        why = "the address is " + std::to_string(url.size()) + " characters long, more than the " +
              std::to_string(kMaxUrlLength) + " a browser is handed";
    else if (plat::detail::recordOnly()) why = plat::detail::recordUrl(url, maximise);
    else why = plat::detail::openWithSystem(url);
    if (!why.empty()) {
        if (problem != nullptr) *problem = why;
        return false;
    }
    plat::recordEvent("url", url);
    return true;
}

std::string plat::test::shownBoxText(const std::string& text) { return wrappedForBox(text); }
