#include "BCMidiOut.h"

#include "BCManager.h"

BCMidiOut::BCMidiOut(BCManager& owner)
    : listeners(owner.gate)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::posted, owner.gate)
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
    BCNotifier::tell(listeners, bits, snapshot(),
                     {{activeKind, [](Listener& l, const Snapshot& s) { l.activeOutChanged(s.outActive); }},
                      {channelKind, [](Listener& l, const Snapshot& s) { l.midiChannelOutChanged(s.midiChannelOut); }},
                      {ccKind, [](Listener& l, const Snapshot& s) { l.ccOutChanged(s.ccOut); }}});
}
