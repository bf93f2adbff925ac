#pragma once

#include "overlays/BCOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The information overlay: product and version, links to the maker's pages, credits and the
// maker's logo. A click anywhere outside the link tiles closes it (the editor sets onClick).
class BCInfoPanel : public juce::Button, public BCOverlay
{
public:
    // A link tile: an icon that lights up under the mouse above a caption band.
    class BCHyperlinkButton : public juce::Button
    {
    public:
        BCHyperlinkButton(const juce::String& captionText, const juce::URL& url, const juce::Drawable* normal,
                          const juce::Drawable* hover);

        using juce::Button::clicked;
        void clicked() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

        juce::String caption;
        juce::URL url;
        const juce::Drawable* normalImage;
        const juce::Drawable* hoverImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCHyperlinkButton)
    };

    static constexpr int numLinks = 6;

    BCInfoPanel();

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;
    void resized() override;

    // "Manual", "Videos", "Support", "Website", "Forum", "Join Us", left to right.
    std::array<std::unique_ptr<BCHyperlinkButton>, numLinks> links;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCInfoPanel)
};
