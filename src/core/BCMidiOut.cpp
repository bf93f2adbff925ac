#include "BCMidiOut.h"

BCMidiOut::BCMidiOut(BCManager&)
{
}

void BCMidiOut::setOutActive(bool active)
{
    const auto changing = change();
    if (active == outActive)
        return;

    outActive = active;
    notifier.raise(activeKind);
}

void BCMidiOut::setMidiChannelOut(unsigned char channel)
{
    channel = juce::jmin(channel, maxChannel);
    if (channel == midiChannelOut)
        return;

    const auto changing = change();
    midiChannelOut = channel;
    notifier.raise(channelKind);
}

void BCMidiOut::setCCOut(unsigned char cc)
{
    cc = juce::jmin(cc, maxController);
    if (cc == ccOut)
        return;

    const auto changing = change();
    ccOut = cc;
    notifier.raise(ccKind);
}

BCMidiOut::Snapshot BCMidiOut::snapshot() const
{
    const juce::ScopedLock sl(lock);
    return {outActive, midiChannelOut, ccOut, rangeMin, rangeMax};
}

void BCMidiOut::deliver(BCNotifier::Bits bits)
{
    const auto now = snapshot();
    using N = BCNotifier;

    if (N::has(bits, activeKind))
        listeners.call([&now](Listener& l) { l.activeOutChanged(now.outActive); });
    if (N::has(bits, channelKind))
        listeners.call([&now](Listener& l) { l.midiChannelOutChanged(now.midiChannelOut); });
    if (N::has(bits, ccKind))
        listeners.call([&now](Listener& l) { l.ccOutChanged(now.ccOut); });
}
