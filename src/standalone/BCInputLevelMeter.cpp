/*
 * Twenty times a second, reads the device manager's input level and maps it to a reading from 0 to
 * 1. Repaints only when that reading moves by more than 0.01.
 */
#include "standalone/BCInputLevelMeter.h"

BCInputLevelMeter::BCInputLevelMeter(juce::AudioDeviceManager& manager)
    : source(manager.getInputLevelGetter())
{
    startTimerHz(20);
}

void BCInputLevelMeter::paint(juce::Graphics& g)
{
    getLookAndFeel().drawLevelMeter(g, getWidth(), getHeight(), shown);
}

float BCInputLevelMeter::reading(float level)
{
    constexpr float floorDecibels = -60.0f;
    const auto decibels = juce::Decibels::gainToDecibels(level, floorDecibels);
    // For example, -30 dB gives 1 - (-30 / -60) = 0.5, and silence clamps to the floor, which
    // reads 0.
    return juce::jlimit(0.0f, 1.0f, 1.0f - decibels / floorDecibels);
}

void BCInputLevelMeter::timerCallback()
{
    // Hidden, the meter rests at zero and repaints nothing.
    const auto next = isShowing() ? reading((float)source->getCurrentLevel()) : 0.0f;

    if (std::abs(next - shown) > 0.01f)
    {
        shown = next;
        repaint();
    }
}
