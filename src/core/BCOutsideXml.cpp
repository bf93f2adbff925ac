/*
 * Screens bytes from outside the program before JUCE's reader sees them. parse drops a UTF-8 byte
 * order mark, refuses invalid UTF-8 and runs isSafeToParse, a single forward scan that counts open
 * tags and collects distinct names. Only then does it parse and strip text elements.
 */
#include "core/BCOutsideXml.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace
{
bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool endsName(char c)
{
    return c == 0 || isSpace(c) || c == '=' || c == '/' || c == '>';
}

void removeTextElements(juce::XmlElement& element)
{
    element.deleteAllTextElements();
    for (auto* child : element.getChildIterator())
        removeTextElements(*child);
}
} // namespace

bool BCOutsideXml::isSafeToParse(const char* text)
{
    // Start tags that are not self-closing add to the depth and end tags subtract. The floor at 0
    // keeps stray end tags from building credit for deeper nesting later.
    int depth = 0;
    std::unordered_set<std::string_view> names;
    // The views point into `text`, which outlives the set. Empty names are not stored, and the
    // lambda fails as soon as the set grows past maxDistinctNames.
    auto addName = [&names](const char* start, const char* end)
    {
        if (end > start)
            names.insert(std::string_view(start, (size_t)(end - start)));
        return names.size() <= (size_t)maxDistinctNames;
    };

    for (const char* p = text; *p != 0; ++p)
    {
        if (*p != '<')
            continue;

        if (p[1] == '/')
        {
            depth = juce::jmax(0, depth - 1);
            continue;
        }

        // Comments, character data and processing instructions nest nothing.
        const char* end = nullptr;
        if (startsWith(p, "<!--"))
            end = std::strstr(p, "-->");
        else if (startsWith(p, "<![CDATA["))
            end = std::strstr(p, "]]>");
        else if (p[1] == '?')
            end = std::strstr(p, "?>");
        else if (p[1] == '!')
            return false; // a DTD or another declaration

        if (end != nullptr)
        {
            // p rests on the terminator, which holds no '<', so scanning resumes after it.
            p = end;
            continue;
        }
        // Only an opener whose terminator was never found reaches here, since any other '!' has
        // already returned.
        if (p[1] == '!' || p[1] == '?')
            return false; // unterminated

        // A start tag: its name, then each attribute's name and quoted value.
        const char* q = p + 1;
        while (isSpace(*q))
            ++q;
        const char* nameStart = q;
        while (!endsName(*q))
            ++q;
        if (!addName(nameStart, q))
            return false;

        for (;;)
        {
            while (isSpace(*q))
                ++q;
            if (*q == 0)
                return false;
            if (*q == '>')
                break;
            if (*q == '/')
            {
                ++q;
                continue;
            }

            nameStart = q;
            while (!endsName(*q) && *q != '"' && *q != '\'')
                ++q;
            if (!addName(nameStart, q))
                return false;

            while (isSpace(*q) || *q == '=')
                ++q;
            // A quoted value is skipped up to the matching quote of the same kind, so a '>' inside
            // it does not end the tag.
            if (*q == '"' || *q == '\'')
            {
                const char* close = std::strchr(q + 1, *q);
                if (close == nullptr)
                    return false;
                q = close + 1;
            }
            else if (q == nameStart)
            {
                // This forces progress, so the loop cannot spin on a character that neither a name
                // nor a value consumes.
                ++q; // a stray character the reader will refuse
            }
        }

        // In "<a/>", q[-1] is '/', so a self-closing tag adds no depth. With maxDepth 32, the 33rd
        // open nested tag is refused.
        if (q[-1] != '/' && ++depth > maxDepth)
            return false;
        p = q;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> BCOutsideXml::parse(const void* data, size_t numBytes)
{
    // The byte count must fit JUCE's int lengths, which the casts below rely on.
    if (data == nullptr || numBytes == 0 || numBytes > (size_t)std::numeric_limits<int>::max())
        return {};

    auto* bytes = static_cast<const char*>(data);
    if (numBytes >= 3 && startsWith(bytes, "\xef\xbb\xbf"))
    {
        bytes += 3;
        numBytes -= 3;
    }

    if (!juce::CharPointer_UTF8::isValidString(bytes, (int)numBytes))
        return {};

    const auto text = juce::String::fromUTF8(bytes, (int)numBytes);
    // toRawUTF8 gives the null-terminated text that the scan walks.
    if (!isSafeToParse(text.toRawUTF8()))
        return {};

    auto xml = juce::parseXML(text);
    if (xml != nullptr)
        removeTextElements(*xml);
    return xml;
}
