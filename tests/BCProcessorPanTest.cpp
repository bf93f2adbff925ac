#include "../bench/BenchScene.h"
#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The pan loop runs a chunk of samples at once and reads the curve without a search or std::pow for
// each reading. These tests hold it to the loop it replaced, which stepped the ramp and chose the
// channel sample by sample, on the benchmark's signal and curve. The mix is all wet, so the block
// that comes out is the panned signal.

namespace
{
// ---- the earlier pan loop, kept as it was ----------------------------------------------------------

juce::int64 limitPosition(juce::int64 samples)
{
    return juce::jlimit(-BCPlayhead::positionLimit, BCPlayhead::positionLimit, samples);
}

juce::int64 wrapPosition(juce::int64 position, juce::int64 loopSamples)
{
    const auto phase = position % loopSamples;
    return phase < 0 ? phase + loopSamples : phase;
}

juce::int64 loopLengthInSamples(double samples)
{
    return samples >= 1.0 ? (juce::int64)juce::jmin(samples, (double)std::numeric_limits<int>::max()) : 1;
}

float flushed(float gain)
{
    return std::abs(gain) < 1.0e-6f ? 0.0f : gain;
}

float limitUnit(float v)
{
    return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
}

float limitLineEnd(float v)
{
    return juce::jlimit(0.001f, 1.0f, v);
}

// The curve's reading as it was: a search for each reading and the S-curve through std::pow.
float curveValue(const BCCurve& curve, float x)
{
    const auto now = curve.snapshot();
    const auto& points = now.points;
    const auto tension = now.tension;
    if (points.empty())
        return limitUnit(BCCurve::defaultValue);
    if (points.size() == 1)
        return limitUnit(points.front().val);

    x = limitUnit(x);
    auto it =
        std::lower_bound(points.begin(), points.end(), x, [](const auto& p, float v) { return p.pos < v; });
    if (it == points.end())
        it = points.begin();

    const auto& next = *it;
    const auto& prev = it == points.begin() ? points.back() : *(it - 1);
    const float x1 = x < points.front().pos ? prev.pos - 1.0f : prev.pos;
    const float x2 = points.back().pos < x ? next.pos + 1.0f : next.pos;
    const float y1 = prev.val;
    const float y2 = next.val;

    const float width = limitLineEnd(x2) - x1;
    const float line =
        width != 0.0f ? limitUnit(y1 + (limitLineEnd(y2) - y1) * (x - x1) / width) : limitLineEnd(y2);

    switch (prev.type)
    {
        case 2:
            return limitUnit(y1);
        case 1:
        {
            float s;
            if (x >= x2)
                s = y2;
            else if (x <= x1)
                s = y1;
            else
                s = y1 + (y2 - y1) / (1.0f + std::pow((x - x1) / (x2 - x), -tension.exponent));
            return limitUnit(s * tension.blend + line * (1.0f - tension.blend));
        }
        default:
            return line;
    }
}

// Its own ramp and last pan, reading the processor's curve, playhead and panner settings.
struct ReferencePanLoop
{
    void pan(BCManager& model, juce::AudioBuffer<float>& wetCopy, int numSamples, juce::int64 position)
    {
        auto& panner = model.panner;
        if (numSamples <= 0 || BCModelTestAccess::numChannels(panner) == 1 || wetCopy.getNumChannels() < 2)
            return;

        const float level = wetCopy.getMagnitude(1, 0, numSamples);
        const bool centred = panner.snapshot().reverseThresholdActive
                                 ? !(level >= panner.snapshot().threshold)
                                 : !(level <= panner.snapshot().threshold);

        const auto& ph = model.playhead;
        const auto loopSamples = loopLengthInSamples(BCModelTestAccess::loopLengthSamples(
            ph, juce::jmin((int)ph.snapshot().loopLength, BCLoopLengths::count - 1)));

        const auto range = ph.snapshot().loopRange;
        const auto barFloor = (double)BCModelTestAccess::samplesPerBarFloor(ph);
        float width = (float)((double)(float)((range.getEnd() - range.getStart()) * barFloor) /
                              BCModelTestAccess::curveSamples(ph));
        float offset =
            (float)((double)(float)(range.getStart() * barFloor) / BCModelTestAccess::curveSamples(ph));
        if (!(width > 0.0f && std::isfinite(width) && std::isfinite(offset)))
        {
            width = 1.0f;
            offset = 0.0f;
        }

        const int chunk = BCPanner::chunkLength(panner.snapshot().smooth);
        auto previous = limitPosition(position);

        for (int done = 0; done < numSamples;)
        {
            const auto phase = wrapPosition(previous + chunk, loopSamples);
            previous = phase;
            const float x = std::fmod((float)phase / (float)loopSamples, width) + offset;

            const float target = centred ? 0.0f : flushed(1.0f - 2.0f * curveValue(model.curve, x));
            ramp.setTargetValue(target);

            const int length = juce::jmin(chunk, numSamples - done);
            if (ramp.isSmoothing())
            {
                auto* left = wetCopy.getWritePointer(0, done);
                auto* right = wetCopy.getWritePointer(1, done);
                for (int i = 0; i < length; ++i)
                {
                    const float p = ramp.getNextValue();
                    lastPan = p;
                    (p <= 0.0f ? right : left)[i] *= 1.0f - std::abs(p);
                }
            }
            else if (target != 0.0f && !wetCopy.hasBeenCleared())
            {
                wetCopy.applyGain(target <= 0.0f ? 1 : 0, done, length, flushed(1.0f - std::abs(target)));
            }

            done += length;
        }
    }

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ramp;
    float lastPan = 0.0f;
};

// ---- comparison ----------------------------------------------------------------------------------

struct Run
{
    float largestDifference = 0.0f;
    float largestPanDifference = 0.0f;
    int movingBlocks = 0;
};

// Plays `seconds` of the benchmark's signal in blocks of `blockSize` through the processor and
// through the earlier loop, from the same ramp; `beforeBlock` may change the model between blocks.
template <typename BeforeBlock>
Run compare(int blockSize, float smoothing, double seconds, BeforeBlock beforeBlock)
{
    BCProcessor processor;
    BenchScene::setUp(processor, blockSize, smoothing, false);
    auto& model = processor.manager;

    ReferencePanLoop reference;
    reference.ramp = BCModelTestAccess::panRamp(model.panner);
    reference.lastPan = model.panner.snapshot().lastPan;

    const auto input = BenchScene::makeInput((int)(BenchScene::sampleRate * seconds));
    Run run;
    for (int start = 0, n = 0; start + blockSize <= input.getNumSamples(); start += blockSize, ++n)
    {
        // A new smoothing restarts both ramps with its step count.
        const float smoothBefore = model.panner.snapshot().smooth;
        beforeBlock(processor, n);
        if (model.panner.snapshot().smooth != smoothBefore)
            reference.ramp.reset(BCPanner::rampSteps(model.panner.snapshot().smooth));

        juce::AudioBuffer<float> block(BenchScene::numChannels, blockSize);
        for (int ch = 0; ch < BenchScene::numChannels; ++ch)
            block.copyFrom(ch, 0, input, ch, start, blockSize);
        juce::AudioBuffer<float> expected(block);

        const auto position = model.playhead.snapshot().position;
        const float panBefore = model.panner.snapshot().lastPan;
        // A first block ramps the mix from where it stands.
        const auto& dryWet = model.dryWet;
        const float wetBefore = BCModelTestAccess::lastWet(dryWet) >= 0.0f
                                    ? BCModelTestAccess::lastWet(dryWet)
                                    : dryWet.getWetGain();
        const bool allWet = wetBefore == 1.0f && dryWet.getWetGain() == 1.0f;
        reference.pan(model, expected, blockSize, position);
        testhelpers::runBlock(processor, block);
        run.movingBlocks += model.panner.snapshot().lastPan != panBefore ? 1 : 0;

        // All wet, the block that comes out is the panned signal; otherwise the wet copy is.
        const auto& panned = allWet ? block : processor.wetCopy;
        for (int ch = 0; ch < BenchScene::numChannels; ++ch)
            for (int i = 0; i < blockSize; ++i)
                run.largestDifference = juce::jmax(
                    run.largestDifference, std::abs(panned.getSample(ch, i) - expected.getSample(ch, i)));
        run.largestPanDifference = juce::jmax(run.largestPanDifference,
                                              std::abs(model.panner.snapshot().lastPan - reference.lastPan));
    }
    return run;
}
} // namespace

