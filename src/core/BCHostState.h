#pragma once

#include "core/BCMessageGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

class BCProcessor;

// The state as the host gets and sets it, from any thread but the audio thread, without ever
// waiting for the message thread: a host whose message thread waits for its worker at that moment
// would otherwise hang.
//
// The parameter tree and the preset file belong to the message thread. Off it, a state that is set
// goes into the parameters and the model at once, so that the audio follows by its next block,
// while the rest of the tree waits for the message thread's next turn. A state that is asked for
// off it is the one set last and not yet taken in, or else the message thread's latest copy of the
// tree, with the parameters' and the model's current values either way: a set state merged with
// every edit made since.
//
// Taking a state in never writes a parameter: the tree's parameter entries stay where they are and
// only the other children are replaced. Writing a parameter's entry makes JUCE set the parameter
// to it, which would undo a host's edit made between the reading of the parameters and the write.
class BCHostState : private juce::ValueTree::Listener
{
public:
    explicit BCHostState(BCProcessor& processor);
    ~BCHostState() override;

    void get(juce::MemoryBlock& destData);
    void set(const void* data, int sizeInBytes);

    // On the message thread: takes in the state set last off it, if it is not taken in yet.
    void takeInPending();

    // The tree as the processor's constructor left it, for host threads to read until the message
    // thread's first turn. On the building thread, which alone reaches the tree then.
    void keepBuiltTree();

private:
    void handleUpdate();
    void apply(const juce::ValueTree& tree);
    void applyParameterValues(const juce::ValueTree& tree);
    void takeInChildren(const juce::ValueTree& tree);
    void refreshCopy();

    // The parameter tree changed on the message thread: the copy follows at the next turn.
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override
    {
        updater.trigger();
    }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { updater.trigger(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { updater.trigger(); }
    void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override { updater.trigger(); }
    void valueTreeRedirected(juce::ValueTree&) override { updater.trigger(); }

    BCProcessor& processor;
    // Held while a state is set or taken in, so that a take-in never meets a half-set state. Never
    // held while waiting for the message thread.
    juce::CriticalSection applyLock;
    juce::CriticalSection lock;
    juce::ValueTree copy;    // guarded by lock; never changed once stored
    juce::ValueTree pending; // guarded by lock; set off the message thread, not taken in yet
    bool takingIn = false;   // message thread: the take-in reads the tree through the model's calls
    BCGatedUpdater updater;
};
