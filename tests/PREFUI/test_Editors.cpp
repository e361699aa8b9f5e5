/*
 * Each test hands one row of an edit list to an editor and follows the text both ways. The fixture
 * registers a root group of eight preferences and builds the list on it. show() passes a row's
 * pending text into the editor's UI values; a test then sets one of those values, and byUser()
 * announces it so that the editor writes new text to the row. Results are mostly read from the
 * list's pending text, which is separate from the stored preference. Tests name rows by number, so
 * the order of the fixture's values matters to them.
 */
#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The value editors below the preference list: what each shows of a row's
// pending text, and what a change made through its widgets writes back
// into the row. A change "by the user" is announced with reason 1 from a
// widget of the editor, as the widget itself does.

#include "PREFUI_ChooserQuery.h"
#include "PREFUI_ColorLook.h"
#include "PREFUI_EditBool.h"
#include "PREFUI_EditColor.h"
#include "PREFUI_EditFile.h"
#include "PREFUI_EditGlobal.h"
#include "PREFUI_EditGrowableList.h"
#include "PREFUI_EditHotKey.h"
#include "PREFUI_EditList.h"
#include "PREFUI_EditNumber.h"
#include "PREFUI_EditString.h"
#include "PREFUI_EditUserTime.h"
#include "PREFUI_HotKeyButton.h"
#include "LO_Text.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"
#include "SI_Button.h"
#include "SI_ColorEditor.h"
#include "SI_Container.h"
#include "SI_DynMenuList.h"
#include "SI_TextEditField.h"
#include "SI_DialogTestSupport.h"
#include "SI_Chooser.h"
#include "SI_FileBrowser.h"
#include "SI_Label.h"
#include "SI_OptionMenuButton.h"
#include "SI_ValueSlider.h"
#include "UI_Event.h"
#include "UI_Vector.h"
#include "UT_Color.h"

#include <memory>
#include <string>

namespace {

// Builds one preference whose default is given as a UT_Value. Kind 8, the default here, leaves the
// choice of editor page to the value type; the fixture passes 2, 3 and 4 for the file, time-style
// and hot-key rows.
PREF_Template
value(const char *name, int type, const UT_Value &def, int kind = 8,
      const PRM_DeclRange &range = PRM_DeclRange())
{
    return PREF_Template(name, "help", type, PRM_DeclDefault(def), range, kind);
}

class PREFUIEditors : public SI_DialogFixture
{
protected:
    void SetUp() override
    {
        SI_DialogFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // stop by itself before it touches the manager.
        if (HasFatalFailure())
            return;
        // The position here is the row number used in the tests: Count is row 0, Tint row 3, Key
        // row 6 and Name row 7. A value inserted in the middle would shift the rows after it; one
        // added anywhere also changes the count of 8 expected below.
        PREF_Template::List values = {
            value("Count", PREF_Template::INT, UT_Value(10), 8,
                  PRM_DeclRange(UT_Value(1), UT_Value(100))),
            value("Scale", PREF_Template::FLOAT, UT_Value(0.5f)),
            value("Flag", PREF_Template::TOGGLE, UT_Value("TRUE")),
            value("Tint", PREF_Template::COLOR, UT_Value("HSV 120 0.5 1")),
            value("Dir", PREF_Template::PATH, UT_Value("filemanager|/tmp"), 2),
            value("Style", PREF_Template::STRING, UT_Value("timecode"), 3),
            value("Key", PREF_Template::STRING, UT_Value("CA-F5"), 4),
            value("Name", PREF_Template::STRING, UT_Value("abc")),
        };
        PREF_Manager::get()->addRootGroup(
            PREF_Template("Edit", "", PREF_Template::GROUP, values, PREF_Template::FLAGS_NONE));
        // The list needs the group that the manager holds, not the template it was described by,
        // hence the lookup by name.
        myGroup = PREF_Manager::get()->findGroup("Edit");
        ASSERT_NE(myGroup, nullptr);
        myList = std::make_unique<PREFUI_EditList>(myGroup);
        ASSERT_EQ(myList->getCount(), 8);
    }
    void TearDown() override
    {
        // The list was built on the group, so it goes first, while the group is still registered.
        myList.reset();
        PREF_Manager::get()->removeRootGroup("Edit");
        SI_DialogFixture::TearDown();
    }

