#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parses XML that comes from outside the program (a host's state blob, the preset file). The
// toolkit's reader recurses once per nesting level and expands DTD entities without bound, so a
// crafted document could exhaust the stack or the memory: documents that nest deeper than
// maxDepth, declare a DTD or are not valid UTF-8 are refused before the reader sees them.
class BCOutsideXml
{
public:
    // Far deeper than anything the program writes (three levels).
    static constexpr int maxDepth = 32;

    // nullptr when the bytes are refused or do not parse. Text elements are dropped: the program's
    // documents have none, and a value tree cannot hold them.
    static std::unique_ptr<juce::XmlElement> parse(const void* data, size_t numBytes);

    // Whether the text declares no DTD and nests no deeper than maxDepth. Errs on the side of
    // refusing.
    static bool isSafeToParse(const char* text);
};
