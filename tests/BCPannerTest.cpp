#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCSampleLoops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using testhelpers::Texts;

constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Number of samples the ramp takes to reach a new target.
int stepsOf(juce::SmoothedValue<float> ramp)
{
    ramp.setTargetValue(ramp.getTargetValue() + 1.0f);
    int steps = 0;
    while (ramp.isSmoothing() && steps < 100000)
    {
        ramp.getNextValue();
        ++steps;
    }
    return steps;
}

struct BCPannerTest : testing::Test
{
    BCProcessor processor;
    BCPanner& panner = processor.manager.panner;
    testhelpers::Recorder log{panner};
};
} // namespace

TEST_F(BCPannerTest, StartsCentredWithAFullChunkRamp)
{
    EXPECT_EQ(BCModelTestAccess::manager(panner), &processor.manager);
    EXPECT_EQ(BCModelTestAccess::playhead(panner), &processor.manager.playhead);
    EXPECT_EQ(panner.snapshot().lastPan, 0.0f);
    EXPECT_EQ(BCModelTestAccess::panRamp(panner).getCurrentValue(), 0.0f);
    EXPECT_EQ(BCModelTestAccess::panRamp(panner).getTargetValue(), 0.0f);
    EXPECT_EQ(stepsOf(BCModelTestAccess::panRamp(panner)), 34);
    EXPECT_EQ(BCModelTestAccess::numChannels(panner), 0);
    EXPECT_EQ(panner.snapshot().smooth, 0.1f);
    EXPECT_EQ(panner.snapshot().threshold, 1.0f);
    EXPECT_FALSE(panner.snapshot().reverseThresholdActive);

    panner.setSmooth(0.1f); // equal: the ramp keeps its full chunk
    EXPECT_EQ(stepsOf(BCModelTestAccess::panRamp(panner)), 34);
    EXPECT_TRUE(log.of("smoothChanged").empty());
}

TEST_F(BCPannerTest, ChunkLengthAndRampStepsFollowTheSmoothing)
{
    struct Case
    {
        float smooth;
        int chunk, steps;
    };
    const Case cases[] = {
        {0.0f, 16, 8},   {0.1f, 34, 17},   {0.25f, 62, 31},  {0.3f, 71, 35},
        {0.5f, 108, 54}, {0.75f, 154, 77}, {1.0f, 200, 100},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.smooth);
        EXPECT_EQ(BCPanner::chunkLength(c.smooth), c.chunk);
        EXPECT_EQ(BCPanner::rampSteps(c.smooth), c.steps);

        // A ramp under way is stopped at its target.
        BCModelTestAccess::panRamp(panner).setTargetValue(
            BCModelTestAccess::panRamp(panner).getTargetValue() + 0.5f);
        BCModelTestAccess::panRamp(panner).getNextValue();
        panner.setSmooth(c.smooth);
        EXPECT_EQ(panner.snapshot().smooth, c.smooth);
        EXPECT_EQ(stepsOf(BCModelTestAccess::panRamp(panner)), c.steps);
        EXPECT_FALSE(BCModelTestAccess::panRamp(panner).isSmoothing());
        EXPECT_EQ(BCModelTestAccess::panRamp(panner).getCurrentValue(),
                  BCModelTestAccess::panRamp(panner).getTargetValue());
    }
    EXPECT_EQ(log.of("smoothChanged"), (Texts{"0", "0.1", "0.25", "0.3", "0.5", "0.75", "1"}));
}

