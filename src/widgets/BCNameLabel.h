#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label for a name in any script: drawn as JUCE draws a label, with the letters the interface font
// lacks taken from its fallback (BCFontFallback), and edited in a BCNameEditor.
class BCNameLabel : public juce::Label
{
public:
    BCNameLabel() = default;

    // The label's font, and the font of the rename field it has open.
    void setNameFont(const juce::Font&);

    void paint(juce::Graphics&) override;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCNameLabel)
};
