#include "BCPanRamp.h"

void BCPanRamp::setTargetValue(float newValue) noexcept
{
    if (newValue == target)
        return;

    SmoothedValue::setTargetValue(newValue);
    if (isSmoothing())
        rampStep = (target - currentValue) / (float)countdown;
}

float BCPanRamp::pan(float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0)
        return currentValue;

    // Not smoothing, every value is the target.
    if (!isSmoothing())
    {
        panConstant(left, right, numSamples, target);
        return target;
    }

    // The ramp's last step lands on the target itself; the samples after it hold the target.
    if (countdown <= numSamples && countdown - 1 <= maxQueuedSteps)
    {
        queue[queued++] = {left, right, numSamples, currentValue, rampStep, target, countdown - 1};
        currentValue = target;
        countdown = 0;
        if (queued == 4)
            panQueued();
        return target;
    }

    // A ramp that goes on past the chunk: its last value starts the next chunk, so it is summed
    // up now.
    float p = currentValue;
    const float increment = rampStep;
    for (int i = 0; i < numSamples; ++i)
    {
        p += increment;
        left[i] *= 1.0f - (p > 0.0f ? p : 0.0f);
        right[i] *= 1.0f + (p < 0.0f ? p : 0.0f);
    }
    currentValue = p;
    countdown -= numSamples;
    return p;
}

void BCPanRamp::panQueued() noexcept
{
    if (queued == 0)
        return;

    // Four chains side by side; the unused ones step a ramp that is never read.
    float values[4][maxQueuedSteps];
    float p[4] = {}, increment[4] = {};
    int steps = 0;
    for (int c = 0; c < queued; ++c)
    {
        p[c] = queue[c].start;
        increment[c] = queue[c].step;
        steps = juce::jmax(steps, queue[c].steps);
    }

    for (int i = 0; i < steps; ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            p[c] += increment[c];
            values[c][i] = p[c];
        }
    }

    for (int c = 0; c < queued; ++c)
    {
        const auto& chunk = queue[c];
        panValues(chunk.left, chunk.right, values[c], chunk.steps);
        panConstant(chunk.left + chunk.steps, chunk.right + chunk.steps, chunk.numSamples - chunk.steps,
                    chunk.end);
    }
    queued = 0;
}

void BCPanRamp::panConstant(float* left, float* right, int numSamples, float p) noexcept
{
    if (p > 0.0f)
        juce::FloatVectorOperations::multiply(left, 1.0f - p, numSamples);
    else if (p < 0.0f)
        juce::FloatVectorOperations::multiply(right, 1.0f + p, numSamples);
}

void BCPanRamp::panValues(float* left, float* right, const float* values, int numSamples) noexcept
{
    // Without a branch per sample: one of the two gains is always 1.
    for (int i = 0; i < numSamples; ++i)
    {
        const float p = values[i];
        left[i] *= 1.0f - (p > 0.0f ? p : 0.0f);
        right[i] *= 1.0f + (p < 0.0f ? p : 0.0f);
    }
}
