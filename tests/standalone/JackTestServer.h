#pragma once

#include "ChildProgram.h"

// A JACK server with the dummy driver (2 inputs, 2 outputs, 48 kHz, 256 frames) under a name of
// its own, so that it never meets a user's server. The test process and the programs it starts
// find it through JACK_DEFAULT_SERVER.
//
// Only tests that hold ctest's "jack" lock may start one (see tests/standalone/CMakeLists.txt):
// any other test fails. When the test has failed by the time the server goes, its log is printed.
class JackTestServer
{
public:
    explicit JackTestServer(const juce::File& log);
    ~JackTestServer();

    bool waitUntilReady(int timeoutMilliseconds);

    const juce::String name;

private:
    void printLog() const;

    ChildProgram server;
};
