#include "BCProcessor.h"
#include "ProcessorTestHelpers.h"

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
    EXPECT_EQ(panner.manager, &processor.manager);
    EXPECT_EQ(panner.playhead, &processor.manager.playhead);
    EXPECT_EQ(panner.lastPan, 0.0f);
    EXPECT_EQ(panner.panRamp.getCurrentValue(), 0.0f);
    EXPECT_EQ(panner.panRamp.getTargetValue(), 0.0f);
    EXPECT_EQ(stepsOf(panner.panRamp), 34);
    EXPECT_EQ(panner.numChannels, 0);
    EXPECT_EQ(panner.smooth, 0.1f);
    EXPECT_EQ(panner.threshold, 1.0f);
    EXPECT_FALSE(panner.reverseThresholdActive);

    panner.setSmooth(0.1f); // equal: the ramp keeps its full chunk
    EXPECT_EQ(stepsOf(panner.panRamp), 34);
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
        panner.panRamp.setTargetValue(panner.panRamp.getTargetValue() + 0.5f);
        panner.panRamp.getNextValue();
        panner.setSmooth(c.smooth);
        EXPECT_EQ(panner.smooth, c.smooth);
        EXPECT_EQ(stepsOf(panner.panRamp), c.steps);
        EXPECT_FALSE(panner.panRamp.isSmoothing());
        EXPECT_EQ(panner.panRamp.getCurrentValue(), panner.panRamp.getTargetValue());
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
        EXPECT_EQ(panner.smooth, c.stored);
        EXPECT_GE(BCPanner::chunkLength(panner.smooth), 16);
        EXPECT_LE(BCPanner::chunkLength(panner.smooth), 200);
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
        EXPECT_EQ(panner.threshold, stored) << in;
    }
}

TEST_F(BCPannerTest, ChannelCountFitsItsByte)
{
    const std::pair<int, int> cases[] = {{2, 2}, {1, 1}, {0, 0}, {-1, 0}, {300, 255}};
    for (auto [in, out] : cases)
    {
        panner.setNumChannels(in);
        EXPECT_EQ(panner.numChannels, out) << in;
    }
}

TEST_F(BCPannerTest, ChangesFromTheAudioThreadAreToldOnce)
{
    testhelpers::runOnWorkerThread(
        [&]
        {
            panner.setSmooth(0.2f);
            panner.setSmooth(0.6f);
        });
    EXPECT_TRUE(log.of("smoothChanged").empty());
    testhelpers::pumpMessages();
    EXPECT_EQ(log.of("smoothChanged"), Texts{"0.6"});
}

// Chunks panned at once match the ramp stepped sample by sample, sum for sum: ramps that arrive
// inside their chunk (queued, more than four of them), run on past it, were never started, or end
// in the centre.
TEST(BCPanRampTest, PansChunksAsTheRampSteppedSampleBySampleWould)
{
    struct Case
    {
        int steps;
        std::vector<std::pair<float, int>> chunks; // target, samples
    };
    const Case cases[] = {
        {17, {{0.8f, 34}, {-0.6f, 34}, {-0.6f, 34}, {0.1f, 34}, {1.0f, 34}, {0.0f, 34}, {-0.3f, 20}}},
        {100, {{-0.6f, 200}, {0.4f, 32}, {-0.2f, 32}, {0.9f, 200}, {0.9f, 16}}},
        {8, {{0.3f, 16}, {0.3f, 16}, {-0.7f, 3}, {-0.7f, 16}}},
        {34, {{-1.0f, 34}, {1.0f, 34}}},
        {1, {{1.0f, 5}, {-1.0f, 5}}},
        {54, {{0.2f, 1}, {-0.2f, 1}, {0.5f, 60}}},
        {0, {{0.9f, 20}, {0.1f, 20}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, first target " << c.chunks.front().first);
        BCPanRamp ramp;
        ramp.reset(c.steps);
        ramp.setCurrentAndTargetValue(0.25f);
        juce::SmoothedValue<float> stepped = ramp;

        int total = 0;
        for (const auto& chunk : c.chunks)
            total += chunk.second;
        juce::AudioBuffer<float> panned(2, total), expected(2, total);
        for (int i = 0; i < total; ++i)
            for (int ch = 0; ch < 2; ++ch)
                panned.setSample(ch, i, 0.5f - 0.001f * (float)(i + ch));
        expected.makeCopyOf(panned);

        int start = 0;
        for (const auto& [target, length] : c.chunks)
        {
            ramp.setTargetValue(target);
            stepped.setTargetValue(target);
            float lastPan = 0.0f;
            for (int i = start; i < start + length; ++i)
            {
                lastPan = stepped.getNextValue();
                expected.getWritePointer(lastPan <= 0.0f ? 1 : 0)[i] *= 1.0f - std::abs(lastPan);
            }
            EXPECT_EQ(ramp.pan(panned.getWritePointer(0, start), panned.getWritePointer(1, start), length),
                      lastPan);
            EXPECT_EQ(ramp.isSmoothing(), stepped.isSmoothing());
            EXPECT_EQ(ramp.getCurrentValue(), stepped.getCurrentValue());
            start += length;
        }
        ramp.panQueued();

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < total; ++i)
                EXPECT_EQ(panned.getSample(ch, i), expected.getSample(ch, i)) << ch << ", " << i;
    }
}
