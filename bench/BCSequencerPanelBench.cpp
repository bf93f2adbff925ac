#include "BCEditor.h"
#include "BCProcessor.h"
#include "BCSequencerPanel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// Collects what the editor's children ask to have repainted, as the window's peer does before it
// paints the next frame.
struct DirtyAreas : juce::CachedComponentImage
{
    explicit DirtyAreas(juce::Component& c) : component(c) {}
    void paint(juce::Graphics& g) override { component.paintEntireComponent(g, false); }
    bool invalidateAll() override
    {
        areas.add(component.getLocalBounds());
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return true;
    }
    void releaseResources() override {}

    juce::Component& component;
    juce::RectangleList<int> areas;
};
} // namespace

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
    m.curve.setCurveShape(BCShape::sine);

    std::unique_ptr<BCEditor> editor(dynamic_cast<BCEditor*>(processor.createEditor()));
    // Off screen: the meter's timer would wait for a window, so the frame takes its step itself.
    editor->setVisible(true);

    auto* dirty = new DirtyAreas(*editor);
    editor->setCachedComponentImage(dirty);

    // Every cache holds its image first, as it does on screen.
    juce::Image frame(juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g(frame);
        editor->paintEntireComponent(g, true);
    }
    dirty->areas.clear();

    auto& panel = *editor->sequencerPanel;
    const auto samplesPerFrame = (juce::int64)(44100.0 * 0.033);
    bool loud = false;
    std::int64_t pixels = 0;

    for (auto _ : state)
    {
        {
            const juce::ScopedLock sl(processor.getCallbackLock());
            m.playhead.position += samplesPerFrame;
        }
        loud = !loud;
        processor.inputPeaks[0] = processor.inputPeaks[1] = loud ? 0.8f : 0.1f;

        panel.playheadView->timerCallback();
        panel.meter->followPeaks();

        juce::Graphics g(frame);
        g.reduceClipRegion(dirty->areas);
        editor->paintEntireComponent(g, true);
        for (const auto& r : dirty->areas)
            pixels += r.getWidth() * r.getHeight();
        dirty->areas.clear();
    }

    state.counters["pixels/frame"] = benchmark::Counter((double)pixels, benchmark::Counter::kAvgIterations);
    processor.editorBeingDeleted(editor.get());
}
BENCHMARK(BM_SequencerPanelFrame)->Unit(benchmark::kMicrosecond);
