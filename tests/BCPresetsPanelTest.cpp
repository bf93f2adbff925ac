/*
 * Drives the presets browser overlay through the real editor, by mouse clicks, key taps,
 * input-method text and popup menus, then checks the panel, the preset tree, the state snapshot,
 * the quick presets strip and the preset file. BrowserFixture puts the editor on the desktop,
 * opens the browser as the header does, saves presets with a rising dry/wet so that a later load
 * can be told apart, and reaches rows through the list box. TypingFixture also focuses the window
 * and waits until the name field holds the keys, so each typing test starts with the focus already
 * in place. Row components exist only while the list is refreshed and the row is scrolled into
 * view, which is why every read goes through row().
 */
#include "overlays/BCPresetsPanel.h"

#include "EditorTestHelpers.h"
#include "core/BCPresetName.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCColours.h"
#include "kit/BCFonts.h"
#include "strips/BCHeaderPanel.h"
#include "strips/BCPresetController.h"
#include "strips/BCQuickPresetsPanel.h"

#include <gtest/gtest.h>

using testhelpers::EditorFixture;
using testhelpers::Keyboard;
using testhelpers::Mouse;
using testhelpers::PopupMenus;
using testhelpers::scriptNames;

namespace ids = BCTreeIdentifiers;

namespace
{
// Puts the editor on the desktop when built, so clicks, painting and keyboard focus reach its
// components.
struct BrowserFixture : EditorFixture
{
    BrowserFixture() { putOnDesktop(); }

    BCPresetsPanel& browser() const { return *editor().presetsPanel; }
    BCState& state() const { return manager().state; }
    juce::ListBox& list() const { return *browser().list; }
    // The parent tree with one child per saved preset; a child's type is the name it was saved
    // under, and a rename only adds a newName property to it.
    juce::ValueTree presets() const { return testhelpers::presetsParent(manager()); }

    // Opens the browser as the header's preset name does.
    void open() const
    {
        // The click goes through the header's preset button. The browser then becomes visible once
        // the message loop has run, so the wait lets callers use it at once.
        Mouse::clickCentre(*editor().header->presetController->presetButton);
        testhelpers::pumpUntil([this] { return browser().isVisible(); });
    }

    // Gives each preset its own dry/wet, rising by 0.1 from the first. With the default, Alpha,
    // Beta and Gamma hold 0.1, 0.2 and 0.3. Because the value is summed in floats, the tests that
    // load them compare with a tolerance.
    void savePresets(std::initializer_list<const char*> names, float firstDryWet = 0.1f) const
    {
        float amount = firstDryWet;
        for (const auto* name : names)
        {
            manager().dryWet.setDryWet(amount);
            state().savePreset(name, 0);
            amount += 0.1f;
        }
    }

    // Refreshes the list so that it sees model changes, and scrolls the row on screen, because a
    // list box only builds components for visible rows. It then pumps so the row is laid out. A
    // missing row throws with its number rather than handing back null.
    BCPresetItem& row(int r) const
    {
        list().updateContent();
        list().scrollToEnsureRowIsOnscreen(r);
        testhelpers::pumpMessages(10);
        auto* item = dynamic_cast<BCPresetItem*>(list().getComponentForRowNumber(r));
        if (item == nullptr)
            throw std::runtime_error("no row " + std::to_string(r));
        return *item;
    }

    // Reads each row's label, scrolling through the whole list, so the result is what the rows
    // display and not what the tree stores.
    juce::StringArray shownNames() const
    {
        juce::StringArray names;
        for (int r = 0; r < list().getModel()->getNumRows(); ++r)
            names.add(row(r).nameLabel->getText());
        return names;
    }

    // Index i is zero-based: a slot assigned as "3" is button 2. Its text is the slot number when
    // assigned and "+" when empty.
    juce::String slotText(int i) const
    {
        return editor().quickPresetsPanel->selector->buttons[(size_t)i].getButtonText();
    }

    // The point of a row, in the row's coordinates, away from its widgets.
    static juce::Point<int> emptySpot(BCPresetItem& item)
    {
        // A point two pixels inside the name label's left edge, halfway down the row; clicks there
        // select or load the row without touching its buttons.
        return {item.nameLabel->getX() + 2, item.getHeight() / 2};
    }
};

struct TypingFixture : BrowserFixture
{
    TypingFixture()
    {
        // The window takes focus first; otherwise the name field could never receive the keys that
        // the wait in openForTyping looks for.
        Keyboard::focusWindow(editor());
        openForTyping();
    }

