#include "BCOutsideXml.h"

#include <cstring>
#include <limits>

namespace
{
bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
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
    int depth = 0;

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
            p = end;
            continue;
        }
        if (p[1] == '!' || p[1] == '?')
            return false; // unterminated

        // A start tag: find its end, stepping over quoted attribute values.
        char quote = 0;
        const char* q = p + 1;
        for (; *q != 0; ++q)
        {
            if (quote != 0)
            {
                if (*q == quote)
                    quote = 0;
            }
            else if (*q == '"' || *q == '\'')
            {
                quote = *q;
            }
            else if (*q == '>')
            {
                break;
            }
        }

        if (*q == 0)
            return false;
        if (q[-1] != '/' && ++depth > maxDepth)
            return false;
        p = q;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> BCOutsideXml::parse(const void* data, size_t numBytes)
{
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
    if (!isSafeToParse(text.toRawUTF8()))
        return {};

    auto xml = juce::parseXML(text);
    if (xml != nullptr)
        removeTextElements(*xml);
    return xml;
}
