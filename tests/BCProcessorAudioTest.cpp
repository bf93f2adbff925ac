#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

using testhelpers::runBlock;
namespace ids = BCTreeIdentifiers;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float nanSample = std::numeric_limits<float>::quiet_NaN();
constexpr float infSample = std::numeric_limits<float>::infinity();

// At 120 bpm and 48 kHz a bar is 96000 samples; the shortest loop, a sixteenth of a bar, 6000.
constexpr int barSamples = 96000;
constexpr int sixteenthLoop = 6000;

juce::AudioBuffer<float> constant(int numSamples, float left, float right)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    juce::FloatVectorOperations::fill(buffer.getWritePointer(0), left, numSamples);
    juce::FloatVectorOperations::fill(buffer.getWritePointer(1), right, numSamples);
    return buffer;
}

juce::MidiBuffer controlChange(int cc, int value, int channel = 1, int time = 0)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(channel, cc, value), time);
    return midi;
}

struct Event
{
    int time;
    std::vector<juce::uint8> bytes;

    bool operator==(const Event& other) const { return time == other.time && bytes == other.bytes; }
};

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    os << e.time << ":";
    for (auto b : e.bytes)
        os << " " << juce::String::toHexString((int)b);
    return os;
}

std::vector<Event> eventsOf(const juce::MidiBuffer& midi)
{
    std::vector<Event> events;
    for (const auto meta : midi)
        events.push_back({meta.samplePosition, {meta.data, meta.data + meta.numBytes}});
    return events;
}

Event cc(int time, int status, int controller, int value)
{
    return {time, {(juce::uint8)status, (juce::uint8)controller, (juce::uint8)value}};
}

// A processor prepared as a host prepares it, running on its own clock from position 0 unless a
// test synchronises it.
struct BCProcessorAudioTest : testing::Test
{
    BCProcessorAudioTest() { prepare(processor); }

    static void prepare(BCProcessor& p)
    {
        p.prepareToPlay(sampleRate, blockSize);
        p.manager.playhead.setSyncToHost(false, false);
    }

    // A curve that holds one value everywhere.
    static void setConstantCurve(BCProcessor& p, float value)
    {
        p.manager.curve.removeUnlockedPoints(false);
        p.manager.curve.addPoint(0.0f, value, 0, false, false);
    }

    // A curve of two held steps: `first` up to the middle of the loop, `second` after it.
    static void setTwoSteps(BCProcessor& p, float first, float second)
    {
        auto& curve = p.manager.curve;
        curve.removeUnlockedPoints(false);
        curve.addPoint(0.0f, first, 2, false, false);
        curve.addPoint(0.5f, second, 2, false, false);
    }

    // Learns controller 20 for the command `id`, runs `before` on the model, then sends the
    // controller `value` in one silent block.
    static void sendLearned(BCProcessor& p, const char* id, const std::function<void(BCManager&)>& before,
                            int value)
    {
        prepare(p);
        p.manager.midiLearn.setMapping(BCMidiLearn::getIndexForId(id), 20);
        if (before)
            before(p.manager);

        juce::AudioBuffer<float> silence(2, 64);
        silence.clear();
        auto midi = controlChange(20, value);
        runBlock(p, silence, midi);
    }

    // Runs a warm-up block (the first one ramps from where the gains stood), then one more;
    // returns that block's input and output.
    static std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>> steadyBlock(BCProcessor& p)
    {
        auto warmUp = testhelpers::testSignal(2, blockSize);
        runBlock(p, warmUp);
        auto input = testhelpers::testSignal(2, blockSize, blockSize);
        auto output = input;
        runBlock(p, output);
        return {std::move(input), std::move(output)};
    }

    // Runs `input` through the processor in blocks; returns the output.
    juce::AudioBuffer<float> render(const juce::AudioBuffer<float>& input, int size = blockSize)
    {
        juce::AudioBuffer<float> output;
        output.makeCopyOf(input);
        for (int start = 0; start < input.getNumSamples(); start += size)
        {
            const int n = juce::jmin(size, input.getNumSamples() - start);
            juce::AudioBuffer<float> block(output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                           n);
            runBlock(processor, block);
        }
        return output;
    }

    // Runs one silent block carrying `midi`; returns what the processor hands on.
    juce::MidiBuffer runMidi(juce::MidiBuffer midi, int numSamples = blockSize)
    {
        juce::AudioBuffer<float> silence(2, numSamples);
        silence.clear();
        runBlock(processor, silence, midi);
        return midi;
    }

    BCProcessor processor;
    BCManager& model = processor.manager;
};
} // namespace

// ---- pan law, ramp and chunks -------------------------------------------------------------------

TEST_F(BCProcessorAudioTest, PanLawOnAConstantCurveAttenuatesOnlyTheFarChannel)
{
    struct Case
    {
        float curveValue;
        float leftGain, rightGain;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f},  // full left
        {0.0f, 0.0f, 1.0f},  // full right
        {0.75f, 1.0f, 0.5f}, // half left
        {0.25f, 0.5f, 1.0f}, // half right
        {0.5f, 1.0f, 1.0f},  // centre: untouched, bit for bit
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.curveValue);
        BCProcessor p;
        prepare(p);
        setConstantCurve(p, c.curveValue);

        // The first block ramps from the centre.
        const auto [input, output] = steadyBlock(p);

        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_EQ(output.getSample(0, i), input.getSample(0, i) * c.leftGain) << i;
            ASSERT_EQ(output.getSample(1, i), input.getSample(1, i) * c.rightGain) << i;
        }
        EXPECT_TRUE(testhelpers::finiteAndNotBoosted(output, input));
    }
}

// The curve jumps from full left to full right in the middle of the loop. The curve is read a
// chunk ahead, so the ramp of 8 steps (smoothing 0, chunks of 16) ends where the jump lies.
TEST_F(BCProcessorAudioTest, RampAfterAJumpIsLinearAndArrivesWithTheCurve)
{
    model.panner.setSmooth(0.0f);
    model.playhead.setLoopLength(0);
    setTwoSteps(processor, 1.0f, 0.0f);

    const auto output = render(constant(sixteenthLoop, 1.0f, 1.0f));
    constexpr int jump = sixteenthLoop / 2;

    struct Expected
    {
        int sample;
        float left, right;
    };
    const Expected expected[] = {
        {0, 1.0f, 0.875f},        {7, 1.0f, 0.0f}, // the first ramp from the centre
        {jump - 9, 1.0f, 0.0f},                    // still full left
        {jump - 8, 1.0f, 0.25f},                   // p = -0.75
        {jump - 7, 1.0f, 0.5f},                    // p = -0.5
        {jump - 6, 1.0f, 0.75f},                   // p = -0.25
        {jump - 5, 1.0f, 1.0f},                    // p = 0, the centre
        {jump - 4, 0.75f, 1.0f},                   // p = 0.25
        {jump - 3, 0.5f, 1.0f},                    // p = 0.5
        {jump - 2, 0.25f, 1.0f},                   // p = 0.75
        {jump - 1, 0.0f, 1.0f},                    // p = 1, arrived
        {jump + 500, 0.0f, 1.0f},                  // and held
    };
    for (const auto& e : expected)
    {
        EXPECT_FLOAT_EQ(output.getSample(0, e.sample), e.left) << e.sample;
        EXPECT_FLOAT_EQ(output.getSample(1, e.sample), e.right) << e.sample;
    }
    EXPECT_EQ(model.panner.snapshot().lastPan, 1.0f);
}

