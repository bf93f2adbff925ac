#include "BCMidiLearn.h"

BCMidiLearn::BCMidiLearn(BCManager& owner) : manager(owner) {}

void BCMidiLearn::setActive(bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;

    active = shouldBeActive;
    listeners.post([this](Listener& l) { l.midiLearnActiveChanged(active); });
}

unsigned char BCMidiLearn::getIndexForId(juce::String const& id)
{
    for (const auto& entry : BCGlobal::midiCommands)
        if (entry.id == id)
            return entry.command;

    return (unsigned char)BCGlobal::numMidiCommands;
}
