// Whole-program figures for bench/figures.sh: starts a program, measures it
// from the outside the same way for the game and for the programs it is
// compared with, and prints one line of "key=value" pairs for that one run
// (bench/figures.sh interleaves the programs run by run and takes medians).
//
//   vorl_launch_probe menu [--settle S] [--idle S] [--one-core] [--xserver PID]
//                          [--shot PREFIX] [--files OUT] -- PROGRAM ARGS...
//     On $DISPLAY (an X server with nothing else on it): the time from the
//     start to the first map of a real top-level window (map_ms), and to the
//     menu drawn (drawn_ms): the first capture from which on every capture
//     of the window mapped last equals the one taken S seconds after that
//     first map, compared exactly on 16 x 16 blocks, leaving out the blocks
//     that still change during the last second (an animation). A window that
//     does not then hold still for a second before that last second never
//     settles (settled=0). Then the peak resident memory and threads at the
//     menu and, over the next idle seconds, the CPU of the program and of the
//     X server. --one-core runs the program on one core (the last one this
//     probe may use); --files writes the files the program maps (its
//     binary and libraries) to OUT; --shot saves the first and the settled
//     capture as PREFIX-first.ppm and PREFIX-menu.ppm.
//   vorl_launch_probe play [--settle S] [--driver CMD] [--wait-exit S] [--xserver PID] -- PROGRAM ARGS...
//     Starts the program, waits for its first window and S seconds more,
//     then runs the shell command CMD (with the window's id in
//     $VORL_PROBE_WINDOW), which plays and writes a line "start" when the
//     play to be measured begins and "end" when it ends: the CPU of the
//     program and of the X server between the two, and the peak resident
//     memory at the end. With --wait-exit the program is then given that
//     long to end by itself (a scripted run that closes itself), and its
//     peak is taken from its exit.
//   vorl_launch_probe run [--frame-log FILE] [--timeout S] -- PROGRAM ARGS...
//     Runs the program to its end: wall time, peak resident memory, exit
//     status; with the frame log (bench/frame_log.cpp) written to FILE, the
//     time from the start to the first frame shown and to the first frame of
//     the main loop shown.
//   vorl_launch_probe frames LOG [--record FILE]
//     Frame figures of a frame log: the intervals between frame starts, the
//     work of a frame (its start to its wait, or to the next start), the
//     worst frame and, with the game's event record, the screen last shown
//     before it. Frame 0 (the splash drawn once during start-up, before the
//     data tree loads) is left out.
//   vorl_launch_probe evict LIST
//     Drops the files named in LIST (one a line) from the page cache, and
//     says how much of them was cached before and is still cached after
//     (pages mapped by a running process stay).
//
// Every program started runs in a session and process group of its own,
// carrying a mark in its environment; at the end of a run the whole group
// is ended, and any process still carrying the mark (a daemon that left the
// group) or any window still on the X server counts as an orphan, is
// reported and ended too. The probe is the subreaper of what it starts.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "probe_figures.h"

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleepMs(double ms)
{
    const double end = nowMs() + ms;
    for (double left = ms; left > 0; left = end - nowMs()) usleep(static_cast<useconds_t>(left * 1000));
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: vorl_launch_probe menu [--settle S] [--idle S] [--one-core] [--xserver PID] [--shot PREFIX]"
                 " [--files OUT] -- PROGRAM ARGS...\n"
                 "       vorl_launch_probe play [--settle S] [--driver CMD] [--wait-exit S] [--xserver PID] -- PROGRAM "
                 "ARGS...\n"
                 "       vorl_launch_probe run [--frame-log FILE] [--timeout S] -- PROGRAM ARGS...\n"
                 "       vorl_launch_probe frames LOG [--record FILE]\n"
                 "       vorl_launch_probe evict LIST\n");
    std::exit(2);
}

