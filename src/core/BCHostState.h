#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class BCProcessor;

// The state as the host gets and sets it, from any thread but the audio thread, without ever
// waiting for the message thread: a host whose message thread waits for its worker at that moment
// would otherwise hang.
//
// The parameter tree, the model and the preset file belong to the message thread. Off it, a state
// that is set waits as it is until the message thread takes it in (at its next turn), and a state
// that is asked for is the one set last and not yet taken in, or else the message thread's latest
// copy of the tree with the parameters' current values.
class BCHostState : private juce::AsyncUpdater, private juce::ValueTree::Listener
{
public:
    explicit BCHostState(BCProcessor& processor);
    ~BCHostState() override;

    void get(juce::MemoryBlock& destData);
    void set(const void* data, int sizeInBytes);

private:
    void handleAsyncUpdate() override;
    void takeInPending();
    void apply(const juce::ValueTree& tree);
    void refreshCopy();

    // The parameter tree changed on the message thread: the copy follows at the next turn.
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override
    {
        triggerAsyncUpdate();
    }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { triggerAsyncUpdate(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { triggerAsyncUpdate(); }
    void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override { triggerAsyncUpdate(); }
    void valueTreeRedirected(juce::ValueTree&) override { triggerAsyncUpdate(); }

    BCProcessor& processor;
    juce::CriticalSection lock;
    juce::ValueTree copy;    // guarded by lock; never changed once stored
    juce::ValueTree pending; // guarded by lock; set off the message thread, not taken in yet
};
