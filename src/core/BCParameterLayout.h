#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The host parameters: their IDs, names, ranges and defaults, in the order the host lists them.
class BCParameterLayout
{
public:
    static juce::AudioProcessorValueTreeState::ParameterLayout create();
};