    // Shows row r of the list in the editor.
    void show(PREFUI_EditBase &editor, int r)
    {
        // The editor receives the list and row number as well as the text, because a later change
        // is written back to that row.
        editor.edit(myList.get(), myList->getItem(r), r, myList->getValueText(r));
        SIdispatch();
    }
    std::string pending(int r) const { return myList->getValueText(r); }
    // What a widget does when the user changes its value.
    // Value notices are posted: they are delivered before the check.
    static void byUser(UI_Value &value, UI_Object *widget)
    {
        value.changed(widget, UI_VALUE_CHANGED);
        SIdispatch();
    }

    PREF_Group *myGroup = nullptr;
    std::unique_ptr<PREFUI_EditList> myList;
};

// The text a button shows.
std::string
label(SI_Button *button)
{
    // A missing button, a look that is not text and a null text all give the empty string, so
    // callers can compare without checking for null.
    auto *text = button ? dynamic_cast<LO_Text *>(button->getLook()) : nullptr;
    return text && text->getText() ? text->getText() : "";
}

} // namespace

TEST_F(PREFUIEditors, NumbersAreWholeForIntegersAndRefusedWhenTheyDoNotFit)
{
    PREFUI_EditNumber number;
    show(number, 0);
    EXPECT_FLOAT_EQ(number.getNumber().getFloat(), 10.0f);
    float low, high;
    number.getRange(low, high);
    EXPECT_FLOAT_EQ(low, 1.0f);
    EXPECT_FLOAT_EQ(high, 100.0f);
    // The fraction is cut off, not rounded: 12.7 becomes 12 because Count is an integer
    // preference.
    number.getNumber().setFloat(12.7f);
    byUser(number.getNumber(), number.getSlider());
    EXPECT_EQ(pending(0), "12");
    // A number no integer holds leaves the pending text as it was.
    number.getNumber().setFloat(5e9f);
    // 5e9 is above 2147483647, the largest 32-bit integer, so the write is refused and the 12 from
    // the edit before remains.
    byUser(number.getNumber(), number.getSlider());
    EXPECT_EQ(pending(0), "12");

    show(number, 1);
    number.getRange(low, high);
    // Scale declares no range, unlike Count with its 1 to 100; the slider's upper end is then
    // 4096.
    EXPECT_FLOAT_EQ(high, 4096.0f);
    number.getNumber().setFloat(0.25f);
    byUser(number.getNumber(), number.getSlider());
    EXPECT_EQ(pending(1), "0.25");
    // Nothing reached the preferences.
    EXPECT_EQ(myGroup->findValue("Scale")->getTemplate().getType(), PREF_Template::FLOAT);
    // The pending text of row 1 is now 0.25, yet the stored value still reads 0.5: editing alone
    // does not apply anything.
    UT_CharString stored;
    myGroup->findValue("Scale")->getString(stored);
    EXPECT_STREQ(stored.buffer(), "0.5");
}

TEST_F(PREFUIEditors, OnOffStyleAndString)
{
    PREFUI_EditBool onOff;
    show(onOff, 2);
    EXPECT_EQ(onOff.getMenu().getInt(), 1);
    EXPECT_STREQ(onOff.getButton()->getShownLabel(), "Value is ON");
    // The spelling is not preserved: the row began as "TRUE", and an edit writes the editor's own
    // words, "on" or "off".
    onOff.getMenu().setInt(0);
    byUser(onOff.getMenu(), onOff.getButton());
    EXPECT_EQ(pending(2), "off");

    PREFUI_EditUserTime style;
    show(style, 5);
    EXPECT_EQ(style.getMenu().getInt(), 3);
    EXPECT_STREQ(style.getButton()->getShownLabel(), "Time Code");
    style.getMenu().setInt(1);
    byUser(style.getMenu(), style.getButton());
    EXPECT_EQ(pending(5), "seconds");
    // An unknown style selects item 0 when it is shown, instead of leaving the menu at the item
    // chosen before.
    myList->setValueText(5, "nonsense");
    show(style, 5);
    EXPECT_EQ(style.getMenu().getInt(), 0);

    PREFUI_EditString text;
    show(text, 7);
    EXPECT_STREQ(text.getText().getString(), "abc");
    text.getText().setString("abcd");
    byUser(text.getText(), text.getField());
    EXPECT_EQ(pending(7), "abcd");
    // Without a list nothing is written.
    text.edit(nullptr, nullptr, 7, "zzz");
    byUser(text.getText(), text.getField());
    EXPECT_EQ(pending(7), "abcd");
}

