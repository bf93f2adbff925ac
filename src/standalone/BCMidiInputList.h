#pragma once

#include "standalone/BCTickList.h"

#include <juce_audio_devices/juce_audio_devices.h>

// The MIDI inputs of the system, each enabled or disabled in the device manager.
class BCMidiInputList : public BCTickList
{
public:
    // `captionHeight`: see BCTickList.
    BCMidiInputList(juce::AudioDeviceManager&, int captionHeight);

private:
    juce::StringArray readNames() override;
    bool isOn(int row) override;
    void flip(int row) override;

    juce::AudioDeviceManager& manager;
    // The devices as last read, in the rows' order.
    juce::Array<juce::MidiDeviceInfo> devices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiInputList)
};
