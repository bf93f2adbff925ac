#include "widgets/BCNameEditor.h"

#include "kit/BCFonts.h"

BCNameEditor::BCNameEditor(const juce::String& editorName)
    : juce::TextEditor(editorName)
    , nameFont(BCFonts::fonts().font)
{
    applyFontToAllText(BCFonts::fonts().fallback.withFallback(nameFont), true);
}

void BCNameEditor::setNameFont(const juce::Font& font)
{
    if (font == nameFont)
        return;
    nameFont = font;
    applyFontToAllText(BCFonts::fonts().fallback.withFallback(nameFont), true);
}
