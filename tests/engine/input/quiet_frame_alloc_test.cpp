// A frame with no input and nothing changing allocates nothing. The counting
// operator new replaces the global one for the whole engine test program; it
// counts only while `counting` is set.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "support/EngineFixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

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

namespace {

using namespace vorl;

class QuietFrame : public testkit::EngineTest {};

TEST_F(QuietFrame, AllocatesNothing)
{
    InputManager* input = Singleton<InputManager>::instance();
    for (int i = 0; i < 20; ++i) input->bind("keyb0." + std::string(1, char('a' + i)) + ".down", "b" + std::to_string(i), "");
    input->bind("mouse0.+x&keyb0.space.long", "long", "");
    // Something held and released before, so that the records are not new.
    plat::test::setKey(4, true);
    plat::test::setMouse(50, 60);
    frame();
    plat::test::setKey(4, false);
    frame();
    frame();

    allocations = 0;
    counting = true;
    for (int i = 0; i < 10; ++i) frame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);

    // The counter does count: a frame with a key going down allocates.
    plat::test::setKey(25, true);
    counting = true;
    frame();
    counting = false;
    EXPECT_GT(allocations.load(), 0);
}

}  // namespace
