#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parses XML that comes from outside the program (a host's state blob, the preset file). The
// JUCE's reader recurses once per nesting level, expands DTD entities without bound and keeps
// every element and attribute name in one sorted pool, so a crafted document could exhaust the
// stack or the memory or stall the reader: documents that nest deeper than maxDepth, declare a DTD,
// use more than maxDistinctNames names or are not valid UTF-8 are refused before the reader sees
// them.
class BCOutsideXml
{
public:
    // Far deeper than anything the program writes (three levels).
    static constexpr int maxDepth = 32;

    // Element and attribute names: the program's own few dozen, four per curve point and one per
    // preset stay far below this.
    static constexpr int maxDistinctNames = 32768;

    // nullptr when the bytes are refused or do not parse. Text elements are dropped: the program's
    // documents have none, and a value tree cannot hold them.
    static std::unique_ptr<juce::XmlElement> parse(const void* data, size_t numBytes);

    // Whether the text declares no DTD, nests no deeper than maxDepth and uses no more than
    // maxDistinctNames names. Errs on the side of refusing.
    static bool isSafeToParse(const char* text);
};
