#pragma once

#include "BCProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <limits>

namespace testhelpers
{
// A bare virtual display has no window manager, so some atoms that the toolkit looks up but
// does not create are missing, and putting a window on the desktop fails with BadAtom. Made
// here through an own connection that stays open, so that the server keeps them for the whole
// run. Must run before the toolkit opens the display.
inline void prepareVirtualDisplay()
{
    static void* const display = []() -> void*
    {
        auto* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return nullptr;

        using OpenDisplay = void* (*)(const char*);
        using InternAtoms = int (*)(void*, char**, int, int, unsigned long*);
        const auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
        const auto internAtoms = reinterpret_cast<InternAtoms>(dlsym(x11, "XInternAtoms"));
        if (openDisplay == nullptr || internAtoms == nullptr)
            return nullptr;

        auto* d = openDisplay(nullptr);
        if (d == nullptr)
            return nullptr;

        const char* names[] = {"WM_PROTOCOLS", "WM_TAKE_FOCUS",   "WM_DELETE_WINDOW",
                               "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE"};
        constexpr int count = (int)(sizeof(names) / sizeof(names[0]));
        unsigned long atoms[count] = {};
        internAtoms(d, const_cast<char**>(names), count, 0, atoms);
        return d;
    }();
    juce::ignoreUnused(display);
}

// Runs the message loop for a while so that posted notifications are delivered.
inline void pumpMessages(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Runs the message loop until the condition holds or the time is up; returns the condition.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMilliseconds;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessages(5);
    }
    return true;
}

// Runs f on a worker thread and waits for it to finish.
inline void runOnWorkerThread(const std::function<void()>& f)
{
    struct Worker : juce::Thread
    {
        explicit Worker(const std::function<void()>& fn) : juce::Thread("test worker"), job(fn) {}
        void run() override { job(); }
        std::function<void()> job;
    } worker(f);

    worker.startThread();
    worker.waitForThreadToExit(10000);
}

// Makes everything built in its scope see the given plug-in wrapper type, e.g. the standalone
// program's; the previous type comes back at the end of the scope.
class ScopedWrapperType
{
public:
    explicit ScopedWrapperType(juce::AudioProcessor::WrapperType type)
        : previous(juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    }
    ~ScopedWrapperType() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }

    ScopedWrapperType(const ScopedWrapperType&) = delete;
    ScopedWrapperType& operator=(const ScopedWrapperType&) = delete;

private:
    juce::AudioProcessor::WrapperType previous;
};

// A state block as the processor writes it, holding any tree.
inline juce::MemoryBlock stateBlock(const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*tree.createXml(), block);
    return block;
}

// The tree that a processor hands to the host.
inline juce::ValueTree savedTree(juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
    return xml != nullptr ? juce::ValueTree::fromXml(*xml) : juce::ValueTree();
}

inline void restore(juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), (int)block.getSize());
}

// Sets a host parameter as a host does, in the parameter's own range.
inline void setParameter(juce::AudioProcessor& processor, const juce::String& id, float value)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
            ranged != nullptr && ranged->paramID == id)
            ranged->setValueNotifyingHost(ranged->convertTo0to1(value));
}

inline float parameterValue(juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
            ranged != nullptr && ranged->paramID == id)
            return ranged->convertFrom0to1(ranged->getValue());
    return std::numeric_limits<float>::quiet_NaN();
}
// Every model value is one the setters would accept, and the processor still answers the host.
inline void expectWorkingProcessor(BCProcessor& processor)
{
    auto& m = processor.manager;
    const auto unit = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; };

    EXPECT_LE((int)m.curve.points.size(), BCState::maxStoredPoints);
    for (size_t i = 0; i < m.curve.points.size(); ++i)
    {
        const auto& p = *m.curve.points[i];
        EXPECT_TRUE(unit(p.pos) && unit(p.val)) << p.pos << " " << p.val;
        EXPECT_LE(p.type, 2);
        if (i > 0)
        {
            EXPECT_LE(m.curve.points[i - 1]->pos, p.pos);
        }
    }
    const auto values = m.curve.valuesRange;
    EXPECT_TRUE(unit(values.getStart()) && unit(values.getEnd()));
    EXPECT_GE(values.getLength(), BCCurve::minimumRangeSpan - 1e-6f);

    const auto loop = m.playhead.loopRange;
    EXPECT_TRUE(std::isfinite(loop.getStart()) && loop.getStart() >= 0.0 && loop.getEnd() <= 64.0);
    EXPECT_GE(loop.getLength(), 1.0);
    EXPECT_LT(m.playhead.loopLength, BCLoopLengths::count);

    EXPECT_TRUE(unit(m.dryWet.dryWetAmount) && unit(m.panner.smooth) && unit(m.panner.threshold));
    EXPECT_TRUE(m.sequencer.gridQuantization >= 0 && m.sequencer.gridQuantization < 12);
    EXPECT_TRUE(m.sequencer.infinitySteps >= 1 && m.sequencer.infinitySteps <= 64);

    EXPECT_LE(m.midiOut.midiChannelOut, 16);
    EXPECT_TRUE(m.midiOut.ccOut >= 1 && m.midiOut.ccOut <= 127);
    for (int cc : m.midiLearn.mappings)
        EXPECT_TRUE((cc >= 0 && cc <= 127) || cc == 255) << cc;
    EXPECT_LE(m.midiLearn.midiInputChannel, 16);
    EXPECT_TRUE(m.state.currentQuickPreset >= -1 && m.state.currentQuickPreset < 16);

    for (auto* p : processor.getParameters())
        EXPECT_TRUE(unit(p->getValue())) << p->getName(64);

    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    EXPECT_TRUE(savedTree(processor).isValid());
}

} // namespace testhelpers
