#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The choice of the device manager's default MIDI output, or none.
class BCMidiOutputBox : public juce::ComboBox
{
public:
    explicit BCMidiOutputBox(juce::AudioDeviceManager&);

    // Follows the system's outputs and the manager's choice. The items are only rebuilt when one of
    // them changed: rebuilding would close the menu a user has open, at every refresh.
    void refresh();

private:
    void choose();

    juce::AudioDeviceManager& manager;
    juce::Array<juce::MidiDeviceInfo> listed;
    juce::String shownChoice;
    bool filled = false;

    // The id of the "none" item; outputs are numbered from 1 in the order listed.
    static constexpr int noneId = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiOutputBox)
};