    void openForTyping() const
    {
        open();
        // The name field takes the keys a quarter of a second after opening.
        testhelpers::pumpUntil([this] { return browser().nameEditor->hasKeyboardFocus(false); });
    }

    // Sends the text as single key presses, so it suits ASCII only; other text goes through
    // enterText.
    void typeName(const juce::String& text) const { Keyboard::type(editor(), text); }

    // Text beyond ASCII comes from an input method as a whole, not key by key.
    static void enterText(juce::TextEditor& editor, const char* utf8)
    {
        // Inserts the whole string at the caret in one go, with no key events, as an input method
        // does.
        editor.insertTextAtCaret(juce::String(juce::CharPointer_UTF8(utf8)));
    }
};

juce::String utf8(const char* text)
{
    // JUCE reads a plain char pointer as ASCII, so UTF-8 bytes must be wrapped in CharPointer_UTF8
    // to keep their characters.
    return juce::String(juce::CharPointer_UTF8(text));
}

// The same length of its first letter: what a name looks like when every letter is the same box.
juce::String firstLetterRepeated(const juce::String& name)
{
    // For example, "Alpha" becomes "AAAAA".
    return juce::String::repeatedString(name.substring(0, 1), name.length());
}

// The component's area in the browser's coordinates.
juce::Rectangle<int> areaIn(BCPresetsPanel& browser, juce::Component& c)
{
    // Maps the area from the component's own coordinates, so it holds for a label nested in a row
    // inside the list.
    return browser.getLocalArea(&c, c.getLocalBounds());
}
} // namespace

// ---- typing -------------------------------------------------------------------------------------

TEST(BCPresetsPanelKeyboard, ATypedNameIsSavedSanitisedAndTheBrowserCloses)
{
    TypingFixture f;
    // The fixture has already waited for the focus; this checks that the wait did not just time
    // out.
    ASSERT_TRUE(f.browser().nameEditor->hasKeyboardFocus(false)) << "the name field has the keys";
    EXPECT_TRUE(f.browser().nameEditor->isEmpty());

    // Spaces and the dot each become an underscore, so "my preset 1.0" is stored and shown as
    // "my_preset_1_0".
    f.typeName("my preset 1.0");
    Mouse::clickCentre(*f.browser().saveButton);
    testhelpers::pumpMessages(20);

    ASSERT_EQ(f.presets().getNumChildren(), 1);
    EXPECT_EQ(f.presets().getChild(0).getType().toString(), "my_preset_1_0");
    EXPECT_EQ(f.state().snapshot().currentPresetName, "my_preset_1_0");
    // Closing the browser is the model's extra panel returning to none.
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::none);
    EXPECT_FALSE(f.browser().isVisible());
}

TEST(BCPresetsPanelKeyboard, ReturnSavesAsTheButtonDoesAndReopeningStartsEmpty)
{
    TypingFixture f;
    f.typeName("first");
    // Return submits the field exactly as the save button does.
    Keyboard::tap(f.editor(), Keyboard::returnKey);
    testhelpers::pumpUntil([&f] { return !f.browser().isVisible(); });
    ASSERT_EQ(f.presets().getNumChildren(), 1);
    EXPECT_EQ(f.presets().getChild(0).getType().toString(), "first");

    f.open();
    // A saved name is not left behind for the next save.
    EXPECT_TRUE(f.browser().nameEditor->isEmpty());
}

TEST(BCPresetsPanelKeyboard, ANameWithoutLettersOrDigitsIsRefusedWithAMessage)
{
    TypingFixture f;

    // Nothing typed: nothing happens, quietly.
    Mouse::clickCentre(*f.browser().saveButton);
    testhelpers::pumpMessages(20);
    EXPECT_TRUE(f.browser().isVisible());
    EXPECT_TRUE(f.browser().message->getText().isEmpty());

    // Letters and digits are absent, so sanitising leaves nothing usable.
    f.typeName(" .-. ");
    Keyboard::tap(f.editor(), Keyboard::returnKey);
    testhelpers::pumpMessages(50);
    // A refused name must not fall through to saving an empty one.
    EXPECT_EQ(f.presets().getNumChildren(), 0) << "nothing saved, not even an empty name";
    EXPECT_TRUE(f.browser().isVisible());
    EXPECT_EQ(f.browser().message->getText(), BCPresetsPanel::unusableNameMessage);

    // Typing on clears the message.
    f.typeName("x");
    EXPECT_TRUE(f.browser().message->getText().isEmpty());
}