TEST(BCProcessorPanTest, PansAsTheSampleBySampleLoopDid)
{
    struct Case
    {
        int blockSize;
        float smoothing;
    };
    const Case cases[] = {{32, 0.0f}, {32, 0.1f}, {32, 1.0f},   {512, 0.0f},  {512, 0.1f},
                          {512, 1.0f}, {4096, 0.1f}, {4096, 1.0f}, {100, 0.37f}, {1, 0.1f}};

    for (const auto& c : cases)
    {
        const auto run = compare(c.blockSize, c.smoothing, 1.0, [](BCProcessor&, int) {});
        EXPECT_LE(run.largestDifference, 1.0e-6f) << c.blockSize << " samples, smoothing " << c.smoothing;
        EXPECT_LE(run.largestPanDifference, 1.0e-6f) << c.blockSize << " samples, smoothing " << c.smoothing;
        EXPECT_GT(run.movingBlocks, 0) << "the curve keeps the ramp moving";
    }
}

// Ramps cut short by a new target, by a new smoothing or by the gate, a loop range narrower than the
// curve, and a mix that leaves and rejoins all wet.
TEST(BCProcessorPanTest, PansAsTheSampleBySampleLoopDidWhileTheSettingsChange)
{
    const auto run = compare(
        256, 0.1f, 2.0,
        [](BCProcessor& p, int block)
        {
            auto& m = p.manager;
            if (block % 7 == 3)
                m.panner.setSmooth((float)(block % 11) / 10.0f);
            if (block % 13 == 5)
                m.panner.setThreshold(block % 2 == 0 ? 0.0f : 1.0f);
            if (block % 17 == 9)
                m.dryWet.setDryWet(block % 2 == 0 ? 1.0f : 0.6f);
            if (block == 100)
                m.playhead.setLoopRange({10.0, 13.0});
            if (block == 200)
                m.playhead.setLoopLength(0);
        });
    EXPECT_LE(run.largestDifference, 1.0e-6f);
    EXPECT_LE(run.largestPanDifference, 1.0e-6f);
    EXPECT_GT(run.movingBlocks, 0);
}
