#pragma once

#include <juce_core/juce_core.h>

// Texts that more than one of the device settings' controls show.
namespace BCDeviceTexts
{
// The item that chooses no device.
inline juce::String none()
{
    return "<< " + TRANS("none") + " >>";
}

// The captions beside the controls. The column of controls starts right of the widest of them.
inline juce::String deviceType()
{
    return TRANS("Audio device type:");
}
inline juce::String output()
{
    return TRANS("Output:");
}
inline juce::String device()
{
    return TRANS("Device:");
}
inline juce::String input()
{
    return TRANS("Input:");
}
inline juce::String outputChannels()
{
    return TRANS("Active output channels:");
}
inline juce::String inputChannels()
{
    return TRANS("Active input channels:");
}
inline juce::String sampleRate()
{
    return TRANS("Sample rate:");
}
inline juce::String bufferSize()
{
    return TRANS("Audio buffer size:");
}
inline juce::String midiInputs()
{
    return TRANS("MIDI inputs:");
}
inline juce::String midiOutput()
{
    return TRANS("MIDI Output:");
}

inline juce::StringArray captions()
{
    return {deviceType(),    output(),     device(),     input(),      outputChannels(),
            inputChannels(), sampleRate(), bufferSize(), midiInputs(), midiOutput()};
}
} // namespace BCDeviceTexts
