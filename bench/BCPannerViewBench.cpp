#include "core/BCProcessor.h"
#include "strips/BCPannerView.h"

#include <benchmark/benchmark.h>

namespace
{
// The curve editor at the editor's default size (1024 x 768 gives it 886 x 355) over a busy
// random curve of 64 points of every segment type, with a value range and a loop range to draw.
struct BusyPannerView
{
    BusyPannerView()
    {
        auto& curve = processor.manager.curve;
        juce::Random random(64);
        curve.removeUnlockedPoints(false);
        for (int i = 0; i < 64; ++i)
            curve.addPoint(((float)i + random.nextFloat() * 0.8f) / 64.0f, random.nextFloat(),
                           (BCCurve::Point::Type)random.nextInt(3), i % 9 == 0, false);
        curve.setValuesRange({0.1f, 0.9f});
        processor.manager.playhead.setLoopRange({16.0, 48.0});
        view.setSize(886, 355);
        view.rebuildCurvePath();
    }

    BCProcessor processor;
    BCPannerView view{processor.manager};
};
} // namespace

// One full paint of an unchanged curve, as the message thread does it whenever the mouse moves or
// the view is uncovered.
static void BM_PannerViewPaint(benchmark::State& state)
{
    BusyPannerView busy;
    juce::Image image(juce::Image::ARGB, 886, 355, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        busy.view.paint(g);
    }
}
BENCHMARK(BM_PannerViewPaint)->Unit(benchmark::kMicrosecond);

// One rebuild of the cached path: the curve sampled a thousand times, after every curve change.
static void BM_PannerViewPathRebuild(benchmark::State& state)
{
    BusyPannerView busy;
    for (auto _ : state)
        busy.view.rebuildCurvePath();
}
BENCHMARK(BM_PannerViewPathRebuild)->Unit(benchmark::kMicrosecond);

// A paint right after the curve changed (a drag step): the path is sampled and stroked again and
// the curve drawn directly, as it keeps changing.
static void BM_PannerViewRebuildAndPaint(benchmark::State& state)
{
    BusyPannerView busy;
    juce::Image image(juce::Image::ARGB, 886, 355, true);
    for (auto _ : state)
    {
        busy.view.rebuildCurvePath();
        juce::Graphics g(image);
        busy.view.paint(g);
    }
}
BENCHMARK(BM_PannerViewRebuildAndPaint)->Unit(benchmark::kMicrosecond);