// The curve is read at the end of each chunk: the centre up to the middle of the loop, full left
// after it. Starting a little before the middle, the first chunk that reads past it is where the
// right channel starts to fall, which shows the chunk length.
TEST_F(BCProcessorAudioTest, ChunkLengthFollowsTheSmoothing)
{
    struct Case
    {
        float smooth;
        int chunk;
        juce::int64 startPosition;
        int firstPannedSample;
    };
    const Case cases[] = {
        {0.0f, 16, 2500, 31 * 16},  // chunk 32 ends at 512, past the middle (500 ahead)
        {0.1f, 34, 2500, 14 * 34},  // chunk 15 ends at 510
        {0.5f, 108, 2500, 4 * 108}, // chunk 5 ends at 540
        {1.0f, 200, 2500, 2 * 200}, // chunk 3 ends at 600
        // A block of 512 at 34 is 15 full chunks and one of 2 samples, which is read a full chunk
        // ahead too: from 2978 it reads at 3012.
        {0.1f, 34, 2468, 510},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "smoothing " << c.smooth << ", from " << c.startPosition);
        BCProcessor p;
        prepare(p);
        p.manager.panner.setSmooth(c.smooth);
        ASSERT_EQ(BCPanner::chunkLength(p.manager.panner.snapshot().smooth), c.chunk);
        p.manager.playhead.setLoopLength(0);
        setTwoSteps(p, 0.5f, 1.0f);
        BCModelTestAccess::position(p.manager.playhead) = c.startPosition;

        auto block = constant(blockSize, 1.0f, 1.0f);
        runBlock(p, block);

        int first = -1;
        for (int i = 0; i < blockSize && first < 0; ++i)
            if (block.getSample(1, i) < 1.0f)
                first = i;
        EXPECT_EQ(first, c.firstPannedSample);
    }
}

// A host that never opens the window (a session rendered from the command line) still hears the
// effect: a new instance pans along the stock sine, S-curves through (0, 0), (0.25, 1), (0.5, 0),
// (0.75, 1) and (1, 0), from its first loop. Over the second pass (the first lets the ramp settle)
// each eighth of the loop keeps, per channel, the energy that the pan law predicts: the channel away
// from the pan position p = 1 - 2v scaled by 1 - |p|.
TEST_F(BCProcessorAudioTest, ANewInstancePansAlongTheStockSineWithoutAnEditor)
{
    const auto stockSine = [](float x)
    {
        const auto quarter = juce::jlimit(0, 3, (int)(x * 4.0f));
        const auto t = x * 4.0f - (float)quarter;
        const auto rise = t * t / (t * t + (1.0f - t) * (1.0f - t));
        return quarter % 2 == 0 ? rise : 1.0f - rise;
    };
    const auto keptEnergy = [](float v, int channel)
    {
        const auto pan = 1.0 - 2.0 * v;
        const auto gain = channel == (pan > 0.0 ? 0 : 1) ? 1.0 - std::abs(pan) : 1.0;
        return gain * gain;
    };

    const auto output = render(constant(2 * barSamples, 1.0f, 1.0f));

    constexpr int eighth = barSamples / 8;
    for (int w = 0; w < 8; ++w)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            double kept = 0.0, predicted = 0.0;
            for (int i = w * eighth; i < (w + 1) * eighth; ++i)
            {
                kept += juce::square((double)output.getSample(ch, barSamples + i));
                predicted += keptEnergy(stockSine((float)i / (float)barSamples), ch);
            }
            EXPECT_NEAR(kept / eighth, predicted / eighth, 0.03)
                << (ch == 0 ? "left" : "right") << " channel, eighth " << w << " of the loop";
        }
    }
}

// ---- gate ---------------------------------------------------------------------------------------

TEST_F(BCProcessorAudioTest, GateCentresWhileTheRightInputIsAboveOrReversedBelowTheThreshold)
{
    struct Case
    {
        float threshold;
        bool reversed;
        float left, right;
        bool centred;
    };
    const Case cases[] = {
        {0.5f, false, 0.1f, 0.8f, true},
        {0.5f, false, 0.1f, 0.3f, false},
        {0.5f, true, 0.1f, 0.3f, true},
        {0.5f, true, 0.1f, 0.8f, false},
        {0.5f, false, 0.9f, 0.3f, false}, // only the right channel is
                                          // measured
        {1.0f, false, 0.1f, 1.5f, true},  // a peak above full scale
        {0.0f, true, 0.0f, 0.0f, false},  // reversed at 0: silence is not below it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << (c.reversed ? " reversed" : "")
                                        << ", right input " << c.right);
        BCProcessor p;
        prepare(p);
        setConstantCurve(p, 1.0f);
        p.manager.panner.setThreshold(c.threshold);
        p.manager.panner.setReverseThresholdActive(c.reversed);

        const auto input = constant(blockSize, c.left, c.right);
        auto output = input;
        runBlock(p, output);

        if (c.centred)
        {
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(output.getSample(1, i), c.right) << i;
        }
        else
        {
            EXPECT_EQ(output.getSample(1, blockSize - 1), 0.0f);
        }
        EXPECT_EQ(output.getSample(0, blockSize - 1), c.left);
    }
}

// ---- dry/wet ------------------------------------------------------------------------------------

TEST_F(BCProcessorAudioTest, DryWetBypassAndAcrossSetTheShareOfThePannedSignal)
{
    struct Case
    {
        float amount;
        bool effectOn, across;
        float wet;
    };
    const Case cases[] = {
        {1.0f, true, false, 1.0f}, {0.25f, true, false, 0.25f}, {1.0f, false, false, 0.0f},
        {1.0f, true, true, 0.0f},  {0.6f, false, true, 0.6f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << (c.effectOn ? ", on" : ", bypassed")
                                        << (c.across ? ", across held" : ""));
        BCProcessor p;
        prepare(p);
        setConstantCurve(p, 1.0f);
        p.manager.dryWet.setDryWet(c.amount);
        p.manager.dryWet.setByPassActive(c.effectOn);
        p.manager.dryWet.setAcrossActive(c.across);

        const auto [input, output] = steadyBlock(p);

        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_NEAR(output.getSample(0, i), input.getSample(0, i), 1e-6f) << i;
            ASSERT_NEAR(output.getSample(1, i), input.getSample(1, i) * (1.0f - c.wet), 1e-6f) << i;
        }

        if (c.wet == 0.0f)
        {
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(output.getSample(1, i), input.getSample(1, i)) << "bypassed means untouched";
        }
    }
}

TEST_F(BCProcessorAudioTest, DryWetChangeRampsOverTheNextBlock)
{
    setConstantCurve(processor, 1.0f);
    render(constant(2 * blockSize, 1.0f, 1.0f));

    model.dryWet.setDryWet(0.0f);
    const auto output = render(constant(blockSize, 1.0f, 1.0f));

    // The right channel is panned away: what is heard of it is the dry share fading in.
    for (int i : {0, 1, 256, 511})
    {
        EXPECT_NEAR(output.getSample(1, i), (float)i / blockSize, 1e-5f) << i;
        EXPECT_NEAR(output.getSample(0, i), 1.0f, 1e-5f) << i;
    }
    EXPECT_EQ(BCModelTestAccess::lastWet(model.dryWet), 0.0f);

    const auto after = render(constant(blockSize, 1.0f, 1.0f));
    EXPECT_EQ(after.getSample(1, 0), 1.0f);
}

// A new instance has no previous block to ramp its mix from; starting from no wet at all would
// play the dry signal twice as loud for a moment.
TEST_F(BCProcessorAudioTest, FirstBlockOfANewOrRestoredInstanceNeverBoosts)
{
    for (bool restored : {false, true})
    {
        SCOPED_TRACE(restored ? "restored" : "new");
        juce::MemoryBlock state;
        {
            BCProcessor source;
            setConstantCurve(source, 1.0f);
            testhelpers::setParameter(source, "dryWetAtt", 0.5f);
            source.getStateInformation(state);
        }

        BCProcessor p;
        if (restored)
        {
            testhelpers::restore(p, state);
            ASSERT_EQ(p.manager.dryWet.snapshot().dryWetAmount, 0.5f);
        }
        prepare(p);
        setConstantCurve(p, 1.0f);

        const auto input = testhelpers::testSignal(2, blockSize);
        auto output = input;
        runBlock(p, output);
        EXPECT_TRUE(testhelpers::finiteAndNotBoosted(output, input));
        EXPECT_EQ(BCModelTestAccess::lastWet(p.manager.dryWet), p.manager.dryWet.getWetGain());
    }
}

