#pragma once

#include "BCGlobal.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

class BCManager;

// Control changes from the MIDI input, on the audio thread: taught to the command under MIDI learn
// while learning, otherwise run as the commands that learned them.
class BCLearnedCommands
{
public:
    explicit BCLearnedCommands(BCManager& manager);

    void handleControlChanges(const juce::MidiBuffer& midi);

private:
    // The command numbers that learned controllers trigger, found once by their IDs.
    struct CommandNumbers
    {
        CommandNumbers();

        juce::uint8 dice, resetSequence, complexity, byPassToggle, byPassAcross, infinityToggle,
            infinityCounter, dryWet, smoother, tension, quantization, sequencerLength, keyLock, keyLockReset,
            snapToGrid, curveSelector, rangeLoopLeft, rangeLoopRight, rangeValueMax, rangeValueMin, threshold,
            reverseThreshold, valuesRangeLink, drawSine, drawRect, drawTri;
        juce::uint8 quickPresets[BCGlobal::numQuickPresets];
    };

    using Mappings = std::array<int, BCGlobal::numMidiCommands>;

    void runLearnedCommands(int cc, int value, const Mappings& mappings);

    BCManager& manager;
    const CommandNumbers commands;
};
