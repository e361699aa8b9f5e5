// The name list editor (renames kept distinct, deletes, OK and Cancel) on a
// running X server, and the project-file extension list.

#include "COPUI_NameListEditor.h"
#include "COPUI_VonkExtensionList.h"
#include "COPUI_WidgetTestSupport.h"
#include "RE_Event.h"
#include "SI_ScrollFinite.h"
#include "UI_Action.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"
#include "copui_NLEName.h"

#include <string>
#include <vector>

namespace {

// Drives the name list editor through a subclass that supplies fixed names and records each
// applyChanges call as one string. The helpers act on rows the way a user would, by typing,
// clicking and answering the dialog, and dispatch the queue where the effect is delivered through
// it. The tests then compare the visible rows, the three lists the editor keeps, and what was
// applied. The last test stands apart and checks which files the project extension list accepts.
std::string
joined(const COPUI_NameListEditor::NameList &names)
{
    std::string out;
    for (const UT_CharString &n : names)
        out += std::string(n.buffer() ? n.buffer() : "") + ";";
    return out;
}

// Gives fixed names and records what it is asked to apply.
class TEST_NameList : public COPUI_NameListEditor
{
public:
    explicit TEST_NameList(std::vector<const char *> names)
        : COPUI_NameListEditor("Manage Names"), myGiven(std::move(names))
    {
        // A virtual call from the base constructor would not reach the overrides here, and myGiven
        // is not yet built at that point. Building from this body has both in place.
        build();
    }
    void getNames(NameList &names) override
    {
        for (const char *n : myGiven)
            names.emplace_back(n);
    }
    void applyChanges(const NameList &deleted, const NameList &oldNames,
                      const NameList &newNames) override
    {
        // A record is the deleted, old and new names separated by single spaces, each name ending
        // in ";". With nothing deleted it therefore starts with a space.
        applied.push_back(joined(deleted) + " " + joined(oldNames) + " " + joined(newNames));
    }
    copui_NLEName *row(int i) const
    {
        return dynamic_cast<copui_NLEName *>(getScrollList()->getScrollArea()->getChild(i));
    }
    int rows() const { return getScrollList()->getScrollArea()->getNumChildren(); }
    std::string shown() const
    {
        std::string out;
        for (int i = 0; i < rows(); ++i)
            out += std::string(row(i)->getValue()->getString()) + ";";
        return out;
    }
    std::string selected() const
    {
        std::string out;
        // One character stands for each row, so ".x..." means that only the second of five rows is
        // selected.
        for (int i = 0; i < rows(); ++i)
            out += row(i)->isRowSelected() ? "x" : ".";
        return out;
    }
    // What the user typed into a row, committed.
    void rename(int i, const char *text)
    {
        row(i)->getValue()->setString(text);
        row(i)->getValue()->changed(nullptr, 1);
        SIdispatch();
        SIdispatch();
    }
    void click(int i, unsigned state)
    {
        // The modifier bits are added to the left button's state, so 0 is a plain click.
        RE_Event event(MSG_Address(), RE_Event::LEFT_PRESS, nullptr,
                       RE_Event::LEFT_BUTTON | state, 2, 2);
        row(i)->titlePressed(event);
    }
    // An answer addressed to the dialog, as its own queue delivers it.
    void answer(int type)
    {
        UI_Action action(getAddress(), type);
        action.addTarget(getAddress());
        // The action lives on the stack and stays ours. What handleMessage returns is a separate
        // object that the caller must delete, and deleting null does nothing.
        delete handleMessage(&action);
        SIdispatch();
    }

    std::vector<std::string> applied;

private:
    // Only the pointers are kept, so the names must outlive the dialog, as string literals do.
    std::vector<const char *> myGiven;
};

class COPUINameList : public COPUI_WidgetFixture
{
};

} // namespace

TEST_F(COPUINameList, RenamesStayDistinct)
{
    TEST_NameList dialog({"a", "b", "name9", "name10x"});
    EXPECT_EQ(dialog.shown(), "a;b;name9;name10x;");
    // "b" belongs to row 1, so the renamed row gets the first free number and becomes b1.
    dialog.rename(0, "b");
    EXPECT_EQ(dialog.shown(), "b1;b;name9;name10x;");
    // name9 already ends in a number, so that number is raised to give name10, not name91. The
    // row's own old name, name10x, does not stand in the way.
    dialog.rename(3, "name9");
    EXPECT_EQ(dialog.shown(), "b1;b;name9;name10;");
    // b1 is now held by row 0, so the next free name is b2.
    dialog.rename(1, "b1");
    EXPECT_EQ(dialog.shown(), "b1;b2;name9;name10;");
    // Renaming a row to its own name changes nothing.
    dialog.rename(2, "name9");
    EXPECT_EQ(joined(dialog.getEditedNames()), "b1;b2;name9;name10;");
    EXPECT_EQ(joined(dialog.getGivenNames()), "a;b;name9;name10x;");

    dialog.open();
    dialog.answer(UI_Action::CONFIRM_YES);
    EXPECT_FALSE(dialog.isOpen());
    ASSERT_EQ(dialog.applied.size(), 1u);
    // name9 was not changed and is left out of both rename lists. The two lists run in parallel: a
    // to b1, b to b2, name10x to name10.
    EXPECT_EQ(dialog.applied[0], " a;b;name10x; b1;b2;name10;");
}

