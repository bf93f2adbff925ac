#pragma once

#include "core/BCManager.h"
#include "kit/BCDefaultLAF.h"
#include "overlays/BCInfoPanel.h"
#include "overlays/BCOverlay.h"
#include "strips/BCHeaderPanel.h"
#include "widgets/BCBackground.h"
#include "widgets/BCLearnTargets.h"
#include "widgets/BCMaskButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

class BCProcessor;
class BCControlPanel;
class BCSequencerPanel;
class BCQuickPresetsPanel;
class BCMidiMappingPanel;
class BCPresetsPanel;
class BCSettingsPanel;
class BCMidiOutPanel;

// The plug-in window. It owns every panel, lays them out in fractions of its size, keeps a fixed
// 4:3 shape, remembers its size in the parameter tree and shows the overlay the manager names.
class BCEditor : public juce::AudioProcessorEditor, public juce::ComponentListener, public BCManager::Listener
{
public:
    // One row of the overlay table; see BCOverlay.h for how to add an overlay.
    struct Overlay
    {
        template <typename Panel>
        Overlay(BCExtraPanel number, Panel& p, BCOverlay::Layer layerOver,
                std::function<void(bool open)> alongside = {})
            : panel(number)
            , component(&p)
            , overlay(&p)
            , layer(layerOver)
            , whileOpen(std::move(alongside))
        {
        }

        BCExtraPanel panel;
        juce::Component* component;
        BCOverlay* overlay;
        BCOverlay::Layer layer;
        // What else changes while it is open, told true as it opens and false as it closes.
        std::function<void(bool open)> whileOpen;
    };

    static constexpr int defaultWidth = 1024;
    static constexpr int defaultHeight = 768;
    static constexpr int minimumWidth = 256;
    static constexpr int minimumHeight = 144;
    static constexpr int maximumWidth = 4096;
    static constexpr int maximumHeight = 2304;
    static constexpr double aspectRatio = 4.0 / 3.0;

    explicit BCEditor(BCProcessor&);
    ~BCEditor() override;

    void resized() override;

    void currentExtraPanelChanged(BCExtraPanel) override;
    void collapsedChanged() override;

    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;

    // The size to open at for what the "windowsSize" child holds: the stored size brought into the
    // limits and the 4:3 shape, or the default when nothing usable is stored.
    static juce::Rectangle<int> sizeToRestore(const juce::ValueTree& windowsSize);

    BCProcessor& processor;
    BCManager& manager;
    // Before the panels, which register their controls in it as they are built.
    BCLearnTargets learnTargets;
    // Shared with every other open editor, so that closing one leaves the others' look in place.
    std::shared_ptr<BCDefaultLAF> defaultLookAndFeel;
    std::unique_ptr<BCHeaderPanel> header;
    std::unique_ptr<BCControlPanel> controlPanel;
    std::unique_ptr<BCSequencerPanel> sequencerPanel;
    std::unique_ptr<BCQuickPresetsPanel> quickPresetsPanel;
    std::unique_ptr<BCMidiMappingPanel> midiMappingPanel;
    juce::SharedResourcePointer<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<BCMaskButton> mask;
    std::unique_ptr<BCInfoPanel> infoPanel;
    std::unique_ptr<BCPresetsPanel> presetsPanel;
    std::unique_ptr<BCSettingsPanel> settingsPanel;
    std::unique_ptr<BCMidiOutPanel> midiOutPanel;
    std::unique_ptr<BCBackground> background;
    std::unique_ptr<juce::Label> thresholdCaption;
    std::unique_ptr<juce::Label> rangeCaption;
    std::vector<Overlay> overlays;
    // Last, so that they let go of their widgets first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> linkRangeButtonAtt;

private:
    // Turns MIDI learn off as the window closes. It goes just after the connection below, so the
    // panels still hear of it but the closing window does not rearrange its overlays.
    struct LearnEndsWithWindow
    {
        BCManager& manager;
        ~LearnEndsWithWindow();
    } learnEndsWithWindow{manager};

    // Last: the callbacks use every panel above.
    BCConnection managerConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCEditor)
};
