#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// A device whose server or hardware went away (a JACK server that stopped) closes itself without
// telling the device manager, which goes on calling it the current device. Looked at now and
// then, this closes such a device through the manager, which tells every listener; the chosen
// setup stays stored, so the device can be picked again once it is back.
class BCLostDeviceWatch
{
public:
    void check(juce::AudioDeviceManager&);

private:
    // JACK closes the device from its own thread and may call into it more than once; it is done
    // by the next look, and only then is the device deleted.
    bool seenClosed = false;
};
