#pragma once

#include "core/BCGlobal.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCHeaderButtonLAF.h"
#include "strips/BCPresetController.h"
#include "strips/BCTransportComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The strip across the top of the editor: logo, transport, preset bar, undo and redo, and the
// buttons that open the overlays or return the window to its default size. The overlay buttons'
// toggle states show which overlay is open; the editor turns them off when another overlay opens.
class BCHeaderPanel : public juce::Component, public juce::Button::Listener
{
public:
    explicit BCHeaderPanel(BCManager& manager);

    void resized() override;
    void buttonClicked(juce::Button*) override;

    // The button whose toggle state shows the overlay as open, or null for an overlay that no
    // header button opens.
    juce::Button* overlayButton(BCExtraPanel panel) const;

    BCHeaderButtonLAF headerButtonLAF;
    std::unique_ptr<BCDrawableButton> logoButton;
    std::unique_ptr<BCDrawableButton> settingsButton;
    std::unique_ptr<BCDrawableButton> collapseButton;
    std::unique_ptr<BCDrawableButton> midiLearnButton;
    std::unique_ptr<BCPresetController> presetController;
    std::unique_ptr<juce::TextButton> midiOutButton;
    BCManager& manager;
    std::unique_ptr<BCDrawableButton> infoButton;
    std::unique_ptr<BCDrawableButton> undoButton;
    std::unique_ptr<BCDrawableButton> redoButton;
    std::unique_ptr<BCTransportComponent> transport;

private:
    // Undo and redo act on the state tree and then reload the model from it; with nothing to undo
    // or redo they leave the model alone.
    void undo();
    void redo();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCHeaderPanel)
};
