#pragma once

// What the calling thread has asked of the system so far, so that a benchmark can show that a code
// path asks nothing: heap allocations (malloc, calloc and realloc, which JUCE's buffers use
// directly, and with them operator new; under a sanitizer, which owns malloc, only operator new),
// and write() calls, with which JUCE's message queue wakes the message thread whenever a message is
// posted to an empty queue (not counted under a sanitizer, which intercepts write() itself).
namespace ThreadCounters
{
long allocations() noexcept;
long writes() noexcept;
bool countsWrites() noexcept;
} // namespace ThreadCounters
