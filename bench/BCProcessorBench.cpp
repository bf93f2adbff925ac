#include "BenchScene.h"
#include "ThreadCounters.h"
#include "core/BCProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

// The audio callback on a stereo 48 kHz signal, next to the least any stereo effect does with the
// same buffers: copy in, one gain per channel, copy out. Each case reports the time per sample, its
// ratio to that baseline, and what the timed blocks made on the audio thread: heap allocations,
// messages posted to the message thread and write() calls (the system call that wakes it). As in a
// host, the blocks run on their own thread while a message thread dispatches.

namespace
{
using BenchScene::numChannels;
using BenchScene::sampleRate;

using Clock = std::chrono::steady_clock;

// The host side of one block: the host's buffer is filled from its input and read out afterwards.
struct HostBuffers
{
    explicit HostBuffers(int blockSize)
        : input(BenchScene::makeInput(blockSize))
        , block(numChannels, blockSize)
        , output(numChannels, blockSize)
    {
        midi.ensureSize(BCProcessor::midiOutReserve);
    }

    void copyIn()
    {
        for (int ch = 0; ch < numChannels; ++ch)
            block.copyFrom(ch, 0, input, ch, 0, input.getNumSamples());
    }

    void copyOut()
    {
        for (int ch = 0; ch < numChannels; ++ch)
            output.copyFrom(ch, 0, block, ch, 0, block.getNumSamples());
        midi.clear();
    }

    juce::AudioBuffer<float> input, block, output;
    juce::MidiBuffer midi;
};

void baselineBlock(HostBuffers& host)
{
    host.copyIn();
    host.block.applyGain(0, 0, host.block.getNumSamples(), 0.8f);
    host.block.applyGain(1, 0, host.block.getNumSamples(), 0.7f);
    host.copyOut();
}

double nanosecondsPerSample(Clock::duration elapsed, benchmark::IterationCount blocks, int blockSize)
{
    return (double)std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() /
           ((double)blocks * blockSize);
}

// The baseline's time per sample for each block size, as BM_StereoBaseline measured it last.
std::map<int, double>& baselineResults()
{
    static std::map<int, double> results;
    return results;
}

// When BM_StereoBaseline did not run for a block size (a filter left it out), measured here once
// for a quarter of a second.
double baselineNanosecondsPerSample(int blockSize)
{
    auto& results = baselineResults();
    if (const auto found = results.find(blockSize); found != results.end())
        return found->second;

    HostBuffers host(blockSize);
    benchmark::IterationCount blocks = 0;
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(250))
    {
        for (int i = 0; i < 64; ++i)
            baselineBlock(host);
        benchmark::DoNotOptimize(host.output.getReadPointer(0));
        blocks += 64;
    }
    return results[blockSize] = nanosecondsPerSample(Clock::now() - start, blocks, blockSize);
}

// The benchmark's scene; notifications of the set-up are delivered before anything is counted.
void setUp(BCProcessor& processor, int blockSize, float smoothing, bool midiOut = true)
{
    BenchScene::setUp(processor, blockSize, smoothing, midiOut);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}
} // namespace

namespace
{
// Hands the message thread's role to a thread of its own while it lives, which runs the message
// loop as a host's message thread does; the benchmark's thread is then the audio thread.
class DispatchingMessageThread
{
public:
    DispatchingMessageThread()
    {
        std::atomic<bool> started{false};
        thread = std::thread(
            [this, &started]
            {
                auto* mm = juce::MessageManager::getInstance();
                mm->setCurrentThreadAsMessageThread();
                started = true;
                while (!stopping)
                    mm->runDispatchLoopUntil(5);
            });
        while (!started)
            std::this_thread::yield();
    }

    ~DispatchingMessageThread()
    {
        stopping = true;
        thread.join();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

private:
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// Runs a few blocks first (the ramps start and the buffers reach their working sizes), then times
// the benchmark's blocks and reports them. `afterBlock` runs after every block: a host moving on.
// The events in `incoming`, if any, reach every block.
template <typename AfterBlock>
void timeBlocks(benchmark::State& state, BCProcessor& processor, int blockSize, AfterBlock afterBlock,
                const juce::MidiBuffer* incoming = nullptr)
{
    const DispatchingMessageThread messageThread;

    HostBuffers host(blockSize);
    const auto runBlock = [&]
    {
        host.copyIn();
        if (incoming != nullptr)
            host.midi.addEvents(*incoming, 0, -1, 0);
        processor.processBlock(host.block, host.midi);
        host.copyOut();
        afterBlock();
    };

    for (int i = 0; i < 8; ++i)
        runBlock();

    const long allocationsBefore = ThreadCounters::allocations();
    const long postsBefore = BCMessageGate::postsFromThisThread();
    const long writesBefore = ThreadCounters::writes();
    const auto start = Clock::now();
    for (auto _ : state)
        runBlock();
    const double perSample = nanosecondsPerSample(Clock::now() - start, state.iterations(), blockSize);
    const long allocations = ThreadCounters::allocations() - allocationsBefore;

    state.counters["ns/sample"] = perSample;
    state.counters["x baseline"] = perSample / baselineNanosecondsPerSample(blockSize);
    state.counters["allocations"] = (double)allocations;
    state.counters["posts"] = (double)(BCMessageGate::postsFromThisThread() - postsBefore);
    if (ThreadCounters::countsWrites())
        state.counters["writes"] = (double)(ThreadCounters::writes() - writesBefore);
}

// A host's automation of every parameter, as JUCE's VST3 wrapper applies it on the audio thread
// before the block: the value set, then the parameter's listeners told.
void automateEveryParameter(BCProcessor& processor, float value)
{
    for (auto* parameter : processor.getParameters())
    {
        parameter->setValue(value);
        parameter->sendValueChangedMessageToListeners(value);
    }
}
} // namespace

static void BM_StereoBaseline(benchmark::State& state)
{
    const int blockSize = (int)state.range(0);
    HostBuffers host(blockSize);

    const auto start = Clock::now();
    for (auto _ : state)
    {
        baselineBlock(host);
        benchmark::DoNotOptimize(host.output.getReadPointer(0));
    }
    const double perSample = nanosecondsPerSample(Clock::now() - start, state.iterations(), blockSize);
    baselineResults()[blockSize] = perSample;
    state.counters["ns/sample"] = perSample;
}
BENCHMARK(BM_StereoBaseline)->ArgName("block")->Arg(32)->Arg(512)->Arg(4096);

// Arguments: block size, smoothing in percent, MIDI output on all sixteen channels (1) or off (0).
static void BM_ProcessBlock(benchmark::State& state)
{
    const int blockSize = (int)state.range(0);
    const float smoothing = (float)state.range(1) / 100.0f;

    BCProcessor processor;
    setUp(processor, blockSize, smoothing, state.range(2) != 0);
    timeBlocks(state, processor, blockSize, [] {});
}
BENCHMARK(BM_ProcessBlock)
    ->ArgNames({"block", "smooth%", "midi"})
    ->ArgsProduct({{32, 512, 4096}, {0, 10, 100}, {0, 1}});

namespace
{
// A host whose tempo moves every block, as during a ramp in its tempo track.
struct RampingHost : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(bpm);
        info.setTimeInSamples(time);
        return info;
    }

