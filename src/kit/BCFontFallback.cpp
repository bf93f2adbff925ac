#include "kit/BCFontFallback.h"

#include "kit/BCInstalledFonts.h"

#include <atomic>

namespace
{
// A noncharacter: no font maps it, so what a face draws for it is what it draws for every
// character it lacks (JUCE hands out the face's .notdef glyph, a box or nothing, for those).
constexpr juce::juce_wchar noCharacter = 0xffff;

// How many of the files the font configuration names for a character are tried.
constexpr int installedFilesToTry = 4;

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

// One typeface over all the faces: each character's glyph and advance come from the face of its
// run, and a glyph number carries its face in its top bits. JUCE measures, lays out, edits and
// draws text in it as text of one font, so a text field keeps each character's face through every
// edit, and changing its size changes nothing else.
class BCFontFallback::Typeface : public juce::Typeface
{
public:
    Typeface(BCFontFallback& fallback, juce::Typeface& interfaceTypeface)
        // JUCE keeps laid-out text and rendered glyphs by the font's name: each instance's own.
        : juce::Typeface(interfaceTypeface.getName() + " with fallbacks " + juce::String(++instances),
                         interfaceTypeface.getStyle())
        , owner(&fallback)
        , ascent(interfaceTypeface.getAscent())
        , descent(interfaceTypeface.getDescent())
        , heightToPoints(interfaceTypeface.getHeightToPointsFactor())
    {
    }

    // The fallback it serves is gone; fonts that still hold this typeface draw nothing.
    void release() { owner = nullptr; }

    float getAscent() const override { return ascent; }
    float getDescent() const override { return descent; }
    float getHeightToPointsFactor() const override { return heightToPoints; }

    float getStringWidth(const juce::String& text) override
    {
        float width = 0.0f;
        if (owner != nullptr)
            owner->forEachRun(text,
                              [&](int index, const juce::String& run)
                              {
                                  const auto& face = owner->faces[(size_t)index];
                                  width += face.typeface->getStringWidth(run) * face.scale;
                              });
        return width;
    }

    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs,
                           juce::Array<float>& xOffsets) override
    {
        xOffsets.add(0.0f);
        if (owner == nullptr)
            return;

        float x = 0.0f;
        owner->forEachRun(text,
                          [&](int index, const juce::String& run)
                          {
                              const auto& face = owner->faces[(size_t)index];
                              juce::Array<int> runGlyphs;
                              juce::Array<float> runOffsets;
                              face.typeface->getGlyphPositions(run, runGlyphs, runOffsets);
                              for (int i = 0; i < runGlyphs.size(); ++i)
                              {
                                  jassert(runGlyphs[i] >= 0 && runGlyphs[i] <= glyphMask);
                                  glyphs.add((index << faceShift) | (runGlyphs[i] & glyphMask));
                                  xOffsets.add(x + runOffsets[i + 1] * face.scale);
                              }
                              x += runOffsets.getLast() * face.scale;
                          });
    }

    bool getOutlineForGlyph(int glyph, juce::Path& path) override
    {
        const auto* face = faceOf(glyph);
        if (face == nullptr || !face->typeface->getOutlineForGlyph(glyph & glyphMask, path))
            return false;
        path.applyTransform(juce::AffineTransform::scale(face->scale));
        return true;
    }

    juce::EdgeTable* getEdgeTableForGlyph(int glyph, const juce::AffineTransform& transform,
                                          float fontHeight) override
    {
        const auto* face = faceOf(glyph);
        if (face == nullptr)
            return nullptr;
        return face->typeface->getEdgeTableForGlyph(
            glyph & glyphMask, juce::AffineTransform::scale(face->scale).followedBy(transform),
            fontHeight * face->scale);
    }

private:
    // Glyph numbers of JUCE's faces are their characters, which fit below the face's bits.
    static constexpr int faceShift = 24;
    static constexpr int glyphMask = (1 << faceShift) - 1;
    static inline std::atomic<int> instances{0};

    const Face* faceOf(int glyph) const
    {
        const auto face = (size_t)(glyph >> faceShift);
        if (owner == nullptr || glyph < 0 || face >= owner->faces.size())
            return nullptr;
        return &owner->faces[face];
    }

    BCFontFallback* owner;
    const float ascent, descent, heightToPoints;
};

BCFontFallback::BCFontFallback(const juce::Font& interfaceFont, juce::StringArray familiesToTry)
    : families(std::move(familiesToTry))
{
    if (auto interfaceTypeface = interfaceFont.getTypefacePtr())
    {
        addFace(interfaceTypeface, 1.0f);
        typeface = new Typeface(*this, *interfaceTypeface);
    }
}

