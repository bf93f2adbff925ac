#pragma once

#include "BCMessageGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The processor's parameters and state tree: JUCE's, but for the periodic write of the parameters'
// values into the tree. JUCE's own timer would run on the message thread whatever the processor is
// doing, also while a host thread builds or destroys it; here the write ticks through the
// processor's gate instead.
class BCParameterTree : public juce::AudioProcessorValueTreeState
{
public:
    BCParameterTree(juce::AudioProcessor& owner, juce::UndoManager* undo,
                    const juce::Identifier& type, ParameterLayout layout, std::shared_ptr<BCMessageGate> gate);

private:
    // JUCE's write, as its timer makes it: only values that changed, through the undo manager.
    void writeParameterValues();

    BCGatedTimer timer;
};
