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
} // namespace BCDeviceTexts
