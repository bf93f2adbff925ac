/*
 * Builds the segment-type strip, lit at start from the model's selected type and relit through the
 * curve listener.
 */
#include "widgets/BCEditorToolsButtons.h"

#include "core/BCManager.h"

BCEditorToolsButtons::BCEditorToolsButtons(BCManager& owner)
    : BCRadioButtonStrip(
          549, {{{"", "triOff", "triOn"}, {"", "curveOff", "curveOn"}, {"", "stepOff", "stepOn"}}}, 28)
    , manager(owner)
{
    // The slider is set silently, so opening the editor sends no change back.
    const int selected = manager.curve.settings().selectedCurve;
    hiddenSlider.setValue(selected, juce::dontSendNotification);
    light(selected);

    curveConnection = manager.curve.listeners.connect(this);
}
