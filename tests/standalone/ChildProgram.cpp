/*
 * Starts a program with fork and execvp, sending its standard output and error to the log file. It
 * keeps the child's pid and, once reaped, its exit status. waitForExit polls waitpid until the
 * child ends or the time runs out. isRunning, sendSignal and stop all rely on that cached exit
 * code, and the destructor calls stop.
 */
#include "ChildProgram.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProgram::ChildProgram(const std::vector<std::string>& arguments, const juce::File& log) : logFile(log)
{
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Opened before the fork so the child inherits it; O_CLOEXEC keeps this descriptor out of the
    // new program, while the dup2 copies on stdout and stderr stay open.
    const int logFd =
        ::open(log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // Taken before the fork so the child can tell whether its parent died before the death signal
    // was armed.
    const pid_t parent = ::getpid();
    pid = ::fork();

    if (pid == 0)
    {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent is already gone, PR_SET_PDEATHSIG would never fire, so the child gives up.
        if (::getppid() != parent)
            ::_exit(126);
        if (logFd >= 0)
        {
            ::dup2(logFd, STDOUT_FILENO);
            ::dup2(logFd, STDERR_FILENO);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    // The parent has no use for its copy; the child keeps its own.
    if (logFd >= 0)
        ::close(logFd);
}

ChildProgram::~ChildProgram()
{
    stop();
}

bool ChildProgram::isRunning()
{
    return !waitForExit(0).has_value();
}

void ChildProgram::sendSignal(int signal)
{
    if (pid > 0 && !exitCode)
        ::kill(pid, signal);
}

std::optional<int> ChildProgram::waitForExit(int timeoutMilliseconds)
{
    // A pid of 0 or less means the fork failed, reported as exit code -1; a reaped child returns
    // its cached code.
    if (pid <= 0 || exitCode)
        return pid <= 0 ? std::optional<int>(-1) : exitCode;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMilliseconds;
    for (;;)
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            // A child ended by SIGTERM (15) gives 128 + 15 = 143; a normal exit gives its own
            // status.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode;
        }
        if (juce::Time::getMillisecondCounter() >= end)
            return std::nullopt;
        juce::Thread::sleep(10);
    }
}

void ChildProgram::stop()
{
    if (!isRunning())
        return;

    sendSignal(SIGTERM);
    // A child that ignores SIGTERM for five seconds gets SIGKILL, and is then waited for once
    // more.
    if (!waitForExit(5000))
    {
        sendSignal(SIGKILL);
        waitForExit(5000);
    }
}
