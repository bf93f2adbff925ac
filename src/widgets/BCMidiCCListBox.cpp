/*
 * Shows every learnable command as a row that holds a controller combo and the command ID. The
 * list box asks `refreshComponentForRow` for each visible row; it makes or reuses a `ccItem` and
 * fills it from the MIDI-learn snapshot. A choice in a combo goes back through `rowChanged` into
 * the MIDI-learn mappings, and the list then re-reads itself on a later message. Combo ids map to
 * controllers through `idForController`, and id 1 means no controller.
 */
#include "widgets/BCMidiCCListBox.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

ccItem::ccItem(BCMidiCCListBox& owner) : combo(std::make_unique<juce::ComboBox>())
{
    // The row itself takes no clicks, while its children, such as the combo, still receive them.
    setInterceptsMouseClicks(false, true);

    label.setInterceptsMouseClicks(false, false);
    label.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(label);

    // The ids run "-" = 1, then CC0 = 2 up to the highest controller plus 2.
    combo->addItem("-", BCMidiCCListBox::noControllerId);
    for (int cc = 0; cc <= BCMidiLearn::maxController; ++cc)
        combo->addItem("CC" + juce::String(cc), BCMidiCCListBox::idForController(cc));
    combo->setLookAndFeel(&look);
    combo->setSelectedId(BCMidiCCListBox::noControllerId, juce::dontSendNotification);
    addAndMakeVisible(*combo);

    // The combo's handler may outlive the list, so it holds a weak reference, which `get()` turns
    // to null once the list is gone.
    juce::WeakReference<BCMidiCCListBox> list(&owner);
    combo->onChange = [this, list]
    {
        if (auto* l = list.get())
            l->rowChanged(row, combo->getSelectedId());
    };
}

ccItem::~ccItem()
{
    // Detaches the borrowed look-and-feel before the members are destroyed.
    combo->setLookAndFeel(nullptr);
}

void ccItem::show(int newRow, int controller)
{
    row = newRow;
    label.setColour(juce::Label::textColourId, BCColours::whiteText);
    label.setText(BCGlobal::midiCommands[newRow].id, juce::dontSendNotification);

    // Only 255 means no controller; a stored value no controller can have shows nothing.
    int id = 0;
    // For example, 255 gives id 1, controller 64 gives id 66, and 200 gives id 0. Selecting id 0
    // clears the combo.
    if (controller == BCGlobal::noMapping)
        id = BCMidiCCListBox::noControllerId;
    else if (controller >= 0 && controller <= BCMidiLearn::maxController)
        id = BCMidiCCListBox::idForController(controller);
    combo->setSelectedId(id, juce::dontSendNotification);
}

void ccItem::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Margins are 3% of the width at the sides and 15% of the height at the top and bottom. For
    // example, w=400 and h=40 give mx=12, my=6 and an area 376 by 28.
    const int mx = percentOf(w, 3.0f);
    const int my = percentOf(h, 15.0f);
    const int areaWidth = juce::jmax(0, w - 2 * mx);
    const int areaHeight = juce::jmax(0, h - 2 * my);

    // The combo takes at most 15% of the width, which is 60 of 400. The label follows after gaps s
    // and t, at x = 12+60+12+24 = 108, and gets a width of 376-60-8-24-24 = 260.
    const int cw = juce::jmin(areaWidth, percentOf(w, 15.0f));
    combo->setBounds(mx, my, cw, areaHeight);

    int rest = juce::jmax(0, areaWidth - cw - percentOf(w, 2.0f));
    const int s = percentOf(w, 3.0f);
    rest = juce::jmax(0, rest - 2 * s);
    const int t = percentOf(w, 6.0f);
    rest = juce::jmax(0, rest - t);

    label.setBounds(mx + cw + s + t, my, rest, areaHeight);
    label.setFont(BCLayout::interfaceFont(percentOf((float)label.getHeight(), 85.0f)));
}

int BCMidiCCListBox::idForController(int controller)
{
    // Controller 0 maps to id 2 and 127 to id 129. `rowChanged` undoes this by subtracting
    // `idForController(0)`.
    return controller + 2;
}

BCMidiCCListBox::BCMidiCCListBox(BCManager& owner)
    : listBox(std::make_unique<juce::ListBox>("mappingsCCList", this))
    , manager(owner)
{
    listBox->setMultipleSelectionEnabled(false);
    listBox->setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    listBox->setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    listBox->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, BCColours::activeButton);
    addAndMakeVisible(*listBox);
}

BCMidiCCListBox::~BCMidiCCListBox()
{
    // The rows go before the model they call.
    listBox.reset();
}

void BCMidiCCListBox::resized()
{
    listBox->setBounds(getLocalBounds());
    // The row height is at least 1. For example, a height of 500 gives rows 26 high.
    const int rowHeight = juce::jmax(1, percentOf(getHeight(), 5.2f));
    listBox->setRowHeight(rowHeight);
    // The vertical step of the scrollbar and mouse wheel is one row.
    listBox->getViewport()->setSingleStepSizes(20, rowHeight);
    // The rows are rebuilt so that they take the new height.
    listBox->updateContent();
}

int BCMidiCCListBox::getNumRows()
{
    return BCGlobal::numMidiCommands;
}

// The rows are components, so nothing is painted here.
void BCMidiCCListBox::paintListBoxItem(int, juce::Graphics&, int, int, bool)
{
}

juce::Component* BCMidiCCListBox::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    // The model must delete a component it does not hand back. So a foreign component, or any
    // component given for a row out of range, is deleted here.
    auto* item = dynamic_cast<ccItem*>(existing);
    if (item == nullptr)
    {
        delete existing;
        if (row < 0 || row >= BCGlobal::numMidiCommands)
            return nullptr;
        item = new ccItem(*this);
    }
    else if (row < 0 || row >= BCGlobal::numMidiCommands)
    {
        delete item;
        return nullptr;
    }

    // The learned numbers as the audio callback uses them.
    item->show(row, manager.midiLearn.snapshot().mappings[(size_t)row]);
    return item;
}

void BCMidiCCListBox::rowChanged(int row, int id)
{
    // Id 0, which means nothing is selected, changes no mapping.
    if (row < 0 || row >= BCGlobal::numMidiCommands || id < noControllerId)
        return;

    if (id == noControllerId)
        manager.midiLearn.removeMapping((unsigned char)row);
    else
        manager.midiLearn.setMapping((unsigned char)row, (unsigned char)(id - idForController(0)));

    // After the handler that called this has returned: a refresh may delete or reuse its row.
    juce::Component::SafePointer<juce::ListBox> list(listBox.get());
    juce::MessageManager::callAsync(
        [list]
        {
            if (list != nullptr)
                list->updateContent();
        });
}
