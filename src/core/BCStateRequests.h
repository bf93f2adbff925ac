#pragma once

#include "core/BCMessageGate.h"

#include <juce_events/juce_events.h>

#include <atomic>

class BCState;

// Requests for the state raised off the message thread (the audio thread running a learned command
// or the endless mode): each only sets a flag, and the message thread carries it out soon after.
class BCStateRequests
{
public:
    explicit BCStateRequests(BCState& owner);

    // Whether this thread may work on the state tree now: the message thread, or a thread that
    // holds the message manager lock.
    static bool mayTouchTree();

    void requestTransaction();
    void requestSave();
    void requestQuickPreset(int slot);

private:
    void handleRequests();

    BCState& state;
    std::atomic<bool> transactionRequested{false};
    std::atomic<bool> saveRequested{false};
    std::atomic<juce::uint32> quickPresetRequests{0};
    BCGatedUpdater updater;
};
