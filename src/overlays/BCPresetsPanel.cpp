/*
 * Builds the presets overlay: a name editor with a save button, above a list of stored presets in
 * which each row can be renamed, given a quick slot or deleted. The panel is the list's model.
 * Each row (BCPresetItem) calls back into the panel through a SafePointer, and the panel passes
 * the change to manager.state and schedules an asynchronous list refresh. prepareToShow() reloads
 * presets from file, clears the editor and asks for keyboard focus after a short delay. Saving a
 * preset, or double-clicking a row to load it, closes the overlay through
 * setCurrenExtraPanel(BCExtraPanel::none).
 */
#include "overlays/BCPresetsPanel.h"

#include "core/BCManager.h"
#include "core/BCPresetName.h"
#include "kit/BCColours.h"
#include "kit/BCImages.h"
#include "kit/BCLayout.h"
#include "kit/BCPanelLook.h"

using BCLayout::interfaceFont;
using BCLayout::percentOf;

namespace
{
std::unique_ptr<juce::DrawableButton> makeImageButton(const juce::String& name, const juce::String& normal,
                                                      const juce::String& down)
{
    // With no hover image, the button shows the normal drawable until pressed and the down one
    // while pressed.
    auto button = std::make_unique<juce::DrawableButton>(name, juce::DrawableButton::ImageFitted);
    button->setImages(BCImages::get(normal), nullptr, BCImages::get(down));
    return button;
}

void makeTransparentEditor(juce::Component& c)
{
    // Clears the background and both outlines so the text sits directly on the panel's own
    // painting; the text and caret are white.
    c.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    c.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    c.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    c.setColour(juce::TextEditor::textColourId, BCColours::whiteText);
    c.setColour(juce::CaretComponent::caretColourId, BCColours::whiteText);
}

int centredX(int w, int width)
{
    // Integer halving rounds down: width 50 in 101 gives x 25, leaving 26 pixels on the right.
    return (w - width) / 2;
}
} // namespace

// ---- row --------------------------------------------------------------------------------------

BCPresetItem::BCPresetItem(BCPresetsPanel& owner)
    : nameLabel(std::make_unique<BCNameLabel>())
    , quickSlotBox(std::make_unique<juce::ComboBox>())
    , deleteButton(makeImageButton("remove", "remove", "removedown"))
    , renameButton(makeImageButton("editText", "pencil_Off", "pencil_On"))
{
    // Clicks on the row itself reach the list: selection and double click.
    setInterceptsMouseClicks(false, true);

    nameLabel->setJustificationType(juce::Justification::centredLeft);
    nameLabel->setInterceptsMouseClicks(false, false);
    // Clicks never open the editor; only the pencil button's showEditor() does.
    nameLabel->setEditable(false, false, false);
    // Names are never squeezed horizontally to fit.
    nameLabel->setMinimumHorizontalScale(1.0f);
    nameLabel->setColour(juce::Label::textColourId, BCColours::whiteText);
    nameLabel->setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    nameLabel->setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    makeTransparentEditor(*nameLabel);

    // Id noQuickSlotId shows "-", and slot n has id noQuickSlotId + n; refreshComponentForRow maps
    // stored choices onto these same ids.
    quickSlotBox->addItem("-", BCPresetsPanel::noQuickSlotId);
    for (int slot = 1; slot <= BCGlobal::numQuickPresets; ++slot)
        quickSlotBox->addItem(juce::String(slot), BCPresetsPanel::noQuickSlotId + slot);
    quickSlotBox->setLookAndFeel(&look);
    quickSlotBox->setSelectedId(BCPresetsPanel::noQuickSlotId, juce::dontSendNotification);

    addAndMakeVisible(*nameLabel);
    addAndMakeVisible(*quickSlotBox);
    addAndMakeVisible(*renameButton);
    addAndMakeVisible(*deleteButton);

    // The SafePointer turns each callback into a no-op once the panel is gone.
    juce::Component::SafePointer<BCPresetsPanel> panel(&owner);
    // row is read at click time, not captured, so a reused row component acts on the row it
    // currently shows.
    deleteButton->onClick = [this, panel]
    {
        if (panel != nullptr)
            panel->remove(row);
    };
    quickSlotBox->onChange = [this, panel]
    {
        if (panel != nullptr)
            panel->chooseQuickSlot(row, quickSlotBox->getSelectedId());
    };
    renameButton->onClick = [this] { nameLabel->showEditor(); };
    // Runs when an edit ends with changed text; the panel decides whether the name is kept.
    nameLabel->onTextChange = [this, panel]
    {
        if (panel != nullptr)
            panel->rename(row, nameLabel->getText());
    };
}

