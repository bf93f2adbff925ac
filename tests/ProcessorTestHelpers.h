#pragma once

#include "TestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <charconv>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

// The curve's one test-only way in (a friend of BCCurve): its lock, as another thread takes it,
// the points themselves, and states that no operation gives (a range no setter accepts, a value
// written in place, a shape left over).
class BCCurveTestAccess
{
public:
    static const juce::CriticalSection& lock(const BCCurve& curve) { return curve.criticalSection; }

    // The points as the curve holds them, in order.
    static std::vector<BCCurve::PointRef> points(const BCCurve& curve)
    {
        const juce::ScopedLock sl(curve.criticalSection);
        return {curve.points.begin(), curve.points.end()};
    }

    static BCCurve::PointRef point(const BCCurve& curve, size_t index) { return points(curve).at(index); }

    // Every point goes, locked ones too; nothing is told.
    static void clearPoints(BCCurve& curve)
    {
        const juce::ScopedLock sl(curve.criticalSection);
        curve.points.clear();
    }

    static void setValue(BCCurve& curve, size_t index, float val)
    {
        const juce::ScopedLock sl(curve.criticalSection);
        curve.points.at(index)->val = val;
    }

    static void setValuesRange(BCCurve& curve, juce::Range<float> range)
    {
        const juce::ScopedLock sl(curve.criticalSection);
        curve.valuesRange = range;
    }

    static void setShape(BCCurve& curve, BCShapes shape)
    {
        const juce::ScopedLock sl(curve.criticalSection);
        curve.shape = shape;
    }

    static void setSelectedCurve(BCCurve& curve, BCCurve::Point::Type type)
    {
        const juce::ScopedLock sl(curve.criticalSection);
        curve.selectedCurve = type;
    }
};

