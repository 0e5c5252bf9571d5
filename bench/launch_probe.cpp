// Whole-program start-up figures for bench/figures.sh: starts a program and
// measures it from the outside, the same way for the game and for any other
// program it is compared with.
//
//   vorl_launch_probe window [--runs N] [--settle S] [--idle S] -- PROGRAM ARGS...
//     On the X display of $DISPLAY (a server of its own, nothing else on it):
//     the time from the start to the top-level window that is still mapped
//     at the end, how many top-level windows were mapped and destroyed, the
//     time from the start to the first screen drawn (the first capture of
//     the window from which on every capture looks like the one taken S
//     seconds after the window: a splash screen or a blank window does not
//     count, an animated corner does), the peak resident memory and the
//     threads S seconds after that window, and the CPU the process uses over
//     the next seconds (idle at its first screen). Then the program is ended.
//     --shot FILE saves the window as it is after those S seconds (PPM).
//   vorl_launch_probe run [--runs N] [--ready-log FILE --ready-text TEXT] -- PROGRAM ARGS...
//     Runs the program to its end: wall time and peak resident memory, and
//     the time until FILE (removed first) holds TEXT.
//
// Each figure is the median of the runs. One line of "key=value" pairs is
// printed on standard output; the program's own output goes to /dev/null.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: vorl_launch_probe window [--runs N] [--settle S] [--idle S] [--shot FILE] -- PROGRAM ARGS...\n"
                 "       vorl_launch_probe run [--runs N] [--ready-log FILE --ready-text TEXT] -- PROGRAM ARGS...\n");
    std::exit(2);
}

pid_t launch(char** argv)
{
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

// A field of /proc/PID/status in kB ("VmHWM", "VmRSS") or as a count ("Threads").
long statusField(pid_t pid, const char* key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// CPU time of every thread of the process so far, in nanoseconds.
double cpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return 0;
    while (const dirent* d = readdir(dir)) {
        if (d->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + d->d_name + "/schedstat");
        double onCpu = 0;
        if (in >> onCpu) total += onCpu;
    }
    closedir(dir);
    return total;
}

void sleepMs(double ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::microseconds(static_cast<long long>(ms * 1000));
    while (Clock::now() < end) {
        const double left = std::chrono::duration<double, std::milli>(end - Clock::now()).count();
        if (left > 0) usleep(static_cast<useconds_t>(left * 1000));
    }
}

// A window's look in coarse blocks: the mean of each channel over a grid of
// kGridW x kGridH blocks (every other pixel of every other row).
constexpr int kGridW = 40, kGridH = 30;
struct Look {
    double ms = 0;
    std::vector<std::uint8_t> blocks;   // kGridW * kGridH * 3
};

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// The window's pixels now; null when it cannot be read (unmapped, gone).
XImage* grab(Display* dpy, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0) return nullptr;
    return XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
}

bool lookOf(XImage* img, Look& look)
{
    if (!img || img->bits_per_pixel != 32) return false;
    look.blocks.assign(kGridW * kGridH * 3, 0);
    std::vector<std::uint32_t> sums(kGridW * kGridH * 3, 0), counts(kGridW * kGridH, 0);
    for (int y = 0; y < img->height; y += 2) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(img->data + static_cast<std::size_t>(y) * img->bytes_per_line);
        const int by = y * kGridH / img->height;
        for (int x = 0; x < img->width; x += 2) {
            const int b = by * kGridW + x * kGridW / img->width;
            const std::uint32_t p = row[x];
            sums[b * 3] += (p >> 16) & 0xFF;
            sums[b * 3 + 1] += (p >> 8) & 0xFF;
            sums[b * 3 + 2] += p & 0xFF;
            ++counts[b];
        }
    }
    for (int b = 0; b < kGridW * kGridH; ++b)
        for (int c = 0; c < 3; ++c) look.blocks[b * 3 + c] = counts[b] ? static_cast<std::uint8_t>(sums[b * 3 + c] / counts[b]) : 0;
    return true;
}

