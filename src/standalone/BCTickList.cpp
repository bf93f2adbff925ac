/*
 * A list box that is its own model: refresh() copies the derived list's names into a cache, and
 * each paint asks the derived list whether a row is on. A tick click, a double click or the return
 * key calls the derived list's flip. A caption over the list shows only while the cache is empty.
 * Rows stay empty until refresh() has been called.
 */
#include "standalone/BCTickList.h"

BCTickList::BCTickList(const juce::String& emptyText, int height)
    : juce::ListBox({}, nullptr)
    , emptyCaptionHeight(height)
    , emptyCaption({}, emptyText)
{
    setModel(this);
    setOutlineThickness(1);

    emptyCaption.setJustificationType(juce::Justification::centred);
    emptyCaption.setInterceptsMouseClicks(false, false);
    addChildComponent(emptyCaption);
}

BCTickList::~BCTickList()
{
    // Cleared here, while the model part of this object still exists, so the base list never keeps
    // a pointer to it.
    setModel(nullptr);
}

void BCTickList::refresh()
{
    names = readNames();
    emptyCaption.setVisible(names.isEmpty());
    updateContent();
    repaint();
}

int BCTickList::heightForRows(int maxHeight)
{
    const int row = juce::jmax(1, getRowHeight());
    // At least 2, so jlimit's lower bound never passes its upper one.
    const int fitting = juce::jmax(2, maxHeight / row);
    // Example: rows 22 high, maxHeight 100, 10 names: fitting is 4, so 4 × 22 + 2 = 90 with a
    // 1-pixel outline; no names still gives 2 rows, 46.
    return row * juce::jlimit(2, fitting, names.size()) + 2 * getOutlineThickness();
}

void BCTickList::paintRow(juce::Graphics& g, juce::ListBox& list, const juce::String& name, bool on,
                          int width, int height)
{
    const int tickRight = list.getRowHeight();
    const float side = 0.75f * (float)height;
    list.getLookAndFeel().drawTickBox(g, list, (float)tickRight - side, 0.5f * ((float)height - side), side,
                                      side, on, true, true, false);

    const auto textColour = list.findColour(juce::ListBox::textColourId, true);
    g.setColour(on ? textColour : textColour.withMultipliedAlpha(0.6f));
    g.setFont(0.6f * (float)height);
    const int textX = tickRight + 5;
    g.drawText(name, textX, 0, width - textX, height, juce::Justification::centredLeft, true);
}

int BCTickList::getNumRows()
{
    return names.size();
}

void BCTickList::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool)
{
    if (!juce::isPositiveAndBelow(row, names.size()))
        return;

    if (fillRowBackground)
        g.fillAll(findColour(juce::ListBox::backgroundColourId));

    paintRow(g, *this, names[row], isOn(row), width, height);
}

void BCTickList::listBoxItemClicked(int row, const juce::MouseEvent& e)
{
    // Selection is still kept, so the return key acts on the last clicked row.
    selectRow(row);

    // Only the tick switches on a single click, so that a click meant to select changes nothing.
    if (e.x < getRowHeight())
        flipIfListed(row);
}

void BCTickList::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    flipIfListed(row);
}

void BCTickList::returnKeyPressed(int row)
{
    flipIfListed(row);
}

void BCTickList::resized()
{
    juce::ListBox::resized();
    emptyCaption.setBounds(getLocalBounds().withSizeKeepingCentre(getWidth(), emptyCaptionHeight));
}

void BCTickList::flipIfListed(int row)
{
    // The return key with nothing selected passes -1.
    if (juce::isPositiveAndBelow(row, names.size()))
    {
        flip(row);
        repaint();
    }
}
