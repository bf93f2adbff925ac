#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testhelpers
{
// Records the areas a component asks to have repainted (its own and, on a top-level component,
// its children's), and paints it as usual. Shared by the tests and the benchmarks.
struct RepaintRecorder : juce::CachedComponentImage
{
    // The component owns the recorder from here on.
    static RepaintRecorder& install(juce::Component& c)
    {
        auto* recorder = new RepaintRecorder(c);
        c.setCachedComponentImage(recorder);
        // Taking the recorder repaints the whole component once.
        recorder->areas.clear();
        return *recorder;
    }

    explicit RepaintRecorder(juce::Component& c) : component(c) {}
    void paint(juce::Graphics& g) override { component.paintEntireComponent(g, false); }
    bool invalidateAll() override
    {
        areas.push_back(component.getLocalBounds());
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.push_back(area);
        return true;
    }
    void releaseResources() override {}

    juce::Component& component;
    std::vector<juce::Rectangle<int>> areas;
};
} // namespace testhelpers
