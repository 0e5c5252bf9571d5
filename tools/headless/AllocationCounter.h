#pragma once
// Counts what a stretch of a program allocates, for the tests and
// benchmarks of what a frame allocates. Its one object replaces the global
// operator new and delete (the plain and no-throw forms), and malloc,
// calloc and realloc, for the whole program that has it. Only a program
// that links the target vorl_allocation_counter has it: an object library,
// so its object is in such a program once, whatever the program calls, and
// in no other program.
//
// Counting takes in every thread's allocations while it is on.

namespace vorl::headless {

struct AllocationCounts {
    // Calls of operator new: what the program's own C++ code allocates.
    long newCalls = 0;
    // Calls of malloc, calloc and realloc, by any library (SDL's surfaces
    // as well as ours); operator new allocates with malloc, so its calls
    // are among them. A sanitizer's runtime keeps malloc to itself: in such
    // a build this is newCalls.
    long all = 0;
};

// Starts counting from zero.
void startCountingAllocations();
// Stops counting; the counts stay readable.
void stopCountingAllocations();
// What was counted since the last start.
AllocationCounts countedAllocations();

}  // namespace vorl::headless
