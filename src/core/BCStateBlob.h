#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The state the host stores for a session: a magic number, the length of the text, the parameter
// tree as one line of XML, a terminator.
class BCStateBlob
{
public:
    // The magic number that starts a state block, and the type of the tree it holds.
    static constexpr juce::uint32 magic = 0x21324356;
    static inline const juce::String type{"PARAMETERS"};

    static void write(const juce::ValueTree& tree, juce::MemoryBlock& destData);

    // The tree a block holds, or an invalid tree when the block is no state of this program. A
    // parameter value that is no number is replaced by the parameter's current value.
    static juce::ValueTree read(const void* data, int sizeInBytes,
                                juce::AudioProcessorValueTreeState& parameters);
};
