#include "widgets/BCComplexityComponent.h"

#include "core/BCManager.h"

BCComplexityComponent::BCComplexityComponent(BCManager& owner)
    : BCRadioButtonStrip(746,
                         {{{"subtle", "complexityOneOff", "complexityOne"},
                           {"normal", "complexityTwoOff", "complexityTwo"},
                           {"complex", "complexityThreeOff", "complexityThree"}}},
                         32)
    , manager(owner)
{
    setBufferedToImage(true);
    setRepaintsOnMouseActivity(false);

    for (auto& b : buttons)
        b->imageOffset = {-2.2f, -0.18f};

    // Lit from the model, not from a fixed "normal": the complexity a restored session or a learned
    // command set while no editor was open shows when the editor opens.
    const int complexity = manager.curve.settings().complexity;
    hiddenSlider.setValue(complexity, juce::dontSendNotification);
    light(complexity);

    curveConnection = manager.curve.listeners.connect(this);
}
