/*
 * Checks how a VariableManager ties a name to one value type, through the values it returns and
 * the exact text of its errors. Each test builds its own manager, so no name carries over between
 * tests. Failing calls go to messageOf as lambdas, and rewording an engine message breaks the
 * comparison.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Exception.h"
#include "engine/variables/Variable.h"
#include "support/TestSupport.h"

namespace {

using vorl::VariableManager;
using vorl::testkit::messageOf;

TEST(Variables, TypeIsFixedByTheFirstSet)
{
    VariableManager m;
    m.seti("goal", 5);
    // The refused setf must leave the stored 5 alone; the seti to 7 further down shows that the
    // type is fixed, not the value.
    EXPECT_EQ(messageOf([&] { m.setf("goal", 1.5f); }), "Variable::setf() variable is not of type FLOAT.");
    EXPECT_EQ(m.geti("goal"), 5);
    m.seti("goal", 7);
    EXPECT_EQ(m.geti("goal"), 7);
}

TEST(Variables, TypedFailuresOfEveryType)
{
    VariableManager m;
    // A BOOL cannot make getb fail, so the STRING below supplies that mismatch.
    m.setb("flag", true);
    m.sets("text", "hello");
    // clang-format off
    struct Case { std::function<void()> call; const char* message; } cases[] = {
        {[&] { m.geti("flag"); }, "Variable::seti() variable is not of type INT."},
        {[&] { m.getf("flag"); }, "Variable::setf() variable is not of type FLOAT."},
        {[&] { m.gets("flag"); }, "Variable::sets() variable is not of type STRING."},
        {[&] { m.getb("text"); }, "Variable::setb() variable is not of type BOOL."},
        {[&] { m.getv("text"); }, "Variable::setv() variable is not of type VECTOR2."},
        {[&] { m.geti("nope"); }, "VariableManager: INT variable nope does not exist."},
        {[&] { m.getf("nope"); }, "VariableManager: FLOAT variable nope does not exist."},
        {[&] { m.gets("nope"); }, "VariableManager: STRING variable nope does not exist."},
        {[&] { m.getb("nope"); }, "VariableManager: BOOL variable nope does not exist."},
        {[&] { m.getv("nope"); }, "VariableManager: VECTOR2 variable nope does not exist."},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(messageOf(c.call), c.message);
    // A failed get does not create the name.
    EXPECT_EQ(messageOf([&] { m.getb("nope"); }), "VariableManager: BOOL variable nope does not exist.");
    EXPECT_EQ(m.gets("text"), "hello");
}

TEST(Variables, GetVariableAddsAnUntypedName)
{
    VariableManager m;
    // The lookup itself inserts the name, unlike the typed getters.
    EXPECT_EQ(m.getVariable("fresh").getType(), vorl::Variable::UNTYPED);
    // Now the name exists: a getter reports the type, not the missing name.
    EXPECT_EQ(messageOf([&] { m.geti("fresh"); }), "Variable::seti() variable is not of type INT.");
    // The failed geti did not fix the type as INT, so this first set can still make it VECTOR2.
    m.setv("fresh", {1, 2});
    EXPECT_EQ(m.getv("fresh"), vorl::Vector2(1, 2));
    EXPECT_EQ(m.getVariable("fresh").getv(), vorl::Vector2(1, 2));
}

TEST(Variables, ReleaseEmptiesTheTable)
{
    VariableManager m;
    m.init();
    m.setf("speed", 2.5f);
    EXPECT_FLOAT_EQ(m.getf("speed"), 2.5f);
    m.release();
    // The missing-name message, not a type mismatch, proves that the entry itself is gone and not
    // merely its value.
    EXPECT_EQ(messageOf([&] { m.getf("speed"); }), "VariableManager: FLOAT variable speed does not exist.");
}

}  // namespace