TEST_F(COPUINameList, SelectingAndDeletingRows)
{
    TEST_NameList dialog({"a", "b", "c", "d", "e"});
    dialog.click(1, 0);
    EXPECT_EQ(dialog.selected(), ".x...");
    dialog.click(2, RE_Event::SHIFT_KEY);
    EXPECT_EQ(dialog.selected(), ".xx..");
    dialog.click(4, RE_Event::CTRL_KEY);
    EXPECT_EQ(dialog.selected(), ".xx.x");
    dialog.click(4, RE_Event::CTRL_KEY);
    EXPECT_EQ(dialog.selected(), ".xx..");
    // A plain click on a selected row keeps the others.
    dialog.click(2, 0);
    EXPECT_EQ(dialog.selected(), ".xx..");
    // A plain click on a row that is not selected drops the whole earlier selection.
    dialog.click(3, 0);
    EXPECT_EQ(dialog.selected(), "...x.");
    dialog.click(1, RE_Event::SHIFT_KEY);
    dialog.click(2, RE_Event::SHIFT_KEY);
    EXPECT_EQ(dialog.selected(), ".xxx.");

    // Row "c" renamed, then the three adjacent rows deleted: the names as
    // given go to the deleted list, and no rename pair is left.
    dialog.rename(2, "x");
    dialog.answer(UI_Action::DELETE);
    EXPECT_EQ(dialog.shown(), "a;e;");
    EXPECT_EQ(joined(dialog.getDeletedNames()), "b;c;d;");
    EXPECT_EQ(joined(dialog.getGivenNames()), "a;e;");
    EXPECT_EQ(joined(dialog.getEditedNames()), "a;e;");
    // The rows have closed up after the delete, so e is now row 1. It still holds its name, and
    // the renamed row becomes e1.
    dialog.rename(0, "e");
    EXPECT_EQ(dialog.shown(), "e1;e;");

    // An OK that reaches the dialog under another address is posted to it
    // and applied from the queue, once.
    dialog.open();
    UI_Action routed(MSG_Address(), UI_Action::CONFIRM_YES);
    delete dialog.handleMessage(&routed);
    EXPECT_TRUE(dialog.applied.empty());
    SIdispatch();
    ASSERT_EQ(dialog.applied.size(), 1u);
    EXPECT_EQ(dialog.applied[0], "b;c;d; a; e1;");
}

TEST_F(COPUINameList, CancelAppliesNothingAndSize)
{
    // Both answers must drop a pending rename and a pending delete, so each round makes one of
    // each before it answers.
    for (int type : {UI_Action::CONFIRM_CANCEL, UI_Action::CONFIRM_NO})
    {
        TEST_NameList dialog({"one", "two"});
        dialog.rename(0, "two");
        dialog.click(1, 0);
        dialog.answer(UI_Action::DELETE);
        dialog.open();
        EXPECT_TRUE(dialog.isOpen());
        dialog.answer(type);
        EXPECT_FALSE(dialog.isOpen());
        EXPECT_TRUE(dialog.applied.empty());
    }
    TEST_NameList small({"x"});
    int width, height;
    small.getNaturalSize(width, height);
    EXPECT_GE(width, 250);
    EXPECT_GE(height, 200);
    EXPECT_GE(small.getPlacedWidth(), 250);
    EXPECT_GE(small.getPlacedHeight(), 200);
    // The minimum size holds even when there are no rows to measure.
    TEST_NameList empty({});
    EXPECT_EQ(empty.rows(), 0);
    empty.getNaturalSize(width, height);
    EXPECT_GE(width, 250);
    EXPECT_GE(height, 200);
}

TEST(COPUIVonkExtensionList, FiltersProjectFiles)
{
    COPUI_VonkExtensionList list;
    ASSERT_EQ(list.getNumExtensions(), 2);
    EXPECT_EQ(list.getDefaultExtension(), 0);
    EXPECT_STREQ(list.getLabel(0), "Vonk Files (*.vonk, *.cvonk)");
    EXPECT_STREQ(list.getLabel(1), "All Files");
    EXPECT_STREQ(list.getExtensionPatterns(0), "*.vonk, *.cvonk");
    // Entry 1 has no patterns at all, and null stands for "every file".
    EXPECT_EQ(list.getExtensionPatterns(1), nullptr);
    EXPECT_EQ(list.getFormatName(0), nullptr);
    // The extension argument decides, compared as a whole and without case. VONK passes and vonk2
    // does not. A file named just "vonk" has a null extension and is refused, as is the empty
    // extension of "a.".
    struct Case
    {
        const char *file;
        const char *extension;
        bool vonk;
    } cases[] = {
        {"a.vonk", "vonk", true},   {"a.VONK", "VONK", true},  {"a.cVoNk", "cVoNk", true},
        {"a.cvonk", "cvonk", true}, {"a.vonk2", "vonk2", false}, {"a.txt", "txt", false},
        {"vonk", nullptr, false},   {"a.", "", false},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(list.accepts(0, c.file, c.extension), c.vonk) << c.file;
        EXPECT_TRUE(list.accepts(1, c.file, c.extension)) << c.file;
    }
}
