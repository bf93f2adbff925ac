#pragma once

#include "standalone/BCStandaloneFilterApp.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <unistd.h>

namespace standalonetest
{
// Keeps the standalone host away from the machine's real devices: ALSA reads an empty
// configuration, so it finds no card and no MIDI sequencer, and JACK looks for a server of a
// private name (started by the test that wants one) and never starts one itself.
inline void isolateFromAudioDevices(const juce::String& jackServerName = {})
{
    const auto emptyAlsaConfig = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                     .getChildFile("sorvani-test-no-alsa-devices.conf");
    if (!emptyAlsaConfig.existsAsFile())
        emptyAlsaConfig.create();

    const auto serverName =
        jackServerName.isNotEmpty() ? jackServerName : "sorvani-test-none-" + juce::String((int)getpid());
    setenv("ALSA_CONFIG_PATH", emptyAlsaConfig.getFullPathName().toRawUTF8(), 1);
    setenv("JACK_DEFAULT_SERVER", serverName.toRawUTF8(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
}

// The program's settings file in the test's fresh home folder.
inline juce::File settingsFile()
{
    return BCStandaloneFilterApp::getSettingsOptions().getDefaultFile();
}

// The stored settings as the program left them on disk.
inline std::unique_ptr<juce::PropertiesFile> readSettings()
{
    auto options = BCStandaloneFilterApp::getSettingsOptions();
    options.doNotSave = true;
    return std::make_unique<juce::PropertiesFile>(options);
}

inline juce::MemoryBlock stateWithParameter(const juce::MemoryBlock& state, const juce::String& id,
                                            float value)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize());
    juce::MemoryBlock result;

    if (xml == nullptr)
        return result;

    for (auto* param : xml->getChildWithTagNameIterator("PARAM"))
        if (param->getStringAttribute("id") == id)
            param->setAttribute("value", value);

    juce::AudioProcessor::copyXmlToBinary(*xml, result);
    return result;
}

// A parameter's value as a state block holds it; NaN when the block or the parameter is missing.
inline float parameterInState(const juce::MemoryBlock& state, const juce::String& id)
{
    if (auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize()))
        for (auto* param : xml->getChildWithTagNameIterator("PARAM"))
            if (param->getStringAttribute("id") == id)
                return (float)param->getDoubleAttribute("value");

    return std::numeric_limits<float>::quiet_NaN();
}

inline float parameterInState(juce::AudioProcessor& processor, const juce::String& id)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    return parameterInState(state, id);
}

// A processor state that differs from a new instance's: dry/wet at a quarter.
inline juce::MemoryBlock editedState(juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    return stateWithParameter(state, "dryWetAtt", 0.25f);
}
} // namespace standalonetest
