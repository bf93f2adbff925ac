#include "core/BCPresetName.h"

#include "core/BCTreeIdentifiers.h"

namespace
{
bool isAsciiLetterOrDigit(juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isAscii(const juce::String& s)
{
    for (auto* p = s.toRawUTF8(); *p != 0; ++p)
        if ((unsigned char)*p >= 0x80)
            return false;
    return true;
}

// Always turned into '_', whether an XML name may hold them or not: they read as separators, and
// '-' and '.' are what makeTag spells a character beyond ASCII with.
const juce::String& replacedCharacters()
{
    static const juce::String chars(juce::CharPointer_UTF8(" :!./\xc2\xb7~$%&()=?\xc2\xbf<>+-"));
    return chars;
}

// JUCE's own rule, the one its writer checks element names against.
bool mayStartName(juce::juce_wchar c)
{
    return juce::XmlElement::isValidXmlName(juce::String::charToString(c));
}

bool mayContinueName(juce::juce_wchar c)
{
    return juce::XmlElement::isValidXmlName("_" + juce::String::charToString(c));
}

struct Block
{
    juce::juce_wchar first, last;
};

// Blocks beyond ASCII that an XML name may hold but that have no letters or digits (or hardly any):
// marks, joiners and variation selectors that show nothing on their own, punctuation, currency
// signs, radicals, musical symbols and emoji. Without a locale to ask (the C library's answer
// changes with it), letters and digits beyond ASCII are the name characters outside these.
constexpr Block notLettersOrDigits[] = {
    {0x0300, 0x036f},   // combining diacritical marks
    {0x0483, 0x0489},   // Cyrillic combining marks
    {0x0591, 0x05c7},   // Hebrew points and punctuation
    {0x0600, 0x061f},   // Arabic signs and punctuation
    {0x064b, 0x065f},   // Arabic vowel marks
    {0x066a, 0x066d},   // Arabic punctuation
    {0x0964, 0x0965},   // Devanagari full stops
    {0x1ab0, 0x1aff},   // combining marks
    {0x1dc0, 0x1dff},   // combining marks
    {0x200c, 0x200d},   // zero-width non-joiner and joiner
    {0x20a0, 0x20ff},   // currency signs, combining marks for symbols
    {0x2e00, 0x2fef},   // punctuation, CJK radicals, ideographic description
    {0x3001, 0x3004},   // CJK punctuation
    {0x3008, 0x3020},   // CJK brackets and symbols
    {0x3030, 0x3030},   // wavy dash
    {0x303d, 0x303f},   // CJK symbols
    {0x3099, 0x309c},   // kana voicing marks
    {0x30fb, 0x30fb},   // katakana middle dot
    {0xfe00, 0xfe6f},   // variation selectors, vertical, compatibility and small forms
    {0xff01, 0xff0f},   // full-width punctuation
    {0xff1a, 0xff20},   // full-width punctuation
    {0xff3b, 0xff40},   // full-width punctuation
    {0xff5b, 0xff65},   // full- and half-width punctuation
    {0xffe0, 0xfffd},   // full-width symbols, specials
    {0x1d000, 0x1d24f}, // musical symbols
    {0x1f000, 0x1faff}, // game symbols, emoji, pictographs
    {0xe0000, 0xe0fff}, // tags, variation selectors
};

bool isLetterOrDigit(juce::juce_wchar c)
{
    if (c < 0x80)
        return isAsciiLetterOrDigit(c);

    if (!mayContinueName(c))
        return false;

    for (const auto& b : notLettersOrDigits)
        if (c >= b.first && c <= b.last)
            return false;
    return true;
}
} // namespace

juce::String BCPresetName::sanitise(const juce::String& text)
{
    juce::String name;
    name.preallocateBytes(text.getNumBytesAsUTF8() + 1);

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool keep = mayContinueName(c) && !replacedCharacters().containsChar(c);
        name += juce::String::charToString(keep ? c : (juce::juce_wchar)'_');
    }

    if (name.isNotEmpty() && !mayStartName(name[0]))
        name = "_" + name;
    return name;
}

bool BCPresetName::isUsable(const juce::String& name)
{
    for (auto p = name.getCharPointer(); !p.isEmpty();)
        if (isLetterOrDigit(p.getAndAdvance()))
            return true;
    return false;
}

juce::String BCPresetName::makeTag(const juce::String& name)
{
    const auto sanitised = sanitise(name);
    if (isAscii(sanitised))
        return sanitised;

    juce::String tag("_");
    for (auto p = sanitised.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c < 0x80)
            tag += juce::String::charToString(c);
        else
            tag << "." << juce::String::toHexString((int)c).toUpperCase() << "-";
    }
    return tag;
}

bool BCPresetName::needsShownName(const juce::String& name)
{
    return makeTag(name) != name;
}

juce::String BCPresetName::displayName(const juce::ValueTree& preset)
{
    if (preset.hasProperty(BCTreeIdentifiers::newName))
        return preset.getProperty(BCTreeIdentifiers::newName).toString();
    return preset.getType().toString();
}