// ---------------------------------------------------------------- processes

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A field of /proc/PID/status in kB ("VmHWM") or as a count ("Threads").
long statusField(pid_t pid, const char* key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// CPU time of every live thread of the processes, in nanoseconds.
double cpuNs(const std::vector<pid_t>& pids)
{
    double total = 0;
    for (const pid_t pid : pids) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(tasks.c_str());
        if (!dir) continue;
        while (const dirent* d = readdir(dir)) {
            if (d->d_name[0] == '.') continue;
            std::ifstream in(tasks + "/" + d->d_name + "/schedstat");
            double onCpu = 0;
            if (in >> onCpu) total += onCpu;
        }
        closedir(dir);
    }
    return total;
}

double peakMb(const std::vector<pid_t>& pids)
{
    long kb = 0;
    for (const pid_t pid : pids) kb += std::max(0L, statusField(pid, "VmHWM"));
    return static_cast<double>(kb) / 1024.0;
}

// The last CPU this process may run on.
int lastCpu()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    int last = 0;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) last = c;
    return last;
}

// The process groups started and not yet ended: a probe stopped by a signal
// ends them on its way out.
volatile sig_atomic_t runningGroups[2] = {0, 0};

void endGroupsAndExit(int signal)
{
    for (const sig_atomic_t group : runningGroups)
        if (group > 0) kill(-static_cast<pid_t>(group), SIGKILL);
    _exit(128 + signal);
}

// The program of one run: started in a session of its own with a mark in
// its environment that its children inherit.
class Run {
public:
    Run(char** argv, int cpu)
    {
        static int count = 0;
        mark_ = "VORL_PROBE_RUN=" + std::to_string(getpid()) + "-" + std::to_string(++count);
        start_ = nowMs();
        pid_ = fork();
        if (pid_ < 0) {
            std::perror("fork");
            std::exit(1);
        }
        if (pid_ == 0) {
            setsid();
            if (cpu >= 0) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                sched_setaffinity(0, sizeof one, &one);
            }
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            putenv(const_cast<char*>(mark_.c_str()));
            execvp(argv[0], argv);
            _exit(127);
        }
        runningGroups[0] = pid_;
    }

    pid_t pid() const { return pid_; }
    double startMs() const { return start_; }
    double sinceStart() const { return nowMs() - start_; }

    // True once the program has ended. It is reaped only in end(): till
    // then its process group's id cannot be taken by another process.
    bool exited()
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
    }
    bool waitExit(double ms)
    {
        for (const double end = nowMs() + ms; !exited() && nowMs() < end;) usleep(5000);
        return exited();
    }
    // Once ended: its exit status, and its peak resident memory.
    int status() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_); }
    double exitPeakMb() const { return static_cast<double>(usage_.ru_maxrss) / 1024.0; }

    // Every live process of the run: the program, its children, and any
    // process that left its group but carries the mark.
    std::vector<pid_t> processes() const
    {
        std::vector<pid_t> found;
        DIR* proc = opendir("/proc");
        if (!proc) return found;
        while (const dirent* d = readdir(proc)) {
            const pid_t p = static_cast<pid_t>(std::atoi(d->d_name));
            if (p <= 0 || p == getpid()) continue;
            std::istringstream environ(readFile("/proc/" + std::to_string(p) + "/environ"));
            for (std::string entry; std::getline(environ, entry, '\0');)
                if (entry == mark_) {
                    found.push_back(p);
                    break;
                }
        }
        closedir(proc);
        return found;
    }

    // Ends the program's whole process group; returns how many processes of
    // the run were still alive after that (orphans), which are ended too.
    int end()
    {
        if (ended_) return 0;
        ended_ = true;
        if (!exited()) {
            kill(-pid_, SIGTERM);
            if (!waitExit(2000)) {
                kill(-pid_, SIGKILL);
                waitExit(2000);
            }
        }
        kill(-pid_, SIGKILL);
        wait4(pid_, &status_, 0, &usage_);
        runningGroups[0] = 0;
        reapOthers();
        int orphans = 0;
        for (int round = 0; round < 20; ++round) {
            const std::vector<pid_t> left = processes();
            if (left.empty()) break;
            if (round == 0) orphans = static_cast<int>(left.size());
            for (const pid_t p : left) kill(p, SIGKILL);
            usleep(10000);
            reapOthers();
        }
        return orphans;
    }