// ---- peaks --------------------------------------------------------------------------------------

TEST_F(BCProcessorAudioTest, PeaksMeasureTheInputAndTheOutput)
{
    setConstantCurve(processor, 1.0f);
    render(constant(blockSize, 0.5f, 0.25f));
    auto block = constant(blockSize, 0.5f, -0.25f);
    runBlock(processor, block);

    EXPECT_EQ(processor.inputPeaks[0].load(), 0.5f);
    EXPECT_EQ(processor.inputPeaks[1].load(), 0.25f);
    EXPECT_EQ(processor.outputPeaks[0].load(), 0.5f);
    EXPECT_EQ(processor.outputPeaks[1].load(), 0.0f);

    // A mono processor measures one channel and leaves the second peak alone.
    BCProcessor mono;
    mono.setPlayConfigDetails(1, 1, sampleRate, blockSize);
    prepare(mono);
    mono.inputPeaks[1] = 0.7f;
    juce::AudioBuffer<float> one(1, blockSize);
    one.clear();
    one.setSample(0, 3, -0.4f);
    runBlock(mono, one);
    EXPECT_EQ(mono.inputPeaks[0].load(), 0.4f);
    EXPECT_EQ(mono.inputPeaks[1].load(), 0.7f);
    EXPECT_EQ(one.getSample(0, 3), -0.4f) << "a mono bus is not panned";
}

// ---- MIDI output --------------------------------------------------------------------------------

TEST_F(BCProcessorAudioTest, MidiOutputSendsThePanPositionOnTheChosenChannels)
{
    struct Case
    {
        float curveValue;
        int channel, controller;
        int value;
    };
    const Case cases[] = {
        {1.0f, 0, 1, 127}, {0.0f, 1, 20, 0}, {0.5f, 16, 127, 63}, {0.25f, 5, 7, 31}, {0.75f, 0, 74, 95},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "curve " << c.curveValue << ", channel " << c.channel);
        BCProcessor p;
        prepare(p);
        setConstantCurve(p, c.curveValue);
        p.manager.midiOut.setOutActive(true);
        p.manager.midiOut.setMidiChannelOut((unsigned char)c.channel);
        p.manager.midiOut.setCCOut((unsigned char)c.controller);

        juce::AudioBuffer<float> silence(2, blockSize);
        juce::MidiBuffer midi;
        for (int block = 0; block < 2; ++block)
        {
            silence.clear();
            midi.clear();
            runBlock(p, silence, midi);
        }

        std::vector<Event> expected;
        if (c.channel == 0)
            for (int status = 0xB0; status <= 0xBF; ++status)
                expected.push_back(cc(0, status, c.controller, c.value));
        else
            expected.push_back(cc(0, 0xB0 + c.channel - 1, c.controller, c.value));
        EXPECT_EQ(eventsOf(midi), expected);
    }
}

// Incoming events go on to the host with this block's control changes after them, all inside the
// block; nothing comes back from an earlier block.
TEST_F(BCProcessorAudioTest, MidiPassesThroughWithinTheBlockAndNeverLate)
{
    setConstantCurve(processor, 1.0f);
    runMidi({}); // the pan arrives at full left
    const auto note = juce::MidiMessage::noteOn(1, 60, (juce::uint8)100);
    const Event noteEvent{10, {0x90, 60, 100}};

    for (bool outputOn : {true, false})
    {
        SCOPED_TRACE(outputOn ? "output on" : "output off");
        model.midiOut.setOutActive(outputOn);
        model.midiOut.setMidiChannelOut(3);
        model.midiOut.setCCOut(20);
        const auto panned = [&](int time)
        { return outputOn ? std::vector<Event>{cc(time, 0xB2, 20, 127)} : std::vector<Event>{}; };
        const auto join = [](std::vector<Event> a, const std::vector<Event>& b)
        {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };

        juce::MidiBuffer in;
        in.addEvent(note, 10);
        in.addEvent(juce::MidiMessage::controllerEvent(2, 7, 99), 100);
        EXPECT_EQ(eventsOf(runMidi(in)), join({noteEvent, cc(100, 0xB1, 7, 99)}, panned(100)));

        EXPECT_EQ(eventsOf(runMidi({})), panned(0)) << "nothing of the previous block";

        juce::MidiBuffer late;
        late.addEvent(note, 700);
        EXPECT_EQ(eventsOf(runMidi(late)), join({{blockSize - 1, noteEvent.bytes}}, panned(blockSize - 1)));

        juce::MidiBuffer early;
        early.addEvent(note, -5);
        EXPECT_EQ(eventsOf(runMidi(early, 0)), join({{0, noteEvent.bytes}}, panned(0))) << "an empty block";
    }
}

// ---- transport ----------------------------------------------------------------------------------

TEST_F(BCProcessorAudioTest, SynchronisedPositionComesFromTheHost)
{
    struct Case
    {
        const char* name;
        std::function<void(testhelpers::FakePlayHead&)> host; // null: no play head at all
        juce::int64 position;
        bool playing;
        double bpm;
    };
    const auto time = [](juce::int64 t, double ppq)
    {
        return [t, ppq](testhelpers::FakePlayHead& h)
        {
            h.info.setIsPlaying(true);
            h.info.setBpm(120.0);
            h.info.setTimeInSamples((int64_t)t);
            h.info.setPpqPosition(ppq);
        };
    };
    const juce::int64 beyond32Bits = (juce::int64(1) << 31) + 5;
    const Case cases[] = {
        {"samples", time(12345, 0.25), 12345, true, 120},
        {"ppq when the time is 0", time(0, 2.0), 48000, true, 120},
        {"both 0", time(0, 0.0), 0, true, 120},
        {"beyond 32 bits", time(beyond32Bits, 0.0), beyond32Bits, true, 120},
        {"before the start", time(-700, -0.03), -700, true, 120},
        {"ppq only",
         [](testhelpers::FakePlayHead& h)
         {
             h.info.setPpqPosition(1.5);
             h.info.setBpm(90.0);
         },
         // A quarter at 90 bpm is 32000 samples.
         48000, false, 90},
        {"a play head that knows nothing", [](testhelpers::FakePlayHead& h) { h.available = false; }, 0,
         false, 120},
        {"no play head", nullptr, 0, false, 120},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BCProcessor p;
        p.prepareToPlay(sampleRate, blockSize);
        ASSERT_TRUE(p.manager.playhead.snapshot().syncToHost);
        p.manager.playhead.setBpm(100.0);
        BCModelTestAccess::position(p.manager.playhead) = 777;

        testhelpers::FakePlayHead head;
        if (c.host)
        {
            c.host(head);
            p.setPlayHead(&head);
        }

        auto block = testhelpers::testSignal(2, blockSize);
        runBlock(p, block);
        EXPECT_EQ(p.manager.playhead.snapshot().position, c.position) << "not advanced by the block either";
        EXPECT_EQ(p.manager.playhead.snapshot().playing, c.playing);
        EXPECT_EQ(p.manager.playhead.snapshot().bpm, c.bpm);
        p.setPlayHead(nullptr);
    }
}

