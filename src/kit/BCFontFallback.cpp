#include "kit/BCFontFallback.h"

namespace
{
// A noncharacter: no font maps it, so what a face draws for it is what it draws for every
// character it lacks (JUCE hands out the face's .notdef glyph, a box or nothing, for those).
constexpr juce::juce_wchar noCharacter = 0xffff;

juce::Path outlineOf(juce::Typeface& typeface, juce::juce_wchar c)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
    juce::Path outline;
    if (glyphs.size() == 1)
        typeface.getOutlineForGlyph(glyphs.getFirst(), outline);
    return outline;
}

bool hasGlyph(juce::Typeface& typeface, const juce::Path& missingGlyph, juce::juce_wchar c)
{
    const auto outline = outlineOf(typeface, c);
    return !outline.isEmpty() && outline != missingGlyph;
}

// Spaces and control characters draw nothing and need no glyph of their own.
bool isBlank(juce::juce_wchar c)
{
    return c < 0x20 || juce::CharacterFunctions::isWhitespace(c);
}
} // namespace

BCFontFallback::BCFontFallback(const juce::Font& interfaceFont, juce::StringArray familiesToTry)
    : interfaceTypeface(interfaceFont.getTypefacePtr())
    , families(std::move(familiesToTry))
{
    if (interfaceTypeface != nullptr)
        interfaceMissingGlyph = outlineOf(*interfaceTypeface, noCharacter);
}

void BCFontFallback::findFallbacks()
{
    if (fallbacksFound)
        return;
    fallbacksFound = true;

    for (const auto& family : families)
    {
        // Bold where the family has it, as the interface font is.
        juce::Font font(family, 14.0f, juce::Font::bold);
        auto typeface = font.getTypefacePtr();
        // JUCE gives a family that is not installed a face without a name, which draws nothing.
        if (typeface == nullptr || typeface->getName().isEmpty() || typeface == interfaceTypeface)
            continue;
        fallbacks.push_back({font, outlineOf(*typeface, noCharacter)});
    }
}

int BCFontFallback::faceFor(juce::juce_wchar c)
{
    if (const auto known = faceOfCharacter.find(c); known != faceOfCharacter.end())
        return known->second;

    int face = interfaceFace;
    if (interfaceTypeface != nullptr && !hasGlyph(*interfaceTypeface, interfaceMissingGlyph, c))
    {
        findFallbacks();
        for (size_t i = 0; i < fallbacks.size(); ++i)
        {
            auto typeface = fallbacks[i].font.getTypefacePtr();
            if (typeface != nullptr && hasGlyph(*typeface, fallbacks[i].missingGlyph, c))
            {
                face = (int)i + 1;
                break;
            }
        }
    }
    faceOfCharacter.emplace(c, face);
    return face;
}

juce::Font BCFontFallback::fontOfFace(int face, const juce::Font& base) const
{
    if (face == interfaceFace)
        return base;
    return fallbacks[(size_t)face - 1]
        .font.withHeight(base.getHeight())
        .withHorizontalScale(base.getHorizontalScale())
        .withExtraKerningFactor(base.getExtraKerningFactor());
}

bool BCFontFallback::needsFallback(const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        if (const auto c = p.getAndAdvance(); !isBlank(c) && faceFor(c) != interfaceFace)
            return true;
    return false;
}

std::vector<BCFontFallback::Run> BCFontFallback::runs(const juce::String& text, const juce::Font& base)
{
    std::vector<Run> result;
    int current = -1;
    juce::String pending;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const int face = isBlank(c) ? juce::jmax(current, (int)interfaceFace) : faceFor(c);
        if (face != current && pending.isNotEmpty())
        {
            result.push_back({pending, fontOfFace(current, base)});
            pending.clear();
        }
        current = face;
        pending += c;
    }
    if (pending.isNotEmpty())
        result.push_back({pending, fontOfFace(current, base)});
    return result;
}

void BCFontFallback::drawText(juce::Graphics& g, const juce::String& text, const juce::Font& base,
                              juce::Rectangle<float> area, juce::Justification justification,
                              bool useEllipsis)
{
    if (!needsFallback(text))
    {
        g.setFont(base);
        g.drawText(text, area, justification, useEllipsis);
        return;
    }

    juce::GlyphArrangement line;
    const auto lastGlyph = [&line]() -> juce::PositionedGlyph&
    { return line.getGlyph(line.getNumGlyphs() - 1); };
    for (const auto& run : runs(text, base))
        line.addLineOfText(run.font, run.text, line.getNumGlyphs() > 0 ? lastGlyph().getRight() : 0.0f, 0.0f);

    // Cut as JUCE cuts a line of one font: what reaches more than a pixel past the width goes.
    const float width = area.getWidth();
    if (line.getNumGlyphs() > 0 && lastGlyph().getRight() > width + 1.0f)
    {
        if (useEllipsis)
        {
            const float dot = base.getStringWidthFloat(".");
            float x = 0.0f;
            while (line.getNumGlyphs() > 0)
            {
                x = lastGlyph().getLeft();
                line.removeRangeOfGlyphs(line.getNumGlyphs() - 1, 1);
                if (x + 3.0f * dot <= width)
                    break;
            }
            line.addLineOfText(base, "...", x, 0.0f);
        }
        else
        {
            while (line.getNumGlyphs() > 0 && lastGlyph().getRight() > width + 1.0f)
                line.removeRangeOfGlyphs(line.getNumGlyphs() - 1, 1);
        }
    }

    line.justifyGlyphs(0, line.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                       justification);
    const juce::Graphics::ScopedSaveState keepFont(g);
    line.draw(g);
}
