// A frame-time log for bench/figures.sh, loaded into a program with
// LD_PRELOAD: one line per event of the thread that runs the frames, with the
// CLOCK_MONOTONIC time in nanoseconds, appended to $VORL_FRAME_LOG:
//   F ns   SDL_PumpEvents: the program polls its input, the start of a frame
//   P ns   SDL_RenderPresent returns: the frame is shown
//   W ns   clock_nanosleep begins: the frame cap waits for the next frame
//   w ns   clock_nanosleep returns
// The frame thread is the first one to pump events; nothing is logged before
// that, nor for any other thread (the audio thread's waits). Lines are kept
// in a small buffer and written when it fills and at exit, so the log costs
// the program a write every few thousand frames and no memory to speak of.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Entry {
    char kind;
    std::int64_t ns;
};

constexpr int kBuffered = 4096;
Entry buffer[kBuffered];
int buffered = 0;
int logFd = -1;
std::atomic<bool> threadKnown{false};
pthread_t frameThread;

std::int64_t nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void flush()
{
    if (buffered == 0) return;
    if (logFd < 0) {
        const char* path = std::getenv("VORL_FRAME_LOG");
        logFd = open(path && *path ? path : "frame-log.txt", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    char text[kBuffered * 24];
    int length = 0;
    for (int i = 0; i < buffered; ++i)
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%c %lld\n",
                                buffer[i].kind, static_cast<long long>(buffer[i].ns));
    for (int done = 0; logFd >= 0 && done < length;) {
        const ssize_t n = write(logFd, text + done, static_cast<std::size_t>(length - done));
        if (n <= 0) break;
        done += static_cast<int>(n);
    }
    buffered = 0;
}

// Only the frame thread gets here, so the buffer needs no lock.
void note(char kind)
{
    buffer[buffered++] = {kind, nowNs()};
    if (buffered == kBuffered) flush();
}

bool onFrameThread()
{
    return threadKnown.load(std::memory_order_acquire) && pthread_equal(pthread_self(), frameThread);
}

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// At exit the frame thread is done: what is left of the buffer is written.
__attribute__((destructor)) void atExit()
{
    if (threadKnown.load(std::memory_order_acquire)) flush();
}

}  // namespace

extern "C" {

void SDL_PumpEvents(void)
{
    static const auto next = real<void (*)(void)>("SDL_PumpEvents");
    if (!threadKnown.load(std::memory_order_acquire)) {
        frameThread = pthread_self();
        threadKnown.store(true, std::memory_order_release);
    }
    if (onFrameThread()) note('F');
    next();
}

void SDL_RenderPresent(void* renderer)
{
    static const auto next = real<void (*)(void*)>("SDL_RenderPresent");
    next(renderer);
    if (onFrameThread()) note('P');
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remain)
{
    static const auto next = real<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
    const bool mine = onFrameThread();
    if (mine) note('W');
    const int result = next(clock, flags, request, remain);
    if (mine) note('w');
    return result;
}

}  // extern "C"