// The place in the loop of a host position far beyond 32 bits (or before 0) is the place of that
// position modulo the loop: the pan sounds the same.
TEST_F(BCProcessorAudioTest, HugeAndNegativeHostPositionsFindTheirPlaceInTheLoop)
{
    const juce::int64 positions[] = {(juce::int64(1) << 31) + 1234, 3 * (juce::int64(1) << 32) + 77,
                                     (juce::int64(1) << 52) + 5, -100};

    const auto renderAt = [](juce::int64 position)
    {
        BCProcessor p;
        p.prepareToPlay(sampleRate, blockSize);
        p.manager.curve.setCurveShape(BCShapes::sine);
        testhelpers::FakePlayHead head;
        head.info.setIsPlaying(true);
        head.info.setTimeInSamples((int64_t)position);
        p.setPlayHead(&head);

        auto block = constant(blockSize, 1.0f, 1.0f);
        runBlock(p, block);
        p.setPlayHead(nullptr);
        return block;
    };

    for (auto position : positions)
    {
        SCOPED_TRACE(position);
        const auto inLoop = ((position % barSamples) + barSamples) % barSamples;
        ASSERT_NE(inLoop, 0);
        const auto expected = renderAt(inLoop);
        const auto actual = renderAt(position);
        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_EQ(actual.getSample(0, i), expected.getSample(0, i)) << i;
            ASSERT_EQ(actual.getSample(1, i), expected.getSample(1, i)) << i;
        }
        EXPECT_LT(juce::jmin(expected.getSample(0, blockSize - 1), expected.getSample(1, blockSize - 1)),
                  1.0f)
            << "a place where the sine pans";
    }
}

// The transport is told of a change once, not every block.
TEST_F(BCProcessorAudioTest, HostTransportChangesAreAnnouncedOnce)
{
    model.playhead.setSyncToHost(true, false);
    testhelpers::Recorder listener{model.playhead};

    testhelpers::FakePlayHead head;
    processor.setPlayHead(&head);
    for (bool playing : {true, false})
    {
        head.info.setIsPlaying(playing);
        for (int block = 0; block < 10; ++block)
            runMidi({});
    }
    testhelpers::pumpMessages();
    EXPECT_EQ(listener.of("transportChanged"), (testhelpers::Texts{"true", "false"}));

    processor.setPlayHead(nullptr);
}

namespace
{
// What a synchronised processor played with endless mode on (a new curve every three passes of a
// sixteenth-of-a-bar loop), in blocks of varied length.
struct HostRun
{
    juce::AudioBuffer<float> output;
    int passes = 0; // counted by endless mode
    BCPlayhead::Snapshot last;
};

// How a host tells its position after the first block.
enum class Telling
{
    everyBlock,
    nothingKnown, // a play head whose getPosition() gives nothing, as JUCE's LV2 wrapper's does
    noPlayHead,
};

HostRun playWithHost(bool playing, juce::int64 start, double bpm, Telling telling)
{
    constexpr int sizes[] = {512, 100, 1024, 37, 333};
    constexpr int total = 40000;

    BCProcessor p;
    p.prepareToPlay(sampleRate, 1024);
    auto& m = p.manager;
    m.curve.setCurveShape(BCShapes::sine);
    m.curve.setRandomSeed(7);
    m.playhead.setLoopLength(0);
    m.sequencer.setInfinityActive(true);
    m.sequencer.setInfinitySteps(3);
    int newCurves = 0;
    m.curve.setRepaintCallback([&newCurves] { ++newCurves; });

    testhelpers::FakePlayHead head;
    head.info.setIsPlaying(playing);
    head.info.setBpm(bpm);
    p.setPlayHead(&head);

    HostRun run;
    run.output = testhelpers::testSignal(2, total);
    for (int done = 0, k = 0; done < total; ++k)
    {
        const int n = juce::jmin(sizes[k % 5], total - done);
        const auto time = start + (playing ? done : 0);
        head.info.setTimeInSamples((int64_t)time);
        head.info.setPpqPosition((double)time * bpm / (60.0 * sampleRate));
        if (k > 0 && telling == Telling::nothingKnown)
            head.available = false;
        if (k > 0 && telling == Telling::noPlayHead)
            p.setPlayHead(nullptr);

        juce::AudioBuffer<float> block(run.output.getArrayOfWritePointers(), 2, done, n);
        runBlock(p, block);
        done += n;
    }

    run.passes = newCurves * 3 + m.sequencer.snapshot().infinityPassCount;
    run.last = m.playhead.snapshot();
    m.curve.setRepaintCallback(nullptr);
    p.setPlayHead(nullptr);
    return run;
}
} // namespace

// A host may tell its position only when it changes: an LV2 host sends it on a change of transport
// or tempo, and JUCE's LV2 wrapper reports nothing for the blocks between. The effect plays on from
// what it was told, exactly as for a host that tells it every block.
TEST_F(BCProcessorAudioTest, AHostThatTellsItsPositionOnlyOnceSoundsAsOneThatTellsItEveryBlock)
{
    struct Case
    {
        const char* name;
        bool playing;
        juce::int64 start;
        double bpm;
    };
    const Case cases[] = {
        {"playing from 0", true, 0, 120.0},
        {"playing from a later position", true, 123457, 90.0},
        {"stopped at a position", false, 70001, 100.0},
    };

    for (const auto& c : cases)
    {
        const auto told = playWithHost(c.playing, c.start, c.bpm, Telling::everyBlock);
        EXPECT_EQ(told.passes > 0, c.playing) << c.name;

        for (auto telling : {Telling::nothingKnown, Telling::noPlayHead})
        {
            SCOPED_TRACE(testing::Message()
                         << c.name
                         << (telling == Telling::noPlayHead ? ", no play head" : ", nothing known"));
            const auto once = playWithHost(c.playing, c.start, c.bpm, telling);

            EXPECT_EQ(once.passes, told.passes);
            EXPECT_EQ(once.last.position, told.last.position);
            EXPECT_EQ(once.last.playing, c.playing);
            EXPECT_EQ(once.last.bpm, c.bpm);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < told.output.getNumSamples(); ++i)
                    ASSERT_EQ(once.output.getSample(ch, i), told.output.getSample(ch, i))
                        << "channel " << ch << ", sample " << i;
        }
    }
}

