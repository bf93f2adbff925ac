/*
 * Shows one side's channels of the manager's current device as tick rows and writes each tick back
 * into the manager's setup. readNames lists the channel names, joined two by two when pairs are
 * asked for. isOn and flip, the overrides the tick list calls, read and write the setup's channel
 * bits, where row r covers the perRow bits starting at r * perRow. switched works on the bits
 * alone and keeps the number of rows that are on within the limits; flip hands its result to the
 * manager with default channels turned off.
 */
#include "standalone/BCChannelList.h"

namespace
{
juce::String emptyTextFor(BCChannelList::Direction direction)
{
    return direction == BCChannelList::Direction::input ? TRANS("(no audio input channels found)")
                                                        : TRANS("(no audio output channels found)");
}

int channelsPerRow(BCChannelList::Limits limits)
{
    return limits.asPairs ? 2 : 1;
}

bool rowIsOn(const juce::BigInteger& channels, int row, int perRow)
{
    // A pair counts as on when either of its channels is: for row 1, with bits 2 and 3, bit 3
    // alone is enough.
    for (int i = 0; i < perRow; ++i)
        if (channels[row * perRow + i])
            return true;
    return false;
}

void setRow(juce::BigInteger& channels, int row, int perRow, bool on)
{
    for (int i = 0; i < perRow; ++i)
        channels.setBit(row * perRow + i, on);
}
} // namespace

BCChannelList::BCChannelList(juce::AudioDeviceManager& m, Direction d, Limits l, int captionHeight)
    : BCTickList(emptyTextFor(d), captionHeight)
    , manager(m)
    , direction(d)
    , limits(l)
{
    fillRowBackground = true;
    refresh();
}

juce::String BCChannelList::pairName(const juce::String& first, const juce::String& second)
{
    // Split on whitespace, so "Out 1" gives "Out" and "1".
    auto firstWords = juce::StringArray::fromTokens(first.trim(), false);
    auto secondWords = juce::StringArray::fromTokens(second.trim(), false);

    // Only the last word differs: name the pair once, with both of its last words.
    if (firstWords.size() > 1 && firstWords.size() == secondWords.size())
    {
        const auto last = firstWords.size() - 1;
        bool samePrefix = true;
        for (int i = 0; i < last; ++i)
            samePrefix = samePrefix && firstWords[i] == secondWords[i];

        // "Out 1" and "Out 2" share "Out" and give "Out 1 + 2". One-word names such as "Left" and
        // "Right" skip this and are joined whole.
        if (samePrefix)
            return first.trim() + " + " + secondWords[last];
    }

    return first.trim() + " + " + second.trim();
}

juce::BigInteger BCChannelList::switched(const juce::BigInteger& channels, int row, int rows, Limits l)
{
    const int perRow = channelsPerRow(l);
    // In pairs, the limits count pairs: one channel asked for still needs a whole pair.
    const int fewest = l.asPairs ? (l.fewest + 1) / 2 : l.fewest;
    // In pairs, most 5 allows 2 pairs and fewest 1 needs (1 + 1) / 2 = 1 pair. At least one pair
    // is always allowed.
    const int most = l.asPairs ? juce::jmax(1, l.most / 2) : l.most;

    int onCount = 0;
    for (int r = 0; r < rows; ++r)
        onCount += rowIsOn(channels, r, perRow) ? 1 : 0;

    auto result = channels;

    if (rowIsOn(channels, row, perRow))
    {
        // The rows that fewest requires stay on: with fewest 1 and only row 1 on, switching row 1
        // leaves it on.
        if (onCount > fewest)
            setRow(result, row, perRow, false);
        return result;
    }

    if (most <= 0)
        return result;

    // With most 2 and rows 0 and 1 on, switching row 3 on first turns row 0 off, leaving rows 1
    // and 3.
    if (onCount >= most)
        for (int r = 0; r < rows; ++r)
            if (r != row && rowIsOn(result, r, perRow))
            {
                setRow(result, r, perRow, false);
                break;
            }

    setRow(result, row, perRow, true);
    return result;
}

juce::StringArray BCChannelList::readNames()
{
    auto* device = manager.getCurrentAudioDevice();
    if (device == nullptr)
        return {};

    const auto channels =
        direction == Direction::input ? device->getInputChannelNames() : device->getOutputChannelNames();

    if (!limits.asPairs)
        return channels;

    juce::StringArray pairs;
    for (int i = 0; i < channels.size(); i += 2)
        pairs.add(i + 1 < channels.size() ? pairName(channels[i], channels[i + 1]) : channels[i].trim());
    return pairs;
}

bool BCChannelList::isOn(int row)
{
    auto setup = manager.getAudioDeviceSetup();
    return rowIsOn(channelsIn(setup), row, channelsPerRow(limits));
}

void BCChannelList::flip(int row)
{
    auto setup = manager.getAudioDeviceSetup();
    auto& channels = channelsIn(setup);
    // rows is the number of names the list shows, which is the number of rows the bits cover.
    channels = switched(channels, row, getNames().size(), limits);
    (direction == Direction::input ? setup.useDefaultInputChannels : setup.useDefaultOutputChannels) = false;
    manager.setAudioDeviceSetup(setup, true);
}

juce::BigInteger& BCChannelList::channelsIn(juce::AudioDeviceManager::AudioDeviceSetup& setup) const
{
    return direction == Direction::input ? setup.inputChannels : setup.outputChannels;
}