// Alike: at most a quarter of the blocks differ by more than 24 in a
// channel (an animated corner of a menu does not count; a splash screen, a
// fade or a blank window does).
bool alike(const Look& a, const Look& b)
{
    int differing = 0;
    for (int i = 0; i < kGridW * kGridH; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.blocks[i * 3 + c]) - int(b.blocks[i * 3 + c])) > 24) {
                ++differing;
                break;
            }
    return differing * 4 <= kGridW * kGridH;
}

void savePpm(XImage* img, const std::string& file)
{
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << img->width << " " << img->height << "\n255\n";
    for (int y = 0; y < img->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(img->data + static_cast<std::size_t>(y) * img->bytes_per_line);
        for (int x = 0; x < img->width; ++x) {
            const char rgb[3] = {static_cast<char>((row[x] >> 16) & 0xFF), static_cast<char>((row[x] >> 8) & 0xFF),
                                 static_cast<char>(row[x] & 0xFF)};
            out.write(rgb, 3);
        }
    }
}

void endProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct WindowRun {
    bool ok = false;
    double launchMs = 0;   // start to the map of the window that stayed mapped
    double drawnMs = -1;   // start to its first screen drawn
    int maps = 0;          // top-level windows mapped
    int destroyed = 0;     // top-level windows destroyed while we watched
    double peakMb = 0;
    long threads = 0;
    double idleCpuPercent = 0;
};

// Top-level windows are the root's children: with no window manager on the
// server their maps arrive as MapNotify on the root.
WindowRun watchWindow(char** argv, double settleS, double idleS, double timeoutS, const std::string& shot)
{
    WindowRun r;
    // The server may still be busy with the last run's goodbye.
    Display* dpy = nullptr;
    for (int attempt = 0; attempt < 50 && !dpy; ++attempt) {
        dpy = XOpenDisplay(nullptr);
        if (!dpy) usleep(100000);
    }
    if (!dpy) {
        std::fprintf(stderr, "vorl_launch_probe: cannot open the display %s\n", std::getenv("DISPLAY"));
        std::exit(1);
    }
    const Window root = DefaultRootWindow(dpy);
    XSetErrorHandler(ignoreXErrors);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = launch(argv);
    std::map<Window, double> mapped;   // window -> time of its last map
    std::map<Window, bool> everMapped;
    double lastEvent = 0;
    bool exited = false;
    const int fd = ConnectionNumber(dpy);
    std::vector<Look> looks;   // of the window mapped last, from its map on
    Window watched = 0;
    // Watch until a window has stayed mapped for the settle time with no
    // window event since (a window made again late still counts as a map).
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            const double t = msSince(start);
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                ++r.maps;
                if (e.xmap.window != watched) looks.clear();
                watched = e.xmap.window;
                mapped[e.xmap.window] = t;
                everMapped[e.xmap.window] = true;
                lastEvent = t;
            } else if (e.type == UnmapNotify) {
                mapped.erase(e.xunmap.window);
                lastEvent = t;
            } else if (e.type == DestroyNotify && everMapped.count(e.xdestroywindow.window)) {
                mapped.erase(e.xdestroywindow.window);
                ++r.destroyed;
                lastEvent = t;
            }
        }
        const double now = msSince(start);
        if (!mapped.empty() && now - lastEvent >= settleS * 1000) break;
        if (mapped.empty() && now > timeoutS * 1000) break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (watched && mapped.count(watched)) {
            Look look;
            look.ms = msSince(start);
            XImage* img = grab(dpy, watched);
            if (lookOf(img, look)) looks.push_back(std::move(look));
            if (img) XDestroyImage(img);
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 2);
    }
    if (!exited && !mapped.empty()) {
        double first = 1e300;
        for (const auto& m : mapped) first = std::min(first, m.second);
        r.launchMs = first;
        // The first look from which on every look is like the last.
        XImage* last = grab(dpy, watched);
        Look final;
        if (lookOf(last, final)) {
            std::size_t from = looks.size();
            while (from > 0 && alike(looks[from - 1], final)) --from;
            r.drawnMs = from < looks.size() ? looks[from].ms : msSince(start);
            if (!shot.empty()) savePpm(last, shot);
        }
        if (last) XDestroyImage(last);
        r.peakMb = statusField(pid, "VmHWM") / 1024.0;
        r.threads = statusField(pid, "Threads");
        const double cpu0 = cpuNs(pid);
        const Clock::time_point t0 = Clock::now();
        sleepMs(idleS * 1000);
        const double cpu1 = cpuNs(pid);
        r.idleCpuPercent = 100.0 * (cpu1 - cpu0) / std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        r.ok = true;
    }
    if (!exited) endProcess(pid);
    XCloseDisplay(dpy);
    return r;
}