TEST_F(BCPannerTest, BadSmoothingIsClampedAndNeverStallsTheChunkLoop)
{
    struct Case
    {
        float in, stored;
    };
    const Case cases[] = {{0.5f, 0.5f},     {-3.0f, 0.0f}, {7.0f, 1.0f},
                          {nanValue, 1.0f}, {-inf, 0.0f},  {inf, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        panner.setSmooth(c.in);
        EXPECT_EQ(panner.snapshot().smooth, c.stored);
        EXPECT_GE(BCPanner::chunkLength(panner.snapshot().smooth), 16);
        EXPECT_LE(BCPanner::chunkLength(panner.snapshot().smooth), 200);
    }

    // Whatever the field holds, a chunk is at least 16 samples long.
    for (float v : {nanValue, -inf, inf, -1e30f, 1e30f})
    {
        EXPECT_GE(BCPanner::chunkLength(v), 16) << v;
        EXPECT_LE(BCPanner::chunkLength(v), 200) << v;
    }
}

TEST_F(BCPannerTest, ThresholdAndDirectionNotifyOnChange)
{
    panner.setThreshold(1.0f);
    panner.setThreshold(0.4f);
    panner.setThreshold(0.4f);
    panner.setReverseThresholdActive(false);
    panner.setReverseThresholdActive(true);
    panner.setReverseThresholdActive(true);
    EXPECT_EQ(log.of("thresholdChanged"), Texts{"0.4"});
    EXPECT_EQ(log.of("reversethresholdActiveChanged"), Texts{"true"});

    const std::pair<float, float> bad[] = {{nanValue, 0.4f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {inf, 1.0f}};
    for (auto [in, stored] : bad)
    {
        panner.setThreshold(in);
        EXPECT_EQ(panner.snapshot().threshold, stored) << in;
    }
}

TEST_F(BCPannerTest, ChannelCountFitsItsByte)
{
    const std::pair<int, int> cases[] = {{2, 2}, {1, 1}, {0, 0}, {-1, 0}, {300, 255}};
    for (auto [in, out] : cases)
    {
        panner.setNumChannels(in);
        EXPECT_EQ(BCModelTestAccess::numChannels(panner), out) << in;
    }
}

// The pans of a run of chunks match the ramp stepped sample by sample, sum for sum where they are
// chains of sums, and within the bound that BCPanRamp gives where a short ramp is computed straight
// from its start: ramps that arrive inside their chunk (more of them than are stepped side by side
// at once), run on past it, were never started, or end in the centre or within a millionth of
// silence, and a last chunk cut short.
TEST(BCPanRampTest, RampsChunksAsTheRampSteppedSampleBySampleWould)
{
    struct Case
    {
        int steps, chunkLength, numSamples;
        std::vector<float> targets;
    };
    std::vector<float> alternating, swinging;
    for (int c = 0; c < BCPanRamp::maxSamples / 8; ++c)
        alternating.push_back(c % 2 == 0 ? 0.7f : -0.45f);
    for (int c = 0; c < 12; ++c)
        swinging.push_back(c % 2 == 0 ? 0.9f - 0.1f * (float)c : -0.3f);

    const Case cases[] = {
        {17, 34, 34 * 6 + 20, {0.8f, -0.6f, -0.6f, 0.1f, 1.0f, 0.0f, -0.3f}},
        {100, 32, 5 * 32, {-0.6f, -0.6f, 0.4f, 0.4f, 0.4f}},
        {4, 8, BCPanRamp::maxSamples, alternating},
        {30, 40, 12 * 40, swinging},
        {8, 16, 3 * 16, {0.9999996f, 0.9999996f, -0.9999996f}},
        {34, 68, 2 * 68, {-1.0f, 1.0f}},
        {1, 5, 10, {1.0f, -1.0f}},
        {0, 20, 40, {0.9f, 0.1f}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, chunks of " << c.chunkLength);
        BCPanRamp ramp;
        ramp.reset(c.steps);
        ramp.setCurrentAndTargetValue(0.25f);
        juce::SmoothedValue<float> stepped = ramp;

        // The gains each side gets, as the sample-by-sample loop gave them.
        std::vector<float> leftGains, rightGains;
        float expectedLastPan = -2.0f;
        for (int start = 0, chunk = 0; start < c.numSamples; start += c.chunkLength, ++chunk)
        {
            const float target = c.targets[(size_t)chunk];
            stepped.setTargetValue(target);
            const bool moving = stepped.isSmoothing();
            for (int i = start; i < juce::jmin(c.numSamples, start + c.chunkLength); ++i)
            {
                float gain;
                float p = target;
                if (moving)
                {
                    p = stepped.getNextValue();
                    expectedLastPan = p;
                    gain = 1.0f - std::abs(p);
                }
                else
                {
                    gain = 1.0f - std::abs(target);
                    gain = std::abs(gain) < 1.0e-6f ? 0.0f : gain;
                }
                leftGains.push_back(p > 0.0f ? gain : 1.0f);
                rightGains.push_back(p > 0.0f ? 1.0f : gain);
            }
        }

        std::vector<float> pans((size_t)c.numSamples);
        const float lastPan = ramp.rampChunks(pans.data(), c.numSamples, c.chunkLength, c.targets.data(), -2.0f);
        EXPECT_EQ(lastPan, expectedLastPan);
        EXPECT_EQ(ramp.isSmoothing(), stepped.isSmoothing());
        EXPECT_EQ(ramp.getCurrentValue(), stepped.getCurrentValue());

        // Panning a row of ones leaves the gains. A ramp that lands inside a whole chunk in at most
        // directSteps steps is computed straight; those ramps here all land.
        std::vector<float> left((size_t)c.numSamples, 1.0f), right = left;
        float leftPeak = 0.0f, rightPeak = 0.0f;
        BCSampleLoops::pan(left.data(), right.data(), pans.data(), c.numSamples, leftPeak, rightPeak);
        const bool direct = c.steps >= 1 && c.steps - 1 <= BCPanRamp::directSteps && c.steps <= c.chunkLength;
        const float tolerance = direct ? BCPanRamp::directTolerance : 0.0f;
        float largest = 0.0f;
        for (size_t i = 0; i < left.size(); ++i)
            largest = juce::jmax(largest, std::abs(left[i] - leftGains[i]), std::abs(right[i] - rightGains[i]));
        EXPECT_LE(largest, tolerance);
    }
}

// Peaks of rows long and short, wherever the loudest sample or a NaN stands; panning measures what
// it leaves.
TEST(BCSampleLoopsTest, PeaksAreTheLargestMagnitudeAndANaNAnywhereIsNaN)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    for (const int length : {0, 1, 7, 8, 33, 512})
    {
        for (int at = 0; at < length; at += juce::jmax(1, length / 5))
        {
            SCOPED_TRACE(testing::Message() << length << " samples, at " << at);
            std::vector<float> row((size_t)length);
            for (int i = 0; i < length; ++i)
                row[(size_t)i] = 0.25f * std::sin((float)i);

            row[(size_t)at] = -0.9f;
            EXPECT_EQ(BCSampleLoops::peak(row.data(), length), 0.9f);
            row[(size_t)at] = inf;
            EXPECT_EQ(BCSampleLoops::peak(row.data(), length), inf);
            row[(size_t)at] = nan;
            EXPECT_TRUE(std::isnan(BCSampleLoops::peak(row.data(), length)));

            // Full left: the right side is what it was, the left silent.
            row[(size_t)at] = -0.9f;
            std::vector<float> left = row, right = row, pans((size_t)length, 1.0f);
            float leftPeak = 0.0f, rightPeak = 0.5f;
            BCSampleLoops::pan(left.data(), right.data(), pans.data(), length, leftPeak, rightPeak);
            EXPECT_EQ(leftPeak, 0.0f);
            EXPECT_EQ(rightPeak, 0.9f);
        }
    }
    EXPECT_EQ(BCSampleLoops::peak(nullptr, 0), 0.0f);
}
