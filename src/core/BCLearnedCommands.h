#pragma once

#include "core/BCGlobal.h"
#include "core/BCSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

class BCManager;

// Control changes from the MIDI input, on the audio thread: taught to the command under MIDI learn
// while learning, otherwise run as the commands that learned them.
class BCLearnedCommands
{
public:
    explicit BCLearnedCommands(BCManager& manager);

    // Commands tried in order, of which the first that learned the controller acts.
    struct Group
    {
        bool onlyAtTop = false; // tried only for the controller value 127
        std::vector<juce::uint8> commands;
    };

    void handleControlChanges(const juce::MidiBuffer& midi);

private:
    // The command numbers of the commands that are not settings, found once by their IDs.
    struct CommandNumbers
    {
        CommandNumbers();

        juce::uint8 dice, resetSequence, keyLockReset, rangeLoopLeft, rangeLoopRight, rangeValueMax,
            rangeValueMin, drawSine, drawRect, drawTri;
        juce::uint8 quickPresets[BCGlobal::numQuickPresets];
    };

    using Mappings = std::array<int, BCGlobal::numMidiCommands>;

    void runLearnedCommands(int cc, int value, const Mappings& mappings);
    // Runs one command that is not a setting; true when it changed a range.
    bool runCommand(juce::uint8 command, int value);

    BCManager& manager;
    const CommandNumbers commands;
    const std::array<Group, 3> groups;
    // The setting each command drives, by command number; nullptr for the other commands.
    std::array<const BCSettings::Setting*, BCGlobal::numMidiCommands> settingOfCommand{};
};
