/*
 * Keeps one font on all of the field's text. `nameFont` starts as the interface font and changes
 * through `setNameFont`, and `fieldFont` joins it with the fallback. `keepFieldFont` applies that
 * font after construction, after a font change, after a key the field used and after each popup
 * menu action.
 */
#include "widgets/BCNameEditor.h"

#include "kit/BCFonts.h"

BCNameEditor::BCNameEditor(const juce::String& editorName)
    : juce::TextEditor(editorName)
    , nameFont(BCFonts::fonts().font)
{
    keepFieldFont();
}

juce::Font BCNameEditor::fieldFont() const
{
    return BCFonts::fonts().fallback.withFallback(nameFont);
}

void BCNameEditor::setNameFont(const juce::Font& font)
{
    if (font == nameFont)
        return;
    nameFont = font;
    keepFieldFont();
}

bool BCNameEditor::keyPressed(const juce::KeyPress& key)
{
    // Return or Escape may end the edit, and a label then deletes its field there and then.
    const SafePointer<BCNameEditor> field(this);
    const bool used = juce::TextEditor::keyPressed(key);
    // The font is re-applied only when the key was used and the field still exists.
    if (used && field != nullptr)
        keepFieldFont();
    return used;
}

void BCNameEditor::performPopupMenuAction(int menuItemId)
{
    const SafePointer<BCNameEditor> field(this);
    juce::TextEditor::performPopupMenuAction(menuItemId);
    if (field != nullptr)
        keepFieldFont();
}

void BCNameEditor::keepFieldFont()
{
    applyFontToAllText(fieldFont(), true);
}