TEST_F(PREFUIEditors, AColourKeepsItsSpace)
{
    PREFUI_EditColor color;
    show(color, 3);
    // This refers to the editor's own vector, so setting its elements below changes what the
    // editor holds, and after the next show() it reads the new row text.
    UI_Vector &rgb = color.getColor();
    EXPECT_NEAR(rgb.getFloatElement(0), 0.5f, 1e-5);
    EXPECT_NEAR(rgb.getFloatElement(1), 1.0f, 1e-5);
    EXPECT_NEAR(rgb.getFloatElement(2), 0.5f, 1e-5);
    // Halving all three components keeps hue and saturation. The largest is 0.5, which is the HSV
    // value, and the smallest is 0.25, so the saturation is (0.5 - 0.25) / 0.5 = 0.5 and the hue
    // stays 120.
    rgb.setFloatElement(0.25f, 0);
    rgb.setFloatElement(0.5f, 1);
    rgb.setFloatElement(0.25f, 2);
    byUser(rgb, color.getEditor());
    UT_Color back;
    // The text is parsed again and compared with a tolerance, since the conversion to RGB and back
    // may round.
    ASSERT_TRUE(back.fromString(pending(3).c_str())) << pending(3);
    EXPECT_EQ(back.getType(), UT_Color::HSV);
    EXPECT_NEAR(back[0], 120.0f, 1e-3);
    EXPECT_NEAR(back[2], 0.5f, 1e-5);

    // An RGB colour is written in the RGB form.
    myList->setValueText(3, "RGB 0 0 0");
    show(color, 3);
    // Only red is set; green and blue are the zeros that show() has just loaded from the row.
    rgb.setFloatElement(1.0f, 0);
    byUser(rgb, color.getEditor());
    EXPECT_EQ(pending(3), "RGB 1.00000000 0.00000000 0.00000000");
}

TEST_F(PREFUIEditors, FileValueKeepsItsManager)
{
    PREFUI_EditFile file;
    show(file, 4);
    // The stored text "filemanager|/tmp" is split at the bar. Only the path is put in the field,
    // and the manager's name is kept aside to be joined on again when the path changes.
    EXPECT_STREQ(file.getPath().getString(), "/tmp");
    EXPECT_STREQ(file.getFileManager(), "filemanager");
    EXPECT_EQ(file.getRowKind(), 2);
    file.getPath().setString("/home");
    byUser(file.getPath(), nullptr);
    EXPECT_EQ(pending(4), "filemanager|/home");
    // Editor kind 2: a directory is chosen, the file list is off.
    file.getBrowse().setInt(1);
    // The browse value acts as a button: announcing it as 1 is what brings up the browser checked
    // next.
    byUser(file.getBrowse(), nullptr);
    ASSERT_NE(file.getBrowser(), nullptr);
    EXPECT_FALSE(file.getBrowser()->getFileList()->isEnabled());
    file.getBrowser()->close();
    // A text without "|" leaves the field as it was.
    file.edit(myList.get(), myList->getItem(4), 4, "/elsewhere");
    EXPECT_STREQ(file.getPath().getString(), "/home");
}

TEST_F(PREFUIEditors, HotKeyShowsAndComposesKeystrokes)
{
    PREFUI_EditHotKey keys;
    show(keys, 6);
    EXPECT_EQ(keys.getControl().getInt(), 1);
    EXPECT_EQ(keys.getAlt().getInt(), 1);
    EXPECT_EQ(keys.getShift().getInt(), 0);
    EXPECT_EQ(keys.getAssigned().getInt(), 1);
    EXPECT_STREQ(keys.getKeyName().getString(), "F5");
    EXPECT_EQ(label(keys.getKeyButton()), "F5");
    EXPECT_TRUE(keys.getModifierRow()->isEnabled());
    // The row is enabled but its Shift toggle is not, so the change of Shift below is announced
    // from the key button.
    EXPECT_FALSE(keys.getShiftToggle()->isEnabled());

    keys.getShift().setInt(1);
    byUser(keys.getShift(), keys.getKeyButton());
    // The modifier letters are written in the fixed order C, S, A, whichever was switched last.
    EXPECT_EQ(pending(6), "CSA-F5");
    keys.getControl().setInt(0);
    byUser(keys.getControl(), keys.getModifierRow());
    EXPECT_EQ(pending(6), "SA-F5");

    // Off writes the empty text and disables the row; on again composes.
    keys.getAssigned().setInt(0);
    byUser(keys.getAssigned(), nullptr);
    EXPECT_EQ(pending(6), "");
    EXPECT_FALSE(keys.getModifierRow()->isEnabled());
    // Switching off cleared only the row's text. The editor kept Shift, Alt and F5, so "SA-F5" can
    // be composed again.
    keys.getAssigned().setInt(1);
    byUser(keys.getAssigned(), nullptr);
    EXPECT_EQ(pending(6), "SA-F5");
    EXPECT_TRUE(keys.getModifierRow()->isEnabled());

    // A text that does not parse shows no key, unassigned.
    myList->setValueText(6, "CQ-F5");
    show(keys, 6);
    // Q is no modifier letter, and one bad letter rejects the whole text; the valid C and F5 are
    // not kept.
    EXPECT_EQ(keys.getAssigned().getInt(), 0);
    EXPECT_STREQ(keys.getKeyName().getString(), "");
    EXPECT_EQ(label(keys.getKeyButton()), "Grab Key");
    EXPECT_FALSE(keys.getModifierRow()->isEnabled());
    // With no key name there is nothing to compose, so the text stays empty even though the toggle
    // is on.
    keys.getAssigned().setInt(1);
    byUser(keys.getAssigned(), nullptr);
    EXPECT_EQ(pending(6), "");
}