BCPresetItem::~BCPresetItem()
{
    // Detaches the row-owned look before the members are torn down.
    quickSlotBox->setLookAndFeel(nullptr);
}

void BCPresetItem::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int mx = percentOf(w, 3.0f);
    const int my = percentOf(h, 15.0f);
    const int iw = juce::jmax(0, w - 2 * mx);
    const int ih = juce::jmax(0, h - 2 * my);

    // The quick-slot box goes on the left. Each later width is capped by what remains in r, so the
    // pieces never overlap in a narrow row.
    const int cw = juce::jmin(iw, percentOf(w, 12.2f));
    quickSlotBox->setBounds(mx, my, cw, ih);
    int r = iw - cw;

    const int indent = percentOf(h, 13.0f);
    deleteButton->setEdgeIndent(indent);
    const int dw = juce::jmin(r, percentOf(r, 15.2f));
    // The delete button sits flush with the right inner edge.
    deleteButton->setBounds(mx + iw - dw, my, dw, ih);
    r -= dw;

    renameButton->setEdgeIndent(indent);
    const int pw = juce::jmin(r, percentOf(r, 7.9f));
    // The rename button sits just left of the delete button.
    renameButton->setBounds(mx + cw + r - pw, my, pw, ih);
    r -= pw;

    const int g3 = percentOf(w, 3.0f);
    const int g6 = percentOf(w, 6.0f);
    // The name starts after the quick-slot box plus two gaps and loses those gaps again from its
    // width, clamped at 0.
    nameLabel->setBounds(mx + cw + g3 + g6, my, juce::jmax(0, juce::jmax(0, r - 2 * g3) - g6), ih);
    // The font follows the label's own height, so it can be set only after setBounds.
    nameLabel->setNameFont(interfaceFont(percentOf((float)nameLabel->getHeight(), 75.7f)));
}

// ---- panel ------------------------------------------------------------------------------------

BCPresetsPanel::BCPresetsPanel(BCManager& owner)
    : manager(owner)
    , title(std::make_unique<juce::Label>())
    , closeButton(std::make_unique<BCDrawableButton>(juce::String(), juce::DrawableButton::ImageFitted))
    , saveCaption(std::make_unique<juce::Label>("Save", "SAVE"))
    , nameEditor(std::make_unique<BCNameEditor>())
    , saveButton(std::make_unique<juce::TextButton>())
    , list(std::make_unique<juce::ListBox>("presetsList", this))
    , message(std::make_unique<juce::Label>())
{
    glow.setGlowProperties(1.8f, BCColours::whiteText.withAlpha((juce::uint8)0x80));

    title->setText("PRESETS", juce::dontSendNotification);
    title->setColour(juce::Label::textColourId, BCColours::whiteText);
    title->setJustificationType(juce::Justification::centred);

    closeButton->setImages(BCImages::get("close"), nullptr, BCImages::get("closeDown"));
    closeButton->onClick = [this] { manager.setCurrenExtraPanel(BCExtraPanel::none); };

    saveCaption->setJustificationType(juce::Justification::centred);
    saveCaption->setColour(juce::Label::textColourId, BCColours::whiteText);
    // Laid over the save button and mouse-transparent, so a click on the caption reaches the
    // button beneath it.
    saveCaption->setInterceptsMouseClicks(false, false);
    saveCaption->setComponentEffect(&glow);

    makeTransparentEditor(*nameEditor);
    // Character 0 turns masking off, so typed names show as plain text.
    nameEditor->setPasswordCharacter(0);
    // Return does exactly what a click on the save button does.
    nameEditor->onReturnKey = [this] { saveButton->triggerClick(); };
    // Any edit clears a message left from a previous attempt.
    nameEditor->onTextChange = [this] { showMessage({}); };

    // Clicking save does not take keyboard focus away from the name editor.
    saveButton->setWantsKeyboardFocus(false);
    saveButton->setLookAndFeel(&look);
    saveButton->onClick = [this] { save(); };

    list->setMultipleSelectionEnabled(false);
    list->setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, BCColours::activeButton);

    message->setColour(juce::Label::textColourId, BCColours::whiteText);
    message->setJustificationType(juce::Justification::centred);
    message->setInterceptsMouseClicks(false, false);

    addAndMakeVisible(*title);
    addAndMakeVisible(*nameEditor);
    addAndMakeVisible(*saveButton);
    addAndMakeVisible(*list);
    addAndMakeVisible(*saveCaption);
    addAndMakeVisible(*closeButton);
    addAndMakeVisible(*message);
}

