/*
 * Shows the system's MIDI inputs as tick rows. readNames stores the devices and returns their
 * names in the same order. isOn and flip then look a row up in that stored array, so a row means
 * the device that was there at the last read.
 */
#include "standalone/BCMidiInputList.h"

BCMidiInputList::BCMidiInputList(juce::AudioDeviceManager& m, int captionHeight)
    : BCTickList("(" + TRANS("No MIDI inputs available") + ")", captionHeight)
    , manager(m)
{
    refresh();
}

juce::StringArray BCMidiInputList::readNames()
{
    devices = juce::MidiInput::getAvailableDevices();

    juce::StringArray deviceNames;
    for (const auto& device : devices)
        deviceNames.add(device.name);
    return deviceNames;
}

bool BCMidiInputList::isOn(int row)
{
    return juce::isPositiveAndBelow(row, devices.size()) &&
           manager.isMidiInputDeviceEnabled(devices.getReference(row).identifier);
}

void BCMidiInputList::flip(int row)
{
    // A row number outside the stored devices does nothing.
    if (!juce::isPositiveAndBelow(row, devices.size()))
        return;

    const auto identifier = devices.getReference(row).identifier;
    manager.setMidiInputDeviceEnabled(identifier, !manager.isMidiInputDeviceEnabled(identifier));
}
