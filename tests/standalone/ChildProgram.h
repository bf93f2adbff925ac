#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started by a test. It cannot outlive the test process: it is killed when the test
// process dies, and stopped (SIGTERM, then SIGKILL) when this object goes.
class ChildProgram
{
public:
    // Output and errors go to the log file.
    ChildProgram(const std::vector<std::string>& arguments, const juce::File& log);
    ~ChildProgram();

    int processId() const { return (int)pid; }
    bool isRunning();
    void sendSignal(int signal);
    // The exit code (128 + the signal for a program ended by one); nothing if still running.
    std::optional<int> waitForExit(int timeoutMilliseconds);
    void stop();

    const juce::File logFile;

private:
    pid_t pid = -1;
    std::optional<int> exitCode;

    JUCE_DECLARE_NON_COPYABLE(ChildProgram)
};