TEST(BCPresetsPanelKeyboard, RenameShowsAndStoresTheSanitisedNameKeepingTheStoredOne)
{
    TypingFixture f;
    // The last preset saved becomes the selected row, here Beta at row 1.
    f.savePresets({"Alpha", "Beta"});
    f.list().updateContent();
    ASSERT_EQ(f.state().snapshot().selectedPresetRow, 1);

    Mouse::clickCentre(*f.row(1).renameButton);
    testhelpers::pumpMessages(20);
    ASSERT_TRUE(f.row(1).nameLabel->isBeingEdited());
    // The slash and the space each become an underscore, giving "a_b_c".
    f.typeName("a/b c");
    Keyboard::tap(f.editor(), Keyboard::returnKey);
    testhelpers::pumpMessages(30);

    const auto beta = f.presets().getChild(1);
    // The child keeps its type, "Beta", as its key; the shown name comes from newName.
    EXPECT_EQ(beta.getType().toString(), "Beta");
    EXPECT_EQ(beta[ids::newName].toString(), "a_b_c");
    EXPECT_EQ(f.row(1).nameLabel->getText(), "a_b_c");
    EXPECT_EQ(f.state().snapshot().currentPresetName, "a_b_c") << "the selected preset's name follows";

    // Written to the file at once.
    const auto file = juce::XmlDocument::parse(f.state().getPresetFile());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getChildByName("Beta")->getStringAttribute("newName"), "a_b_c");

    // A name of nothing but symbols is refused and the row keeps its name.
    Mouse::clickCentre(*f.row(0).renameButton);
    testhelpers::pumpMessages(20);
    f.typeName("..");
    Keyboard::tap(f.editor(), Keyboard::returnKey);
    testhelpers::pumpMessages(30);
    // A refused rename writes no newName at all, not even an empty one.
    EXPECT_FALSE(f.presets().getChild(0).hasProperty(ids::newName));
    EXPECT_EQ(f.row(0).nameLabel->getText(), "Alpha");
    EXPECT_EQ(f.browser().message->getText(), BCPresetsPanel::unusableNameMessage);
}

TEST(BCPresetsPanelKeyboard, NamesInAnyScriptAreSavedAndRenamedWithTheirLetters)
{
    TypingFixture f;
    struct Row
    {
        const char* typed;
        const char* shown;
    };
    // Each row pairs the UTF-8 bytes as entered with the name that sanitising must show.
    const Row rows[] = {
        {"Caf\xc3\xa9 cr\xc3\xa8me 2", "Caf\xc3\xa9_cr\xc3\xa8me_2"},
        {"\xd0\x9f\xd1\x80\xd0\xb5\xd1\x81\xd0\xb5\xd1\x82 1",
         "\xd0\x9f\xd1\x80\xd0\xb5\xd1\x81\xd0\xb5\xd1\x82_1"},
        {"\xce\x89\xcf\x87\xce\xbf\xcf\x82 \xce\xb1", "\xce\x89\xcf\x87\xce\xbf\xcf\x82_\xce\xb1"},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe9\x9f\xb3",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe9\x9f\xb3"},
    };

    juce::StringArray shown;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.typed);
        // Each save closes the browser, so every pass after the first reopens it; on the first
        // pass the fixture has already opened it.
        if (!f.browser().isVisible())
            f.openForTyping();
        TypingFixture::enterText(*f.browser().nameEditor, row.typed);
        Keyboard::tap(f.editor(), Keyboard::returnKey);
        // pumpUntil reports whether the browser closed before it gave up, and that result is what
        // this checks.
        EXPECT_TRUE(testhelpers::pumpUntil([&f] { return !f.browser().isVisible(); })) << "saved";
        EXPECT_EQ(f.state().snapshot().currentPresetName, utf8(row.shown));
        shown.add(utf8(row.shown));
    }

    f.openForTyping();
    // Rows keep the order in which the presets were saved.
    EXPECT_EQ(f.shownNames().joinIntoString("|"), shown.joinIntoString("|"));

    Mouse::clickCentre(*f.row(1).renameButton);
    testhelpers::pumpMessages(20);
    ASSERT_TRUE(f.row(1).nameLabel->isBeingEdited());
    // The text goes into the label's own editor, which only exists while the label is being
    // edited.
    TypingFixture::enterText(*f.row(1).nameLabel->getCurrentTextEditor(),
                             "\xce\xa9\xce\xb4\xce\xae \xc2\xb7 \xe9\x9f\xb3");
    Keyboard::tap(f.editor(), Keyboard::returnKey);
    testhelpers::pumpMessages(30);
    // Only the renamed row changes; the rest keep their names.
    shown.set(1, utf8("\xce\xa9\xce\xb4\xce\xae___\xe9\x9f\xb3"));
    EXPECT_EQ(f.shownNames().joinIntoString("|"), shown.joinIntoString("|"));

    // The file holds every name as the rows show it.
    const auto file = juce::XmlDocument::parse(f.state().getPresetFile());
    ASSERT_NE(file, nullptr);
    // One element per preset, in saved order, each carrying its shown name as newName.
    ASSERT_EQ(file->getNumChildElements(), (int)std::size(rows));
    for (int i = 0; i < (int)std::size(rows); ++i)
        EXPECT_EQ(file->getChildElement(i)->getStringAttribute(ids::newName), shown[i]);
}

