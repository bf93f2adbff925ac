#include "BCProcessor.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct SequencerLog : BCSequencer::Listener
{
    void gridQuantizationChanged(BCGridQuantization g) override { grids.push_back(g); }
    void gridQuantizationActiveChanged(bool a) override { snaps.push_back(a); }
    void infintiyActiveChanged(bool a) override { endless.push_back(a); }
    void infinityStepsChanged(unsigned char s) override { steps.push_back(s); }

    std::vector<int> grids, steps;
    std::vector<bool> snaps, endless;
};

struct BCSequencerTest : testing::Test
{
    BCProcessor processor;
    BCSequencer& sequencer = processor.manager.sequencer;
    SequencerLog log;
    const BCConnection connection = sequencer.listeners.connect(&log);
};
} // namespace

TEST_F(BCSequencerTest, StartsOnASixteenthGridWithSnappingAndNoEndlessMode)
{
    EXPECT_EQ(&sequencer.manager, &processor.manager);
    EXPECT_EQ(sequencer.playhead, &processor.manager.playhead);
    EXPECT_EQ(sequencer.curve, &processor.manager.curve);
    EXPECT_EQ(sequencer.gridQuantization, 7);
    EXPECT_TRUE(sequencer.gridQuantizationActive);
    EXPECT_FALSE(sequencer.infinityActive);
    // The model's own default is 4 passes; the processor starts it from the host parameter's 1.
    EXPECT_EQ(sequencer.infinitySteps, 1);
    EXPECT_EQ(sequencer.infinityPassCount, 0);
    EXPECT_EQ(sequencer.infinityLastStep, -1.0f);
}

TEST_F(BCSequencerTest, GridAndSnapNotifyOnlyOnChange)
{
    sequencer.setGridQuantization(7);
    sequencer.setGridQuantization(3);
    sequencer.setGridQuantization(3);
    sequencer.setGridQuantizationActive(true);
    sequencer.setGridQuantizationActive(false);
    EXPECT_EQ(log.grids, std::vector<int>{3});
    EXPECT_EQ(log.snaps, std::vector<bool>{false});
}

TEST_F(BCSequencerTest, GridOutsideTheTableIsClamped)
{
    const std::pair<int, int> cases[] = {{0, 0},
                                         {11, 11},
                                         {12, 11},
                                         {1000, 11},
                                         {-1, 0},
                                         {5, 5},
                                         {std::numeric_limits<int>::min(), 0},
                                         {std::numeric_limits<int>::max(), 11}};
    for (auto [in, out] : cases)
    {
        sequencer.setGridQuantization(in);
        EXPECT_EQ(sequencer.gridQuantization, out) << in;
        EXPECT_GE(BCGlobal::BCGridQuantizationValues[sequencer.gridQuantization], 1);
    }
}

TEST_F(BCSequencerTest, EndlessModeRestartsItsPassCount)
{
    sequencer.infinityPassCount = 3;
    sequencer.setInfinityActive(true);
    EXPECT_EQ(sequencer.infinityPassCount, 0);

    sequencer.infinityPassCount = 2;
    sequencer.setInfinityActive(true); // already on: nothing
    EXPECT_EQ(sequencer.infinityPassCount, 2);

    sequencer.setInfinitySteps(4); // same value: still restarts and notifies
    EXPECT_EQ(sequencer.infinityPassCount, 0);

    sequencer.infinityPassCount = 2;
    sequencer.setInfinityActive(false);
    EXPECT_EQ(sequencer.infinityPassCount, 2) << "switching off keeps the count";

    EXPECT_EQ(log.endless, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.steps, std::vector<int>{4});
}

TEST_F(BCSequencerTest, AtLeastOnePassBetweenRandomCurves)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {64, 64}, {200, 200}};
    for (auto [in, out] : cases)
    {
        sequencer.setInfinitySteps((unsigned char)in);
        EXPECT_EQ(sequencer.infinitySteps, out) << in;
    }
}
