// The interpolators at their turning points.
#include <gtest/gtest.h>

#include <vector>

#include "engine/triggers/Ipol.h"

namespace {

using vorl::HarmonicIpol;
using vorl::LinearIpol;

TEST(LinearIpol, SwingsToTheFarEndAndBackWithoutEnd)
{
    float value = 99.0f;
    LinearIpol<float> ipol(&value, 0.0f, -25.0f, 1.0);
    EXPECT_EQ(value, 0.0f);  // the start is written at once
    const std::vector<float> expected = {-6.25f, -12.5f, -18.75f, -25.0f, -18.75f, -12.5f,
                                         -6.25f, 0.0f,   -6.25f,  -12.5f, -18.75f, -25.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ipol.update(0.25);
        EXPECT_FLOAT_EQ(value, expected[i]) << "step " << i + 1;
    }
    EXPECT_EQ(ipol.getElapsed(), 0.0);  // at a turning point
}

TEST(LinearIpol, DropsTheTimeBeyondTheEnd)
{
    float value = 0.0f;
    LinearIpol<float> ipol(&value, 0.0f, 10.0f, 1.0);
    ipol.update(1.7);
    EXPECT_EQ(value, 10.0f);
    ipol.update(0.5);  // back from 10, with the 0.7 s overshoot dropped
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST(LinearIpol, ResetKeepsTheShareOfTheWayOrStartsAnew)
{
    struct ResetCase {
        bool keep;
        double elapsedAfter;
        float valueAfterNextStep;  // one 0.5 s step after the reset
    };
    // Half of the old way is done at the reset. Kept, that is 1.0 s of the new 2.0 s, so the next
    // step reaches 1.5 / 2.0 * 100 = 75. Started anew, it reaches 0.5 / 2.0 * 100 = 25.
    const ResetCase cases[] = {{true, 1.0, 75.0f}, {false, 0.0, 25.0f}};
    for (const ResetCase& c : cases) {
        float value = 0.0f;
        LinearIpol<float> ipol(&value, 0.0f, 10.0f, 2.0);
        ipol.update(1.0);  // half way
        ipol.reset(0.0f, 100.0f, 2.0 * 1.0, c.keep);
        EXPECT_FLOAT_EQ(value, 5.0f) << "the target waits for the next update";
        EXPECT_DOUBLE_EQ(ipol.getElapsed(), c.elapsedAfter);
        ipol.update(0.5);
        EXPECT_FLOAT_EQ(value, c.valueAfterNextStep);
    }
}

TEST(LinearIpol, ResetToAnotherDurationKeepsTheShareNotTheSeconds)
{
    struct ResetCase {
        double newDuration;
        double elapsedAfter;       // half of the new duration
        float valueAfterNextStep;  // one 0.5 s step after the reset
    };
    const ResetCase cases[] = {{4.0, 2.0, 62.5f}, {1.0, 0.5, 100.0f}};
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.newDuration);
        float value = 0.0f;
        LinearIpol<float> ipol(&value, 0.0f, 10.0f, 2.0);
        ipol.update(1.0);  // half way
        ipol.reset(0.0f, 100.0f, c.newDuration, true);
        EXPECT_DOUBLE_EQ(ipol.getElapsed(), c.elapsedAfter);
        EXPECT_DOUBLE_EQ(ipol.getDuration(), c.newDuration);
        ipol.update(0.5);
        EXPECT_FLOAT_EQ(value, c.valueAfterNextStep);
    }
}

TEST(LinearIpol, ZeroDurationIsAtTheFarEndAtOnce)
{
    float value = 0.0f;
    LinearIpol<float> ipol(&value, 1.0f, 3.0f, 0.0);
    // With no duration each update is a whole way, even one of zero seconds: this one lands on 3,
    // the next one back on 1.
    ipol.update(0.0);
    EXPECT_EQ(value, 3.0f);
    ipol.update(0.016);
    EXPECT_EQ(value, 1.0f);
    ipol.reset(0.0f, 2.0f, 1.0, true);  // from a zero duration: no share to keep
    EXPECT_EQ(ipol.getElapsed(), 0.0);
    ipol.update(0.5);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST(HarmonicIpol, SwingsAroundTheValueItStartedFrom)
{
    struct Sample {
        double step;
        float value;
    };
    float value = 5.0f;
    HarmonicIpol<float> ipol(&value, 1.0f, 2.0, 0.0);
    EXPECT_EQ(value, 5.0f);
    // The samples follow 5 + cos(pi * t) at t = 0, 0.5, 1, 1.5 and 2. The constructor leaves the 5
    // alone, and the first update jumps to the crest even though no time has passed.
    const Sample samples[] = {{0.0, 6.0f}, {0.5, 5.0f}, {0.5, 4.0f}, {0.5, 5.0f}, {0.5, 6.0f}};
    for (const Sample& s : samples) {
        ipol.update(s.step);
        EXPECT_NEAR(value, s.value, 1e-6) << "at " << ipol.getElapsed() << " s";
    }
}

TEST(HarmonicIpol, ZeroPeriodHoldsTheValueAtThePhase)
{
    float value = 2.0f;
    HarmonicIpol<float> ipol(&value, 3.0f, 0.0, 0.0);
    // A zero period must not be divided by. The value goes to the crest, 2 + 3 = 5, and stays
    // there however much time passes.
    ipol.update(0.0);
    EXPECT_EQ(value, 5.0f);
    ipol.update(0.25);
    EXPECT_EQ(value, 5.0f);
}

TEST(HarmonicIpol, ThePhaseShiftsTheSwing)
{
    // Amplitude 1 and period 2 s on a target of 5: a quarter period on from
    // its start at phase pi / 2, half a period at pi.
    struct Sample {
        double step;
        float value;
    };
    struct PhaseCase {
        double phase;
        std::vector<Sample> samples;
    };
    const double pi = 3.14159265358979;
    const PhaseCase cases[] = {
        {pi / 2, {{0.0, 5.0f}, {0.5, 4.0f}, {0.5, 5.0f}, {0.5, 6.0f}, {0.5, 5.0f}}},
        {pi, {{0.0, 4.0f}, {0.5, 5.0f}, {0.5, 6.0f}, {0.5, 5.0f}, {0.5, 4.0f}}},
        {-pi / 2, {{0.0, 5.0f}, {0.5, 6.0f}, {0.5, 5.0f}}},
    };
    for (const PhaseCase& c : cases) {
        float value = 5.0f;
        HarmonicIpol<float> ipol(&value, 1.0f, 2.0, c.phase);
        for (const Sample& s : c.samples) {
            ipol.update(s.step);
            EXPECT_NEAR(value, s.value, 1e-6) << "phase " << c.phase << " at " << ipol.getElapsed() << " s";
        }
    }
    // Without a period the value stays where the phase puts it.
    float held = 2.0f;
    HarmonicIpol<float> still(&held, 3.0f, 0.0, pi);
    still.update(0.25);
    EXPECT_NEAR(held, -1.0f, 1e-6);
}

}  // namespace
