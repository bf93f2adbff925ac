#pragma once

#include "core/BCMessageGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>
#include <vector>

// The processor's parameters and state tree: JUCE's, but for the periodic write of the parameters'
// values into the tree. JUCE's own timer would run on the message thread whatever the processor is
// doing, also while a host thread builds or destroys it; here the write ticks through the
// processor's gate instead.
class BCParameterTree : public juce::AudioProcessorValueTreeState
{
public:
    using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    // The parameters join in the order given, and the tree is the one JUCE builds from a layout
    // that holds them.
    BCParameterTree(juce::AudioProcessor& owner, juce::UndoManager* undo, const juce::Identifier& type,
                    Parameters parameters, std::shared_ptr<BCMessageGate> gate);

private:
    // JUCE's write, as its timer makes it: only values that changed, through the undo manager. Then
    // the next one comes soon while values change and ever later while they do not, as JUCE's.
    void writeParameterValues();

    std::vector<std::pair<juce::AudioProcessorParameter*, float>> lastValues;
    int interval;
    BCGatedTimer timer;
};
