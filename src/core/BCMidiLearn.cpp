/*
 * Keeps the controller learned by each MIDI command, the learn switch, the command picked for
 * learning and the MIDI input channel. The edits raise one notifier bit per command, or
 * activeKind, and the notifier posts them to deliver. deliver reads a snapshot and tells the
 * listeners. User edits save the state after a change, while restore only writes the values for
 * the state to load. The mappings are copied under criticalSection for the audio thread.
 */
#include "core/BCMidiLearn.h"

#include "core/BCManager.h"

#include <algorithm>

BCMidiLearn::BCMidiLearn(BCManager& owner)
    : listeners(owner.gate)
    , manager(owner)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::posted, owner.gate)
{
}

void BCMidiLearn::setActive(bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;

    const auto changing = change();
    // Whatever was picked before is no longer on screen: a command waits only after the user picks
    // it in the open overlay. Cleared first, so that the audio callback never finds learn switched
    // on with an old pick.
    mappingComponent = BCGlobal::noMapping;
    active = shouldBeActive;
    notifier.raise(activeKind);
}

void BCMidiLearn::armLearning(unsigned char command)
{
    // An out-of-range pick becomes noMapping, which map then refuses.
    mappingComponent = command < BCGlobal::numMidiCommands ? command : (unsigned char)BCGlobal::noMapping;
}

bool BCMidiLearn::map(unsigned char command, unsigned char cc)
{
    // noMapping is allowed as cc, to clear the command. Each other command holding the same
    // controller loses it, so one controller drives one command: with cc 20 on command 3, map(5,
    // 20) clears 3 and sets 5, raising both.
    if (command >= BCGlobal::numMidiCommands || (cc > maxController && cc != BCGlobal::noMapping))
        return false;

    const auto changing = change();
    // Bounded by the vector too, because restore may have assigned a stored array of any length.
    for (int k = 0; k < BCGlobal::numMidiCommands && k < (int)mappings.size(); ++k)
    {
        if (mappings[(size_t)k] != BCGlobal::noMapping && mappings[(size_t)k] == cc)
        {
            mappings[(size_t)k] = BCGlobal::noMapping;
            notifier.raise(k);
        }
    }

    mappings[command] = cc;
    notifier.raise(command);
    return true;
}

void BCMidiLearn::learnController(unsigned char cc)
{
    // Saves only when map accepted the pick and controller.
    if (map(mappingComponent, cc))
        manager.state.saveState();
}

void BCMidiLearn::setMapping(unsigned char command, unsigned char cc)
{
    if (map(command, cc))
        manager.state.saveState();
}

void BCMidiLearn::removeMapping(unsigned char command)
{
    if (command >= BCGlobal::numMidiCommands)
        return;

    {
        const auto changing = change();
        mappings[command] = BCGlobal::noMapping;
        notifier.raise(command);
    }
    manager.state.saveState();
}

void BCMidiLearn::removeAllMappings()
{
    {
        const auto changing = change();
        std::fill(mappings.begin(), mappings.end(), (int)BCGlobal::noMapping);
        for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
            notifier.raise(k);
    }
    manager.state.saveState();
}

BCMidiLearn::Snapshot BCMidiLearn::snapshot() const
{
    return {active.load(), mappingComponent.load(), midiInputChannel.load(), getMappings()};
}

void BCMidiLearn::deliver(BCNotifier::Bits bits)
{
    const auto now = snapshot();

    // The values come from the snapshot taken at delivery, not at the raise, so several raises
    // between deliveries report only the latest state.
    if (BCNotifier::has(bits, activeKind))
        listeners.call([&now](Listener& l) { l.midiLearnActiveChanged(now.active); });

    // Removals first, so that a controller that moved to another command is never shown twice.
    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
        if (BCNotifier::has(bits, k) && now.mappings[(size_t)k] == BCGlobal::noMapping)
            listeners.call([k](Listener& l) { l.removeMappingChanged((unsigned char)k); });

    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
    {
        const int cc = now.mappings[(size_t)k];
        if (BCNotifier::has(bits, k) && cc != BCGlobal::noMapping)
            listeners.call([k, cc](Listener& l) { l.mappedComponentChanged((unsigned char)cc, (unsigned char)k); });
    }
}

bool BCMidiLearn::setMidiInputChannel(unsigned char channel)
{
    // Saved only on a change: choosing the channel already stored writes nothing.
    if (!storeMidiInputChannel(channel))
        return false;

    manager.state.saveState();
    return true;
}

bool BCMidiLearn::storeMidiInputChannel(unsigned char channel)
{
    // Channels above maxInputChannel are clamped to it; 0 stays 0.
    channel = juce::jmin(channel, maxInputChannel);
    if (channel == midiInputChannel)
        return false;

    midiInputChannel = channel;
    return true;
}

bool BCMidiLearn::restore(const std::array<int, BCGlobal::numMidiCommands>& stored, unsigned char channel)
{
    {
        const juce::ScopedLock sl(criticalSection);
        // Nothing is raised and nothing is saved; only whether the channel changed is returned.
        mappings.assign(stored.begin(), stored.end());
    }
    return storeMidiInputChannel(channel);
}

std::array<int, BCGlobal::numMidiCommands> BCMidiLearn::getMappings() const
{
    std::array<int, BCGlobal::numMidiCommands> copy;
    // Filled first, so commands beyond a shorter stored vector read as unmapped.
    copy.fill(BCGlobal::noMapping);
    const juce::ScopedLock sl(criticalSection);
    std::copy_n(mappings.begin(), juce::jmin(mappings.size(), copy.size()), copy.begin());
    return copy;
}

unsigned char BCMidiLearn::getIndexForId(juce::String const& id)
{
    for (const auto& entry : BCGlobal::midiCommands)
        if (entry.id == id)
            return entry.command;

    // One past the last command, so callers test the result with `< numMidiCommands`.
    return (unsigned char)BCGlobal::numMidiCommands;
}