BCPresetsPanel::~BCPresetsPanel()
{
    // Stops a pending focus grab before the panel goes away.
    focusTimer.stopTimer();
    saveButton->setLookAndFeel(nullptr);
    // The rows go before the model they call.
    list.reset();
}

void BCPresetsPanel::prepareToShow()
{
    // Lists what other instances saved too.
    manager.state.reloadPresetsFromFile();
    list->updateContent();
    // false: clearing the text does not fire onTextChange.
    nameEditor->setText({}, false);
    showMessage({});
    // toFront(true) also asks for focus, which may not take while the overlay is still hidden; the
    // timer tries again once it shows.
    nameEditor->toFront(true);

    // After 250 ms, FocusTimer gives the name editor keyboard focus.
    focusTimer.startTimer(250);
}

void BCPresetsPanel::FocusTimer::timerCallback()
{
    // One-shot: the timer stops before doing anything else.
    stopTimer();
    // Skipped if the overlay was closed, or was not yet shown, within the delay.
    if (panel.isShowing())
        panel.nameEditor->grabKeyboardFocus();
}

int BCPresetsPanel::getNumRows()
{
    // Counts rows from a fresh snapshot on every call.
    return (int)manager.state.snapshot().presets.size();
}

void BCPresetsPanel::paintListBoxItem(int, juce::Graphics& g, int width, int height, bool selected)
{
    // Negative sizes are clamped to 0 before drawing.
    width = juce::jmax(0, width);
    height = juce::jmax(0, height);
    g.setColour(selected ? BCColours::activeButton.withAlpha((juce::uint8)0x33)
                         : juce::Colours::transparentBlack);
    // Only a selected row gets a fill: a faint tint of the button colour, slightly narrower than
    // the row, with corners scaled to the row height.
    g.fillRoundedRectangle(0.0f, 0.0f, (float)juce::jmax(0, width - percentOf(width, 2.0f)), (float)height,
                           percentOf((float)height, 30.0f));
}

juce::Component* BCPresetsPanel::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    // For rows past the end, the list gets null back and the unused component is deleted here.
    if (row < 0 || row >= getNumRows())
    {
        delete existing;
        return nullptr;
    }

    // Only the component type this model makes can be reused; anything else is replaced.
    auto* item = dynamic_cast<BCPresetItem*>(existing);
    if (item == nullptr)
    {
        delete existing;
        item = new BCPresetItem(*this);
    }

    const auto preset = manager.state.snapshot().presets[(size_t)row];
    // Setting row retargets the reused item's callbacks, which read row when they run.
    item->row = row;
    // A refresh while the name is being edited leaves the edit alone: setting the text would end it.
    auto& label = *item->nameLabel;
    label.setColour(juce::Label::textColourId, BCColours::whiteText);
    if (!label.isBeingEdited())
        label.setText(preset.name, juce::dontSendNotification);

    // A preset without a stored slot shows "-"; a value no slot has shows nothing.
    const int value = preset.quickChoice;
    // Example: a stored 0 selects "-", and a stored noQuickSlotId + 2 selects slot "2". Any other
    // nonzero value below noQuickSlotId or past the last slot leaves id 0, and the box is blank.
    int id = 0;
    if (value == 0)
        id = noQuickSlotId;
    else if (value >= noQuickSlotId && value <= noQuickSlotId + BCGlobal::numQuickPresets)
        id = value;
    // Set quietly, so onChange does not write the shown value back into the state.
    item->quickSlotBox->setSelectedId(id, juce::dontSendNotification);
    return item;
}

void BCPresetsPanel::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    // Loads the preset, closes the overlay, then refreshes the rows for the next time the overlay
    // is shown.
    manager.state.loadPreset(row);
    manager.setCurrenExtraPanel(BCExtraPanel::none);
    list->updateContent();
}

