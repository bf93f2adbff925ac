#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCNotifier.h"

#include <array>
#include <atomic>
#include <vector>

class BCManager;

// The controller numbers learned for the 42 MIDI commands. The lock guards only the mappings and
// is never held while anything else is locked or called; the flags are atomics. Every
// notification is posted, also from the message thread, and a command whose mapping changed
// several times before the message thread came round is told once, with its mapping then.
// Everything but the audio callback reads through snapshot().
class BCMidiLearn
{
public:
    // Callbacks run on the message thread with no model lock held, the values as they are when the
    // callback runs. A callback updates its own component only and never calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void midiLearnActiveChanged(bool) {}
        virtual void mappedComponentChanged(unsigned char /*cc*/, unsigned char /*command*/) {}
        virtual void removeMappingChanged(unsigned char /*command*/) {}
    };

    explicit BCMidiLearn(BCManager& owner);

    struct Snapshot
    {
        bool active = false;
        // The command under learn, or BCGlobal::noMapping.
        unsigned char mappingComponent = BCGlobal::noMapping;
        unsigned char midiInputChannel = 0;
        std::array<int, BCGlobal::numMidiCommands> mappings{};
    };

    Snapshot snapshot() const;

    // Switched on exactly while the MIDI-learn overlay is open. Switching it either way leaves no
    // command under learn.
    void setActive(bool shouldBeActive);

    // Puts `command` under learn: the next controller that comes in is taught to it. A number
    // outside the table leaves no command under learn.
    void armLearning(unsigned char command);

    // Teaches controller `cc` to the command under learn, taking it from any command that held
    // it, so that one controller number drives one command, and saves. Does nothing when no
    // command waits or when `cc` is no controller number (above 127; 255 unassigns the command).
    void learnController(unsigned char cc);

    // Gives controller `cc` to `command` as learnController does, or unassigns it for
    // BCGlobal::noMapping, and saves. Leaves the command under learn as it was.
    void setMapping(unsigned char command, unsigned char cc);

    // Unassigns one command, or all of them, and saves.
    void removeMapping(unsigned char command);
    void removeAllMappings();

    // Chooses the MIDI input channel (0 all, 1..16 one; higher is taken as 16) and saves it when
    // it changed. Returns whether it changed.
    bool setMidiInputChannel(unsigned char channel);

    // The mappings as one copy, read under the lock.
    std::array<int, BCGlobal::numMidiCommands> getMappings() const;

    // Number of the command whose ID is exactly `id`, or 42 when there is none.
    static unsigned char getIndexForId(juce::String const& id);

    static constexpr juce::uint8 maxController = 127;
    static constexpr juce::uint8 maxInputChannel = 16;

    BCListenerList<Listener> listeners;

private:
    // The audio callback reads the flags and teaches controllers; a restored state replaces the
    // mappings and the channel without saving.
    friend class BCLearnedCommands;
    friend class BCStateTree;

    // What restoring a state does: the mappings as stored (several commands may share a
    // controller there) and the channel, told to no one and not saved. Returns whether the
    // channel changed.
    bool restore(const std::array<int, BCGlobal::numMidiCommands>& stored, unsigned char channel);
    bool storeMidiInputChannel(unsigned char channel);
    // Gives `cc` to `command` under the lock, taking it from the others. Returns false and changes
    // nothing when either is out of range.
    bool map(unsigned char command, unsigned char cc);

    BCManager& manager;
    // Every access away from the message thread's own reading goes through the lock: the audio
    // callback reads them while the interface, a restore or a learned controller writes them.
    std::vector<int> mappings = std::vector<int>(BCGlobal::numMidiCommands, BCGlobal::noMapping);
    // Atomic: the audio callback reads these without a lock while the interface sets them.
    std::atomic<unsigned char> mappingComponent{BCGlobal::noMapping};
    std::atomic<bool> active{false};
    std::atomic<unsigned char> midiInputChannel{0};
    juce::CriticalSection criticalSection;

    // One kind per command (its number), and one for the switch.
    static constexpr int activeKind = BCGlobal::numMidiCommands;
    static_assert(activeKind < BCNotifier::maxKinds);

    BCNotifier::Change change() { return BCNotifier::Change(notifier, criticalSection); }
    void deliver(BCNotifier::Bits bits);

    // Last, so that it is gone (and its pending update cancelled) before what it reads.
    BCNotifier notifier;

    JUCE_DECLARE_NON_COPYABLE(BCMidiLearn)
};