struct PlainRun {
    bool ok = false;
    double wallMs = 0;
    double readyMs = -1;   // when the log first held the ready text
    double peakMb = 0;
};

bool fileHolds(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}

// Runs the program to its end; with a ready log, also notes when the log
// (written line by line as the program goes) first holds the ready text.
PlainRun runToEnd(char** argv, const std::string& readyLog, const std::string& readyText)
{
    PlainRun r;
    if (!readyLog.empty()) std::remove(readyLog.c_str());
    const Clock::time_point start = Clock::now();
    const pid_t pid = launch(argv);
    int status = 0;
    rusage usage{};
    if (!readyLog.empty()) {
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (fileHolds(readyLog, readyText)) {
                r.readyMs = msSince(start);
                break;
            }
            usleep(250);
        }
    }
    if (r.readyMs < 0 && !readyLog.empty() && fileHolds(readyLog, readyText)) r.readyMs = msSince(start);
    if (r.readyMs >= 0 || readyLog.empty())
        if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.wallMs = msSince(start);
    r.peakMb = usage.ru_maxrss / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) usage();
    const std::string mode = argv[1];
    if (mode != "window" && mode != "run") usage();
    int runs = 5;
    double settle = 5, idle = 5, timeout = 30;
    std::string readyLog, readyText, shot;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc) usage();
        const char* value = argv[++i];
        if (opt == "--runs") runs = std::max(1, std::atoi(value));
        else if (opt == "--settle") settle = std::atof(value);
        else if (opt == "--idle") idle = std::atof(value);
        else if (opt == "--timeout") timeout = std::atof(value);
        else if (opt == "--ready-log") readyLog = value;
        else if (opt == "--ready-text") readyText = value;
        else if (opt == "--shot") shot = value;
        else usage();
    }
    if (i + 1 >= argc) usage();
    char** program = argv + i + 1;

    std::ostringstream out;
    if (mode == "window") {
        std::vector<double> launch, drawn, maps, destroyed, peak, threads, cpu;
        int failed = 0;
        for (int k = 0; k < runs; ++k) {
            const WindowRun r = watchWindow(program, settle, idle, timeout, k == 0 ? shot : std::string());
            if (!r.ok) {
                ++failed;
                continue;
            }
            launch.push_back(r.launchMs);
            if (r.drawnMs >= 0) drawn.push_back(r.drawnMs);
            maps.push_back(r.maps);
            destroyed.push_back(r.destroyed);
            peak.push_back(r.peakMb);
            threads.push_back(static_cast<double>(r.threads));
            cpu.push_back(r.idleCpuPercent);
        }
        if (launch.empty()) {
            std::printf("failed=%d\n", failed);
            return 1;
        }
        out.setf(std::ios::fixed);
        out.precision(1);
        out << "launch_ms=" << median(launch) << " drawn_ms=" << (drawn.empty() ? -1.0 : median(drawn)) << " maps=" << median(maps) << " destroyed=" << median(destroyed)
            << " peak_mb=" << median(peak) << " threads=" << median(threads) << " idle_cpu=" << median(cpu)
            << " failed=" << failed;
    } else {
        std::vector<double> wall, ready, peak;
        int failed = 0;
        for (int k = 0; k < runs; ++k) {
            const PlainRun r = runToEnd(program, readyLog, readyText);
            if (!r.ok) ++failed;
            wall.push_back(r.wallMs);
            if (r.readyMs >= 0) ready.push_back(r.readyMs);
            peak.push_back(r.peakMb);
        }
        out.setf(std::ios::fixed);
        out.precision(1);
        out << "wall_ms=" << median(wall) << " ready_ms=" << (ready.empty() ? -1.0 : median(ready))
            << " peak_mb=" << median(peak) << " failed=" << failed;
    }
    std::printf("%s\n", out.str().c_str());
    return 0;
}
