#pragma once

#include "core/BCQuickPresets.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCListItemComboBoxLAF.h"
#include "kit/BCPanelButtonLAF.h"
#include "overlays/BCOverlay.h"
#include "widgets/BCNameEditor.h"
#include "widgets/BCNameLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;
class BCPresetsPanel;

// One row of the preset browser: quick slot, name, rename and delete.
class BCPresetItem : public juce::Component
{
public:
    explicit BCPresetItem(BCPresetsPanel& owner);
    ~BCPresetItem() override;

    void resized() override;

    BCListItemComboBoxLAF look;
    std::unique_ptr<BCNameLabel> nameLabel;
    std::unique_ptr<juce::ComboBox> quickSlotBox;
    std::unique_ptr<juce::DrawableButton> deleteButton;
    std::unique_ptr<juce::DrawableButton> renameButton;
    // The preset this row shows, set by every refresh. The row's handlers read it when they run,
    // so a refresh never swaps a handler, not even the one that is running.
    int row = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPresetItem)
};

// The preset browser overlay: saves the current settings under a name and lists the stored presets
// to load (double click), rename, delete or bind to a quick slot. Every change is written to the
// preset file at once.
class BCPresetsPanel : public juce::Component, public juce::ListBoxModel, public BCOverlay
{
public:
    // Quick-slot box ids: "-" for none, then slots 1 to 16; the same values the preset stores.
    static constexpr int noQuickSlotId = BCQuickPresetChoice::none;

    // Names typed to save or rename are sanitised as BCPresetName says; one left without a letter
    // or a digit is refused with this message.
    static inline const juce::String unusableNameMessage{"Names need a letter or a digit"};

    explicit BCPresetsPanel(BCManager& owner);
    ~BCPresetsPanel() override;

    // Called by the editor each time before it shows the browser.
    void prepareToShow() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;

    // The actions of the save button and of a row.
    void save();
    void rename(int row, const juce::String& text);
    void chooseQuickSlot(int row, int id);
    void remove(int row);

    BCManager& manager;
    BCPanelButtonLAF look;
    juce::GlowEffect glow;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<BCDrawableButton> closeButton;
    std::unique_ptr<juce::Label> saveCaption;
    std::unique_ptr<BCNameEditor> nameEditor;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::ListBox> list;
    // Says why a name was refused; empty otherwise.
    std::unique_ptr<juce::Label> message;

private:
    void showMessage(const juce::String& text);
    // Refreshes the list once the handler that asked for it has returned: a refresh may reuse or
    // delete the row whose handler is running.
    void refreshSoon();

    // Gives the name field the keyboard a moment after the browser opens. A member, so that it stops
    // with the panel rather than outliving it.
    struct FocusTimer : juce::Timer
    {
        explicit FocusTimer(BCPresetsPanel& p) : panel(p) {}
        void timerCallback() override;
        BCPresetsPanel& panel;
    };
    FocusTimer focusTimer{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPresetsPanel)
};
