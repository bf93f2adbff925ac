#include "BCProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Counts heap allocations so that the benchmark shows the lookup makes none.
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (auto* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// GCC takes the replaced pair for a mismatch once it inlines both into one function.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// One value lookup as the audio callback makes it once per smoothing chunk, on a busy S-curve.
static void BM_CurveValueAtPositionSCurve30(benchmark::State& state)
{
    BCProcessor processor;
    auto& curve = processor.manager.curve;
    for (int i = 0; i < 30; ++i)
        curve.addPoint((float)i / 30.0f, i % 2 == 0 ? 0.1f : 0.9f, 1, false, false);

    float x = 0.0f;
    const long allocationsBefore = allocations;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.getValueAtPosition(x));
        // Steps through every segment, including the wrap past the last point.
        x += 0.0071f;
        if (x > 1.0f)
            x -= 1.0f;
    }
    state.counters["allocations"] = (double)(allocations - allocationsBefore);
}
BENCHMARK(BM_CurveValueAtPositionSCurve30);
