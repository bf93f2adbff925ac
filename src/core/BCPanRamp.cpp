#include "BCPanRamp.h"

float BCPanRamp::pan(float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0)
        return currentValue;

    // The ramp's last step lands on the target itself; the samples after it hold the target.
    const int moving = juce::jmin(numSamples, countdown);
    const int ramped = moving == countdown ? juce::jmax(0, moving - 1) : moving;

    if (ramped > 0)
    {
        const float start = currentValue;
        const float step = (target - start) / (float)countdown;

        // Without a branch per sample: one of the two gains is always 1.
        for (int i = 0; i < ramped; ++i)
        {
            const float p = start + (float)(i + 1) * step;
            left[i] *= 1.0f - (p > 0.0f ? p : 0.0f);
            right[i] *= 1.0f + (p < 0.0f ? p : 0.0f);
        }

        countdown -= ramped;
        currentValue = start + (float)ramped * step;
    }

    if (ramped == numSamples)
        return currentValue;

    // The ramp arrives (or had arrived): the rest of the chunk takes the target's gain.
    countdown = 0;
    currentValue = target;

    const int rest = numSamples - ramped;
    if (target > 0.0f)
        juce::FloatVectorOperations::multiply(left + ramped, 1.0f - target, rest);
    else if (target < 0.0f)
        juce::FloatVectorOperations::multiply(right + ramped, 1.0f + target, rest);

    return target;
}
