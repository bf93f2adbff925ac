#include "BCComplexityComponent.h"

#include "BCManager.h"

BCComplexityComponent::BCComplexityComponent(BCManager& owner)
    : BCRadioButtonStrip(746,
                         {{{"subtle", "complexityOneOff", "complexityOne"},
                           {"normal", "complexityTwoOff", "complexityTwo"},
                           {"complex", "complexityThreeOff", "complexityThree"}}},
                         32, [&owner](int i) { owner.curve.setComplexity((BCComplexity)i); })
    , manager(owner)
{
    setBufferedToImage(true);
    setRepaintsOnMouseActivity(false);

    for (auto& b : buttons)
        b->imageOffset = {-2.2f, -0.18f};

    // Lit from the model, not from a fixed "normal": a complexity set by a learned command while no
    // editor was open shows when the editor opens.
    hiddenSlider.setValue((double)readLocked(manager.curve.criticalSection, manager.curve.complexity),
                          juce::dontSendNotification);
    light((int)hiddenSlider.getValue());

    curveConnection = manager.curve.listeners.connect(this);
}
