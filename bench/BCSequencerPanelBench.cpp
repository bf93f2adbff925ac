#include "../tests/BCModelTestAccess.h"
#include "../tests/RepaintRecorder.h"
#include "core/BCProcessor.h"
#include "editor/BCEditor.h"
#include "strips/BCSequencerPanel.h"

#include <benchmark/benchmark.h>

#include <memory>

// One frame of the editor at its default size while audio runs: the playhead line moves on (a
// bar's loop crosses the curve in about 60 frames) and the meter jumps between a loud and a quiet
// input, both views take their step, and the window paints what they marked dirty.
static void BM_SequencerPanelFrame(benchmark::State& state)
{
    BCProcessor processor;
    processor.prepareToPlay(44100.0, 512);
    auto& m = processor.manager;
    m.playhead.setSyncToHost(false, true);
    m.playhead.setPlaying(true);
    m.curve.setCurveShape(BCShapes::sine);

    std::unique_ptr<BCEditor> editor(dynamic_cast<BCEditor*>(processor.createEditor()));
    // Off screen: the meter's timer would wait for a window, so the frame takes its step itself.
    editor->setVisible(true);

    // What the children mark dirty reaches the top-level editor, as it reaches a window's peer.
    auto& dirty = testhelpers::RepaintRecorder::install(*editor);

    // Every cache holds its image first, as it does on screen.
    juce::Image frame(juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g(frame);
        editor->paintEntireComponent(g, true);
    }
    dirty.areas.clear();

    auto& panel = *editor->sequencerPanel;
    const auto samplesPerFrame = (juce::int64)(44100.0 * 0.033);
    bool loud = false;
    std::int64_t pixels = 0;

    for (auto _ : state)
    {
        {
            const juce::ScopedLock sl(processor.getCallbackLock());
            BCModelTestAccess::position(m.playhead) += samplesPerFrame;
        }
        loud = !loud;
        processor.inputPeaks[0] = processor.inputPeaks[1] = loud ? 0.8f : 0.1f;

        panel.playheadView->timerCallback();
        panel.meter->followPeaks();

        juce::RectangleList<int> areas;
        for (const auto& r : dirty.areas)
            areas.add(r);
        juce::Graphics g(frame);
        g.reduceClipRegion(areas);
        editor->paintEntireComponent(g, true);
        for (const auto& r : areas)
            pixels += r.getWidth() * r.getHeight();
        dirty.areas.clear();
    }

    state.counters["pixels/frame"] = benchmark::Counter((double)pixels, benchmark::Counter::kAvgIterations);
    processor.editorBeingDeleted(editor.get());
}
BENCHMARK(BM_SequencerPanelFrame)->Unit(benchmark::kMicrosecond);
