#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The look of every component that has none of its own: pill-shaped text buttons, the corner
// resizer, the standalone window's title bar, progress bars and tabs in the program's palette.
class BCDefaultLAF : public juce::LookAndFeel_V4
{
public:
    // One instance shared by every open editor: it lives while anyone holds it, so closing one of
    // two editors leaves the other's look in place. When the last holder lets go, JUCE's
    // own default takes over again before the instance is deleted.
    static std::shared_ptr<BCDefaultLAF> getShared();

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                         const juce::String& textToShow) override;
    void fillTextEditorBackground(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawCornerResizer(juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon,
                                    bool drawTitleTextOnLeft) override;
    int getTabButtonOverlap(int tabDepth) override;
    int getTabButtonBestWidth(juce::TabBarButton&, int tabDepth) override;
    void drawTabButton(juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
};
