#pragma once

#include "kit/BCColours.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCFonts.h"
#include "kit/BCImages.h"

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Texts of the choice lists: item i is shown for model value i.
namespace BCLook
{
inline const juce::StringArray gridQuantizationStrings{"1/1",  "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8",
                                                       "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};
inline const juce::StringArray loopLengthStrings{"1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16"};
inline const juce::StringArray fixedRangeStrings{"100", "75", "50", "25"};

// The cursor over something the mouse grabs and drags. Not JUCE's dragging hand: JUCE decodes it
// from a GIF whose loader does undefined arithmetic (UBSan stops in it); this one needs no image.
inline constexpr auto grabCursor = juce::MouseCursor::PointingHandCursor;
} // namespace BCLook
