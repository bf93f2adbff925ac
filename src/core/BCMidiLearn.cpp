#include "BCMidiLearn.h"

#include "BCManager.h"

#include <algorithm>

BCMidiLearn::BCMidiLearn(BCManager& owner) : manager(owner)
{
}

void BCMidiLearn::setActive(bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;

    active = shouldBeActive;
    listeners.post([this](Listener& l) { l.midiLearnActiveChanged(active); });
}

void BCMidiLearn::setMappingComponent(unsigned char cc)
{
    const unsigned char command = mappingComponent;
    if (command >= BCGlobal::numMidiCommands || (cc > maxController && cc != BCGlobal::noMapping))
        return;

    const auto learned = getMappings();
    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
        if (learned[(size_t)k] != BCGlobal::noMapping && learned[(size_t)k] == cc)
            removeMapping((unsigned char)k);

    {
        const juce::ScopedLock sl(criticalSection);
        mappings[command] = cc;
    }
    manager.state.saveState();
    listeners.post([this, cc](Listener& l) { l.mappedComponentChanged(cc, mappingComponent); });
}

void BCMidiLearn::removeMapping(unsigned char command)
{
    if (command >= BCGlobal::numMidiCommands)
        return;

    {
        const juce::ScopedLock sl(criticalSection);
        mappings[command] = BCGlobal::noMapping;
    }
    manager.state.saveState();
    listeners.post([command](Listener& l) { l.removeMappingChanged(command); });
}

void BCMidiLearn::removeAllMappings()
{
    {
        const juce::ScopedLock sl(criticalSection);
        std::fill(mappings.begin(), mappings.end(), (int)BCGlobal::noMapping);
    }
    manager.state.saveState();

    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
        listeners.post([k](Listener& l) { l.removeMappingChanged((unsigned char)k); });
}

bool BCMidiLearn::setMidiInputChannel(unsigned char channel)
{
    channel = juce::jmin(channel, maxInputChannel);
    if (channel == midiInputChannel)
        return false;

    midiInputChannel = channel;
    return true;
}

std::array<int, BCGlobal::numMidiCommands> BCMidiLearn::getMappings() const
{
    std::array<int, BCGlobal::numMidiCommands> copy;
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

    return (unsigned char)BCGlobal::numMidiCommands;
}
