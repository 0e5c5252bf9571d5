// The trigger pass: what a trigger's owner sees of start, update, finish and
// deletion, also when triggers add, remove and finish triggers while the pass
// runs.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/triggers/Trigger.h"
#include "engine/triggers/TriggerManager.h"
#include "support/TestSupport.h"

namespace {

using namespace vorl;
using testkit::messageOf;

// Runs scripted triggers through a TriggerManager and compares the order of everything that
// happens to them, deletion included, with an expected list. The recording triggers append one
// line per operation to this shared journal, and their hooks call back into the manager while a
// pass is running. The table cases get a fresh manager from their fixture, while the life cycle
// tests create and destroy it themselves, because its end is part of what they observe. The
// journal is a global that outlives every manager and carries over between tests, so each fixture
// clears it first.
std::vector<std::string> journal;

// Writes "name:start@now", "name:update@now", "name:finish@now" and
// "name:delete" to the journal; a case can hook code into each operation.
class Recorder : public Trigger {
public:
    Recorder(std::string name, std::uint32_t start, std::uint32_t end) : Trigger(start, end), name_(std::move(name)) {}
    ~Recorder() override { journal.push_back(name_ + ":delete"); }

    void start(std::uint32_t now) override
    {
        // Base call first, then the journal line, then the hook: whatever a hook triggers is
        // therefore written after the operation that caused it. The update and finish overrides
        // keep the same order.
        Trigger::start(now);
        note("start", now);
        // Calling an empty std::function throws, so a hook runs only where a case has set one.
        if (onStart) onStart(now);
    }
    void update(std::uint32_t now) override
    {
        Trigger::update(now);
        note("update", now);
        if (onUpdate) onUpdate(now);
    }
    void finish(std::uint32_t now) override
    {
        Trigger::finish(now);
        note("finish", now);
        if (onFinish) onFinish(now);
    }

    std::function<void(std::uint32_t)> onStart, onUpdate, onFinish;

private:
    void note(const char* what, std::uint32_t now)
    {
        journal.push_back(name_ + ":" + what + "@" + std::to_string(now));
    }
    std::string name_;
};

// Looks the singleton up on every call instead of keeping a pointer, because the tests destroy the
// manager and create a new one.
TriggerManager* manager() { return Singleton<TriggerManager>::instance(); }

// The manager deletes the trigger in the end, so the returned pointer is good only until then.
// Cases use it to set hooks before the first pass.
Recorder* add(const std::string& name, std::uint32_t start, std::uint32_t end)
{
    auto* r = new Recorder(name, start, end);
    manager()->addTrigger(r);
    return r;
}

struct PassCase {
    const char* name;
    // A function and not a list of ready triggers, because the table is built before any fixture
    // has created a manager to add them to.
    std::function<void()> setUp;
    std::vector<std::uint32_t> passes;
    std::vector<std::string> expected;
    std::size_t left;  // triggers held after the last pass
};

// GoogleTest finds this by its name and the argument type, and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class TriggerPass : public ::testing::TestWithParam<PassCase> {
protected:
    void SetUp() override
    {
        journal.clear();
        Singleton<TriggerManager>::create();
        manager()->init();
    }
    // Triggers still held are deleted here and write their delete lines after the comparison, so
    // they are not in the expected list. The next SetUp clears them away.
    void TearDown() override { Singleton<TriggerManager>::destroy(); }
};

TEST_P(TriggerPass, RunsInOrder)
{
    const PassCase& c = GetParam();
    c.setUp();
    for (std::uint32_t now : c.passes) manager()->update(now);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(manager()->getTriggerCount(), c.left);
}