TEST(BCPresetsPanelKeyboard, ANameTypedInAnotherScriptIsDrawnInTheNameAndTheRenameFields)
{
    TypingFixture f;
    auto& field = *f.browser().nameEditor;
    const auto privet = utf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
    Keyboard::typeText(f.editor(), privet);
    ASSERT_EQ(field.getText(), privet);
    const auto typed = testhelpers::saveSnapshot(f.browser(), "PresetsPanelTypingCyrillic");
    // Needs at least 15 inked pixels per character, so a field that draws nothing, or draws too
    // little, fails.
    EXPECT_GE(testhelpers::countInk(typed, field.getBounds()), 15 * privet.length());

    Keyboard::tap(f.editor(), Keyboard::returnKey);
    ASSERT_TRUE(testhelpers::pumpUntil([&f] { return !f.browser().isVisible(); }));
    // Reopens with the focus wait, so the row and its rename button are on screen and the keys are
    // in place.
    f.openForTyping();

    // The rename field shows the name it renames, and then what is typed over it.
    auto& label = *f.row(0).nameLabel;
    Mouse::clickCentre(*f.row(0).renameButton);
    testhelpers::pumpMessages(20);
    ASSERT_TRUE(label.isBeingEdited());
    const auto renaming = testhelpers::saveSnapshot(f.browser(), "PresetsPanelRenamingCyrillic");
    EXPECT_GE(testhelpers::countInk(renaming, areaIn(f.browser(), label)), 15 * privet.length());
    // Giving the name its fonts left no step to undo.
    ASSERT_NE(label.getCurrentTextEditor(), nullptr);
    // undo() returns false when there is nothing left to take back.
    EXPECT_FALSE(label.getCurrentTextEditor()->undo());
    EXPECT_EQ(label.getCurrentTextEditor()->getText(), privet);

    const auto mir = utf8("\xd0\x9c\xd0\xb8\xd1\x80_\xce\xa9");
    Keyboard::typeText(f.editor(), mir);
    ASSERT_NE(label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ(label.getCurrentTextEditor()->getText(), mir);
    const auto retyped = testhelpers::saveSnapshot(f.browser(), "PresetsPanelRenameTypedCyrillic");
    EXPECT_GE(testhelpers::countInk(retyped, areaIn(f.browser(), label)), 15 * mir.length());

    Keyboard::tap(f.editor(), Keyboard::returnKey);
    testhelpers::pumpMessages(30);
    // After Return the label shows the new name as typed, already acceptable to the sanitiser.
    EXPECT_EQ(f.row(0).nameLabel->getText(), mir);
    // Draws into memory without writing a file, to check the committed label still has its glyphs.
    const auto renamed = f.browser().createComponentSnapshot(f.browser().getLocalBounds());
    EXPECT_GE(testhelpers::countInk(renamed, areaIn(f.browser(), *f.row(0).nameLabel)), 15 * mir.length());
}

TEST(BCPresetsPanelKeyboard, AResizeChangesNothingButTheFontOfTheNameField)
{
    TypingFixture f;
    auto& field = *f.browser().nameEditor;
    // Arrows are no letters, and the interface font lacks them: a name that needs the fallback and
    // is refused.
    const auto arrows = utf8("\xe2\x86\x92_\xe2\x86\x92");
    // Checks the premise: if the interface font had these characters, the test would no longer
    // exercise the fallback.
    ASSERT_TRUE(BCFonts::fonts().fallback.needsFallback(arrows));
    Keyboard::typeText(f.editor(), arrows);
    ASSERT_EQ(field.getText(), arrows);
    // The last arrow deleted, in a step of its own, to be brought back after the resize.
    for (const int key : {Keyboard::returnKey, Keyboard::backspace, Keyboard::returnKey})
        Keyboard::tap(f.editor(), key);
    testhelpers::pumpMessages(30);
    ASSERT_EQ(field.getText(), arrows.dropLastCharacters(1));
    ASSERT_EQ(f.browser().message->getText(), BCPresetsPanel::unusableNameMessage);
    // Kept so that the caret can be shown not to move with the resize.
    const int caret = field.getCaretPosition();

    // The same size re-fonts nothing; another one re-fonts the field and nothing else.
    auto& browser = f.browser();
    const auto fontBefore = field.getNameFont();
    // Setting the same size must not re-font the field.
    browser.setSize(browser.getWidth(), browser.getHeight());
    EXPECT_EQ(field.getNameFont(), fontBefore);
    // A smaller browser, three quarters each way, must give the field a different font.
    browser.setSize(browser.getWidth() * 3 / 4, browser.getHeight() * 3 / 4);
    testhelpers::pumpMessages(30);
    EXPECT_NE(field.getNameFont(), fontBefore);

    EXPECT_EQ(field.getText(), arrows.dropLastCharacters(1));
    EXPECT_EQ(field.getCaretPosition(), caret);
    EXPECT_TRUE(field.hasKeyboardFocus(false));
    // The resize must not re-run the name check or clear the message.
    EXPECT_EQ(f.browser().message->getText(), BCPresetsPanel::unusableNameMessage)
        << "no change was announced";

    // Undo and redo bring text back in the field's font of now, not in the one it was typed in.
    const auto fieldFont = BCFonts::fonts().fallback.withFallback(field.getNameFont());
    const auto arrowWidth = fieldFont.getStringWidthFloat(arrows.substring(0, 1));
    // Width of the single character at index, taken from the field's laid-out text.
    const auto widthOf = [&field](int index)
    { return (float)field.getTextBounds({index, index + 1}).getBounds().getWidth(); };
    // A tolerance of 1.5 pixels allows for rounding between the font metrics and the field's
    // layout.
    EXPECT_NEAR(widthOf(0), arrowWidth, 1.5f);
    // Ctrl+Z brings back the deleted last character, which sits at index 2.
    Keyboard::tapWithControl(f.editor(), 'z');
    ASSERT_EQ(field.getText(), arrows);
    EXPECT_NEAR(widthOf(2), arrowWidth, 1.5f) << "the deleted arrow, brought back";
    const auto image = testhelpers::saveSnapshot(browser, "PresetsPanelResizedWhileTyping");
    EXPECT_GE(testhelpers::countInk(image, field.getBounds()), 15 * arrows.length());

    // Undo still steps back through the typing, to an empty field.
    juce::StringArray steps;
    // Every step the undo history reaches must be a prefix of the arrows, ending with the empty
    // field.
    while (field.undo())
        steps.add(field.getText());
    ASSERT_FALSE(steps.isEmpty()) << "the typing can still be undone";
    EXPECT_EQ(steps[steps.size() - 1], "");
    for (const auto& step : steps)
        EXPECT_TRUE(arrows.startsWith(step)) << step;
    // Ctrl+Y redoes the first typing after the field has been undone to empty.
    Keyboard::tapWithControl(f.editor(), 'y');
    ASSERT_TRUE(field.getText().isNotEmpty()) << "the first typing, done again";
    EXPECT_NEAR(widthOf(0), arrowWidth, 1.5f);
}

TEST(BCPresetsPanel, ARenameFieldWithoutTheKeysStaysOpenThroughAResize)
{
    // A window the keys never reach, as a host may hold them: it is not on the desktop at all.
    EditorFixture f;
    auto& browser = *f.editor().presetsPanel;
    const auto name = utf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82_1");
    // Saved and opened through the model, since without a desktop window there is no header to
    // click.
    f.manager().state.savePreset(name, 0);
    f.manager().setCurrenExtraPanel(BCExtraPanel::presets);
    testhelpers::pumpMessages(20);
    ASSERT_TRUE(browser.isVisible());

    auto& list = *browser.list;
    auto* row = dynamic_cast<BCPresetItem*>(list.getComponentForRowNumber(0));
    ASSERT_NE(row, nullptr);
    auto& label = *row->nameLabel;
    // triggerClick works without a peer, where a simulated mouse click would not.
    row->renameButton->triggerClick();
    testhelpers::pumpMessages(30);
    // The label has no keyboard focus, yet it is in editing mode, which is the case under test.
    ASSERT_FALSE(label.hasKeyboardFocus(true));
    EXPECT_TRUE(label.isBeingEdited());

    browser.setSize(browser.getWidth() / 2, browser.getHeight() / 2);
    testhelpers::pumpMessages(30);
    EXPECT_TRUE(label.isBeingEdited());
    auto* field = dynamic_cast<BCNameEditor*>(label.getCurrentTextEditor());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getText(), name);
    // The field is re-fonted to the label's new height and not left at its old size.
    EXPECT_FLOAT_EQ(field->getNameFont().getHeight(), label.getFont().getHeight())
        << "the open field is re-fonted with its label, to fit its row";
    // Resizing must not commit the field's text as a rename.
    EXPECT_EQ(f.manager().state.snapshot().presets[0].name, name) << "nothing committed";
}

