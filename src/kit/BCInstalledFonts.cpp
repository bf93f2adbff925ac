#include "kit/BCInstalledFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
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
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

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

// The real path of the font's file; empty for a font that is not its file's first face.
juce::String fileOfFont(FcPattern* font)
{
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0)
        return {};
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return {};
    std::error_code error;
    const auto real = std::filesystem::canonical(reinterpret_cast<const char*>(file), error);
    if (error)
        return {};
    return juce::String::fromUTF8(real.c_str());
}

// JUCE draws outlines only: a bitmap or colour bitmap font would draw nothing.
bool isOutline(FcPattern* font)
{
    FcBool outline = FcFalse;
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}
} // namespace

juce::StringArray BCInstalledFonts::filesWith(const juce::String& characters, int maxFiles)
{
    juce::StringArray files;
    CharSet wanted(FcCharSetCreate());
    if (wanted == nullptr || maxFiles <= 0 || characters.isEmpty())
        return files;
    for (auto p = characters.getCharPointer(); !p.isEmpty();)
        FcCharSetAddChar(wanted.get(), (FcChar32)p.getAndAdvance());
    // The characters first, then what suits the interface font beside them.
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
            !FcCharSetIsSubset(wanted.get(), has))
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

BCInstalledFonts::CharacterMap::CharacterMap(const juce::String& file)
{
    open(file, nullptr, 0);
}

BCInstalledFonts::CharacterMap::CharacterMap(const void* data, size_t size)
{
    open({}, data, size);
}

void BCInstalledFonts::CharacterMap::open(const juce::String& file, const void* data, size_t size)
{
    if (FT_Init_FreeType(&library) != 0)
    {
        library = nullptr;
        return;
    }
    // The file is read as the map is asked, not loaded whole.
    const auto error = file.isNotEmpty() ? FT_New_Face(library, file.toRawUTF8(), 0, &face)
                                         : FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data),
                                                              (FT_Long)size, 0, &face);
    if (error != 0)
        face = nullptr;
}

BCInstalledFonts::CharacterMap::~CharacterMap()
{
    if (face != nullptr)
        FT_Done_Face(face);
    if (library != nullptr)
        FT_Done_FreeType(library);
}

bool BCInstalledFonts::CharacterMap::has(juce::juce_wchar c) const
{
    return face != nullptr && FT_Get_Char_Index(face, (FT_ULong)c) != 0;
}

float BCInstalledFonts::CharacterMap::emHeight() const
{
    if (face == nullptr)
        return 0.0f;
    // As JUCE scales a face: ascender minus descender is its height.
    const int height = face->ascender - face->descender;
    if (height <= 0 || face->units_per_EM == 0)
        return 0.0f;
    return (float)face->units_per_EM / (float)height;
}