// clang-format off
const PassCase kPassCases[] = {
    {"DelayZeroRunsWholeInOnePass", [] { add("a", 10, 10); }, {9, 10},
     {"a:start@10", "a:update@10", "a:finish@10", "a:delete"}, 0},
    {"WaitsForItsStartAndEndsAtItsEnd", [] { add("a", 20, 30); }, {10, 20, 25, 30, 40},
     {"a:start@20", "a:update@20", "a:update@25", "a:update@30", "a:finish@30", "a:delete"}, 0},
    {"LatePassDoesEverythingAtOnce", [] { add("a", 20, 30); }, {500},
     {"a:start@500", "a:update@500", "a:finish@500", "a:delete"}, 0},
    {"SameFrameFinishesInInsertionOrder", [] { add("a", 0, 5); add("b", 0, 5); }, {5},
     {"a:start@5", "a:update@5", "a:finish@5", "a:delete", "b:start@5", "b:update@5", "b:finish@5", "b:delete"}, 0},
    {"EndlessRunsUntilRemoved", [] { add("a", 0, Trigger::kNoEnd); }, {0, 0xFFFFFFFEu},
     {"a:start@0", "a:update@0", "a:update@4294967294"}, 1},
    {"AddedInStartRunsInTheSamePass",
     [] { add("a", 0, 100)->onStart = [](std::uint32_t) { add("c", 0, 0); }; }, {1},
     {"a:start@1", "a:update@1", "c:start@1", "c:update@1", "c:finish@1", "c:delete"}, 1},
    {"AddedInUpdateRunsInTheSamePass",
     [] {
         add("a", 0, 100)->onUpdate = [](std::uint32_t now) {
             // The condition keeps the first pass quiet and adds c once. With start and end both
             // at 2, c then runs from start to deletion within the pass that added it.
             if (now == 2) add("c", 2, 2);
         };
     },
     {1, 2},
     {"a:start@1", "a:update@1", "a:update@2", "c:start@2", "c:update@2", "c:finish@2", "c:delete"}, 1},
    {"AddedInFinishRunsInTheSamePass",
     [] { add("a", 0, 1)->onFinish = [](std::uint32_t) { add("c", 1, 5); }; }, {1},
     {"a:start@1", "a:update@1", "a:finish@1", "a:delete", "c:start@1", "c:update@1"}, 1},
    {"RemovingItselfInUpdateIsDeletedAfterItAndTheNextStillRuns",
     [] {
         Recorder* a = add("a", 0, 100);
         // The pointer is captured by value, since the hook runs long after setUp has returned.
         // The removal comes in the middle of a's own update, so the deletion has to wait until
         // that update is over, and no finish is called.
         a->onUpdate = [a](std::uint32_t) { manager()->removeTrigger(a); };
         add("b", 0, 0);
     },
     {1}, {"a:start@1", "a:update@1", "a:delete", "b:start@1", "b:update@1", "b:finish@1", "b:delete"}, 0},
    {"RemovingItselfInFinishDeletesOnce",
     [] {
         Recorder* a = add("a", 0, 0);
         a->onFinish = [a](std::uint32_t) { manager()->removeTrigger(a); };
         add("b", 0, 0);
     },
     {1},
     {"a:start@1", "a:update@1", "a:finish@1", "a:delete", "b:start@1", "b:update@1", "b:finish@1", "b:delete"}, 0},
    {"RemovingItselfInStartSkipsItsUpdate",
     [] {
         Recorder* a = add("a", 0, 100);
         a->onStart = [a](std::uint32_t) { manager()->removeTrigger(a); };
     },
     {1, 2}, {"a:start@1", "a:delete"}, 0},
    {"RemovingALaterOneDuringThePass",
     [] {
         // Created before a so that a's hook can capture it, but added after a so that its turn in
         // the pass comes later. It is removed before that turn and leaves only its delete line.
         Recorder* b = new Recorder("b", 0, 0);
         add("a", 0, 100)->onUpdate = [b](std::uint32_t now) {
             // Only the first pass may do this: b is deleted in it, and the captured pointer is
             // dead afterwards.
             if (now == 1) manager()->removeTrigger(b);
         };
         manager()->addTrigger(b);
         add("c", 0, 0);
     },
     {1}, {"a:start@1", "a:update@1", "b:delete", "c:start@1", "c:update@1", "c:finish@1", "c:delete"}, 1},
    {"RemovingAnEarlierOneDuringThePass",
     [] {
         Recorder* b = add("b", 0, 100);
         add("a", 0, 100)->onUpdate = [b](std::uint32_t now) {
             // At 2, b has already had its update in this pass. It is deleted once a's update has
             // returned and before c starts, and a still gets its update at 3.
             if (now == 2) manager()->removeTrigger(b);
         };
         add("c", 2, 2);
     },
     {1, 2, 3},
     {"b:start@1", "b:update@1", "a:start@1", "a:update@1", "b:update@2", "a:update@2", "b:delete", "c:start@2",
      "c:update@2", "c:finish@2", "c:delete", "a:update@3"},
     1},
    {"FinishingItselfInUpdateFinishesOnce",
     [] {
         Recorder* a = add("a", 0, 100);
         a->onUpdate = [a](std::uint32_t now) { manager()->finishTrigger(a, now); };
     },
     {1, 2}, {"a:start@1", "a:update@1", "a:finish@1", "a:delete"}, 0},
    {"EndingItselfInUpdateFinishesInTheSamePass",
     [] {
         Recorder* a = add("a", 0, 100);
         a->onUpdate = [a](std::uint32_t now) {
             // endTime() gives access to the stored end, and the manager looks at it after the
             // update. An end of 0 has passed at 3, so the finish follows in the same pass, well
             // before 100.
             if (now == 3) a->endTime() = 0;
         };
     },
     {1, 3}, {"a:start@1", "a:update@1", "a:update@3", "a:finish@3", "a:delete"}, 0},
    {"FinishingALaterOneDuringThePassDeletesItThere",
     [] {
         Recorder* b = new Recorder("b", 0, 100);
         // b has not started when it is finished, so it gets a finish without a start or an
         // update. That line comes before a's deletion because the call runs inside a's finish.
         add("a", 0, 0)->onFinish = [b](std::uint32_t now) { manager()->finishTrigger(b, now); };
         manager()->addTrigger(b);
     },
     {1}, {"a:start@1", "a:update@1", "a:finish@1", "b:finish@1", "a:delete", "b:delete"}, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, TriggerPass, ::testing::ValuesIn(kPassCases),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

class TriggerManagerLife : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(TriggerManagerLife, FinishTriggerFinishesAtOnceAndTheNextPassDeletesWithoutFinishingAgain)
{
    Singleton<TriggerManager>::create();
    manager()->init();
    Recorder* a = add("a", 0, 100);
    manager()->update(1);
    // Outside a pass the finish runs at once with the time given, but the trigger stays in the
    // manager, so a may still be read on the next line. The end of 0 makes the pass at 8 collect
    // it.
    manager()->finishTrigger(a, 7);
    EXPECT_EQ(a->endTime(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start@1", "a:update@1", "a:finish@7"}));
    manager()->update(8);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start@1", "a:update@1", "a:finish@7", "a:delete"}));
    EXPECT_EQ(manager()->getTriggerCount(), 0u);
    Singleton<TriggerManager>::destroy();
}

TEST_F(TriggerManagerLife, RemoveOutsideAPassDeletesAtOnce)
{
    Singleton<TriggerManager>::create();
    manager()->init();
    Recorder* a = add("a", 0, 100);
    add("b", 50, 100);
    // With no pass running there is nothing to wait for, so a is invalid as soon as this returns.
    // The one left is b, which has not started.
    manager()->removeTrigger(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:delete"}));
    EXPECT_EQ(manager()->getTriggerCount(), 1u);
    Singleton<TriggerManager>::destroy();
}

TEST_F(TriggerManagerLife, DeletingTheManagerDeletesEveryTriggerWithoutFinishing)
{
    Singleton<TriggerManager>::create();
    manager()->init();
    add("waiting", 50, 100);
    add("running", 0, 100);
    manager()->update(10);
    // Destroyed before the comparison, because the deletions are what is compared. The waiting
    // trigger goes before the running one, although neither order nor state earns either of them a
    // finish.
    Singleton<TriggerManager>::destroy();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"running:start@10", "running:update@10", "waiting:delete", "running:delete"}));
}

TEST_F(TriggerManagerLife, OperationsBeforeInitThrow)
{
    TriggerManager m;
    // Lives on the stack, so each operation has to throw before it takes the trigger over or
    // deletes it. Its own delete line is written when the test returns, after the journal has been
    // checked.
    Recorder local("local", 0, 0);
    const std::string message = "Trying to use a Object without being initialised.";
    const std::vector<std::function<void()>> operations = {
        [&] { m.addTrigger(&local); },
        [&] { m.update(0); },
        [&] { m.removeTrigger(&local); },
        [&] { m.finishTrigger(&local, 0); },
    };
    for (const auto& operation : operations) EXPECT_EQ(messageOf(operation), message);
    EXPECT_EQ(journal, std::vector<std::string>{});  // nothing ran, nothing was deleted
}

}  // namespace
