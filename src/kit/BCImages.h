#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <unordered_map>

// The embedded SVG and PNG images, decoded once and looked up by name ("LeftArrow_ON" for the
// resource "LeftArrow_ON_svg"). The table owns the drawables for the life of the program.
class BCImages
{
public:
    using Map = std::unordered_map<juce::String, std::unique_ptr<juce::Drawable>>;

    // The maker's logo, shown at the foot of the information panel.
    static constexpr const char* makerLogoKey = "BrindlecoveLogo";

    static BCImages& images();

    // Never null: a name that is not in the table (or an image that failed to decode) gives an
    // empty drawable, so a slip shows a blank icon on stage rather than taking the host down.
    static juce::Drawable* get(const juce::String& name);

    Map map = loadEmbeddedImages();

private:
    BCImages() = default;

    static Map loadEmbeddedImages();

    juce::DrawableComposite emptyImage;

    JUCE_DECLARE_NON_COPYABLE(BCImages)
};
