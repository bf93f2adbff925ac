#include "JackTestServer.h"

#include "StandaloneTestHelpers.h"

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <unistd.h>

#include <iostream>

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

// Whether a test's full name matches a gtest filter of positive patterns alone.
bool matchesFilter(const juce::String& testName, const juce::String& filter)
{
    for (const auto& pattern : juce::StringArray::fromTokens(filter, ":", ""))
        if (testName.matchesWildcard(pattern, false))
            return true;
    return false;
}

// A test that runs beside another JACK test loses its clients to it: jack2 names a client's socket
// after the user and the client alone, whatever the server.
void expectTheTestTakesTurns()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr)
        return;
    const auto testName = juce::String(test->test_suite_name()) + "." + test->name();
    EXPECT_TRUE(matchesFilter(testName, SORVANI_JACK_TESTS))
        << testName
        << " starts a JACK server, so ctest must run it under the \"jack\" lock: put \"OnJack\" in "
        << "its name (the lock's tests: " << SORVANI_JACK_TESTS << ")";
}
} // namespace

JackTestServer::JackTestServer(const juce::File& log)
    : name(uniqueServerName())
    , server({"jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256", "-w", "5333", "-C", "2",
              "-P", "2"},
             log)
{
    expectTheTestTakesTurns();
}

JackTestServer::~JackTestServer()
{
    // The log is complete once the server has ended, and goes with the test's home folder.
    server.stop();
    if (testing::Test::HasFailure())
        printLog();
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

void JackTestServer::printLog() const
{
    // The dummy driver falls behind whenever the machine is busy; its xruns (and the driver's
    // "Process error" for each) say nothing of a fault and would bury what does.
    const auto isAboutAnXrun = [](const juce::String& line)
    {
        return line.containsIgnoreCase("xrun") || line.contains("Process error") ||
               line.contains("graph not finished");
    };
    juce::StringArray lines;
    lines.addLines(server.logFile.loadFileAsString());
    lines.removeEmptyStrings();
    std::cout << "The log of JACK server " << name << ", xruns left out:\n";
    for (const auto& line : lines)
        if (!isAboutAnXrun(line))
            std::cout << "  " << line << "\n";
    std::cout << std::flush;
}
