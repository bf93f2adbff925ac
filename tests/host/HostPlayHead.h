#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The host's transport as the plug-in sees it: a fixed tempo in 4/4, playing, its time advanced
// by the host after each block. A host that tells its position only when it changes tells nothing
// for the blocks between.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    HostPlayHead(double sampleRateToUse, double bpmToUse) : sampleRate(sampleRateToUse), bpm(bpmToUse) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!tells)
            return {};

        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setTimeInSamples(timeInSamples);
        info.setTimeInSeconds((double)timeInSamples / sampleRate);
        const auto quarters = (double)timeInSamples * bpm / (60.0 * sampleRate);
        info.setPpqPosition(quarters);
        info.setPpqPositionOfLastBarStart(4.0 * std::floor(quarters / 4.0));
        return info;
    }

    double samplesPerBar() const { return 4.0 * 60.0 / bpm * sampleRate; }

    int64_t timeInSamples = 0;
    bool tells = true;

private:
    double sampleRate, bpm;
};
