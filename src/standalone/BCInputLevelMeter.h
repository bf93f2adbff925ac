#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The level of the audio input, drawn by the look-and-feel's level meter while it is on screen.
class BCInputLevelMeter : public juce::Component, private juce::Timer
{
public:
    explicit BCInputLevelMeter(juce::AudioDeviceManager&);

    void paint(juce::Graphics&) override;

    // The meter's reading, 0 to 1, for a linear level: -60 dB to 0 dB spread evenly, so that
    // quiet input still shows.
    static float reading(float level);

private:
    void timerCallback() override;

    juce::AudioDeviceManager::LevelMeter::Ptr source;
    float shown = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCInputLevelMeter)
};
