#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace testhelpers
{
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
} // namespace testhelpers