BCFontFallback::~BCFontFallback()
{
    if (typeface != nullptr)
        typeface->release();
}

int BCFontFallback::addFace(juce::Typeface::Ptr face, float scale)
{
    faces.push_back({face, outlineOf(*face, noCharacter), scale});
    return (int)faces.size() - 1;
}

int BCFontFallback::faceOfFile(const juce::String& file)
{
    const auto [loaded, isNew] = filesLoaded.emplace(file, -1);
    if (!isNew)
        return loaded->second;

    // A face made from the file's data is the file's first face, which is how JUCE reaches into a
    // collection of faces (.ttc) at all.
    // JUCE keeps a copy of the data: mapped, the file is not read into memory a second time.
    const juce::MemoryMappedFile data(juce::File(file), juce::MemoryMappedFile::readOnly);
    if (data.getData() == nullptr || data.getSize() == 0)
        return -1;
    const float em = BCInstalledFonts::emHeight(data.getData(), data.getSize());
    auto face = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    // JUCE gives data it cannot read a face without a name, which draws nothing.
    if (em <= 0.0f || face == nullptr || face->getName().isEmpty())
        return -1;
    return loaded->second = addFace(face, 1.0f / em);
}

void BCFontFallback::findFallbacks()
{
    if (fallbacksFound)
        return;
    fallbacksFound = true;

    for (const auto& family : families)
        if (const auto file = BCInstalledFonts::fileOf(family); file.isNotEmpty())
            faceOfFile(file);
}

int BCFontFallback::firstFallbackWith(juce::juce_wchar c)
{
    for (size_t i = 1; i < faces.size(); ++i)
        if (hasGlyph(*faces[i].typeface, faces[i].missingGlyph, c))
            return (int)i;
    return -1;
}

int BCFontFallback::installedFaceWith(juce::juce_wchar c)
{
    for (const auto& file : BCInstalledFonts::filesWith(c, installedFilesToTry))
    {
        // A file loaded before gave a face that has been asked already.
        if (filesLoaded.count(file) != 0)
            continue;
        if (const int face = faceOfFile(file);
            face >= 0 && hasGlyph(*faces[(size_t)face].typeface, faces[(size_t)face].missingGlyph, c))
            return face;
    }
    return -1;
}

int BCFontFallback::faceFor(juce::juce_wchar c)
{
    if (const auto known = faceOfCharacter.find(c); known != faceOfCharacter.end())
        return known->second;

    int face = interfaceFace;
    if (!faces.empty() && !hasGlyph(*faces.front().typeface, faces.front().missingGlyph, c))
    {
        findFallbacks();
        face = firstFallbackWith(c);
        if (face < 0)
            face = installedFaceWith(c);
        if (face < 0)
            face = interfaceFace;
    }
    faceOfCharacter.emplace(c, face);
    return face;
}

juce::Font BCFontFallback::fontOfFace(int face, const juce::Font& base) const
{
    if (face == interfaceFace)
        return base;
    // JUCE spaces letters by the kerning factor times the height: the same spacing at the larger height.
    const float scale = faces[(size_t)face].scale;
    return juce::Font(faces[(size_t)face].typeface)
        .withHeight(base.getHeight() * scale)
        .withHorizontalScale(base.getHorizontalScale())
        .withExtraKerningFactor(base.getExtraKerningFactor() / scale);
}

template <typename Use>
void BCFontFallback::forEachRun(const juce::String& text, Use&& use)
{
    int current = -1;
    auto start = text.getCharPointer();
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto here = p;
        const auto c = p.getAndAdvance();
        const int face = isBlank(c) ? juce::jmax(current, (int)interfaceFace) : faceFor(c);
        if (face != current && here != start)
        {
            use(current, juce::String(start, here));
            start = here;
        }
        current = face;
    }
    if (!start.isEmpty())
        use(current, juce::String(start));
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
    forEachRun(text,
               [&](int face, const juce::String& run) {
                   result.push_back({run, fontOfFace(face, base)});
               });
    return result;
}

juce::Font BCFontFallback::withFallback(const juce::Font& base)
{
    if (typeface == nullptr)
        return base;
    return juce::Font(juce::Typeface::Ptr(typeface.get()))
        .withHeight(base.getHeight())
        .withHorizontalScale(base.getHorizontalScale())
        .withExtraKerningFactor(base.getExtraKerningFactor());
}

void BCFontFallback::drawText(juce::Graphics& g, const juce::String& text, const juce::Font& base,
                              juce::Rectangle<float> area, juce::Justification justification,
                              bool useEllipsis)
{
    g.setFont(needsFallback(text) ? withFallback(base) : base);
    g.drawText(text, area, justification, useEllipsis);
}