namespace testhelpers
{
using Texts = std::vector<std::string>;

// Every notification of the model objects it follows, as text in the order of delivery: the
// callback's name and then its arguments ("smoothChanged 0.5", "valuesRangeChanged 0.2 0.8").
// Numbers read back exactly; flags are "true" or "false". It stops following when it goes.
class Recorder : public BCCurve::Listener,
                 public BCDryWet::Listener,
                 public BCPanner::Listener,
                 public BCPlayhead::Listener,
                 public BCSequencer::Listener,
                 public BCMidiLearn::Listener,
                 public BCMidiOut::Listener,
                 public BCState::Listener,
                 public BCManager::Listener
{
public:
    Recorder() = default;

    template <typename Model, typename... More>
    explicit Recorder(Model& first, More&... more)
    {
        follow(first);
        (follow(more), ...);
    }

    template <typename Model>
    void follow(Model& model)
    {
        connections += model.listeners.connect(this);
    }

    // The arguments of every call of one callback, in order.
    std::vector<std::string> of(const std::string& callback) const
    {
        std::vector<std::string> result;
        for (const auto& e : events)
            if (e == callback || e.rfind(callback + " ", 0) == 0)
                result.push_back(e.size() > callback.size() ? e.substr(callback.size() + 1) : std::string());
        return result;
    }

    int count(const std::string& callback) const { return (int)of(callback).size(); }

    void clear() { events.clear(); }

    // The text a value is recorded as, for building expectations.
    template <typename T>
    static std::string text(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value ? "true" : "false";
        else if constexpr (std::is_floating_point_v<T>)
        {
            char buffer[64];
            const auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
            return std::string(buffer, end);
        }
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return std::to_string((long long)value);
        else if constexpr (std::is_same_v<T, juce::String>)
            return value.toStdString();
        else
            return text(value.getStart()) + " " + text(value.getEnd());
    }

    std::vector<std::string> events;

    // BCCurve
    void valuesRangeChanged(juce::Range<float> r) override { record("valuesRangeChanged", r); }
    void linkRangeChanged(bool b) override { record("linkRangeChanged", b); }
    void selectedCurveChanged(BCCurve::Point::Type t) override { record("selectedCurveChanged", t); }
    void complexityChanged(BCComplexity c) override { record("complexityChanged", c); }
    void resetLockChanged() override { record("resetLockChanged"); }
    void lockActiveChanged(bool b) override { record("lockActiveChanged", b); }
    void triggerCurveShapeChanged(BCShapes s) override { record("triggerCurveShapeChanged", s); }
    void fixedRangePositionChanged(float p) override { record("fixedRangePositionChanged", p); }
    // BCDryWet
    void dryWetChanged(float v) override { record("dryWetChanged", v); }
    void byPassActiveChanged(bool b) override { record("byPassActiveChanged", b); }
    void acrossStateChanged(bool b) override { record("acrossStateChanged", b); }
    // BCPanner
    void smoothChanged(float v) override { record("smoothChanged", v); }
    void thresholdChanged(float v) override { record("thresholdChanged", v); }
    void reversethresholdActiveChanged(bool b) override { record("reversethresholdActiveChanged", b); }
    // BCPlayhead
    void syncToHostChanged(bool b) override { record("syncToHostChanged", b); }
    void transportChanged(bool b) override { record("transportChanged", b); }
    void tempoChanged(double bpm) override { record("tempoChanged", bpm); }
    void loopLengthChanged(BCLoopLength l) override { record("loopLengthChanged", l); }
    void loopRangeChanged(juce::Range<double> const& r) override { record("loopRangeChanged", r); }
    // BCSequencer
    void gridQuantizationChanged(BCGridQuantization g) override { record("gridQuantizationChanged", g); }
    void gridQuantizationActiveChanged(bool b) override { record("gridQuantizationActiveChanged", b); }
    void infintiyActiveChanged(bool b) override { record("infintiyActiveChanged", b); }
    void infinityStepsChanged(unsigned char s) override { record("infinityStepsChanged", s); }
    // BCMidiLearn
    void midiLearnActiveChanged(bool b) override { record("midiLearnActiveChanged", b); }
    void mappedComponentChanged(unsigned char cc, unsigned char command) override
    {
        record("mappedComponentChanged", cc, command);
    }
    void removeMappingChanged(unsigned char command) override { record("removeMappingChanged", command); }
    // BCMidiOut
    void activeOutChanged(bool b) override { record("activeOutChanged", b); }
    void midiChannelOutChanged(unsigned char c) override { record("midiChannelOutChanged", c); }
    void ccOutChanged(unsigned char c) override { record("ccOutChanged", c); }
    // BCState
    void quickPresetChanged(int slot, BCQuickPresetAction a) override
    {
        record("quickPresetChanged", slot, a);
    }
    void presetLoaded(juce::String name, int row) override { record("presetLoaded", name, row); }
    // BCManager
    void currentExtraPanelChanged(BCExtraPanel p) override { record("currentExtraPanelChanged", p); }
    void collapsedChanged() override { record("collapsedChanged"); }

private:
    template <typename... Args>
    void record(const char* callback, const Args&... args)
    {
        std::string line(callback);
        ((line += " " + text(args)), ...);
        events.push_back(line);
    }

    BCConnections connections;
};

// What other threads raised, delivered now on the message thread as the processor's collector
// would at its next tick, and then what that delivery posted.
// The presets as the parameter tree holds them, for a test that reads them raw or sets up what no
// operation writes (a row an older build stored).
inline juce::ValueTree presetsParent(BCProcessor& processor)
{
    return processor.parameters.state.getOrCreateChildWithName("PresetsParent", nullptr);
}

inline juce::ValueTree presetsParent(BCManager& manager)
{
    return presetsParent(manager.processor);
}

inline void deliverPending(BCProcessor& processor)
{
    processor.gate->collectPending();
    pumpMessages();
}

// Whether another thread could take the curve's lock just now, as the audio thread would.
inline bool curveLockIsFree(const BCCurve& curve)
{
    bool free = false;
    std::thread other(
        [&]
        {
            const auto& lock = BCCurveTestAccess::lock(curve);
            if (lock.tryEnter())
            {
                free = true;
                lock.exit();
            }
        });
    other.join();
    return free;
}

// A curve listener that checks at every notification whether the curve's lock is free: one run
// while the lock is held makes the audio thread wait for it.
class CurveLockProbe : public BCCurve::Listener
{
public:
    explicit CurveLockProbe(BCCurve& c) : curve(c) { connection = curve.listeners.connect(this); }

    int calls = 0;
    int underLock = 0;

    void valuesRangeChanged(juce::Range<float>) override { check(); }
    void linkRangeChanged(bool) override { check(); }
    void selectedCurveChanged(BCCurve::Point::Type) override { check(); }
    void complexityChanged(BCComplexity) override { check(); }
    void resetLockChanged() override { check(); }
    void lockActiveChanged(bool) override { check(); }
    void triggerCurveShapeChanged(BCShapes) override { check(); }
    void fixedRangePositionChanged(float) override { check(); }

private:
    void check()
    {
        ++calls;
        if (!curveLockIsFree(curve))
            ++underLock;
    }

