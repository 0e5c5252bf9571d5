// The grammar of event strings and what bind makes of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "support/EngineFixture.h"

namespace {

using namespace vorl;

// How bind treats a string: refused by the grammar (the usage exception),
// accepted by the grammar but never in a frame (a log line, nothing bound),
// or bound.
enum class Outcome { Usage, NeverFires, Bound };

// One event string with the result bind must give for it. Both table tests walk the same rows, so
// the outcome also fixes what checkEventString answers: false for Usage, true for NeverFires and
// Bound.
struct Row {
    const char* text;
    Outcome outcome;
};

// Near misses stand on both sides of a limit: joy0.b31.up binds while joy0.b32.down is refused,
// and joy0.b05.down passes the grammar yet cannot fire. A new device, key or action needs a row
// here to be covered by both tests.
const Row kRows[] = {
    // Bound: every device, every action.
    {"keyb0.space.down", Outcome::Bound},
    {"keyb0.f12.long", Outcome::Bound},
    {"keyb0.substract.press", Outcome::Bound},
    {"keyb0.0.double", Outcome::Bound},
    {"mouse0.+x", Outcome::Bound},
    {"mouse0.-y", Outcome::Bound},
    {"mouse0.b0.up", Outcome::Bound},
    {"mouse0.b1.long", Outcome::Bound},
    {"joy1.b7.double", Outcome::Bound},
    {"joy0.b0.down", Outcome::Bound},
    {"joy0.b31.up", Outcome::Bound},
    {"joy1.left.press", Outcome::Bound},
    {"joy0.up.long", Outcome::Bound},
    // Refused by the grammar.
    {"mouse0.b2.down", Outcome::Usage},
    {"keyb0.nokey.up", Outcome::Usage},
    {"keyb0.a.held", Outcome::Usage},
    {"keyb0.A.down", Outcome::Usage},
    {"keyb0.a", Outcome::Usage},
    {"keyb0.a.down.x", Outcome::Usage},
    {"joy0.b32.down", Outcome::Usage},
    {"joy0.b-1.down", Outcome::Usage},
    {"joy0.b.down", Outcome::Usage},
    {"joy0.bx.down", Outcome::Usage},
    {"joy0.b99999999999.down", Outcome::Usage},  // out of range, not wrapped
    {"joy0.b4294967296.down", Outcome::Usage},
    {"joy2.b1.down", Outcome::Usage},
    {"joy0.b1", Outcome::Usage},
    {"mouse0", Outcome::Usage},
    {"mouse0.+q", Outcome::Usage},
    {"mouse0.x+", Outcome::Usage},
    {"mouse0.+", Outcome::Usage},
    {"mouse0.b0", Outcome::Usage},
    {"mouse0.b0.click", Outcome::Usage},
    {"mouse1.b0.down", Outcome::Usage},
    {"keyboard.a.down", Outcome::Usage},
    {"", Outcome::Usage},
    {"&&", Outcome::Usage},
    {"...", Outcome::Usage},
    // Accepted by the grammar, but no frame ever carries them.
    {"keyb0..a.down", Outcome::NeverFires},
    {".keyb0.a.down", Outcome::NeverFires},
    {"keyb0.a.down.", Outcome::NeverFires},
    {"joy0.b 5.down", Outcome::NeverFires},
    {"joy0.b+5.down", Outcome::NeverFires},
    {"joy0.b05.down", Outcome::NeverFires},
    {"joy0.b5x.down", Outcome::NeverFires},
    {"joy1.b-0.up", Outcome::NeverFires},
    {"mouse0.+xyz", Outcome::NeverFires},
    {"mouse0.b0.down.extra", Outcome::NeverFires},
};

class EventStrings : public testkit::EngineTest {
protected:
    InputManager* input() { return Singleton<InputManager>::instance(); }
    // Counts the bind warnings in the whole log so far, so a caller compares the count before and
    // after a call. rfind with position 0 can match at the start of an entry only, which makes it
    // a prefix test.
    long warnings()
    {
        const auto entries = testkit::logEntries(logText());
        return std::count_if(entries.begin(), entries.end(),
                             [](const std::string& e) { return e.rfind("1:bind(): event string", 0) == 0; });
    }
};

TEST_F(EventStrings, GrammarTable)
{
    for (const Row& row : kRows) {
        // The grammar itself accepts everything but the usage rows; only bind
        // looks further.
        EXPECT_EQ(input()->checkEventString(row.text), row.outcome != Outcome::Usage) << '"' << row.text << '"';
    }
}

TEST_F(EventStrings, BindRefusesWhatCanNeverFire)
{
    for (const Row& row : kRows) {
        // All rows share one manager and one log, so the count is taken afresh for each row.
        const long before = warnings();
        switch (row.outcome) {
        case Outcome::Usage:
            // The refusal is an exception carrying the usage text, and it must leave no line in
            // the log as well.
            EXPECT_EQ(testkit::messageOf([&] { input()->bind(row.text, "b", ""); }), InputManager::kUsage)
                << '"' << row.text << '"';
            EXPECT_EQ(warnings(), before) << row.text;
            break;
        case Outcome::NeverFires:
            EXPECT_NO_THROW(input()->bind(row.text, "b", "")) << row.text;
            // Exactly one new line for the one bad string; the call itself returns normally.
            EXPECT_EQ(warnings(), before + 1) << row.text;
            break;
        case Outcome::Bound:
            EXPECT_NO_THROW(input()->bind(row.text, "b", "")) << row.text;
            EXPECT_EQ(warnings(), before) << row.text;
            break;
        }
    }
    // The counts above prove that a line was written, not what it says. This checks one full text:
    // b05 is read as button 5 and written back as b5, and since the two spellings differ the
    // binding is refused.
    const auto entries = testkit::logEntries(logText());
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                        "1:bind(): event string \"joy0.b05.down\" can never occur (it would read \"joy0.b5.down\"); "
                        "binding b refused."),
              entries.end());
}

TEST_F(EventStrings, AnInvalidStringAnywhereInTheListBindsNothing)
{
    // The bad string comes second, so a valid first string must not save the list.
    EXPECT_THROW(input()->bind("keyb0.a.down&keyb0.nokey.up", "x", ""), Exception);
    // One string of each outcome: the first could be bound, the second would earn a log line, the
    // third breaks the grammar. The exception must win although the string that can never fire
    // stands before the refused one.
    EXPECT_THROW(input()->bind("keyb0.a.down&keyb0..b.up&mouse0.b2.up", "x", ""), Exception);
    EXPECT_EQ(warnings(), 0);  // the grammar is checked over every string first
}

// A plain TEST without the engine fixture: the manager is constructed but init() is not called on
// it, and each of these calls must throw.
TEST(EventStringsUninitialised, BindAndUnbindNeedAnInitialisedManager)
{
    InputManager manager;
    // The string itself is well formed, so the exception comes from the manager's state and not
    // from the grammar.
    EXPECT_THROW(manager.bind("keyb0.a.down", "x", ""), Exception);
    EXPECT_THROW(manager.unbindAll(), Exception);
    EXPECT_THROW(manager.update(), Exception);
}

}  // namespace
