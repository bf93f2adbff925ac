#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Which way the program runs: as the standalone program, or as a plug-in in a host.
class BCPluginType
{
public:
    static bool isStandalone()
    {
        return juce::PluginHostType::jucePlugInClientCurrentWrapperType ==
               juce::AudioProcessor::wrapperType_Standalone;
    }
};
