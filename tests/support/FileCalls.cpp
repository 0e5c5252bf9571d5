// The counting definitions of FileCalls.h. Only <sys/stat.h> declares any of
// them here: <fcntl.h> may define open inline, and these must be the
// program's own.
#include "support/FileCalls.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Guards the three variables below, since the calls counted may come from any thread.
std::mutex g_lock;
bool g_on = false;
std::string g_folder;
std::map<std::string, vorl::testkit::FileCalls::Count> g_counts;

void count(const char* path, bool open)
{
    if (path == nullptr) return;
    const std::lock_guard<std::mutex> hold(g_lock);
    // The path is compared as text, from its start and as the caller gave it: with the folder
    // /tmp/a, /tmp/a/b.png counts and a relative b.png does not.
    if (!g_on || std::string(path).rfind(g_folder, 0) != 0) return;
    auto& c = g_counts[path];
    (open ? c.opens : c.looks) += 1;
}

template <typename F>
F next(const char* name)
{
    // RTLD_NEXT looks past this definition to the following one, normally the C library's. Calling
    // the function by its plain name would come back here without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name,cert-dcl58-cpp): the C library's own names
extern "C" {

int stat(const char* __restrict path, struct stat* __restrict st) noexcept
{
    // Looked up on the first call and kept; the language makes this initialisation safe between
    // threads.
    static const auto real = next<int (*)(const char*, struct stat*)>("stat");
    // Counted before the real call, so a look at a file that does not exist counts too, and the
    // errno of the real call reaches the caller unchanged.
    count(path, false);
    return real(path, st);
}

int lstat(const char* __restrict path, struct stat* __restrict st) noexcept
{
    static const auto real = next<int (*)(const char*, struct stat*)>("lstat");
    count(path, false);
    return real(path, st);
}

int open(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    va_list rest;
    va_start(rest, flags);
    const unsigned mode = va_arg(rest, unsigned);
    va_end(rest);
    count(path, true);
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    va_list rest;
    va_start(rest, flags);
    const unsigned mode = va_arg(rest, unsigned);
    va_end(rest);
    // The path alone is matched; the folder descriptor plays no part in the count.
    count(path, true);
    return real(folder, path, flags, mode);
}

FILE* fopen(const char* __restrict path, const char* __restrict mode)
{
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    count(path, true);
    return real(path, mode);
}

FILE* fopen64(const char* __restrict path, const char* __restrict mode)
{
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    count(path, true);
    return real(path, mode);
}

}  // extern "C"
// NOLINTEND(readability-inconsistent-declaration-parameter-name,cert-dcl58-cpp)

namespace vorl::testkit {

FileCalls::FileCalls(std::string folder)
{
    // Folder, empty counts and switch change under one lock, so no other thread counts against a
    // half-set state.
    const std::lock_guard<std::mutex> hold(g_lock);
    g_folder = std::move(folder);
    g_counts.clear();
    g_on = true;
}

FileCalls::~FileCalls()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_on = false;
    g_counts.clear();
}

std::map<std::string, FileCalls::Count> FileCalls::counts() const
{
    // Hands out a copy made under the lock, which the caller can walk while other threads go on
    // counting.
    const std::lock_guard<std::mutex> hold(g_lock);
    return g_counts;
}

}  // namespace vorl::testkit
