#include "JackTestServer.h"

#include "StandaloneTestHelpers.h"

#include <jack/jack.h>
#include <unistd.h>

namespace
{
juce::String uniqueServerName()
{
    static int count = 0;
    const auto name = "sorvani-test-" + juce::String((int)getpid()) + "-" + juce::String(++count);
    // Set before the server starts: it and every client take their name from here.
    standalonetest::isolateFromAudioDevices(name);
    return name;
}
} // namespace

JackTestServer::JackTestServer(const juce::File& log)
    : name(uniqueServerName())
    , server({"jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256", "-w", "5333", "-C", "2",
              "-P", "2"},
             log)
{
}

bool JackTestServer::waitUntilReady(int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMilliseconds;
    while (server.isRunning())
    {
        jack_status_t status;
        if (auto* client = jack_client_open("sorvani-test-ready", JackNoStartServer, &status))
        {
            jack_client_close(client);
            return true;
        }
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep(50);
    }
    return false;
}
