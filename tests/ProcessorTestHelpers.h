#pragma once

#include "BCProcessor.h"
#include "TestHelpers.h"

namespace testhelpers
{
// Every model value is one the setters would accept, and the processor still answers the host.
inline void expectWorkingProcessor(BCProcessor& processor)
{
    auto& m = processor.manager;
    const auto unit = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; };

    EXPECT_LE((int)m.curve.points.size(), BCState::maxStoredPoints);
    for (size_t i = 0; i < m.curve.points.size(); ++i)
    {
        const auto& p = *m.curve.points[i];
        EXPECT_TRUE(unit(p.pos) && unit(p.val)) << p.pos << " " << p.val;
        EXPECT_LE(p.type, 2);
        if (i > 0)
        {
            EXPECT_LE(m.curve.points[i - 1]->pos, p.pos);
        }
    }
    const auto values = m.curve.valuesRange;
    EXPECT_TRUE(unit(values.getStart()) && unit(values.getEnd()));
    EXPECT_GE(values.getLength(), BCCurve::minimumRangeSpan - 1e-6f);

    const auto loop = m.playhead.loopRange;
    EXPECT_TRUE(std::isfinite(loop.getStart()) && loop.getStart() >= 0.0 && loop.getEnd() <= 64.0);
    EXPECT_GE(loop.getLength(), 1.0);
    EXPECT_LT(m.playhead.loopLength, BCLoopLengths::count);

    EXPECT_TRUE(unit(m.dryWet.dryWetAmount) && unit(m.panner.smooth) && unit(m.panner.threshold));
    EXPECT_TRUE(m.sequencer.gridQuantization >= 0 && m.sequencer.gridQuantization < 12);
    EXPECT_TRUE(m.sequencer.infinitySteps >= 1 && m.sequencer.infinitySteps <= 64);

    EXPECT_LE(m.midiOut.midiChannelOut, 16);
    EXPECT_TRUE(m.midiOut.ccOut >= 1 && m.midiOut.ccOut <= 127);
    for (int cc : m.midiLearn.mappings)
        EXPECT_TRUE((cc >= 0 && cc <= 127) || cc == 255) << cc;
    EXPECT_LE(m.midiLearn.midiInputChannel, 16);
    EXPECT_TRUE(m.state.currentQuickPreset >= -1 && m.state.currentQuickPreset < 16);

    for (auto* p : processor.getParameters())
        EXPECT_TRUE(unit(p->getValue())) << p->getName(64);

    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    EXPECT_TRUE(savedTree(processor).isValid());
}

// A host's play head: reports `info` as set by the test, or nothing when `available` is false.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!available)
            return {};
        return info;
    }

    PositionInfo info;
    bool available = true;
};

// One audio block as a host runs it: under the processor's callback lock.
inline void runBlock(juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                     juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl(processor.getCallbackLock());
    processor.processBlock(buffer, midi);
}

inline void runBlock(juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    runBlock(processor, buffer, midi);
}

// A test signal whose channels differ: a sine on the left, a quieter cosine on the right.
inline juce::AudioBuffer<float> testSignal(int numChannels, int numSamples, int startSample = 0)
{
    juce::AudioBuffer<float> buffer(numChannels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto phase = 0.05f * (float)(startSample + i);
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample(ch, i, ch == 0 ? 0.5f * std::sin(phase) : 0.3f * std::cos(phase));
    }
    return buffer;
}

// Every sample is a number and none is louder than the same sample of the input.
inline ::testing::AssertionResult finiteAndNotBoosted(const juce::AudioBuffer<float>& output,
                                                      const juce::AudioBuffer<float>& input)
{
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
    {
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto out = output.getSample(ch, i);
            const auto in =
                ch < input.getNumChannels() && i < input.getNumSamples() ? input.getSample(ch, i) : 0.0f;
            if (!std::isfinite(out) || std::abs(out) > std::abs(in) + 1.0e-6f)
                return ::testing::AssertionFailure()
                       << "channel " << ch << ", sample " << i << ": " << out << " from " << in;
        }
    }
    return ::testing::AssertionSuccess();
}
} // namespace testhelpers
