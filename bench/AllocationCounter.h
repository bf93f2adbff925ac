#pragma once

// Heap allocations made so far by the calling thread, so that a benchmark can show a code path
// allocates nothing. Counts malloc, calloc and realloc (which JUCE's buffers use directly)
// and with them operator new; under a sanitizer, which owns malloc, only operator new.
namespace AllocationCounter
{
long count() noexcept;
}
