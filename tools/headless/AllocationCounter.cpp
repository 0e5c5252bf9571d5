#include "tools/headless/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Under a sanitizer, malloc is the runtime's own (it checks every pointer
// it is handed back): only operator new is counted there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORL_COUNTS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VORL_COUNTS_MALLOC 0
#endif
#endif
#ifndef VORL_COUNTS_MALLOC
#define VORL_COUNTS_MALLOC 1
#endif

namespace {

// Constant-initialised: malloc runs before any constructor of the program.
std::atomic<bool> counting{false};
std::atomic<long> newCalls{0};
std::atomic<long> mallocCalls{0};

void count(std::atomic<long>& calls)
{
    if (counting.load(std::memory_order_relaxed)) calls.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size)
{
    count(newCalls);
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace vorl::headless {

void startCountingAllocations()
{
    newCalls = 0;
    mallocCalls = 0;
    counting = true;
}

void stopCountingAllocations() { counting = false; }

AllocationCounts countedAllocations()
{
    AllocationCounts counts;
    counts.newCalls = newCalls.load();
    counts.all = VORL_COUNTS_MALLOC ? mallocCalls.load() : counts.newCalls;
    return counts;
}

}  // namespace vorl::headless

#if VORL_COUNTS_MALLOC
// glibc's own allocator under its internal names; free needs no hook.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t size)
{
    count(mallocCalls);
    return __libc_malloc(size);
}
void* calloc(std::size_t items, std::size_t size)
{
    count(mallocCalls);
    return __libc_calloc(items, size);
}
void* realloc(void* p, std::size_t size)
{
    count(mallocCalls);
    return __libc_realloc(p, size);
}
}
#endif

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The no-throw forms too (std::stable_sort's buffer uses them), so that every
// allocation and release goes through the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