private:
    // As subreaper the probe inherits whatever the program left behind.
    static void reapOthers()
    {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {}
    }

    std::string mark_;
    pid_t pid_ = -1;
    double start_ = 0;
    bool ended_ = false;
    int status_ = 0;
    rusage usage_{};
};

// ------------------------------------------------------------------ X server

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

Display* openDisplay()
{
    // The server may still be busy with the last run's goodbye.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Display* dpy = XOpenDisplay(nullptr)) {
            XSetErrorHandler(ignoreXErrors);
            return dpy;
        }
        usleep(100000);
    }
    std::fprintf(stderr, "vorl_launch_probe: cannot open the display %s\n", std::getenv("DISPLAY"));
    std::exit(1);
}

std::set<Window> topLevels(Display* dpy)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    std::set<Window> out;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) {
        out.insert(children, children + n);
        if (children) XFree(children);
    }
    return out;
}

// Waits for the windows of the ended run to go; a window that stays belongs
// to a client still connected: it is counted and its client disconnected.
int endWindows(Display* dpy, const std::set<Window>& before)
{
    std::vector<Window> left;
    for (int i = 0; i < 100; ++i) {
        left.clear();
        for (const Window w : topLevels(dpy))
            if (!before.count(w)) left.push_back(w);
        if (left.empty()) return 0;
        usleep(10000);
    }
    for (const Window w : left) XKillClient(dpy, w);
    XSync(dpy, False);
    return static_cast<int>(left.size());
}

// A real top-level window mapped (no override-redirect popup, no 1 x 1
// helper); 0 for any other event.
Window mappedWindow(Display* dpy, const XEvent& e)
{
    if (e.type != MapNotify || e.xmap.override_redirect) return 0;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, e.xmap.window, &a) || a.width <= 1 || a.height <= 1) return 0;
    return e.xmap.window;
}

// The display, with the top-level windows on it now, told to report the
// maps of new ones.
Display* watchTopLevels(std::set<Window>& before)
{
    Display* dpy = openDisplay();
    before = topLevels(dpy);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    return dpy;
}

double cpuOfServer(pid_t server) { return server > 0 ? cpuNs({server}) : 0; }

XImage* grab(Display* dpy, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0) return nullptr;
    XImage* img =
        XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (img && img->bits_per_pixel != 32) {
        XDestroyImage(img);
        return nullptr;
    }
    return img;
}

probe::Capture captureOf(const XImage* img, double ms)
{
    return probe::captureOf(reinterpret_cast<const std::uint32_t*>(img->data), img->width, img->height,
                            static_cast<std::size_t>(img->bytes_per_line), ms);
}

void savePpm(const XImage* img, const std::string& file)
{
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << img->width << " " << img->height << "\n255\n";
    for (int y = 0; y < img->height; ++y) {
        const char* line = img->data + static_cast<std::size_t>(y) * img->bytes_per_line;
        const auto* row = reinterpret_cast<const std::uint32_t*>(line);
        for (int x = 0; x < img->width; ++x) {
            const char rgb[3] = {static_cast<char>((row[x] >> 16) & 0xFF), static_cast<char>((row[x] >> 8) & 0xFF),
                                 static_cast<char>(row[x] & 0xFF)};
            out.write(rgb, 3);
        }
    }
}

// The regular files the process maps, and its executable.
void writeMappedFiles(const std::vector<pid_t>& pids, const std::string& out)
{
    std::set<std::string> files;
    for (const pid_t pid : pids) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        for (std::string line; std::getline(maps, line);) {
            const std::size_t slash = line.find('/');
            if (slash == std::string::npos) continue;
            std::string path = line.substr(slash);
            if (path.size() > 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0) continue;
            struct stat st {};
            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.insert(path);
        }
        char exe[4096];
        const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
        if (n > 0) files.insert(std::string(exe, static_cast<std::size_t>(n)));
    }
    std::ofstream file(out);
    for (const std::string& f : files) file << f << "\n";
}

