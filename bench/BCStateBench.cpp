#include "core/BCProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// A busy session: a 30-point curve and 50 user presets travel in every state block.
void fillSession(BCProcessor& processor)
{
    auto& curve = processor.manager.curve;
    curve.removeUnlockedPoints(false);
    for (int i = 0; i < 30; ++i)
        curve.addPoint((float)i / 30.0f, i % 2 == 0 ? 0.1f : 0.9f, 1, false, false);

    auto& state = processor.manager.state;
    for (int i = 0; i < 50; ++i)
        state.savePreset("Preset_" + juce::String(i), 0);
}

void removePresetFile(BCProcessor& processor)
{
    processor.manager.state.getPresetFile().deleteFile();
}
} // namespace

// What a host's project save costs on the message thread.
static void BM_GetStateInformation(benchmark::State& state)
{
    BCProcessor processor;
    fillSession(processor);
    juce::MemoryBlock block;
    for (auto _ : state)
    {
        block.reset();
        processor.getStateInformation(block);
        benchmark::DoNotOptimize(block.getData());
    }
    state.counters["bytes"] = (double)block.getSize();
    removePresetFile(processor);
}
BENCHMARK(BM_GetStateInformation)->Unit(benchmark::kMicrosecond);

// What a project load costs, the preset file read included.
static void BM_SetStateInformation(benchmark::State& state)
{
    BCProcessor processor;
    fillSession(processor);
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    for (auto _ : state)
        processor.setStateInformation(block.getData(), (int)block.getSize());
    removePresetFile(processor);
}
BENCHMARK(BM_SetStateInformation)->Unit(benchmark::kMicrosecond);

// Saving one more preset next to 50 others: the file is read, merged and written each time.
static void BM_SavePreset(benchmark::State& state)
{
    BCProcessor processor;
    fillSession(processor);
    for (auto _ : state)
        processor.manager.state.savePreset("Preset_25", 0);
    removePresetFile(processor);
}
BENCHMARK(BM_SavePreset)->Unit(benchmark::kMicrosecond);
