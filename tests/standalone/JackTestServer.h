#pragma once

#include "ChildProgram.h"

// A JACK server with the dummy driver (2 inputs, 2 outputs, 48 kHz, 256 frames) under a name of
// its own, so that it never meets a user's server. The test process and the programs it starts
// find it through JACK_DEFAULT_SERVER.
class JackTestServer
{
public:
    explicit JackTestServer(const juce::File& log);

    bool waitUntilReady(int timeoutMilliseconds);

    const juce::String name;

private:
    ChildProgram server;
};
