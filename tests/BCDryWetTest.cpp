#include "BCProcessor.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct DryWetLog : BCDryWet::Listener
{
    void dryWetChanged(float v) override { amounts.push_back(v); }
    void byPassActiveChanged(bool v) override { byPass.push_back(v); }
    void acrossStateChanged(bool v) override { across.push_back(v); }

    std::vector<float> amounts;
    std::vector<bool> byPass, across;
};

struct BCDryWetTest : testing::Test
{
    BCProcessor processor;
    BCDryWet& dryWet = processor.manager.dryWet;
    DryWetLog log;
    const BCConnection connection = dryWet.listeners.connect(&log);
};
} // namespace

TEST_F(BCDryWetTest, StartsFullyWetAndSwitchedOn)
{
    EXPECT_EQ(dryWet.manager, &processor.manager);
    EXPECT_EQ(dryWet.dryWetAmount, 1.0f);
    EXPECT_EQ(dryWet.lastWet, -1.0f);
    EXPECT_TRUE(dryWet.byPassActive);
    EXPECT_FALSE(dryWet.acrossActive);
    EXPECT_EQ(dryWet.getWetGain(), 1.0f);
}

TEST_F(BCDryWetTest, AcrossInvertsTheSwitchForTheWetGain)
{
    struct Case
    {
        bool on, across;
        float gain;
    };
    const Case cases[] = {{true, false, 0.7f}, {false, true, 0.7f}, {true, true, 0.0f}, {false, false, 0.0f}};

    dryWet.setDryWet(0.7f);
    for (const auto& c : cases)
    {
        dryWet.setByPassActive(c.on);
        dryWet.setAcrossActive(c.across);
        EXPECT_EQ(dryWet.getWetGain(), c.gain) << c.on << c.across;
    }
    EXPECT_EQ(log.amounts, std::vector<float>{0.7f});
    EXPECT_EQ(log.byPass, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(log.across, (std::vector<bool>{true, false}));
}

TEST_F(BCDryWetTest, AmountNeverBoostsNorTurnsNaN)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {{0.5f, 0.5f},  {nan, 0.5f}, {1.5f, 1.0f},
                                             {-0.5f, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}};
    for (auto [in, stored] : cases)
    {
        dryWet.setDryWet(in);
        EXPECT_EQ(dryWet.dryWetAmount, stored) << in;
    }
    dryWet.setDryWet(0.0f); // equal
    EXPECT_EQ(log.amounts, (std::vector<float>{0.5f, 1.0f, 0.0f, 1.0f, 0.0f}));
}
