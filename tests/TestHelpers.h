#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <limits>
#include <string>

namespace testhelpers
{
// A bare virtual display has no window manager, so some atoms that JUCE looks up but
// does not create are missing, and putting a window on the desktop fails with BadAtom. Made
// here through an own connection that stays open, so that the server keeps them for the whole
// run. A test process is no JUCE application, so JUCE installs no X error handler of
// its own and Xlib's default one would end the process on the first such error (or on a window
// of another test process that vanished while being looked at): errors are ignored instead.
// Must run before JUCE opens the display.
inline void prepareVirtualDisplay()
{
    static void* const display = []() -> void*
    {
        auto* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (x11 == nullptr)
            return nullptr;

        using ErrorHandler = int (*)(void*, void*);
        using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
        if (auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler")))
            setErrorHandler([](void*, void*) { return 0; });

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

        // The display's pointer starts in the middle of the screen, where the tests' windows open.
        // A window opening or closing under it gives the window beneath crossing events, which move
        // JUCE's mouse and reset its key states in whichever test owns that window. In the corner,
        // where no test puts a window, it is out of the way.
        using RootWindow = unsigned long (*)(void*);
        using WarpPointer = int (*)(void*, unsigned long, unsigned long, int, int, unsigned int, unsigned int, int, int);
        using Sync = int (*)(void*, int);
        const auto rootWindow = reinterpret_cast<RootWindow>(dlsym(x11, "XDefaultRootWindow"));
        const auto warpPointer = reinterpret_cast<WarpPointer>(dlsym(x11, "XWarpPointer"));
        const auto sync = reinterpret_cast<Sync>(dlsym(x11, "XSync"));
        if (rootWindow != nullptr && warpPointer != nullptr && sync != nullptr)
        {
            warpPointer(d, 0, rootWindow(d), 0, 0, 0, 0, 0, 0);
            sync(d, 0);
        }
        return d;
    }();
    juce::ignoreUnused(display);
}

inline void pumpMessages(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Runs the message loop until the condition holds or the time is up; returns the condition.
// The limit is generous because CI runs the suite in parallel on two cores: a wait that holds
// returns as soon as it does, so only a failing test pays for it.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 15000)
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
    // However long a busy machine takes: the caller's checks count on the work being done.
    worker.waitForThreadToExit(-1);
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
// Scrambles a well formed text a little: a few random bytes, digits or markup characters, a cut
// or a copied run, so that the result mostly still parses and reaches the loader behind it.
inline void mangleText(std::string& text, juce::Random& random, int maxEdits)
{
    const int edits = 1 + random.nextInt(maxEdits);
    for (int e = 0; e < edits && !text.empty(); ++e)
    {
        const auto at = (size_t)random.nextInt((int)text.size());
        switch (random.nextInt(5))
        {
            case 0:
                text[at] = (char)random.nextInt(256);
                break;
            case 1:
                text[at] = "0123456789.-e\"<>/= "[random.nextInt(19)];
                break;
            case 2:
                text.erase(at, (size_t)random.nextInt(24));
                break;
            case 3:
                text.insert(at, text.substr((size_t)random.nextInt((int)text.size()), 40));
                break;
            default:
                text[at] = '9';
                break;
        }
    }
}

} // namespace testhelpers
