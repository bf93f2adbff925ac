#include "BCPresetName.h"

#include "BCTreeIdentifiers.h"

namespace
{
bool isAsciiLetter(juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

juce::String BCPresetName::makeTag(const juce::String& name)
{
    juce::String tag;
    tag.preallocateBytes((size_t)name.length() + 2);

    for (auto p = name.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool keep = isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        tag += juce::String::charToString(keep ? c : (juce::juce_wchar)'_');
    }

    if (tag.isNotEmpty() && !isAsciiLetter(tag[0]) && tag[0] != '_')
        tag = "_" + tag;
    return tag;
}

juce::String BCPresetName::displayName(const juce::ValueTree& preset)
{
    if (preset.hasProperty(BCTreeIdentifiers::newName))
        return preset.getProperty(BCTreeIdentifiers::newName).toString();
    return preset.getType().toString();
}