    void advance(int blockSize)
    {
        time += blockSize;
        bpm = bpm >= 180.0 ? 90.0 : bpm + 0.01;
    }

    double bpm = 90.0;
    juce::int64 time = 0;
};
} // namespace

// Following a host's tempo ramp: a tempo change in every block. Argument: block size.
static void BM_ProcessBlockFollowingATempoRamp(benchmark::State& state)
{
    const int blockSize = (int)state.range(0);

    BCProcessor processor;
    setUp(processor, blockSize, 0.1f);
    processor.manager.playhead.setSyncToHost(true, false);
    RampingHost head;
    processor.setPlayHead(&head);

    timeBlocks(state, processor, blockSize, [&] { head.advance(blockSize); });
}
BENCHMARK(BM_ProcessBlockFollowingATempoRamp)->ArgName("block")->Arg(32)->Arg(512);

namespace
{
// The learned commands that a host's controller may send every block. Left out: the dice and the
// three stock shapes, which build new curve points, and the reset, which frees the points it
// removes and would leave the benchmark panning along an empty curve.
const juce::String everyBlockCommands[] = {
    BCGlobal::complexityID,     BCGlobal::byPassToggleID,    BCGlobal::byPassAcrossID,
    BCGlobal::infinityToggleID, BCGlobal::infinityCounterID, BCGlobal::drywetID,
    BCGlobal::smootherID,       BCGlobal::tensionID,         BCGlobal::quantizationID,
    BCGlobal::sequencerLenghtID, BCGlobal::keyLockID,        BCGlobal::keyLockResetID,
    BCGlobal::snapToGridID,     BCGlobal::curveSelectorID,   BCGlobal::rangeLoopLeftID,
    BCGlobal::rangeLoopRightID, BCGlobal::rangeValueMaxID,   BCGlobal::rangeValueMinID,
    BCGlobal::thresholdID,      BCGlobal::reverseThresholdID, BCGlobal::rangeValuesLinkID,
    BCGlobal::QuickPreset1ID};
} // namespace

// A host automating every parameter in every block while a controller sends every learned command
// that a block may run. Argument: block size.
static void BM_ProcessBlockUnderAutomationAndLearnedCommands(benchmark::State& state)
{
    const int blockSize = (int)state.range(0);

    BCProcessor processor;
    setUp(processor, blockSize, 0.1f);

    auto& learn = processor.manager.midiLearn;
    int cc = 0;
    for (const auto& id : everyBlockCommands)
        learn.setMapping(BCMidiLearn::getIndexForId(id), cc++);

    juce::MidiBuffer controllers;
    controllers.ensureSize(BCProcessor::midiOutReserve);
    int block = 0;

    timeBlocks(state, processor, blockSize,
               [&]
               {
                   // Every other block the values swing back, so that each one changes every block
                   // and each toggle flips every other block.
                   ++block;
                   const bool high = block % 2 == 0;
                   automateEveryParameter(processor, high ? 0.8f : 0.2f);

                   controllers.clear();
                   for (int n = 0; n < cc; ++n)
                       controllers.addEvent(juce::MidiMessage::controllerEvent(1, n, high ? 127 : 30), 0);
               },
               &controllers);
}
BENCHMARK(BM_ProcessBlockUnderAutomationAndLearnedCommands)->ArgName("block")->Arg(32)->Arg(512);

// A host automating every parameter in every block, as JUCE's VST3 wrapper hands the changes over on
// the audio thread. Argument: block size.
static void BM_ProcessBlockUnderHostAutomation(benchmark::State& state)
{
    const int blockSize = (int)state.range(0);

    BCProcessor processor;
    setUp(processor, blockSize, 0.1f);
    int block = 0;
    timeBlocks(state, processor, blockSize,
               [&] { automateEveryParameter(processor, ++block % 2 == 0 ? 0.8f : 0.2f); });
}
BENCHMARK(BM_ProcessBlockUnderHostAutomation)->ArgName("block")->Arg(32)->Arg(512);