TEST(BCPresetsPanelKeyboard, APresetFileMovedAwayTakesNoPresetsWithIt)
{
    BrowserFixture f;
    f.savePresets({"Alpha", "Beta", "Gamma"});
    // The presets stay in memory after the file is removed; only the stored copy is gone.
    ASSERT_TRUE(f.state().getPresetFile().deleteFile());

    Keyboard::focusWindow(f.editor());
    f.open();
    testhelpers::pumpUntil([&f] { return f.browser().nameEditor->hasKeyboardFocus(false); });
    // The list comes from memory, so all three presets still show.
    EXPECT_EQ(f.shownNames().joinIntoString(","), "Alpha,Beta,Gamma");

    Keyboard::type(f.editor(), "delta");
    Keyboard::tap(f.editor(), Keyboard::returnKey);
    EXPECT_TRUE(testhelpers::pumpUntil([&f] { return !f.browser().isVisible(); }));

    f.open();
    EXPECT_EQ(f.shownNames().joinIntoString(","), "Alpha,Beta,Gamma,delta");
    const auto file = juce::XmlDocument::parse(f.state().getPresetFile());
    ASSERT_NE(file, nullptr);
    // Saving delta writes the file back with all four presets, not just the new one.
    EXPECT_EQ(file->getNumChildElements(), 4);
}

