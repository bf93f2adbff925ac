#pragma once

#include "standalone/BCTickList.h"

#include <juce_audio_devices/juce_audio_devices.h>

// The input or the output channels of the current device, each switched on or off in the device
// manager's setup. The number switched on stays between the least and the most asked for; as
// stereo pairs, each row stands for two neighbouring channels.
class BCChannelList : public BCTickList
{
public:
    enum class Direction
    {
        input,
        output
    };

    struct Limits
    {
        int fewest = 0;
        int most = 0;
        bool asPairs = false;
    };

    // `captionHeight`: see BCTickList.
    BCChannelList(juce::AudioDeviceManager&, Direction, Limits, int captionHeight);

    // "Out 1" and "Out 2" read "Out 1 + 2"; names with nothing in common are joined whole.
    static juce::String pairName(const juce::String& first, const juce::String& second);

    // The channels after row `row` is switched, with `rows` rows, keeping between `fewest` and
    // `most` rows on: switching one on when `most` are on switches off the lowest other one.
    static juce::BigInteger switched(const juce::BigInteger& channels, int row, int rows, Limits);

private:
    juce::StringArray readNames() override;
    bool isOn(int row) override;
    void flip(int row) override;

    juce::BigInteger& channelsIn(juce::AudioDeviceManager::AudioDeviceSetup&) const;

    juce::AudioDeviceManager& manager;
    const Direction direction;
    const Limits limits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCChannelList)
};