void BCPresetsPanel::showMessage(const juce::String& text)
{
    message->setText(text, juce::dontSendNotification);
}

void BCPresetsPanel::refreshSoon()
{
    // Row callbacks run inside a row component, and updating the list at once could delete or
    // reuse that component, as after remove() shortens the list. The update is therefore posted to
    // the message thread, and the SafePointer skips it if the list is gone by then.
    juce::Component::SafePointer<juce::ListBox> listBox(list.get());
    juce::MessageManager::callAsync(
        [listBox]
        {
            if (listBox != nullptr)
                listBox->updateContent();
        });
}

void BCPresetsPanel::save()
{
    const auto text = nameEditor->getText();
    // Empty text is ignored without a message.
    if (text.isEmpty())
        return;

    // A name that sanitises to something unusable stays in the editor with a message, and the
    // overlay stays open.
    if (!BCPresetName::isUsable(BCPresetName::sanitise(text)))
    {
        showMessage(unusableNameMessage);
        return;
    }

    manager.state.savePreset(text, 0);
    list->updateContent();
    // A successful save closes the overlay.
    manager.setCurrenExtraPanel(BCExtraPanel::none);
}

void BCPresetsPanel::rename(int row, const juce::String& text)
{
    // A refused name shows its message on the panel, not on the row.
    if (!manager.state.renamePreset(row, text))
        showMessage(unusableNameMessage);
    // The row shows its new name, or its old one again.
    refreshSoon();
}

void BCPresetsPanel::chooseQuickSlot(int row, int id)
{
    // The combo id is passed on as it stands.
    manager.state.assignQuickSlot(row, id);
    refreshSoon();
}

void BCPresetsPanel::remove(int row)
{
    // The row count drops, which is why the list update waits for refreshSoon.
    manager.state.removePreset(row);
    refreshSoon();
}

void BCPresetsPanel::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    // The shared overlay body and close-button area come from BCPanelLook.
    BCPanelLook::paintOverlayBody(g, *this, *closeButton);

    g.setColour(BCColours::activeButton);
    const float pillWidth = percentOf(w, 36.3f);
    const float pillX = (w - pillWidth) * 0.5f;
    const float pillHeight = percentOf(h, 4.2f);
    // A filled pill behind the name editor, as wide as the save button, with fully rounded ends.
    g.fillRoundedRectangle(pillX, percentOf(h, 24.1f), pillWidth, pillHeight, pillHeight * 0.5f);

    // An outlined frame around the list area, starting where the message area ends.
    g.drawRoundedRectangle(pillX, percentOf(h, 35.8f), pillWidth, percentOf(h, 55.4f), percentOf(h, 1.0f),
                           percentOf(h, 0.14f));
}

void BCPresetsPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    BCPanelLook::layOutOverlayHeading(*this, *closeButton, *title, 1.4f);
    const auto smallFont = interfaceFont(percentOf((float)h, 1.4f));

    const int editorWidth = percentOf(w, 33.4f);
    nameEditor->setBounds(centredX(w, editorWidth), percentOf(h, 24.9f), editorWidth, percentOf(h, 2.6f));
    // For the text there is as well as for what is typed next.
    nameEditor->setNameFont(interfaceFont(percentOf((float)h, 2.1f)));

    const int buttonWidth = percentOf(w, 36.3f);
    saveButton->setBounds(centredX(w, buttonWidth), percentOf(h, 29.4f), buttonWidth, percentOf(h, 4.2f));
    // The caption takes the save button's exact bounds, so the glowing text sits on the button.
    saveCaption->setBounds(saveButton->getBounds());
    saveCaption->setFont(smallFont);

    // In the gap between the save button and the list.
    message->setBounds(centredX(w, buttonWidth), saveButton->getBottom(), buttonWidth,
                       juce::jmax(0, percentOf(h, 35.8f) - saveButton->getBottom()));
    message->setFont(smallFont);

    const int listWidth = percentOf(w, 34.8f);
    list->setBounds(centredX(w, listWidth), percentOf(h, 37.5f), listWidth, percentOf(h, 52.6f));
    // The row height is at least 1 pixel, even for a tiny panel.
    list->setRowHeight(juce::jmax(1, percentOf(h, 3.7f)));
    list->updateContent();
}