// ---- mouse --------------------------------------------------------------------------------------

TEST(BCPresetsPanel, LaidOutOverTheWindow)
{
    BrowserFixture f;
    f.open();
    auto& b = f.browser();

    // The browser covers the whole 1024 by 768 editor; the pixel bounds below are fixed by the
    // layout and change with it.
    ASSERT_EQ(b.getBounds(), juce::Rectangle<int>(0, 0, 1024, 768));
    EXPECT_EQ(b.closeButton->getBounds(), juce::Rectangle<int>(785, 139, 30, 30));
    EXPECT_EQ(b.nameEditor->getBounds(), juce::Rectangle<int>(341, 191, 342, 19));
    EXPECT_EQ(b.saveButton->getBounds(), juce::Rectangle<int>(326, 225, 371, 32));
    // The SAVE caption lies exactly over the save button.
    EXPECT_EQ(b.saveCaption->getBounds(), b.saveButton->getBounds());
    EXPECT_EQ(b.list->getBounds(), juce::Rectangle<int>(334, 288, 356, 403));
    EXPECT_EQ(b.list->getRowHeight(), 28);
    EXPECT_EQ(b.title->getText(), "PRESETS");
    EXPECT_EQ(b.saveCaption->getText(), "SAVE");
}

TEST(BCPresetsPanel, NamesInEveryScriptAreDrawnInTheirRows)
{
    BrowserFixture f;
    // Each name, then its first letter repeated as often.
    juce::StringArray names;
    // Each entry gives a name and the script it is written in.
    for (const auto& s : scriptNames)
    {
        names.add(utf8(s.name));
        names.add(firstLetterRepeated(utf8(s.name)));
    }
    for (const auto& name : names)
        f.state().savePreset(name, 0);
    f.open();
    ASSERT_EQ(f.shownNames(), names);

    std::vector<juce::Rectangle<int>> areas;
    // Areas are taken in browser coordinates so that every row can be checked in one image.
    for (int r = 0; r < names.size(); ++r)
        areas.push_back(areaIn(f.browser(), *f.row(r).nameLabel));
    const auto image = testhelpers::saveSnapshot(f.browser(), "PresetsPanelNamesInEveryScript");

    for (int i = 0; i < (int)std::size(scriptNames); ++i)
    {
        SCOPED_TRACE(scriptNames[i].script);
        // Even indices hold the names; the following odd index holds the same name's first letter
        // repeated.
        const auto& area = areas[(size_t)(2 * i)];
        EXPECT_GE(testhelpers::countInk(image, area), 15 * names[2 * i].length()) << "glyphs, not a blank";
        // sameInk compares the name's pixels with those at another position. If a name's ink
        // matched its repeated-letter row, every glyph would be the same box.
        EXPECT_FALSE(testhelpers::sameInk(image, area, image, areas[(size_t)(2 * i + 1)].getPosition()))
            << "not the same box for every letter";
        // Nor may a script's name draw exactly like any earlier script's name.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(testhelpers::sameInk(image, area, image, areas[(size_t)(2 * j)].getPosition()));
    }
}

