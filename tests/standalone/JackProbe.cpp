/*
 * Opens a JACK client with two output and two input ports and activates it. From then on, JACK's
 * process thread calls process for each block. That callback writes a sine of the probe's
 * amplitude to both outputs and raises the atomic peak to the largest input sample it sees.
 * connectThrough wires out_n to the other client's in_n, and the other client's out_n to in_n, so
 * the peak measures what came back through it. The test thread resets and reads peak while the
 * callback runs; phase is touched only by the callback.
 */
#include "JackProbe.h"

#include <jack/jack.h>

#include <cmath>

JackProbe::JackProbe()
{
    jack_status_t status;
    // JackNoStartServer makes this fail rather than start a server of its own when none is
    // running.
    client = jack_client_open("sorvani-probe", JackNoStartServer, &status);
    if (client == nullptr)
        return;

    for (int i = 0; i < 2; ++i)
    {
        outputs[i] = jack_port_register(client, ("out_" + std::to_string(i + 1)).c_str(),
                                        JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        inputs[i] = jack_port_register(client, ("in_" + std::to_string(i + 1)).c_str(),
                                       JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }

    jack_set_process_callback(client, &JackProbe::process, this);
    // If activation fails the client is closed and left null, so isOpen is false and every other
    // method returns false or does nothing.
    if (jack_activate(client) != 0)
    {
        jack_client_close(client);
        client = nullptr;
    }
}

JackProbe::~JackProbe()
{
    if (client != nullptr)
    {
        jack_deactivate(client);
        jack_client_close(client);
    }
}

int JackProbe::process(unsigned int numFrames, void* arg)
{
    auto& probe = *static_cast<JackProbe*>(arg);
    // At 48000 Hz the step is 2π·441/48000 ≈ 0.0577 radians per frame, so one period of the 441 Hz
    // sine spans about 109 frames.
    const double step = 2.0 * M_PI * 441.0 / (double)jack_get_sample_rate(probe.client);

    for (auto* port : probe.outputs)
    {
        auto* out = static_cast<float*>(jack_port_get_buffer(port, numFrames));
        for (unsigned int i = 0; i < numFrames; ++i)
            out[i] = amplitude * (float)std::sin(probe.phase + step * i);
    }
    // The phase carries over to the next block so the sine stays continuous, and is wrapped to [0,
    // 2π) so it does not grow without bound.
    probe.phase = std::fmod(probe.phase + step * numFrames, 2.0 * M_PI);

    float blockPeak = 0.0f;
    for (auto* port : probe.inputs)
    {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(port, numFrames));
        for (unsigned int i = 0; i < numFrames; ++i)
            blockPeak = std::max(blockPeak, std::abs(in[i]));
    }

    // On failure compare_exchange_weak reloads previous, so the loop stops once the stored peak is
    // at least this block's peak.
    float previous = probe.peak.load();
    while (blockPeak > previous && !probe.peak.compare_exchange_weak(previous, blockPeak))
    {
    }
    return 0;
}

bool JackProbe::waitForClient(const juce::String& other, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMilliseconds;
    while (client != nullptr)
    {
        // Ports in_2 and out_2 are looked for as a sign that the client has registered both pairs.
        if (jack_port_by_name(client, (other + ":in_2").toRawUTF8()) != nullptr &&
            jack_port_by_name(client, (other + ":out_2").toRawUTF8()) != nullptr)
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep(50);
    }
    return false;
}

bool JackProbe::connectThrough(const juce::String& other)
{
    bool ok = client != nullptr;
    for (int i = 0; ok && i < 2; ++i)
    {
        const auto n = juce::String(i + 1);
        ok = jack_connect(client, jack_port_name(outputs[i]), (other + ":in_" + n).toRawUTF8()) == 0 &&
             jack_connect(client, (other + ":out_" + n).toRawUTF8(), jack_port_name(inputs[i])) == 0;
    }
    return ok;
}

float JackProbe::returnedPeak(int milliseconds)
{
    // The first 200 ms are left out so that samples from before the connections settled do not
    // count.
    juce::Thread::sleep(200);
    peak = 0.0f;
    juce::Thread::sleep(milliseconds);
    return peak.load();
}

float JackProbe::returnedPeakOnceAbove(float level, int timeoutMilliseconds)
{
    peak = 0.0f;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMilliseconds;
    while (peak.load() <= level && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep(20);
    return peak.load();
}

bool JackProbe::setBufferSize(int frames)
{
    // The read-back confirms that the server actually took the new size.
    return client != nullptr && jack_set_buffer_size(client, (jack_nframes_t)frames) == 0 &&
           (int)jack_get_buffer_size(client) == frames;
}
