#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A list of things each switched on or off: a tick and a name a row. A click on the tick, a
// double click on the row or the return key switches the row's thing. Rows are never highlighted
// as selected; the tick is what tells. What the things are is up to the derived list.
class BCTickList : public juce::ListBox, private juce::ListBoxModel
{
public:
    // `emptyText` is shown while there is nothing to list, as a caption `captionHeight` high in the
    // middle of the list, so that it reads as the captions beside the lists do.
    BCTickList(const juce::String& emptyText, int captionHeight);
    ~BCTickList() override;

    // Reads the names again and redraws; the on/off state is read at every paint.
    void refresh();

    // All rows, but at least two and at most as many as fit in `maxHeight`, with the outline.
    int heightForRows(int maxHeight);

    const juce::StringArray& getNames() const noexcept { return names; }

    // Draws one row as both lists show it: the tick box ending at x = row height, the name beside
    // it on one line, dimmed while its thing is off.
    static void paintRow(juce::Graphics&, juce::ListBox&, const juce::String& name, bool on, int width,
                         int height);

protected:
    virtual juce::StringArray readNames() = 0;
    virtual bool isOn(int row) = 0;
    virtual void flip(int row) = 0;

    // The channel lists fill their rows with the list's background, the MIDI list leaves them clear.
    bool fillRowBackground = false;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    void returnKeyPressed(int row) override;
    void resized() override;

    void flipIfListed(int row);

    const int emptyCaptionHeight;
    juce::StringArray names;
    juce::Label emptyCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCTickList)
};