    BCCurve& curve;
    BCConnection connection;
};

// One curve point as tests compare it: position, value, segment type, locked.
using PointRow = std::tuple<float, float, int, bool>;

// The one reader of the curve's points, under the curve's lock.
inline std::vector<PointRow> pointsOf(const BCCurve& curve)
{
    std::vector<PointRow> result;
    for (const auto& p : curve.snapshot().points)
        result.emplace_back(p.pos, p.val, p.type, p.lock);
    return result;
}

// The points a state child stores, as the model would load them.
inline std::vector<PointRow> storedPoints(const juce::ValueTree& child)
{
    namespace ids = BCTreeIdentifiers;
    std::vector<PointRow> points;
    for (int i = 0; i < (int)child[ids::numOfPoints]; ++i)
        points.emplace_back((float)(double)child[ids::indexed(ids::pointPos, i)],
                            (float)(double)child[ids::indexed(ids::pointVal, i)],
                            (int)child[ids::indexed(ids::pointType, i)],
                            (bool)child[ids::indexed(ids::pointLock, i)]);
    return points;
}

inline std::vector<float> positionsOf(const BCCurve& curve)
{
    std::vector<float> result;
    for (const auto& row : pointsOf(curve))
        result.push_back(std::get<0>(row));
    return result;
}

// Replaces every point of the curve, locked ones too.
inline void setPoints(BCCurve& curve, const std::vector<PointRow>& rows)
{
    curve.removeUnlockedPoints(false);
    BCCurveTestAccess::clearPoints(curve);
    for (const auto& [pos, val, type, lock] : rows)
        curve.addPoint(pos, val, (BCCurve::Point::Type)type, lock, false);
}

// ---- a model away from its defaults ------------------------------------------------------------

// The settings a preset holds besides its curve.
struct PresetSettings
{
    float dryWet, smooth, threshold;
    bool byPass, reverse;
    int loopLength;
    juce::Range<double> loopRange;
    bool sync;
    double bpm;
    juce::Range<float> values;
    int grid;
    bool snap, infinity;
    int steps;
};

// Every field away from its default (dry/wet 1, smoothing 0.1, threshold 1, bypass on, loop length
// 4, range 0..64, values 0..1, grid 7, snapping on, endless mode off, one step), but host sync and
// the tempo, which a preset load leaves alone.
inline const PresetSettings awayFromDefaults{0.3f, 0.6f,  0.3f,         false, true,  2,    {4.0, 20.0},
                                             true, 120.0, {0.1f, 0.9f}, 3,     false, true, 12};
// A step into a locked linear point.
inline const std::vector<PointRow> awayFromDefaultsPoints{{0.2f, 0.4f, 2, false}, {0.7f, 0.8f, 0, true}};

// Through the model's setters, as the interface sets them.
inline void applySettings(BCProcessor& processor, const PresetSettings& s,
                          const std::vector<PointRow>& points)
{
    auto& m = processor.manager;
    m.dryWet.setDryWet(s.dryWet);
    m.dryWet.setByPassActive(s.byPass);
    m.panner.setSmooth(s.smooth);
    m.panner.setThreshold(s.threshold);
    m.panner.setReverseThresholdActive(s.reverse);
    m.playhead.setLoopLength((BCLoopLength)s.loopLength);
    m.playhead.setLoopRange(s.loopRange);
    m.playhead.setSyncToHost(s.sync, true);
    m.playhead.setBpm(s.bpm);
    // The range first: with the link on, a range change rescales the points.
    m.curve.setValuesRange(s.values);
    setPoints(m.curve, points);
    m.sequencer.setGridQuantization(s.grid);
    m.sequencer.setGridQuantizationActive(s.snap);
    m.sequencer.setInfinityActive(s.infinity);
    m.sequencer.setInfinitySteps((unsigned char)s.steps);
}

// Host sync comes from presets only: a session keeps it in its parameter, which the model does not
// follow.
inline void expectSettings(BCProcessor& processor, const PresetSettings& s,
                           const std::vector<PointRow>& points, bool fromPreset)
{
    auto& m = processor.manager;
    EXPECT_EQ(m.dryWet.snapshot().dryWetAmount, s.dryWet);
    EXPECT_EQ(m.dryWet.snapshot().byPassActive, s.byPass);
    EXPECT_EQ(m.panner.snapshot().smooth, s.smooth);
    EXPECT_EQ(m.panner.snapshot().threshold, s.threshold);
    EXPECT_EQ(m.panner.snapshot().reverseThresholdActive, s.reverse);
    EXPECT_EQ(m.playhead.snapshot().loopLength, s.loopLength);
    EXPECT_EQ(m.playhead.snapshot().loopRange, s.loopRange);
    if (fromPreset)
    {
        EXPECT_EQ(m.playhead.snapshot().syncToHost, s.sync);
    }
    EXPECT_EQ(m.curve.settings().valuesRange, s.values);
    EXPECT_EQ(pointsOf(m.curve), points);
    EXPECT_EQ(m.sequencer.snapshot().gridQuantization, s.grid);
    EXPECT_EQ(m.sequencer.snapshot().gridQuantizationActive, s.snap);
    EXPECT_EQ(m.sequencer.snapshot().infinityActive, s.infinity);
    EXPECT_EQ((int)m.sequencer.snapshot().infinitySteps, s.steps);
}

// Every model value is one the setters would accept, and the processor still answers the host.
inline void expectWorkingProcessor(BCProcessor& processor)
{
    auto& m = processor.manager;
    const auto unit = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; };

