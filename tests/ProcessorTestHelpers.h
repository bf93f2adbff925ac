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

} // namespace testhelpers
