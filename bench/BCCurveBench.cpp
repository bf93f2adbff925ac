#include "ThreadCounters.h"
#include "core/BCProcessor.h"

#include <benchmark/benchmark.h>

// One value lookup as the audio callback makes it once per smoothing chunk, on a busy S-curve.
static void BM_CurveValueAtPositionSCurve30(benchmark::State& state)
{
    BCProcessor processor;
    auto& curve = processor.manager.curve;
    curve.removeUnlockedPoints(false);
    for (int i = 0; i < 30; ++i)
        curve.addPoint((float)i / 30.0f, i % 2 == 0 ? 0.1f : 0.9f, 1, false, false);

    float x = 0.0f;
    const long allocationsBefore = ThreadCounters::allocations();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.getValueAtPosition(x));
        // Steps through every segment, including the wrap past the last point.
        x += 0.0071f;
        if (x > 1.0f)
            x -= 1.0f;
    }
    state.counters["allocations"] = (double)(ThreadCounters::allocations() - allocationsBefore);
}
BENCHMARK(BM_CurveValueAtPositionSCurve30);