    const auto curve = m.curve.snapshot();
    EXPECT_LE((int)curve.points.size(), BCState::maxStoredPoints);
    for (size_t i = 0; i < curve.points.size(); ++i)
    {
        const auto& p = curve.points[i];
        EXPECT_TRUE(unit(p.pos) && unit(p.val)) << p.pos << " " << p.val;
        EXPECT_LE(p.type, 2);
        if (i > 0)
        {
            EXPECT_LE(curve.points[i - 1].pos, p.pos);
        }
    }
    const auto values = curve.valuesRange;
    EXPECT_TRUE(unit(values.getStart()) && unit(values.getEnd()));
    EXPECT_GE(values.getLength(), BCCurve::minimumRangeSpan - 1e-6f);

    const auto loop = m.playhead.snapshot().loopRange;
    EXPECT_TRUE(std::isfinite(loop.getStart()) && loop.getStart() >= 0.0 && loop.getEnd() <= 64.0);
    EXPECT_GE(loop.getLength(), 1.0);
    EXPECT_LT(m.playhead.snapshot().loopLength, BCLoopLengths::count);

    EXPECT_TRUE(unit(m.dryWet.snapshot().dryWetAmount) && unit(m.panner.snapshot().smooth) &&
                unit(m.panner.snapshot().threshold));
    EXPECT_TRUE(m.sequencer.snapshot().gridQuantization >= 0 && m.sequencer.snapshot().gridQuantization < 12);
    EXPECT_TRUE(m.sequencer.snapshot().infinitySteps >= 1 && m.sequencer.snapshot().infinitySteps <= 64);

    EXPECT_LE(m.midiOut.snapshot().midiChannelOut, 16);
    EXPECT_TRUE(m.midiOut.snapshot().ccOut >= 1 && m.midiOut.snapshot().ccOut <= 127);
    for (int cc : m.midiLearn.snapshot().mappings)
        EXPECT_TRUE((cc >= 0 && cc <= 127) || cc == 255) << cc;
    EXPECT_LE(m.midiLearn.snapshot().midiInputChannel, 16);
    EXPECT_TRUE(m.state.snapshot().currentQuickPreset >= -1 && m.state.snapshot().currentQuickPreset < 16);

    for (auto* p : processor.getParameters())
        EXPECT_TRUE(unit(p->getValue())) << p->getName(64);

    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    EXPECT_TRUE(savedTree(processor).isValid());
}

// A host's play head: reports `info` as set by the test, or nothing when `available` is false.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!available)
            return {};
        return info;
    }

    PositionInfo info;
    bool available = true;
};

// One audio block as a host runs it: under the processor's callback lock.
inline void runBlock(juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                     juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl(processor.getCallbackLock());
    processor.processBlock(buffer, midi);
}

inline void runBlock(juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    runBlock(processor, buffer, midi);
}

// Puts stored values (learned controllers by command ID, the MIDI input channel, ...) into the
// model as a restored session does: unsaved, and one controller on several commands if so stored,
// which no learn operation gives.
inline void restoreStored(BCManager& m, const std::vector<std::pair<juce::String, int>>& values)
{
    juce::ValueTree stateTree("state");
    m.state.writeModel(stateTree);
    auto child = stateTree.getChildWithName(BCTreeIdentifiers::noAutoParent);
    for (const auto& [name, value] : values)
        child.setProperty(juce::Identifier(name), value, nullptr);
    m.state.loadModel(stateTree);
}

// A test signal whose channels differ: a sine on the left, a quieter cosine on the right.
inline juce::AudioBuffer<float> testSignal(int numChannels, int numSamples, int startSample = 0)
{
    juce::AudioBuffer<float> buffer(numChannels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto phase = 0.05f * (float)(startSample + i);
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample(ch, i, ch == 0 ? 0.5f * std::sin(phase) : 0.3f * std::cos(phase));
    }
    return buffer;
}

// Every sample is a number and none is louder than the same sample of the input.
inline ::testing::AssertionResult finiteAndNotBoosted(const juce::AudioBuffer<float>& output,
                                                      const juce::AudioBuffer<float>& input)
{
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
    {
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto out = output.getSample(ch, i);
            const auto in =
                ch < input.getNumChannels() && i < input.getNumSamples() ? input.getSample(ch, i) : 0.0f;
            if (!std::isfinite(out) || std::abs(out) > std::abs(in) + 1.0e-6f)
                return ::testing::AssertionFailure()
                       << "channel " << ch << ", sample " << i << ": " << out << " from " << in;
        }
    }
    return ::testing::AssertionSuccess();
}
} // namespace testhelpers
