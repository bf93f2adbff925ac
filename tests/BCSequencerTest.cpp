/*
 * Tests the sequencer that a processor's manager owns: its links to the manager, playhead and
 * curve, its starting grid and endless-mode values, how grid indexes are clamped, and which
 * setters send notifications. Each test builds a new processor. The recorder listens to the
 * sequencer from construction on, so every notification a test body causes is captured and
 * compared by name.
 */
#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using testhelpers::Texts;

// Fields are set up in declaration order, so the processor exists before the sequencer reference
// and the recorder are bound to it.
struct BCSequencerTest : testing::Test
{
    BCProcessor processor;
    BCSequencer& sequencer = processor.manager.sequencer;
    testhelpers::Recorder log{sequencer};
};
} // namespace

TEST_F(BCSequencerTest, StartsOnASixteenthGridWithSnappingAndNoEndlessMode)
{
    EXPECT_EQ(&BCModelTestAccess::manager(sequencer), &processor.manager);
    EXPECT_EQ(BCModelTestAccess::playhead(sequencer), &processor.manager.playhead);
    EXPECT_EQ(BCModelTestAccess::curve(sequencer), &processor.manager.curve);
    EXPECT_EQ(sequencer.snapshot().gridQuantization, 7);
    EXPECT_TRUE(sequencer.snapshot().gridQuantizationActive);
    EXPECT_FALSE(sequencer.snapshot().infinityActive);
    // The model's own default is 4 passes; the processor starts it from the host parameter's 1.
    EXPECT_EQ(sequencer.snapshot().infinitySteps, 1);
    EXPECT_EQ(sequencer.snapshot().infinityPassCount, 0);
}

TEST_F(BCSequencerTest, GridAndSnapNotifyOnlyOnChange)
{
    sequencer.setGridQuantization(7);
    // The first call repeats the current 7 and the third repeats 3, so only the change to 3 should
    // be logged.
    sequencer.setGridQuantization(3);
    sequencer.setGridQuantization(3);
    // Snapping is already on, so only the switch to false should be logged.
    sequencer.setGridQuantizationActive(true);
    sequencer.setGridQuantizationActive(false);
    EXPECT_EQ(log.of("gridQuantizationChanged"), Texts{"3"});
    EXPECT_EQ(log.of("gridQuantizationActiveChanged"), Texts{"false"});
}

TEST_F(BCSequencerTest, GridOutsideTheTableIsClamped)
{
    // Each pair is an input index and the index expected back. Anything below 0 becomes 0 and
    // anything above 11 becomes 11, so 1000 gives 11. The int extremes check that clamping holds
    // at the ends of the range.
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
        EXPECT_EQ(sequencer.snapshot().gridQuantization, out) << in;
        // The clamped index must also select a table entry of at least 1.
        EXPECT_GE(BCGlobal::BCGridQuantizationValues[sequencer.snapshot().gridQuantization], 1);
    }
}

TEST_F(BCSequencerTest, EndlessModeRestartsItsPassCount)
{
    // The count is forced above zero so that a restart is visible.
    BCModelTestAccess::infinityPassCount(sequencer) = 3;
    sequencer.setInfinityActive(true);
    EXPECT_EQ(sequencer.snapshot().infinityPassCount, 0);

    BCModelTestAccess::infinityPassCount(sequencer) = 2;
    sequencer.setInfinityActive(true); // already on: nothing
    EXPECT_EQ(sequencer.snapshot().infinityPassCount, 2);

    sequencer.setInfinitySteps(4); // same value: still restarts and notifies
    EXPECT_EQ(sequencer.snapshot().infinityPassCount, 0);

    BCModelTestAccess::infinityPassCount(sequencer) = 2;
    sequencer.setInfinityActive(false);
    EXPECT_EQ(sequencer.snapshot().infinityPassCount, 2) << "switching off keeps the count";

    // The repeated switch-on adds nothing, so only two entries appear.
    EXPECT_EQ(log.of("infintiyActiveChanged"), (Texts{"true", "false"}));
    EXPECT_EQ(log.of("infinityStepsChanged"), Texts{"4"});
}

TEST_F(BCSequencerTest, AtLeastOnePassBetweenRandomCurves)
{
    // A request of 0 is raised to 1, and other values are kept. 200 still fits the unsigned char
    // the setter takes.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {64, 64}, {200, 200}};
    for (auto [in, out] : cases)
    {
        sequencer.setInfinitySteps((unsigned char)in);
        EXPECT_EQ(sequencer.snapshot().infinitySteps, out) << in;
    }
}