struct Options {
    double settle = 3, idle = 3, waitExit = 0;
    double timeout = 120;  // for a window to come (menu: 30 s), or for the play or the run
    bool oneCore = false;
    pid_t server = 0;
    std::string shot, files, driver, frameLog, record;
};

std::string fixed(double v, int decimals = 1)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

int menuMode(char** program, const Options& o)
{
    std::set<Window> before;
    Display* dpy = watchTopLevels(before);

    Run run(program, o.oneCore ? lastCpu() : -1);
    double firstMap = -1;
    int maps = 0;
    Window watched = 0;
    std::vector<probe::Capture> caps;
    // With --shot: the first capture of the window watched, and the last.
    XImage* shots[2] = {nullptr, nullptr};
    const auto keep = [&](int which, XImage* img) {
        if (shots[which]) XDestroyImage(shots[which]);
        shots[which] = img;
    };
    const char* failure = nullptr;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            const Window w = mappedWindow(dpy, e);
            if (!w) continue;
            ++maps;
            if (firstMap < 0) firstMap = run.sinceStart();
            if (w != watched) {
                watched = w;
                caps.clear();
                keep(1, nullptr);
                keep(0, nullptr);
            }
        }
        const double t = run.sinceStart();
        if (watched) {
            if (XImage* img = grab(dpy, watched)) {
                caps.push_back(captureOf(img, t));
                if (o.shot.empty()) XDestroyImage(img);
                else keep(shots[0] ? 1 : 0, img);
            }
            if (t - firstMap >= o.settle * 1000) {
                if (caps.empty()) failure = "no-capture";
                break;
            }
        }
        if (run.exited()) {
            failure = "exited";
            break;
        }
        if (t > o.timeout * 1000) {
            failure = "no-window";
            break;
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 2);
    }
    if (!failure && shots[0]) {
        savePpm(shots[0], o.shot + "-first.ppm");
        savePpm(shots[1] ? shots[1] : shots[0], o.shot + "-menu.ppm");
    }
    keep(1, nullptr);
    keep(0, nullptr);

    std::ostringstream out;
    if (failure) {
        out << "failed=" << failure;
    } else {
        const probe::Settling s = probe::settle(caps, 1000);
        std::vector<pid_t> pids = run.processes();
        out << "map_ms=" << fixed(firstMap) << " drawn_ms=" << fixed(caps[s.from].ms) << " settled=" << s.settled
            << " animated=" << s.animated << " blocks=" << caps.back().blocks.size() << " captures=" << caps.size()
            << " maps=" << maps << " peak_mb=" << fixed(peakMb(pids))
            << " threads=" << statusField(run.pid(), "Threads");
        if (!o.files.empty()) writeMappedFiles(pids, o.files);
        if (o.idle > 0) {
            const double cpu0 = cpuNs(run.processes()), x0 = cpuOfServer(o.server), t0 = nowMs();
            sleepMs(o.idle * 1000);
            const double cpu1 = cpuNs(run.processes()), x1 = cpuOfServer(o.server), wall = (nowMs() - t0) * 1e6;
            out << " idle_cpu=" << fixed(100 * (cpu1 - cpu0) / wall, 2);
            if (o.server > 0) out << " idle_xcpu=" << fixed(100 * (x1 - x0) / wall, 2);
        }
    }
    const int orphans = run.end();
    out << " orphans=" << orphans << " x_orphans=" << endWindows(dpy, before);
    XCloseDisplay(dpy);
    std::printf("%s\n", out.str().c_str());
    return failure ? 1 : 0;
}

// The driver's shell, in a group of its own, its output on a pipe.
pid_t startDriver(const std::string& command, Window window, int& readFd)
{
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        setenv("VORL_PROBE_WINDOW", std::to_string(window).c_str(), 1);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    readFd = fds[0];
    runningGroups[1] = pid;
    return pid;
}