// The host's clock runs on while the effect is prepared again or runs on its own clock for a while;
// a new sample rate makes the samples it told of meaningless, so the effect waits, stopped at 0,
// for the host to tell again.
TEST_F(BCProcessorAudioTest, WhatTheHostToldOutlivesAPrepareButNotANewSampleRate)
{
    struct Case
    {
        const char* name;
        std::function<void(BCProcessor&)> between; // may be null
        juce::int64 position;
        bool playing;
        double bpm;
    };
    const Case cases[] = {
        {"nothing between", nullptr, 1000 + 3 * blockSize, true, 90.0},
        {"prepared again at the same rate",
         [](BCProcessor& p)
         {
             p.releaseResources();
             p.prepareToPlay(sampleRate, 2 * blockSize);
         },
         1000 + 3 * blockSize, true, 90.0},
        {"a block on its own clock",
         [](BCProcessor& p)
         {
             p.manager.playhead.setSyncToHost(false, false);
             auto block = testhelpers::testSignal(2, blockSize);
             runBlock(p, block);
             p.manager.playhead.setSyncToHost(true, false);
         },
         1000 + 4 * blockSize, true, 90.0},
        {"a new sample rate", [](BCProcessor& p) { p.prepareToPlay(44100.0, blockSize); }, 0, false, 120.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BCProcessor p;
        p.prepareToPlay(sampleRate, blockSize);
        testhelpers::FakePlayHead head;
        head.info.setIsPlaying(true);
        head.info.setBpm(90.0);
        head.info.setTimeInSamples(1000);
        p.setPlayHead(&head);
        auto block = testhelpers::testSignal(2, blockSize);
        runBlock(p, block);

        head.available = false;
        if (c.between)
            c.between(p);
        for (int k = 0; k < 3; ++k)
            runBlock(p, block);

        const auto now = p.manager.playhead.snapshot();
        EXPECT_EQ(now.position, c.position);
        EXPECT_EQ(now.playing, c.playing);
        EXPECT_EQ(now.bpm, c.bpm);
        p.setPlayHead(nullptr);
    }
}

// Following a host that stands still, or that has told nothing yet, the pan stands still too:
// every block starts again at the host's position, and reading on through it would sweep a stretch
// of the curve and jump back at each block, a buzz at the block rate.
TEST_F(BCProcessorAudioTest, WhileTheHostStandsStillThePanStandsStillToo)
{
    struct Case
    {
        const char* name;
        std::function<void(testhelpers::FakePlayHead&)> host; // null: no play head at all
    };
    const Case cases[] = {
        {"stopped at a position", [](testhelpers::FakePlayHead& h) { h.info.setTimeInSamples(1501); }},
        {"a play head that knows nothing", [](testhelpers::FakePlayHead& h) { h.available = false; }},
        {"no play head", nullptr},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BCProcessor p;
        p.prepareToPlay(sampleRate, blockSize);
        ASSERT_TRUE(p.manager.playhead.snapshot().syncToHost);
        // The stock sine over a sixteenth-of-a-bar loop: a block would sweep a twelfth of it.
        p.manager.playhead.setLoopLength(0);
        testhelpers::FakePlayHead head;
        if (c.host)
        {
            c.host(head);
            p.setPlayHead(&head);
        }

        // The first blocks let the ramp arrive; after them every sample keeps the same gains.
        std::vector<juce::AudioBuffer<float>> blocks;
        for (int b = 0; b < 6; ++b)
        {
            blocks.push_back(constant(blockSize, 1.0f, 1.0f));
            runBlock(p, blocks.back());
        }
        for (int ch = 0; ch < 2; ++ch)
        {
            const float held = blocks[2].getSample(ch, 0);
            for (size_t b = 2; b < blocks.size(); ++b)
            {
                const auto range =
                    juce::FloatVectorOperations::findMinAndMax(blocks[b].getReadPointer(ch), blockSize);
                EXPECT_NEAR(range.getStart(), held, 1e-6f) << "channel " << ch << ", block " << b;
                EXPECT_NEAR(range.getEnd(), held, 1e-6f) << "channel " << ch << ", block " << b;
            }
        }
        EXPECT_LT(juce::jmin(blocks[5].getSample(0, 0), blocks[5].getSample(1, 0)), 0.99f)
            << "the curve is read: the stock sine pans away from the centre";
        p.setPlayHead(nullptr);
    }
}

TEST_F(BCProcessorAudioTest, OwnClockAdvancesByEveryBlockPlayingOrNot)
{
    for (bool playing : {false, true})
    {
        SCOPED_TRACE(playing ? "playing" : "stopped");
        model.playhead.setPlaying(playing);
        ASSERT_EQ(model.playhead.snapshot().position, 0);

        for (int n : {512, 100, 0, 1})
            runMidi({}, n);
        EXPECT_EQ(model.playhead.snapshot().position, 613);
    }
}

// ---- endless mode -------------------------------------------------------------------------------

TEST_F(BCProcessorAudioTest, EndlessModeDrawsANewCurveAfterTheChosenNumberOfPasses)
{
    model.playhead.setLoopLength(0);
    model.curve.setCurveShape(BCShapes::sine);
    model.sequencer.setInfinityActive(true);
    model.sequencer.setInfinitySteps(2);

    int newCurves = 0;
    model.curve.setRepaintCallback([&newCurves] { ++newCurves; });
    const auto run = [this](int loops)
    {
        for (int i = 0; i < loops * sixteenthLoop / 500; ++i)
            runMidi({}, 500);
    };

    // Stopped, the curve stays.
    run(5);
    EXPECT_EQ(newCurves, 0);

    // Playing, a pass ends where the loop range does.
    model.playhead.setPlaying(true);
    run(1);
    EXPECT_EQ(newCurves, 0);
    EXPECT_EQ(model.sequencer.snapshot().infinityPassCount, 1);
    run(1);
    EXPECT_EQ(newCurves, 1);
    EXPECT_EQ(model.sequencer.snapshot().infinityPassCount, 0);
    EXPECT_EQ(model.curve.settings().shape, BCShapes::none) << "a random curve";
    run(4);
    EXPECT_EQ(newCurves, 3);

    model.curve.setRepaintCallback(nullptr);
}

namespace
{
// Plays `total` samples of silence in blocks of `samplesPerBlock`. The callback reads the curve at the
// end of each chunk, a chunk ahead of its samples; the last two blocks are cut so that the last
// reading falls on `total` itself, where every pass up to it has been played and none after it.
void playUpTo(BCProcessor& p, juce::int64 total, int samplesPerBlock)
{
    const int chunk = BCPanner::chunkLength(p.manager.panner.snapshot().smooth);
    juce::int64 played = 0;
    const auto play = [&](juce::int64 n)
    {
        juce::AudioBuffer<float> silence(2, (int)n);
        silence.clear();
        runBlock(p, silence);
        played += n;
    };

    while (total - played > samplesPerBlock + chunk)
        play(samplesPerBlock);
    if (const auto rest = (total - played) % chunk; rest != 0)
        play(rest);
    if (total > played)
        play(total - played);
}
} // namespace

TEST_F(BCProcessorAudioTest, EndlessModeCountsEveryPassThroughTheLoopRangeOnce)
{
    struct Case
    {
        float smoothing;
        double rangeStart, rangeSteps; // in sixty-fourths of the curve
        BCLoopLength loopLength;
        int blockSize;
        int loops;
    };
    // Chunks of 16 to 200 samples, passes of 86 samples (several in one chunk) to a whole loop.
    const Case cases[] = {
        {0.5f, 0.0, 64.0, 0, 512, 100}, {1.0f, 0.0, 64.0, 0, 512, 100}, {0.1f, 0.0, 1.0, 0, 512, 20},
        {1.0f, 30.0, 1.0, 0, 480, 20},  {0.0f, 0.0, 5.0, 1, 100, 10},   {0.3f, 50.0, 3.0, 4, 1000, 2},
        {0.1f, 0.0, 64.0, 4, 64, 3},    {1.0f, 7.0, 13.0, 2, 4096, 5},
    };

    for (const auto& c : cases)
    {
        BCProcessor p;
        p.prepareToPlay(44100.0, c.blockSize);
        auto& m = p.manager;
        m.playhead.setSyncToHost(false, false);
        m.playhead.setLoopLength(c.loopLength);
        m.playhead.setLoopRange({c.rangeStart, c.rangeStart + c.rangeSteps});
        m.panner.setSmooth(c.smoothing);
        m.sequencer.setInfinityActive(true);
        m.sequencer.setInfinitySteps(4);

        int newCurves = 0;
        m.curve.setRepaintCallback([&newCurves] { ++newCurves; });
        m.playhead.setPlaying(true);

        // 120 bpm at 44.1 kHz: a bar of 88200 samples, a loop range of the curve rangeSteps / 64
        // of the loop, and the pass that the loop's end cuts short counts nothing.
        const auto loopSamples = (juce::int64)(88200.0 * BCPlayhead::loopLengthBars[c.loopLength]);
        const int passesPerLoop = (int)std::floor(64.0 / c.rangeSteps);
        playUpTo(p, c.loops * loopSamples, c.blockSize);

        const int counted =
            newCurves * m.sequencer.snapshot().infinitySteps + m.sequencer.snapshot().infinityPassCount;
        EXPECT_EQ(counted, c.loops * passesPerLoop)
            << "smoothing " << c.smoothing << ", range " << c.rangeSteps << " steps at " << c.rangeStart
            << ", loop length " << (int)c.loopLength << ", blocks of " << c.blockSize;
        m.curve.setRepaintCallback(nullptr);
    }
}

// ---- learned commands ---------------------------------------------------------------------------

namespace
{
struct CommandCase
{
    const char* id;
    int value;
    std::function<void(BCManager&)> before; // may be null
    std::function<void(BCManager&)> check;
};

template <typename T>
std::function<void(BCManager&)> expectRange(T start, T end, juce::Range<T> (*get)(BCManager&))
{
    return [=](BCManager& m)
    {
        EXPECT_FLOAT_EQ((float)get(m).getStart(), (float)start);
        EXPECT_FLOAT_EQ((float)get(m).getEnd(), (float)end);
    };
}

juce::Range<double> loopRange(BCManager& m)
{
    return m.playhead.snapshot().loopRange;
}

juce::Range<float> valuesRange(BCManager& m)
{
    return m.curve.settings().valuesRange;
}

void loop10To20(BCManager& m)
{
    m.playhead.setLoopRange({10.0, 20.0});
}

void values20To80(BCManager& m)
{
    m.curve.setValuesRange({0.2f, 0.8f});
}
} // namespace

// Each command learned for controller 20 at the edges of its range.
TEST_F(BCProcessorAudioTest, LearnedCommandsActAtTheirBoundaryValues)
{
    const CommandCase cases[] = {
        {"Complexity", 41, nullptr, [](BCManager& m) { EXPECT_EQ(m.curve.settings().complexity, 0); }},
        {"Complexity", 42, [](BCManager& m) { m.curve.setComplexity(2); },
         [](BCManager& m) { EXPECT_EQ(m.curve.settings().complexity, 1); }},
        {"Complexity", 79, nullptr, [](BCManager& m) { EXPECT_EQ(m.curve.settings().complexity, 1); }},
        {"Complexity", 80, nullptr, [](BCManager& m) { EXPECT_EQ(m.curve.settings().complexity, 2); }},
        {"Sequencer_Lenght", 0, nullptr,
         [](BCManager& m) { EXPECT_EQ(m.playhead.snapshot().loopLength, 0); }},
        {"Sequencer_Lenght", 127, nullptr,
         [](BCManager& m) { EXPECT_EQ(m.playhead.snapshot().loopLength, 8); }},
        {"Quantization", 0, nullptr,
         [](BCManager& m) { EXPECT_EQ(m.sequencer.snapshot().gridQuantization, 0); }},
        {"Quantization", 127, nullptr,
         [](BCManager& m) { EXPECT_EQ(m.sequencer.snapshot().gridQuantization, 11); }},
        {"Curve_Selector", 63, nullptr, [](BCManager& m) { EXPECT_EQ(m.curve.settings().selectedCurve, 0); }},
        {"Curve_Selector", 64, [](BCManager& m) { m.curve.setSelectedCurve(2); },
         [](BCManager& m) { EXPECT_EQ(m.curve.settings().selectedCurve, 1); }},
        {"Curve_Selector", 127, nullptr,
         [](BCManager& m) { EXPECT_EQ(m.curve.settings().selectedCurve, 2); }},
        {"Infinity_Counter", 0, nullptr,
         [](BCManager& m) { EXPECT_EQ(m.sequencer.snapshot().infinitySteps, 1); }},
        {"Infinity_Counter", 127, nullptr,
         [](BCManager& m) { EXPECT_EQ(m.sequencer.snapshot().infinitySteps, 64); }},
        {"Range_Loop_Right", 0, loop10To20, expectRange(10.0, 11.0, loopRange)},
        {"Range_Loop_Right", 127, loop10To20, expectRange(10.0, 64.0, loopRange)},
        {"Range_Loop_Left", 0, loop10To20, expectRange(0.0, 20.0, loopRange)},
        {"Range_Loop_Left", 127, loop10To20, expectRange(19.0, 20.0, loopRange)},
        {"Value_Range_Max", 0, values20To80, expectRange(0.2f, 0.25f, valuesRange)},
        {"Value_Range_Max", 127, values20To80, expectRange(0.2f, 1.0f, valuesRange)},
        {"Value_Range_Min", 0, values20To80, expectRange(0.75f, 0.8f, valuesRange)},
        {"Value_Range_Min", 127, values20To80, expectRange(0.0f, 0.8f, valuesRange)},
        {"Dry_Wet", 0, nullptr, [](BCManager& m) { EXPECT_EQ(m.dryWet.snapshot().dryWetAmount, 0.0f); }},
        {"Dry_Wet", 127, [](BCManager& m) { m.dryWet.setDryWet(0.5f); },
         [](BCManager& m) { EXPECT_EQ(m.dryWet.snapshot().dryWetAmount, 1.0f); }},
        {"Smoother", 127, nullptr, [](BCManager& m) { EXPECT_EQ(m.panner.snapshot().smooth, 1.0f); }},
        {"Smoother", 0, nullptr, [](BCManager& m) { EXPECT_EQ(m.panner.snapshot().smooth, 0.0f); }},
        {"Threshold", 64, nullptr,
         [](BCManager& m) { EXPECT_EQ(m.panner.snapshot().threshold, 64.0f / 127.0f); }},
        {"ByPass_Across", 59, nullptr, [](BCManager& m) { EXPECT_TRUE(m.dryWet.snapshot().acrossActive); }},
        {"ByPass_Across", 60, [](BCManager& m) { m.dryWet.setAcrossActive(true); },
         [](BCManager& m) { EXPECT_FALSE(m.dryWet.snapshot().acrossActive); }},
        {"Tension", 0, nullptr, [](BCManager& m) { EXPECT_EQ(m.curve.settings().tension.blend, 1.0f); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.value);
        BCProcessor p;
        sendLearned(p, c.id, c.before, c.value);
        c.check(p.manager);
    }
}

// The commands that act on the value 127 only: 126 leaves them alone.
TEST_F(BCProcessorAudioTest, TriggeredCommandsActOnlyOn127)
{
    struct Case
    {
        const char* id;
        std::function<void(BCManager&)> before; // may be null
        std::function<bool(BCManager&)> acted;
    };
    const Case cases[] = {
        {"Global_Dice", nullptr, [](BCManager& m) { return !m.curve.snapshot().points.empty(); }},
        {"Reset_Sequence", [](BCManager& m) { m.curve.setCurveShape(BCShapes::sine); },
         [](BCManager& m) { return m.curve.snapshot().points.empty(); }},
        {"ByPass_Toggle", nullptr, [](BCManager& m) { return !m.dryWet.snapshot().byPassActive; }},
        {"Infinity_Toggle", nullptr, [](BCManager& m) { return m.sequencer.snapshot().infinityActive; }},
        {"key_Lock", nullptr, [](BCManager& m) { return m.curve.settings().lockActive; }},
        {"keyLock_Reset", [](BCManager& m) { m.curve.addPoint(0.3f, 0.3f, 0, true, false); },
         [](BCManager& m) { return !m.curve.snapshot().points.front().lock; }},
        {"Snap_To_Grid", nullptr,
         [](BCManager& m) { return !m.sequencer.snapshot().gridQuantizationActive; }},
        {"Draw_Sine", nullptr,
         [](BCManager& m)
         { return m.curve.snapshot().points.size() == 5 && m.curve.snapshot().points[0].type == 1; }},
        {"Draw_Rect", nullptr,
         [](BCManager& m)
         { return m.curve.snapshot().points.size() == 5 && m.curve.snapshot().points[0].type == 2; }},
        {"Draw_Tri", nullptr, [](BCManager& m) { return m.curve.snapshot().points.size() == 4; }},
        {"Reverse_Threshold", nullptr,
         [](BCManager& m) { return m.panner.snapshot().reverseThresholdActive; }},
        {"Values_Range_Link", nullptr, [](BCManager& m) { return m.curve.settings().linkRangeActive; }},
    };

    for (const auto& c : cases)
    {
        for (int value : {126, 127})
        {
            SCOPED_TRACE(testing::Message() << c.id << " " << value);
            BCProcessor p;
            // From a curve without points, on which every curve command leaves its mark.
            p.manager.curve.removeUnlockedPoints(false);
            sendLearned(p, c.id, c.before, value);
            EXPECT_EQ(c.acted(p.manager), value == 127);
        }
    }
}

TEST_F(BCProcessorAudioTest, OneControllerActsOnceInEachGroupFirstMatchFirst)
{
    // Stored mappings may give one controller to several commands.
    testhelpers::restoreStored(model, {{"ByPass_Toggle", 7},
                                       {"ByPass_Across", 7},
                                       {"Dry_Wet", 7},
                                       {"Threshold", 7},
                                       {"Reverse_Threshold", 7},
                                       {"Values_Range_Link", 7}});
    model.dryWet.setAcrossActive(true);
    model.dryWet.setDryWet(0.5f);

    runMidi(controlChange(7, 127));

    EXPECT_FALSE(model.dryWet.snapshot().byPassActive) << "group A: the toggle";
    EXPECT_FALSE(model.dryWet.snapshot().acrossActive) << "group B: across set by 127, not below 60";
    EXPECT_EQ(model.dryWet.snapshot().dryWetAmount, 0.5f) << "across was the first match of group B";
    EXPECT_EQ(model.panner.snapshot().threshold, 1.0f);
    EXPECT_TRUE(model.panner.snapshot().reverseThresholdActive) << "group C: the first match";
    EXPECT_FALSE(model.curve.settings().linkRangeActive);
}

TEST_F(BCProcessorAudioTest, QuickPresetCommandLoadsItsSlotOnTheMessageThread)
{
    model.dryWet.setDryWet(0.3f);
    model.state.savePreset("Slot3", 4); // slot 2, shown as quick preset 3
    model.state.savePreset("Slot5", 6); // slot 4, learned on another controller
    model.dryWet.setDryWet(0.9f);
    model.midiLearn.setMapping(BCMidiLearn::getIndexForId("Quick_Preset_3"), 30);
    model.midiLearn.setMapping(BCMidiLearn::getIndexForId("Quick_Preset_5"), 31);

    testhelpers::runOnWorkerThread([this] { runMidi(controlChange(30, 127)); });
    EXPECT_EQ(model.dryWet.snapshot().dryWetAmount, 0.9f) << "the audio thread reads no file";
    EXPECT_TRUE(testhelpers::pumpUntil([this] { return model.state.snapshot().currentQuickPreset == 2; }));
    EXPECT_EQ(model.dryWet.snapshot().dryWetAmount, 0.3f);
}

TEST_F(BCProcessorAudioTest, LearnedRangeCommandsAreStoredAsOneUndoStepEach)
{
    const char* commands[] = {"Range_Loop_Left", "Range_Loop_Right", "Value_Range_Max", "Value_Range_Min"};
    for (int i = 0; i < 4; ++i)
        model.midiLearn.setMapping(BCMidiLearn::getIndexForId(commands[i]), (unsigned char)(40 + i));

    auto& state = model.state;
    state.loadState();
    processor.undoManager.clearUndoHistory();
    const auto child = [this] { return processor.parameters.state.getChildWithName(ids::noAutoParent); };
    const auto stored = [&child]
    {
        const auto c = child();
        return std::make_pair(
            juce::Range<double>((double)c[ids::loopRangeMin], (double)c[ids::loopRangeMax]),
            juce::Range<float>((float)(double)c[ids::valueRangeMin], (float)(double)c[ids::valueRangeMax]));
    };
    const auto current = [this]
    { return std::make_pair(model.playhead.snapshot().loopRange, model.curve.settings().valuesRange); };

    std::vector<std::pair<juce::Range<double>, juce::Range<float>>> steps{current()};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(commands[i]);
        testhelpers::runOnWorkerThread([this, i] { runMidi(controlChange(40 + i, 64)); });
        ASSERT_NE(current(), steps.back()) << "the command changes its range";
        EXPECT_TRUE(testhelpers::pumpUntil([&] { return stored() == current(); }));
        steps.push_back(current());
    }

    // Undo takes each command back on its own, as it does the interface's range edits.
    for (int i = 3; i >= 0; --i)
    {
        ASSERT_TRUE(processor.undoManager.undo());
        state.loadState();
        EXPECT_EQ(current(), steps[(size_t)i]) << commands[i];
    }
}

TEST_F(BCProcessorAudioTest, ChannelFilterPassesOnlyTheChosenInputChannel)
{
    struct Case
    {
        int inputChannel, messageChannel;
        bool acts;
    };
    const Case cases[] = {{0, 1, true},  {0, 16, true},  {3, 3, true},
                          {3, 4, false}, {16, 16, true}, {16, 1, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "listening on " << c.inputChannel << ", sent on " << c.messageChannel);
        BCProcessor p;
        prepare(p);
        p.manager.midiLearn.setMidiInputChannel((unsigned char)c.inputChannel);
        p.manager.midiLearn.setMapping(BCMidiLearn::getIndexForId("Dry_Wet"), 20);

        juce::AudioBuffer<float> silence(2, 64);
        silence.clear();
        auto midi = controlChange(20, 0, c.messageChannel);
        runBlock(p, silence, midi);
        EXPECT_EQ(p.manager.dryWet.snapshot().dryWetAmount == 0.0f, c.acts);
    }
}

TEST_F(BCProcessorAudioTest, WhileLearningControllersTeachAndDoNothingElse)
{
    auto& learn = model.midiLearn;
    learn.setMapping(BCMidiLearn::getIndexForId("Dry_Wet"), 33);
    model.setCurrenExtraPanel(BCExtraPanel::midiLearn);
    ASSERT_TRUE(learn.snapshot().active);

    // Nothing waits to be learned yet.
    runMidi(controlChange(33, 0));
    EXPECT_EQ(model.dryWet.snapshot().dryWetAmount, 1.0f);

    const auto smoother = BCMidiLearn::getIndexForId("Smoother");
    learn.armLearning(smoother);
    runMidi(controlChange(33, 0));
    EXPECT_EQ(learn.snapshot().mappings[smoother], 33);
    EXPECT_EQ(learn.snapshot().mappings[BCMidiLearn::getIndexForId("Dry_Wet")], 255);
    EXPECT_EQ(model.panner.snapshot().smooth, BCGlobal::smoothDefault) << "learning runs nothing";

    // Malformed control changes teach nothing.
    juce::MidiBuffer odd;
    const juce::uint8 bytes[] = {0xB0, 0x85, 0x10};
    odd.addEvent(bytes, 3, 0);
    runMidi(odd);
    EXPECT_EQ(learn.snapshot().mappings[smoother], 33);

    model.setCurrenExtraPanel(BCExtraPanel::none);
    runMidi(controlChange(33, 0));
    EXPECT_EQ(model.panner.snapshot().smooth, 0.0f);
}

// ---- what hosts do ------------------------------------------------------------------------------

// Whatever a host does, the output stays finite and never louder than the input, and the
// following ordinary blocks play normally.
TEST_F(BCProcessorAudioTest, HostOdditiesNeverGiveNaNBoostOrCrash)
{
    struct Case
    {
        const char* name;
        std::function<void(BCProcessor&, testhelpers::FakePlayHead&)> oddity;
    };
    const auto block = [](BCProcessor& p, int channels, int numSamples)
    {
        auto input = testhelpers::testSignal(channels, numSamples);
        auto output = input;
        runBlock(p, output);
        EXPECT_TRUE(testhelpers::finiteAndNotBoosted(output, input));
    };
    const auto hostTempo = [](double bpm)
    { return [bpm](BCProcessor&, testhelpers::FakePlayHead& h) { h.info.setBpm(bpm); }; };
    const auto hostTime = [](juce::int64 t)
    { return [t](BCProcessor&, testhelpers::FakePlayHead& h) { h.info.setTimeInSamples((int64_t)t); }; };
    const auto hostPpq = [](double ppq)
    { return [ppq](BCProcessor&, testhelpers::FakePlayHead& h) { h.info.setPpqPosition(ppq); }; };
    const auto poisoned = [block](float value)
    {
        return [block, value](BCProcessor& p, testhelpers::FakePlayHead&)
        {
            auto input = testhelpers::testSignal(2, blockSize);
            input.setSample(0, 100, value);
            input.setSample(1, 200, value);
            runBlock(p, input);
            block(p, 2, blockSize);
        };
    };
    constexpr auto maxInt64 = std::numeric_limits<juce::int64>::max();
    constexpr auto dNan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto dInf = std::numeric_limits<double>::infinity();

    const Case cases[] = {
        {"no prepareToPlay", [block](BCProcessor& p, auto&) { block(p, 2, blockSize); }},
        {"an empty block", [block](BCProcessor& p, auto&) { block(p, 2, 0); }},
        {"a block longer than announced", [block](BCProcessor& p, auto&) { block(p, 2, 8 * blockSize + 3); }},
        {"one channel where two were announced", [block](BCProcessor& p, auto&) { block(p, 1, blockSize); }},
        {"no channel at all", [block](BCProcessor& p, auto&) { block(p, 0, blockSize); }},
        {"more channels than announced", [block](BCProcessor& p, auto&) { block(p, 3, blockSize); }},
        {"sample rate 0", [](BCProcessor& p, auto&) { p.prepareToPlay(0.0, blockSize); }},
        {"sample rate NaN", [](BCProcessor& p, auto&) { p.prepareToPlay(dNan, blockSize); }},
        {"absurd sample rate", [](BCProcessor& p, auto&) { p.prepareToPlay(1e15, blockSize); }},
        {"absurd block size",
         [](BCProcessor& p, auto&) { p.prepareToPlay(sampleRate, std::numeric_limits<int>::max()); }},
        {"negative block size", [](BCProcessor& p, auto&) { p.prepareToPlay(sampleRate, -5); }},
        {"tempo 0", hostTempo(0.0)},
        {"negative tempo", hostTempo(-120.0)},
        {"tempo NaN", hostTempo(dNan)},
        {"absurd tempo", hostTempo(1e12)},
        {"largest time", hostTime(maxInt64)},
        {"smallest time", hostTime(std::numeric_limits<juce::int64>::min())},
        {"ppq NaN", hostPpq(dNan)},
        {"ppq infinite", hostPpq(dInf)},
        {"ppq huge", hostPpq(1e300)},
        {"a loop that rounds to no sample",
         [](BCProcessor& p, auto&)
         {
             auto& ph = p.manager.playhead;
             BCModelTestAccess::loopLengthSamples(ph, ph.snapshot().loopLength) = 0.4;
             BCModelTestAccess::curveSamples(ph) = 0.0;
         }},
        {"NaN input", poisoned(nanSample)},
        {"infinite input", poisoned(infSample)},
        {"a position at its limit",
         [](BCProcessor& p, auto&) { BCModelTestAccess::position(p.manager.playhead) = maxInt64; }},
    };

    for (bool synchronised : {true, false})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << c.name << (synchronised ? ", synchronised" : ", on its own clock"));
            BCProcessor p;
            p.manager.playhead.setSyncToHost(synchronised, false);
            p.manager.curve.setCurveShape(BCShapes::sine);
            p.manager.panner.setSmooth(1.0f);
            p.manager.sequencer.setInfinityActive(true);
            p.manager.sequencer.setInfinitySteps(1);
            p.manager.midiOut.setOutActive(true);

            testhelpers::FakePlayHead head;
            head.info.setIsPlaying(true);
            head.info.setBpm(120.0);
            p.setPlayHead(&head);
            if (std::string(c.name) != "no prepareToPlay")
                p.prepareToPlay(sampleRate, blockSize);

            c.oddity(p, head);
            for (int i = 0; i < 4; ++i)
                block(p, 2, blockSize);

            const auto& panner = p.manager.panner;
            EXPECT_TRUE(std::isfinite(panner.snapshot().lastPan) &&
                        std::isfinite(BCModelTestAccess::panRamp(panner).getCurrentValue()));
            EXPECT_TRUE(std::isfinite(BCModelTestAccess::lastWet(p.manager.dryWet)));
            EXPECT_TRUE(std::abs(p.manager.playhead.snapshot().position) <= BCPlayhead::positionLimit);
            p.setPlayHead(nullptr);
        }
    }
}

