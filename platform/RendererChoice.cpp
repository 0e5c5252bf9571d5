// Which renderer the window gets, and whether there is a display at all.
//
// SDL's accelerated renderer only pays where OpenGL runs on a GPU. Where the
// only OpenGL is a software rasteriser (Mesa's llvmpipe, softpipe, swrast)
// it costs a second window (SDL makes the window again for its context), a
// rasteriser thread per core, tens of megabytes and most of a core at idle,
// for frames that SDL's own software renderer draws straight into the
// window's surface for a fraction of that. What the OpenGL is can only be
// learnt by making a context, and a context loads the whole driver for good,
// so the question is asked in a short-lived child process, forked before the
// platform starts a thread or opens the display, and answered while the
// parent starts SDL.
#include "Headless.h"
#include "Internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Probe {
    pid_t pid = -1;
    int fd = -1;  // read end of the child's answer
    bool answered = false;
    // "R<renderer string>", "!<why there is no OpenGL>", or "S<why any
    // OpenGL is software>" when the question did not need asking.
    std::string answer;
};

Probe& probe()
{
    static Probe p;
    return p;
}

std::string& problemText()
{
    static std::string s;
    return s;
}

std::string& summary()
{
    static std::string s;
    return s;
}

std::string hint(const char* name)
{
    const char* v = SDL_GetHint(name);
    return v ? v : "";
}

bool isVirtualDriver(const std::string& driver) { return driver == "dummy" || driver == "offscreen"; }

bool containsNoCase(const std::string& text, const char* word)
{
    const std::size_t n = std::strlen(word);
    for (std::size_t i = 0; i + n <= text.size(); ++i)
        if (SDL_strncasecmp(text.c_str() + i, word, n) == 0) return true;
    return false;
}

// A GPU shows as a device node: a DRM device of the kernel's drivers, or
// NVIDIA's own. Without one, any OpenGL is a software rasteriser.
bool gpuDevicePresent()
{
    if (DIR* dri = opendir("/dev/dri")) {
        bool found = false;
        while (const dirent* d = readdir(dri))
            if (std::strncmp(d->d_name, "card", 4) == 0 || std::strncmp(d->d_name, "renderD", 7) == 0) found = true;
        closedir(dri);
        if (found) return true;
    }
    return access("/dev/nvidiactl", F_OK) == 0 || access("/dev/nvidia0", F_OK) == 0;
}

void writeAll(int fd, const std::string& s)
{
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The child: an OpenGL context on a hidden window, its GL_RENDERER string
// written to fd, then gone without running anything of the parent's.
[[noreturn]] void answerInChild(int fd)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
    std::string answer = "!";
    SDL_Window* w = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0
                        ? SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)
                        : nullptr;
    if (w != nullptr && SDL_GL_CreateContext(w) != nullptr) {
        using GetString = const unsigned char* (*)(unsigned);
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
        answer = name ? "R" + std::string(reinterpret_cast<const char*>(name)) : "!no renderer string";
    } else {
        // Whichever of the three steps failed left its reason.
        answer += SDL_GetError();
    }
    writeAll(fd, answer);
    _exit(0);
}

// Waits for the child's answer (at most a few seconds), then reaps it.
const std::string& probeAnswer()
{
    Probe& p = probe();
    if (p.answered) return p.answer;
    p.answered = true;
    if (p.fd < 0) return p.answer;
    std::string got;
    char buffer[512];
    for (;;) {
        pollfd pf{p.fd, POLLIN, 0};
        const int ready = poll(&pf, 1, 5000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            got = "!no answer within 5 s";
            kill(p.pid, SIGKILL);
            break;
        }
        const ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    close(p.fd);
    p.fd = -1;
    waitpid(p.pid, nullptr, 0);
    p.pid = -1;
    p.answer = got.empty() ? "!the check ended without an answer" : got;
    return p.answer;
}

}  // namespace

namespace plat::detail {

bool videoDriverAsked() { return config().headless || !hint(SDL_HINT_VIDEODRIVER).empty(); }

void startRendererProbe()
{
    Probe& p = probe();
    if (p.pid >= 0 || p.answered) return;
    if (config().headless || !hint(SDL_HINT_RENDER_DRIVER).empty()) return;
    if (isVirtualDriver(hint(SDL_HINT_VIDEODRIVER))) return;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return;
    if (!gpuDevicePresent()) {
        p.answered = true;
        p.answer = "Sno GPU device in /dev";
        return;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        answerInChild(fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    p.pid = pid;
    p.fd = fds[0];
}

void endRendererProbe()
{
    Probe& p = probe();
    if (p.pid < 0) return;
    kill(p.pid, SIGKILL);
    if (p.fd >= 0) close(p.fd);
    waitpid(p.pid, nullptr, 0);
    p = Probe{};
}

bool checkDisplay(bool videoUp)
{
    std::string& problem = problemText();
    problem.clear();
    const std::string error = videoUp ? "" : SDL_GetError();
    const char* current = videoUp ? SDL_GetCurrentVideoDriver() : nullptr;
    const std::string driver = current ? current : "";
    const std::string headless =
        "To run without a display, start it with SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software "
        "SDL_AUDIODRIVER=dummy.";
    if (videoDriverAsked()) {
        if (!videoUp)
            problem =
                "The video driver " + hint(SDL_HINT_VIDEODRIVER) + " could not start (" + error + "). " + headless;
    } else if (!videoUp || isVirtualDriver(driver)) {
        // SDL falls back on a driver that shows nothing; the game would run
        // unseen for ever.
        problem =
            "There is no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are not set, or "
            "the display cannot be opened). " +
            headless;
    }
    return problem.empty();
}

const std::string& videoProblem() { return problemText(); }

RendererChoice chooseRenderer()
{
    RendererChoice c;
    const std::string asked = hint(SDL_HINT_RENDER_DRIVER);
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if (asked == "software") {
        c.why = "SDL_RENDER_DRIVER=software is asked for";
    } else if (!asked.empty()) {
        c.software = false;
        c.openglWindow = asked.rfind("opengl", 0) == 0;
        c.why = "SDL_RENDER_DRIVER=" + asked + " is asked for";
    } else if (isVirtualDriver(driver)) {
        c.why = "the " + driver + " video driver has no GPU";
    } else if (probe().pid < 0 && !probe().answered) {
        // Nothing was asked of the OpenGL (no display variable for it):
        // SDL's own choice.
        c.software = false;
        c.why = "SDL's first choice on the " + driver + " video driver";
    } else {
        const std::string& answer = probeAnswer();
        const std::string text = answer.substr(1);
        if (answer[0] == 'S') {
            c.why = "there is " + text + ", so OpenGL could only be a software rasteriser";
        } else if (answer[0] != 'R') {
            c.why = "there is no OpenGL (" + text + ")";
        } else if (plat::test::isSoftwareRasteriser(text)) {
            c.why = "the only OpenGL is a software rasteriser (" + text + ")";
        } else {
            c.software = false;
            c.openglWindow = true;
            c.why = "OpenGL runs on " + text;
        }
    }
    return c;
}

void setRendererSummary(const std::string& text) { summary() = text; }

const std::string& rendererSummary() { return summary(); }

}  // namespace plat::detail

namespace plat::test {

bool isSoftwareRasteriser(const std::string& glRenderer)
{
    // Mesa's rasterisers on the CPU: llvmpipe, softpipe, the classic swrast
    // ("Software Rasterizer"), and lavapipe under zink.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (containsNoCase(glRenderer, name)) return true;
    return false;
}

}  // namespace plat::test