TEST_F(PREFUIEditors, GlobalEditorOnTheGrowableList)
{
    PREFUI_EditGrowableList globals(myGroup);
    PREFUI_EditGlobal global;
    // The growable list ends in a blank row for a new entry, which has no name and cannot be
    // deleted.
    int last = globals.getCount() - 1;
    global.edit(&globals, globals.getItem(last), last, globals.getValueText(last));
    EXPECT_STREQ(global.getName().getString(), "");
    EXPECT_FALSE(global.getDeleteButton()->isEnabled());
    global.getName().setString("fresh");
    byUser(global.getName(), nullptr);
    EXPECT_TRUE(global.getDeleteButton()->isEnabled());
    // The count was last + 1. Naming the blank row turns it into an entry and one more row
    // appears, giving last + 2.
    EXPECT_EQ(globals.getCount(), last + 2);
    EXPECT_STREQ(globals.getName(last), "fresh");

    global.edit(&globals, globals.getItem(0), 0, globals.getValueText(0));
    EXPECT_STREQ(global.getName().getString(), "Count");
    EXPECT_STREQ(global.getText().getString(), "10");
    EXPECT_TRUE(global.getDeleteButton()->isEnabled());
    global.getDelete().setInt(1);
    byUser(global.getDelete(), global.getDeleteButton());
    // Deleting row 0 moves the rows up, so Scale takes its place, and the editor is emptied
    // instead of showing the row that moved in.
    EXPECT_STREQ(globals.getName(0), "Scale");
    EXPECT_STREQ(global.getName().getString(), "");
}

TEST_F(PREFUIEditors, ListCells)
{
    PREFUI_ChooserQuery query;
    query.setList(myList.get());
    // In this query column 0 holds the names and column 1 the values, with the list's row as the
    // second argument.
    EXPECT_EQ(query.getNumRows(), 8);
    EXPECT_STREQ(query.getItemLabel(0, 3), "Tint");
    // A colour cell has no text; its look shows the colour as RGB.
    EXPECT_STREQ(query.getItemLabel(1, 3), "");
    auto *look = dynamic_cast<PREFUI_ColorLook *>(query.getItemLook(1, 3));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->getColor().getType(), UT_Color::RGB);
    UT_CharString numbers;
    PREFUI_ColorLook::componentText(look->getColor(), numbers);
    // Components are scaled to 255 and rounded: 0.5 gives 127.5, shown as 128, and 1.0 gives 255.
    EXPECT_STREQ(numbers.buffer(), "128 255 128");
    // Drawn: the cell is filled with the colour (the corner is clear of the
    // numbers).
    beginWhite();
    look->draw(r, 0, 0, W, H, nullptr);
    std::vector<unsigned long> pixels = endAndRead();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(at(pixels, 0, 0), pixelOf(UT_Color(UT_Color::RGB, 0.5f, 1.0f, 0.5f)));
    EXPECT_EQ(at(pixels, W - 1, H - 1), pixelOf(UT_Color(UT_Color::RGB, 0.5f, 1.0f, 0.5f)));
    EXPECT_EQ(dynamic_cast<PREFUI_ColorLook *>(query.getItemLook(1, 1)), nullptr);
    EXPECT_STREQ(query.getItemLabel(1, 4), "/tmp (filemgr: filemanager)");
    EXPECT_STREQ(query.getItemLabel(1, 0), "10");
    // Row 8 is one past the end and gives null, which differs from the empty string of a colour
    // cell.
    EXPECT_EQ(query.getItemLabel(1, 8), nullptr);
}