// ---- threads ------------------------------------------------------------------------------------

// An audio thread plays with learned controllers coming in while the interface and the host change
// the model, restore sessions and learn. Run under ThreadSanitizer this shows the shared fields are
// guarded.
TEST_F(BCProcessorAudioTest, AudioThreadKeepsPlayingWhileTheModelChanges)
{
    auto& learn = model.midiLearn;
    // The quick presets share controllers, as a stored state may have them.
    std::vector<std::pair<juce::String, int>> stored;
    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
        stored.emplace_back(BCGlobal::midiCommands[k].id, k < 23 ? k : 100 + k % 20);
    testhelpers::restoreStored(model, stored);
    model.curve.setCurveShape(BCShapes::sine);
    model.sequencer.setInfinityActive(true);
    model.sequencer.setInfinitySteps(1);
    model.midiOut.setOutActive(true);
    model.playhead.setLoopLength(0);

    juce::MemoryBlock state;
    processor.getStateInformation(state);

    testhelpers::FakePlayHead head;
    head.info.setIsPlaying(true);
    head.info.setBpm(120.0);
    processor.setPlayHead(&head);

    std::atomic<bool> stop{false}, finite{true};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            juce::Random random(1);
            juce::int64 time = 0;
            while (!stop)
            {
                {
                    // The host's play head changes between blocks.
                    const juce::ScopedLock sl(processor.getCallbackLock());
                    head.info.setIsPlaying(random.nextInt(8) != 0);
                    head.info.setTimeInSamples((int64_t)(time += blockSize));
                }
                auto buffer = testhelpers::testSignal(2, blockSize);
                juce::MidiBuffer midi;
                for (int e = 0; e < 3; ++e)
                {
                    const int value = random.nextInt(4) == 0 ? 127 : random.nextInt(128);
                    midi.addEvent(juce::MidiMessage::controllerEvent(1, random.nextInt(23), value),
                                  random.nextInt(blockSize));
                }
                runBlock(processor, buffer, midi);
                for (int i = 0; i < blockSize; ++i)
                    if (!std::isfinite(buffer.getSample(0, i)) || !std::isfinite(buffer.getSample(1, i)))
                        finite = false;
                ++blocks;

                // At about the pace of a device: flat out, the posted notifications would keep the
                // message loop from ever finishing a round.
                juce::Thread::sleep(1);
            }
        });

    juce::Random random(2);
    const auto end = juce::Time::getMillisecondCounter() + 600;
    while (juce::Time::getMillisecondCounter() < end || blocks < 50)
    {
        switch (random.nextInt(10))
        {
            case 0:
                model.dryWet.setDryWet(random.nextFloat());
                break;
            case 1:
                model.panner.setSmooth(random.nextFloat());
                break;
            case 2:
                model.sequencer.setGridQuantization(random.nextInt(12));
                break;
            case 3:
                model.sequencer.setInfinityActive(random.nextBool());
                break;
            case 4:
                model.setCurrenExtraPanel(random.nextBool() ? BCExtraPanel::midiLearn : BCExtraPanel::none);
                break;
            case 5:
                learn.armLearning((unsigned char)random.nextInt(42));
                break;
            case 6:
                learn.removeMapping((unsigned char)random.nextInt(42));
                break;
            case 7:
                model.playhead.setLoopRange({(double)random.nextInt(32), 64.0});
                break;
            case 8:
                model.playhead.setSyncToHost(random.nextBool(), true);
                break;
            default:
                testhelpers::restore(processor, state);
                break;
        }
        testhelpers::pumpMessages(1);
    }

    stop = true;
    audio.join();
    processor.setPlayHead(nullptr);
    testhelpers::pumpMessages(50);

    EXPECT_TRUE(finite);
    testhelpers::expectWorkingProcessor(processor);
}
