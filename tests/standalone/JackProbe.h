#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

// A JACK client that plays a sine into another client's inputs and measures what comes back
// from its outputs: how a test hears the standalone program.
class JackProbe
{
public:
    JackProbe();
    ~JackProbe();

    bool isOpen() const { return client != nullptr; }
    bool waitForClient(const juce::String& other, int timeoutMilliseconds);
    bool connectThrough(const juce::String& other);
    // The peak of what came back over a while, after the connections have settled.
    float returnedPeak(int milliseconds);
    // Listens until what comes back peaks above the level or the time is up; the peak heard.
    float returnedPeakOnceAbove(float level, int timeoutMilliseconds);
    bool setBufferSize(int frames);

    static constexpr float amplitude = 0.5f;

private:
    static int process(unsigned int numFrames, void* probe);

    jack_client_t* client = nullptr;
    jack_port_t* outputs[2] = {};
    jack_port_t* inputs[2] = {};
    std::atomic<float> peak{0.0f};
    double phase = 0.0;

    JUCE_DECLARE_NON_COPYABLE(JackProbe)
};