TEST(BCPresetsPanel, DoubleClickLoadsAndClosesASingleClickOnlySelects)
{
    BrowserFixture f;
    f.savePresets({"Alpha", "Beta", "Gamma"});
    // Set after saving, and unlike every saved value, so any load shows up.
    f.manager().dryWet.setDryWet(0.9f);
    f.open();
    ASSERT_EQ(f.shownNames().joinIntoString(","), "Alpha,Beta,Gamma");

    auto& alpha = f.row(0);
    Mouse::click(alpha, BrowserFixture::emptySpot(alpha));
    testhelpers::pumpMessages(20);
    EXPECT_EQ(f.list().getSelectedRow(), 0);
    EXPECT_FLOAT_EQ(f.manager().dryWet.snapshot().dryWetAmount, 0.9f) << "a single click loads nothing";
    EXPECT_TRUE(f.browser().isVisible());

    auto& beta = f.row(1);
    Mouse::doubleClick(beta, BrowserFixture::emptySpot(beta));
    testhelpers::pumpMessages(20);
    // Beta was saved with 0.1 + 0.1 in floats, hence the tolerance.
    EXPECT_NEAR(f.manager().dryWet.snapshot().dryWetAmount, 0.2f, 1e-6f);
    EXPECT_EQ(f.state().snapshot().currentPresetName, "Beta");
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::none);
}

TEST(BCPresetsPanelMenus, QuickSlotChoiceMovesTheSlotAndTheStripFollows)
{
    BrowserFixture f;
    f.savePresets({"Alpha", "Beta"});
    f.open();

    // Menu item "3" is stored as combo value 4, and "-" as 1, so slot n is stored as n + 1.
    ASSERT_TRUE(PopupMenus::choose(*f.row(0).quickSlotBox, "3"));
    testhelpers::pumpMessages(20);
    EXPECT_EQ((int)f.presets().getChild(0)[ids::quickPresetComboSelected], 4);
    EXPECT_EQ(f.slotText(2), "3");

    // Taken by the other row: the first shows "-" again.
    ASSERT_TRUE(PopupMenus::choose(*f.row(1).quickSlotBox, "3"));
    testhelpers::pumpMessages(20);
    EXPECT_EQ((int)f.presets().getChild(0)[ids::quickPresetComboSelected], 1);
    EXPECT_EQ((int)f.presets().getChild(1)[ids::quickPresetComboSelected], 4);
    EXPECT_EQ(f.row(0).quickSlotBox->getText(), "-");
    EXPECT_EQ(f.row(1).quickSlotBox->getText(), "3");
    EXPECT_EQ(f.slotText(2), "3");

    // A slot recalled from the strip lights; choosing "-" empties it.
    Mouse::clickCentre(*f.browser().closeButton);
    testhelpers::pumpMessages(20);
    // Recalling slot 3 from the strip makes it the current quick preset, which then has to be
    // cleared.
    Mouse::clickCentre(f.editor().quickPresetsPanel->selector->buttons[2]);
    testhelpers::pumpMessages(20);
    f.open();
    ASSERT_TRUE(PopupMenus::choose(*f.row(1).quickSlotBox, "-"));
    testhelpers::pumpMessages(20);
    EXPECT_EQ((int)f.presets().getChild(1)[ids::quickPresetComboSelected], 1);
    EXPECT_EQ(f.slotText(2), "+");
    // Emptying the current slot also drops the current quick preset.
    EXPECT_EQ(f.state().snapshot().currentQuickPreset, BCState::noQuickPreset);

    const auto file = juce::XmlDocument::parse(f.state().getPresetFile());
    ASSERT_NE(file, nullptr);
    // The file holds the "-" value, 1, for Beta.
    EXPECT_EQ(file->getChildByName("Beta")->getIntAttribute("quickPresetComboSelected"), 1);
}

