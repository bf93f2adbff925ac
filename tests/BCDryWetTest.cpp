/*
 * Checks the dry/wet model that a processor's manager owns: its starting state, how the bypass
 * switch and the across flag combine into the wet gain, and how setDryWet clamps or rejects its
 * input. Each test builds a fresh processor and reaches the model through the manager. It reads
 * the model's snapshot and the change notifications a recorder collects by name, so a test can
 * check which setters announced a change and in what order.
 */
#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using testhelpers::Texts;

struct BCDryWetTest : testing::Test
{
    BCProcessor processor;
    BCDryWet& dryWet = processor.manager.dryWet;
    // Declared after dryWet because members are built in order. The recorder starts listening once
    // the processor is built, so it records only changes made in the test body.
    testhelpers::Recorder log{dryWet};
};
} // namespace

TEST_F(BCDryWetTest, StartsFullyWetAndSwitchedOn)
{
    EXPECT_EQ(BCModelTestAccess::manager(dryWet), &processor.manager);
    EXPECT_EQ(dryWet.snapshot().dryWetAmount, 1.0f);
    EXPECT_EQ(BCModelTestAccess::lastWet(dryWet), -1.0f);
    EXPECT_TRUE(dryWet.snapshot().byPassActive);
    EXPECT_FALSE(dryWet.snapshot().acrossActive);
    // With the switch on and across off, the gain equals the amount, which is 1.
    EXPECT_EQ(dryWet.getWetGain(), 1.0f);
}

TEST_F(BCDryWetTest, AcrossInvertsTheSwitchForTheWetGain)
{
    struct Case
    {
        bool on, across;
        float gain;
    };
    // The gain equals the amount when exactly one of the two flags is set and is zero otherwise:
    // on alone or across alone gives 0.7, and both or neither give 0.
    const Case cases[] = {{true, false, 0.7f}, {false, true, 0.7f}, {true, true, 0.0f}, {false, false, 0.0f}};

    dryWet.setDryWet(0.7f);
    for (const auto& c : cases)
    {
        dryWet.setByPassActive(c.on);
        dryWet.setAcrossActive(c.across);
        EXPECT_EQ(dryWet.getWetGain(), c.gain) << c.on << c.across;
    }
    // Only real changes are announced. The switch starts on, so the first case sends nothing and
    // the next three send off, on, off. Across starts off, so only the second and fourth cases
    // change it.
    EXPECT_EQ(log.of("dryWetChanged"), Texts{"0.7"});
    EXPECT_EQ(log.of("byPassActiveChanged"), (Texts{"false", "true", "false"}));
    EXPECT_EQ(log.of("acrossStateChanged"), (Texts{"true", "false"}));
}

TEST_F(BCDryWetTest, AmountNeverBoostsNorTurnsNaN)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // NaN keeps the amount already stored, 0.5 from the case before. Values out of range and
    // infinities clamp to 0 or 1.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f},  {nan, 0.5f}, {1.5f, 1.0f},
                                             {-0.5f, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}};
    for (auto [in, stored] : cases)
    {
        dryWet.setDryWet(in);
        EXPECT_EQ(dryWet.snapshot().dryWetAmount, stored) << in;
    }
    dryWet.setDryWet(0.0f); // equal
    // There is no entry for NaN, because the amount stays 0.5, and none for the last 0, which
    // equals the value already stored.
    EXPECT_EQ(log.of("dryWetChanged"), (Texts{"0.5", "1", "0", "1", "0"}));
}
