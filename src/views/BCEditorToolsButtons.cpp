/*
 * Builds the three-button strip whose click sets the curve's selected point type, lights it at
 * start from the model's current choice, then connects as a curve listener so later changes
 * relight it.
 */
#include "BCEditorToolsButtons.h"

#include "BCManager.h"

BCEditorToolsButtons::BCEditorToolsButtons(BCManager& owner)
    : BCRadioButtonStrip(549, {{{"", "triOff", "triOn"}, {"", "curveOff", "curveOn"}, {"", "stepOff", "stepOn"}}},
                         28, [&owner](int i) { owner.curve.setSelectedCurve((BCCurve::Point::Type)i); })
    , manager(owner)
{
    // Read under the curve's critical section; setting the slider silently lights the button
    // without sending the choice back to the model.
    const int selected = readLocked(manager.curve.criticalSection, manager.curve.selectedCurve);
    hiddenSlider.setValue(selected, juce::dontSendNotification);
    light((int)hiddenSlider.getValue());

    curveConnection = manager.curve.listeners.connect(this);
}
