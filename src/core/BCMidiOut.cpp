#include "BCMidiOut.h"

BCMidiOut::BCMidiOut(BCManager&)
{
}

void BCMidiOut::setOutActive(bool active)
{
    const juce::ScopedLock sl(lock);
    if (active == outActive)
        return;

    outActive = active;
    listeners.post([this](Listener& l) { l.activeOutChanged(readLocked(lock, outActive)); });
}

void BCMidiOut::setMidiChannelOut(unsigned char channel)
{
    channel = juce::jmin(channel, maxChannel);
    if (channel == midiChannelOut)
        return;

    const juce::ScopedLock sl(lock);
    midiChannelOut = channel;
    listeners.post([this](Listener& l) { l.midiChannelOutChanged(readLocked(lock, midiChannelOut)); });
}

void BCMidiOut::setCCOut(unsigned char cc)
{
    cc = juce::jmin(cc, maxController);
    if (cc == ccOut)
        return;

    const juce::ScopedLock sl(lock);
    ccOut = cc;
    listeners.post([this](Listener& l) { l.ccOutChanged(readLocked(lock, ccOut)); });
}
