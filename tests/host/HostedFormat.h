#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One plug-in format as the host test drives it: where the installed file lies, how the format's host
// wraps the plug-in's own state blob, and what the format lets a plug-in say about itself.
struct HostedFormat
{
    enum class Kind
    {
        vst3,
        lv2
    };

    Kind kind;
    const char* name; // as JUCE's hosting classes name the format

    // An LV2 plug-in's audio ports are fixed in its bundle, so a host cannot offer it another layout.
    bool negotiatesLayouts;

    // Loads the plug-in installed from this tree, synchronously; null, with the reason in error, on failure.
    std::unique_ptr<juce::AudioPluginInstance> load(juce::AudioPluginFormatManager& formats,
                                                    double sampleRate, int blockSize,
                                                    juce::String& error) const;

    // The version the plug-in file declares. JUCE's LV2 host leaves it out of the description, so
    // for LV2 it is read from the bundle's own data.
    juce::String declaredVersion(const juce::PluginDescription& description) const;

    // The plug-in's own state blob (what its getStateInformation wrote) inside the host's state.
    juce::MemoryBlock unwrapState(const juce::MemoryBlock& hostState) const;

    // A host state that hands the given plug-in state blob to the instance.
    juce::MemoryBlock wrapState(juce::AudioPluginInstance& instance,
                                const juce::MemoryBlock& pluginState) const;

    static const HostedFormat vst3Format;
    static const HostedFormat lv2Format;
};
