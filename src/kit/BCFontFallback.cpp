#include "kit/BCFontFallback.h"

#include <atomic>

namespace
{
// How many of the files the font configuration names for some letters are tried.
constexpr int installedFilesToTry = 4;

// Words are few while names are typed; past this many kept, the store starts afresh.
constexpr size_t maxLettersKept = 1024;

// Spaces and control characters draw nothing and join the run they are in.
bool isBlank(juce::juce_wchar c)
{
    return c < 0x20 || juce::CharacterFunctions::isWhitespace(c);
}

// The face of a blank, before it joins its run.
constexpr int blankFace = -2;
} // namespace

// One typeface over all the faces: each character's glyph and advance come from the face of its
// run, and a glyph number carries its face in its top bits. JUCE measures, lays out, edits and
// draws text in it as text of one font, so a text field keeps each character's face through every
// edit, and changing its size changes nothing else.
class BCFontFallback::Typeface : public juce::Typeface
{
public:
    // Glyph numbers of JUCE's faces are their characters, which fit below the face's bits; the face
    // index keeps the glyph number positive.
    static constexpr int faceShift = 24;
    static constexpr int glyphMask = (1 << faceShift) - 1;
    static constexpr int maxFaces = 1 << (31 - faceShift);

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

BCFontFallback::BCFontFallback(const juce::Font& interfaceFont, const void* interfaceFontData,
                               size_t interfaceFontSize, juce::StringArray familiesToTry, int maxFacesToUse)
    : maxFaces(juce::jlimit(1, Typeface::maxFaces, maxFacesToUse))
    , families(std::move(familiesToTry))
{
    if (auto interfaceTypeface = interfaceFont.getTypefacePtr())
    {
        faces.push_back(
            {interfaceTypeface,
             std::make_unique<BCInstalledFonts::CharacterMap>(interfaceFontData, interfaceFontSize), 1.0f});
        typeface = new Typeface(*this, *interfaceTypeface);
    }
}

BCFontFallback::~BCFontFallback()
{
    if (typeface != nullptr)
        typeface->release();
}

int BCFontFallback::faceOfFile(const juce::String& file)
{
    const auto [loaded, isNew] = filesLoaded.emplace(file, noFace);
    if (!isNew || faces.size() >= (size_t)maxFaces)
        return loaded->second;

    auto characters = std::make_unique<BCInstalledFonts::CharacterMap>(file);
    const float em = characters->emHeight();
    if (em <= 0.0f)
        return noFace;
    // A face made from the file's data is the file's first face, which is the face the font
    // configuration named. JUCE keeps a copy of the data: mapped, the file is not read into memory
    // a second time.
    const juce::MemoryMappedFile data(juce::File(file), juce::MemoryMappedFile::readOnly);
    if (data.getData() == nullptr || data.getSize() == 0)
        return noFace;
    auto face = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    // JUCE gives data it cannot read a face without a name, which draws nothing.
    if (face == nullptr || face->getName().isEmpty())
        return noFace;
    faces.push_back({face, std::move(characters), 1.0f / em});
    return loaded->second = (int)faces.size() - 1;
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

int BCFontFallback::firstFallbackWith(const juce::String& letters) const
{
    for (size_t i = 1; i < faces.size(); ++i)
    {
        bool hasAll = true;
        for (auto p = letters.getCharPointer(); hasAll && !p.isEmpty();)
            hasAll = faces[i].characters->has(p.getAndAdvance());
        if (hasAll)
            return (int)i;
    }
    return noFace;
}

int BCFontFallback::installedFaceWith(const juce::String& letters)
{
    for (const auto& file : BCInstalledFonts::filesWith(letters, installedFilesToTry))
    {
        // A file loaded before gave a face that has been asked already.
        if (filesLoaded.count(file) != 0)
            continue;
        if (faceOfFile(file) != noFace)
            if (const int face = firstFallbackWith(letters); face != noFace)
                return face;
    }
    return noFace;
}

int BCFontFallback::faceForLetters(const juce::String& letters)
{
    if (const auto known = faceOfLetters.find(letters); known != faceOfLetters.end())
        return known->second;

    findFallbacks();
    int face = firstFallbackWith(letters);
    if (face == noFace)
        face = installedFaceWith(letters);

    if (faceOfLetters.size() >= maxLettersKept)
        faceOfLetters.clear();
    faceOfLetters.emplace(letters, face);
    return face;
}

std::vector<int> BCFontFallback::facesOf(const juce::String& text)
{
    std::vector<juce::String::CharPointerType> positions;
    std::vector<juce::juce_wchar> characters;
    for (auto p = text.getCharPointer();;)
    {
        positions.push_back(p);
        if (p.isEmpty())
            break;
        characters.push_back(p.getAndAdvance());
    }

    const size_t n = characters.size();
    std::vector<int> result(n, interfaceFace);
    if (faces.empty())
        return result;

    const auto& interfaceCharacters = *faces.front().characters;
    const auto isLetterToFind = [&](size_t i)
    { return !isBlank(characters[i]) && !interfaceCharacters.has(characters[i]); };

    for (size_t i = 0; i < n;)
    {
        if (isBlank(characters[i]))
        {
            result[i++] = blankFace;
            continue;
        }
        if (!isLetterToFind(i))
        {
            ++i;
            continue;
        }

        // The letters of a word that the interface font lacks are drawn in one face where one has
        // them all, so that they share a weight and a style.
        size_t end = i + 1;
        while (end < n && isLetterToFind(end))
            ++end;
        const int face = faceForLetters(juce::String(positions[i], positions[end]));
        for (size_t k = i; k < end; ++k)
        {
            int own = face;
            if (own == noFace && end - i > 1)
                own = faceForLetters(juce::String::charToString(characters[k]));
            result[k] = own == noFace ? interfaceFace : own;
        }
        i = end;
    }
    return result;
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
    const auto facesOfText = facesOf(text);
    int current = -1;
    size_t i = 0;
    auto start = text.getCharPointer();
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++i)
    {
        const auto here = p;
        p.getAndAdvance();
        const int face =
            facesOfText[i] == blankFace ? juce::jmax(current, (int)interfaceFace) : facesOfText[i];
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
    for (const int face : facesOf(text))
        if (face != interfaceFace && face != blankFace)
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
