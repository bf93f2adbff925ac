#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The host parameters, as the settings table describes them, in the order the host lists them.
class BCParameterLayout
{
public:
    static juce::AudioProcessorValueTreeState::ParameterLayout create();
};
