/*
 * Holds the MIDI output settings. Each setter clamps its value and hands it to the notifier, which
 * stores it under the lock and raises a kind only when the value really changes. Later, on the
 * message thread, deliver reads one snapshot and tells listeners about each raised kind, in the
 * order active, channel, controller.
 */
#include "core/BCMidiOut.h"

#include "core/BCManager.h"

BCMidiOut::BCMidiOut(BCManager& owner)
    : listeners(owner.gate)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::posted, owner.gate)
{
}

void BCMidiOut::setOutActive(bool active)
{
    notifier.assign(lock, outActive, active, activeKind);
}

void BCMidiOut::setMidiChannelOut(unsigned char channel)
{
    // A channel of 200 is stored as 16, and setting the channel already held raises nothing.
    notifier.assign(lock, midiChannelOut, juce::jmin(channel, maxChannel), channelKind);
}

void BCMidiOut::setCCOut(unsigned char cc)
{
    notifier.assign(lock, ccOut, juce::jmin(cc, maxController), ccKind);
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
