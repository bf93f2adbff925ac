#include "core/BCPanRamp.h"

#include "core/BCPanner.h"
#include "core/BCSampleLoops.h"

#include <algorithm>
#include <cmath>

namespace
{
// A standing pan whose gain 1 - |p| lies within a millionth of silence is the full side, so the
// gain is silence itself and no subnormal number reaches the samples.
float standingPan(float p) noexcept
{
    if (std::abs(1.0f - std::abs(p)) < 1.0e-6f)
        return p > 0.0f ? 1.0f : -1.0f;
    return p;
}

// The pans of a chunk of `length` samples, `Length` when it is known in advance (the shortest
// chunk), so that the loop unrolls into a few vector steps: `steps` of the ramp from `from`, then
// `to`.
template <int Length>
void writeChunk(float* p, int length, int steps, float from, float by, float to) noexcept
{
    const int n = Length > 0 ? Length : length;
    for (int i = 0; i < n; ++i)
        p[i] = i < steps ? from + (float)(i + 1) * by : to;
}
} // namespace

void BCPanRamp::setTargetValue(float newValue) noexcept
{
    if (newValue == target)
        return;

    SmoothedValue::setTargetValue(newValue);
    if (isSmoothing())
        rampStep = (target - currentValue) / (float)countdown;
}

float BCPanRamp::rampChunks(float* pans, int numSamples, int chunkLength, const float* targets,
                            float lastPan) noexcept
{
    jassert(numSamples <= maxSamples && chunkLength > 0);
    numSamples = juce::jmin(numSamples, maxSamples);
    chunkLength = juce::jmax(1, chunkLength);

    Chain chains[maxChains];
    int numChains = 0;

    const int landed = rampLandingChunks(pans, numSamples / chunkLength, chunkLength, targets, lastPan);
    for (int start = landed * chunkLength, c = landed; start < numSamples; start += chunkLength, ++c)
    {
        const int length = juce::jmin(chunkLength, numSamples - start);
        float* const p = pans + start;

        setTargetValue(targets[c]);
        if (!isSmoothing())
        {
            std::fill(p, p + length, standingPan(target));
            continue;
        }

        if (countdown <= length)
        {
            // The ramp's last step lands on the target itself; the samples after it hold the
            // target. What comes next starts from the target, so the chain can wait.
            const int steps = countdown - 1;
            if (steps <= directSteps)
            {
                // Each value straight from the start, in a loop that vectorises.
                writeChunk<0>(p, length, steps, currentValue, rampStep, target);
            }
            else
            {
                chains[numChains++] = {p, currentValue, rampStep, steps};
                if (numChains == maxChains)
                {
                    runChains(chains, numChains);
                    numChains = 0;
                }
                std::fill(p + steps, p + length, target);
            }
            currentValue = target;
            countdown = 0;
        }
        else
        {
            // A ramp that goes on past the chunk: its last value starts the next chunk.
            float value = currentValue;
            for (int i = 0; i < length; ++i)
            {
                value += rampStep;
                p[i] = value;
            }
            currentValue = value;
            countdown -= length;
        }
        lastPan = currentValue;
    }
    runChains(chains, numChains);

    return lastPan;
}

BC_WIDE_VECTORS int BCPanRamp::rampLandingChunks(float* pans, int numChunks, int chunkLength, const float* targets,
                                 float& lastPan) noexcept
{
    if (isSmoothing() || stepsPerRamp < 1 || stepsPerRamp > chunkLength || stepsPerRamp - 1 > directSteps)
        return 0;

    // Each chunk starts with the ramp standing at the last chunk's target. A chunk whose target is
    // that one holds it as a standing pan: from and to are that pan, and it takes no step.
    const int steps = stepsPerRamp - 1;
    const float count = (float)stepsPerRamp;
    for (int c = 0; c < numChunks; ++c)
    {
        const float next = targets[c];
        const bool moves = next != target;
        const float standing = standingPan(next);
        const float rise = (next - target) / count;
        const float from = moves ? target : standing;
        const float by = moves ? rise : 0.0f;
        const float to = moves ? next : standing;

        float* const p = pans + c * chunkLength;
        if (chunkLength == BCPanner::minChunkLength)
            writeChunk<BCPanner::minChunkLength>(p, BCPanner::minChunkLength, steps, from, by, to);
        else
            writeChunk<0>(p, chunkLength, steps, from, by, to);

        if (moves)
            lastPan = next;
        target = next;
    }
    currentValue = target;
    return numChunks;
}

void BCPanRamp::runChains(const Chain* chains, int numChains) noexcept
{
    // Each chain is a row of dependent additions; several side by side keep the adder busy, for as
    // many steps as all of them take. What is left of the longer ones follows chain by chain.
    for (int first = 0; first < numChains; first += lanes)
    {
        const int used = juce::jmin(lanes, numChains - first);
        const Chain* const group = chains + first;
        float value[lanes], step[lanes];
        int shortest = group[0].steps;
        for (int j = 0; j < used; ++j)
        {
            value[j] = group[j].value;
            step[j] = group[j].step;
            shortest = juce::jmin(shortest, group[j].steps);
        }

        for (int i = 0; i < shortest; ++i)
            for (int j = 0; j < used; ++j)
            {
                value[j] += step[j];
                group[j].values[i] = value[j];
            }

        for (int j = 0; j < used; ++j)
            for (int i = shortest; i < group[j].steps; ++i)
            {
                value[j] += step[j];
                group[j].values[i] = value[j];
            }
    }
}