TEST(BCPresetsPanelMenus, DeleteFreesTheSlotAndTheCurrentNameFallsBack)
{
    BrowserFixture f;
    f.savePresets({"Alpha", "Beta", "Gamma"});
    // The last preset saved becomes the current one.
    ASSERT_EQ(f.state().snapshot().currentPresetName, "Gamma");
    f.open();
    ASSERT_TRUE(PopupMenus::choose(*f.row(0).quickSlotBox, "5"));
    testhelpers::pumpMessages(20);
    ASSERT_EQ(f.slotText(4), "5");

    // A preset that is not the current one: the name stays, its slot empties.
    Mouse::clickCentre(*f.row(0).deleteButton);
    testhelpers::pumpMessages(30);
    EXPECT_EQ(f.shownNames().joinIntoString(","), "Beta,Gamma");
    EXPECT_EQ(f.slotText(4), "+");
    EXPECT_EQ(f.state().snapshot().currentPresetName, "Gamma");
    EXPECT_TRUE(f.browser().isVisible()) << "deleting leaves the browser open";

    // The last row, which is the current preset.
    Mouse::clickCentre(*f.row(1).deleteButton);
    testhelpers::pumpMessages(30);
    EXPECT_EQ(f.shownNames().joinIntoString(","), "Beta");
    // With the current preset gone, the placeholder name shows in the state and on the header
    // button alike.
    EXPECT_EQ(f.state().snapshot().currentPresetName, "No Preset Loaded");
    EXPECT_EQ(f.editor().header->presetController->presetButton->getButtonText(), "No Preset Loaded");

    const auto file = juce::XmlDocument::parse(f.state().getPresetFile());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getNumChildElements(), 1);
}

TEST(BCPresetsPanelMenus, ResavingAPresetThatHeldASlotUpdatesTheStrip)
{
    BrowserFixture f;
    f.savePresets({"Alpha"});
    f.open();
    ASSERT_TRUE(PopupMenus::choose(*f.row(0).quickSlotBox, "2"));
    testhelpers::pumpMessages(20);
    ASSERT_EQ(f.slotText(1), "2");

    // Saved again under its name, as the save button does.
    f.state().savePreset(BCPresetName::sanitise("Alpha"), 0);
    EXPECT_EQ(f.slotText(1), "+");
    EXPECT_EQ(f.row(0).quickSlotBox->getText(), "-");
}

TEST(BCPresetsPanel, ASecondInstanceListsAndLoadsWhatTheFirstSaved)
{
    BrowserFixture first;
    // Two editors and managers; the second never saves anything itself.
    BrowserFixture second;

    first.savePresets({"Shared"}, 0.35f);

    second.manager().dryWet.setDryWet(0.9f);
    second.open();
    // The second lists the first's preset with no step in between, so both read the same stored
    // presets.
    ASSERT_EQ(second.shownNames().joinIntoString(","), "Shared");
    auto& row = second.row(0);
    Mouse::doubleClick(row, BrowserFixture::emptySpot(row));
    testhelpers::pumpMessages(20);
    // The loaded value is the first instance's 0.35, not the second's 0.9.
    EXPECT_NEAR(second.manager().dryWet.snapshot().dryWetAmount, 0.35f, 1e-6f);
}

TEST(BCPresetsPanel, TheDelayedFocusNeverReachesAClosedEditor)
{
    BrowserFixture f;
    f.open();
    // The browser closes before its delayed focus of the name field has fired.
    f.close();
    // Enough rounds for the focus timer to fire; the test passes simply by not crashing.
    testhelpers::pumpMessages(400);
    SUCCEED() << "no crash when the focus timer fires after the browser went";
}

TEST(BCPresetsPanelMenus, Snapshot)
{
    BrowserFixture f;
    // Three presets, the second given slot 4 and the first selected, so the image shows both an
    // assigned slot and a selected row.
    f.savePresets({"Warm_pad", "Drums_wide", "Slow_sweep"});
    f.open();
    ASSERT_TRUE(PopupMenus::choose(*f.row(1).quickSlotBox, "4"));
    testhelpers::pumpMessages(20);
    auto& first = f.row(0);
    Mouse::click(first, BrowserFixture::emptySpot(first));
    testhelpers::pumpMessages(20);

    const auto image = testhelpers::saveSnapshot(f.editor(), "presets-browser");
    // The pill behind the name field.
    const auto name = f.browser().nameEditor->getBounds();
    // More than 100 pixels within 8 of the active-button colour inside the name field's bounds
    // show that the pill is drawn behind it.
    EXPECT_GT(testhelpers::countPixels(image, name,
                                       [](juce::Colour c) { return testhelpers::near(c, BCColours::activeButton, 8); }),
              100);
}
