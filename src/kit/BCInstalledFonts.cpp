#include "kit/BCInstalledFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace
{
struct PatternDeleter
{
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter
{
    void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
struct FontSetDeleter
{
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The program's own copy of the configuration, loaded at the first question and freed at exit: the
// library's shared one is never freed.
FcConfig* configuration()
{
    struct Configuration
    {
        FcConfig* const config = FcInitLoadConfigAndFonts();
        ~Configuration()
        {
            if (config != nullptr)
                FcConfigDestroy(config);
        }
    };
    static Configuration loaded;
    return loaded.config;
}

// A pattern for a bold face of the family, with the configuration's own rules applied to it.
Pattern boldPattern(const char* family, FcCharSet* wanted = nullptr)
{
    Pattern pattern(FcPatternCreate());
    if (pattern == nullptr || configuration() == nullptr)
        return {};
    if (wanted != nullptr)
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(configuration(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

juce::String fileOfFont(FcPattern* font)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return {};
    return juce::String::fromUTF8(reinterpret_cast<const char*>(file));
}

// JUCE draws outlines only: a bitmap or colour bitmap font would draw nothing.
bool isOutline(FcPattern* font)
{
    FcBool outline = FcFalse;
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}
} // namespace

juce::StringArray BCInstalledFonts::filesWith(juce::juce_wchar c, int maxFiles)
{
    juce::StringArray files;
    std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    if (wanted == nullptr || maxFiles <= 0)
        return files;
    FcCharSetAddChar(wanted.get(), (FcChar32)c);
    // The character first, then what suits the interface font beside it.
    const auto pattern = boldPattern("sans-serif", wanted.get());
    if (pattern == nullptr)
        return files;

    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(configuration(), pattern.get(), FcFalse, nullptr, &result));
    if (sorted == nullptr)
        return files;

    for (int i = 0; i < sorted->nfont && files.size() < maxFiles; ++i)
    {
        auto* font = sorted->fonts[i];
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, (FcChar32)c))
            continue;
        if (!isOutline(font))
            continue;
        if (const auto file = fileOfFont(font); file.isNotEmpty())
            files.addIfNotAlreadyThere(file);
    }
    return files;
}

juce::String BCInstalledFonts::fileOf(const juce::String& family)
{
    const auto pattern = boldPattern(family.toRawUTF8());
    if (pattern == nullptr)
        return {};
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(configuration(), pattern.get(), &result));
    if (match == nullptr || !isOutline(match.get()))
        return {};

    // The configuration always answers with some font: only the family itself will do.
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (family.equalsIgnoreCase(juce::String::fromUTF8(reinterpret_cast<const char*>(name))))
            return fileOfFont(match.get());
    return {};
}

float BCInstalledFonts::emHeight(const void* data, size_t size)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 0.0f;
    float em = 0.0f;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), (FT_Long)size, 0, &face) == 0)
    {
        // As JUCE scales a face: ascender minus descender is its height.
        if (const int height = face->ascender - face->descender; height > 0 && face->units_per_EM > 0)
            em = (float)face->units_per_EM / (float)height;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return em;
}
