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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

struct AppState {
    bool started = false;       // init ran (and shutdown has not)
    bool sdlUp = false;
    bool videoUp = false;
    bool atexitRegistered = false;
    std::string baseDir;        // the executable's folder, with a trailing '/'
};

// Never destroyed: the exit-time shutdown may still need it.
AppState& app() {
    static AppState& state = *new AppState;
    return state;
}

void atExit() { plat::shutdown(); }

std::string withTrailingSlash(std::string dir) {
    if (dir.empty()) return "./";
    if (dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir;
}

std::string programDir() {
    const plat::detail::Config& c = plat::detail::config();
    if (!c.programDir.empty()) return c.programDir;
    if (const char* env = std::getenv("VORL_PROGRAM_DIR"); env && *env) return withTrailingSlash(env);
    AppState& a = app();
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

// Windows lists NTFS folders in upper-cased byte order ('_' after the letters);
// the same order here makes "which same-named file wins" the same everywhere.
bool listsBefore(const std::string& a, const std::string& b) {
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

}  // namespace

namespace plat::detail {

bool sdlUp() { return app().sdlUp; }

void markShutDown() {
    app().started = false;
    app().sdlUp = false;
    app().videoUp = false;
}

}  // namespace plat::detail

bool KAppTools::init() {
    AppState& a = app();
    if (a.started) return a.videoUp;
    a.started = true;

    plat::detail::loadScriptFromEnvironment();
    plat::detail::openRecordFromEnvironment();

    // One malloc arena for every thread: the decoding workers' buffers and
    // the samples they hand to the main thread are reused from one heap
    // instead of each worker keeping a heap of its own, which costs resident
    // memory and fresh page faults on the main thread.
    mallopt(M_ARENA_MAX, 1);

    if (plat::detail::config().headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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

std::string KAppTools::makeFilePath(const std::string& name) {
    if (name == "/" || name == "\\") return programDir();
    const bool rooted = !name.empty() && (name[0] == '/' || name[0] == '\\');
    const bool drive = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    if (rooted || drive) return name;
    return programDir() + name;
}

std::uint32_t KAppTools::getMilliseconds() { return static_cast<std::uint32_t>(plat::detail::nowMs()); }

std::string KAppTools::getAppDataFolder() {
    const plat::detail::Config& c = plat::detail::config();
    if (!c.appDataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(plat::nativePath(c.appDataDir), ec);
        return c.appDataDir;
    }
    if (char* pref = SDL_GetPrefPath("", "Wendrath")) {
        std::string dir = pref;
        SDL_free(pref);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    std::string dir = programDir();
    dir.pop_back();
    return dir;
}

void KAppTools::messageBox(const std::string& caption, const std::string& text) {
    plat::recordEvent("messagebox", caption + "\t" + text);
    if (plat::detail::recordOnly()) {
        plat::detail::recordMessageBox(caption, text);
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), plat::detail::window()) != 0)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void KAppTools::enumerateFiles(const std::string& pattern, const EnumCallback& callback) {
    std::string folder = plat::nativePath(pattern);
    if (folder.size() >= 3 && folder.compare(folder.size() - 3, 3, "*.*") == 0)
        folder.erase(folder.size() - 3);
    else if (!folder.empty() && folder.back() == '*')
        folder.pop_back();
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

bool KAppTools::openUrl(const std::string& url, bool maximise) {
    // A cut address would be another request.
    if (url.size() > kMaxUrlLength) return false;
    plat::recordEvent("url", url);
    if (plat::detail::recordOnly()) {
        plat::detail::recordUrl(url, maximise);
        return true;
    }
    // xdg-open runs without a shell and is not waited for; the maximise wish
    // cannot be passed on to the browser.
    SDL_OpenURL(url.c_str());
    return true;
}
