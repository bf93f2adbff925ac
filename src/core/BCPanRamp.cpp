#include "BCPanRamp.h"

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

    for (int start = 0, c = 0; start < numSamples; start += chunkLength, ++c)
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
            chains[numChains++] = {p, currentValue, rampStep, steps};
            if (numChains == maxChains)
            {
                runChains(chains, numChains);
                numChains = 0;
            }
            std::fill(p + steps, p + length, target);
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

void BCPanRamp::runChains(const Chain* chains, int numChains) noexcept
{
    // Each chain is a row of dependent additions; several side by side keep the adder busy. A lane
    // past its chain's end (or with no chain) goes on adding and writes to a spare float.
    for (int first = 0; first < numChains; first += lanes)
    {
        float* out[lanes];
        float value[lanes], step[lanes];
        int steps[lanes];
        int longest = 0;
        for (int j = 0; j < lanes; ++j)
        {
            const bool used = first + j < numChains;
            const Chain none{nullptr, 0.0f, 0.0f, 0};
            const Chain& chain = used ? chains[first + j] : none;
            out[j] = chain.values;
            value[j] = chain.value;
            step[j] = chain.step;
            steps[j] = chain.steps;
            longest = juce::jmax(longest, chain.steps);
        }

        float spare = 0.0f;
        for (int i = 0; i < longest; ++i)
        {
            for (int j = 0; j < lanes; ++j)
            {
                value[j] += step[j];
                *(i < steps[j] ? out[j] + i : &spare) = value[j];
            }
        }
    }
}