int playMode(char** program, const Options& o)
{
    std::set<Window> before;
    Display* dpy = watchTopLevels(before);

    Run run(program, -1);
    Window window = 0;
    const char* failure = nullptr;
    while (!window && !failure) {
        while (!window && XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            window = mappedWindow(dpy, e);
        }
        if (run.exited()) failure = "exited";
        else if (run.sinceStart() > o.timeout * 1000) failure = "timeout";
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        if (!window) poll(&p, 1, 5);
    }
    std::ostringstream out;
    double cpu0 = 0, x0 = 0, t0 = 0, cpu = -1, xcpu = -1, seconds = 0, peak = 0;
    if (!failure) {
        sleepMs(o.settle * 1000);
        int fd = -1;
        const pid_t driver = startDriver(o.driver, window, fd);
        std::string pending;
        bool ended = false;
        while (!ended && !run.exited() && run.sinceStart() < o.timeout * 1000) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char text[256];
            const ssize_t n = read(fd, text, sizeof text);
            if (n <= 0) break;
            pending.append(text, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
                const std::string line = pending.substr(0, nl);
                if (line == "start") {
                    cpu0 = cpuNs(run.processes());
                    x0 = cpuOfServer(o.server);
                    t0 = nowMs();
                } else if (line == "end" && t0 > 0) {
                    const std::vector<pid_t> pids = run.processes();
                    const double wall = (nowMs() - t0) * 1e6;
                    cpu = 100 * (cpuNs(pids) - cpu0) / wall;
                    xcpu = 100 * (cpuOfServer(o.server) - x0) / wall;
                    seconds = wall / 1e9;
                    peak = peakMb(pids);
                    ended = true;
                }
            }
        }
        kill(-driver, SIGKILL);
        waitpid(driver, nullptr, 0);
        runningGroups[1] = 0;
        close(fd);
        if (!ended) failure = run.exited() ? "exited" : "no-end";
        if (ended && o.waitExit > 0) run.waitExit(o.waitExit * 1000);
    }
    const bool byItself = run.exited();
    const int orphans = run.end();
    if (byItself) peak = std::max(peak, run.exitPeakMb());
    if (failure) out << "failed=" << failure;
    else
        out << "play_cpu=" << fixed(cpu, 2) << " play_xcpu=" << fixed(xcpu, 2) << " play_s=" << fixed(seconds)
            << " peak_mb=" << fixed(peak);
    out << " exited=" << byItself << " status=" << (byItself ? run.status() : -1) << " orphans=" << orphans
        << " x_orphans=" << endWindows(dpy, before);
    XCloseDisplay(dpy);
    std::printf("%s\n", out.str().c_str());
    return failure ? 1 : 0;
}

// ------------------------------------------------------------- frame logs

int framesMode(const std::string& path, const Options& o)
{
    std::ifstream in(path);
    const probe::FrameFigures f = probe::frameFigures(probe::readFrameLog(in));
    if (!f.valid) {
        std::printf("failed=short-log\n");
        return 1;
    }
    std::ostringstream out;
    out << "frames=" << f.frames << " start_median_ms=" << fixed(f.startMedian, 3)
        << " start_p99_ms=" << fixed(f.startP99, 3) << " start_max_ms=" << fixed(f.startMax, 2)
        << " missed=" << f.missed << " drawn_median_ms=" << fixed(f.drawnMedian, 2)
        << " drawn_p99_ms=" << fixed(f.drawnP99, 2) << " worst_ms=" << fixed(f.worst, 2)
        << " worst_frame=" << f.worstFrame << " over8=" << f.over8 << " over_budget=" << f.overBudget;
    if (!o.record.empty()) {
        std::ifstream record(o.record);
        out << " worst_at=" << probe::lastShownBefore(record, f.worstFrame);
    }
    std::printf("%s\n", out.str().c_str());
    return 0;
}

