#pragma once

// The calls to write() that the calling thread has made, so that a benchmark can show that a code
// path wakes no other thread: JUCE's message queue writes to a socket to wake the message thread
// whenever a message is posted to an empty queue. Under a sanitizer, which intercepts write()
// itself, nothing is counted and available() is false.
namespace SystemCallCounter
{
bool available() noexcept;
long writes() noexcept;
} // namespace SystemCallCounter