int runMode(char** program, const Options& o)
{
    if (!o.frameLog.empty()) std::remove(o.frameLog.c_str());
    Run run(program, -1);
    const bool ended = run.waitExit(o.timeout * 1000);
    const double wall = run.sinceStart();
    const int orphans = run.end();
    if (!ended) {
        std::printf("failed=timeout\n");
        return 1;
    }
    std::ostringstream out;
    out << "wall_ms=" << fixed(wall) << " peak_mb=" << fixed(run.exitPeakMb()) << " status=" << run.status();
    if (!o.frameLog.empty()) {
        std::ifstream in(o.frameLog);
        const probe::FrameLog log = probe::readFrameLog(in);
        if (log.firstShown >= 0) out << " first_frame_ms=" << fixed(log.firstShown - run.startMs());
        if (log.loopShown >= 0) out << " loop_frame_ms=" << fixed(log.loopShown - run.startMs());
    }
    out << " orphans=" << orphans;
    std::printf("%s\n", out.str().c_str());
    return run.status() == 0 ? 0 : 1;
}

// ----------------------------------------------------------------- eviction

double cachedMb(int fd, off_t size)
{
    if (size <= 0) return 0;
    void* map = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> in((static_cast<std::size_t>(size) + page - 1) / page);
    double cached = 0;
    if (mincore(map, static_cast<std::size_t>(size), in.data()) == 0)
        for (const unsigned char c : in) cached += (c & 1) ? page : 0;
    munmap(map, static_cast<std::size_t>(size));
    return cached / (1024.0 * 1024.0);
}

int evictMode(const std::string& list)
{
    std::ifstream in(list);
    int files = 0;
    double total = 0, before = 0, after = 0;
    for (std::string path; std::getline(in, path);) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            ++files;
            total += static_cast<double>(st.st_size) / (1024.0 * 1024.0);
            before += cachedMb(fd, st.st_size);
            fdatasync(fd);
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            after += cachedMb(fd, st.st_size);
        }
        close(fd);
    }
    std::printf("files=%d total_mb=%.1f cached_before_mb=%.1f cached_after_mb=%.1f\n", files, total, before, after);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) usage();
    const std::string mode = argv[1];
    Options o;
    bool timeoutGiven = false;
    std::string positional;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string opt = argv[i];
        if (opt == "--one-core") {
            o.oneCore = true;
            continue;
        }
        if (opt.compare(0, 2, "--") != 0) {
            positional = opt;
            continue;
        }
        if (i + 1 >= argc) usage();
        const char* value = argv[++i];
        if (opt == "--settle") o.settle = std::atof(value);
        else if (opt == "--idle") o.idle = std::atof(value);
        else if (opt == "--wait-exit") o.waitExit = std::atof(value);
        else if (opt == "--timeout") {
            o.timeout = std::atof(value);
            timeoutGiven = true;
        } else if (opt == "--xserver") o.server = static_cast<pid_t>(std::atoi(value));
        else if (opt == "--shot") o.shot = value;
        else if (opt == "--files") o.files = value;
        else if (opt == "--driver") o.driver = value;
        else if (opt == "--frame-log") o.frameLog = value;
        else if (opt == "--record") o.record = value;
        else usage();
    }
    if (mode == "frames") return positional.empty() ? (usage(), 2) : framesMode(positional, o);
    if (mode == "evict") return positional.empty() ? (usage(), 2) : evictMode(positional);
    if (i + 1 >= argc) usage();
    char** program = argv + i + 1;
    // Whatever the program leaves behind is reparented here, to be found
    // and reaped at the end of its run.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    signal(SIGPIPE, SIG_IGN);
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) signal(stop, endGroupsAndExit);
    if (mode == "menu") {
        if (!timeoutGiven) o.timeout = 30;
        return menuMode(program, o);
    }
    if (mode == "play") return o.driver.empty() ? (usage(), 2) : playMode(program, o);
    if (mode == "run") return runMode(program, o);
    usage();
}
