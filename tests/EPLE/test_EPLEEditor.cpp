// The extra-parameter editor on a running X server: its entries loaded
// from a group, new spares and their type fields, imports by the browser's
// checks, selection, delete, reorder, and the requests OK sends.

#include "COPUI_ParmState.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_WidgetTestSupport.h"
#include "COP_Network.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "EPLE_Editor.h"
#include "EPLE_Parm.h"
#include "EPLE_ParmImport.h"
#include "EPLE_ParmList.h"
#include "EPLE_ParmSpare.h"
#include "NP_EditorSlot.h"
#include "OP_Action.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclList.h"
#include "PRM_DeclRange.h"
#include "PRM_ExtraParms.h"
#include "PRM_List.h"
#include "PRM_Name.h"
#include "PRM_StaticList.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "COPUI_RowDrag.h"
#include "EPLE_ParmTitle.h"
#include "RE_Font.h"
#include "SI_TestSupport.h"
#include "SI_TextTitleDND.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The name serves as both arguments of PRM_Name. The upper bound of 10 is what
// OkAtOnceSendsOnlyTheBloc reads back from the first entry's maximum field, so a new range here
// means a new number there.
PRM_Decl
floatDecl(const char *name)
{
    return PRM_Decl(PRM_TYPE_FLOAT, 0u, PRM_Name(name, name), PRM_DeclDefault(0.5f),
                    PRM_DeclRange(UT_Value(0.0f), UT_Value(10.0f)), 0);
}

class EPLEEditor : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function. Without this check
        // the steps below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        group = dynamic_cast<COP_Network *>(makeNode("group", "g"));
        ASSERT_NE(group, nullptr);
        PRM_DeclList parms;
        parms.append(floatDecl("size"));
        parms.append(floatDecl("mix"));
        // The operator type has to be in the table before createChild() can make a node by the
        // name "epleplate".
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestFilter>,
            new OP_Operator("epleplate", "Plate", &parms, nullptr, "", 0, 1, 1, 1, 0), nullptr));
        plate = group->createChild("epleplate", "plate1");
        ASSERT_NE(plate, nullptr);
        PRM_StaticList *list = plate->getParmGroup()->getParms();
        // Two parameters are the least the tests need: the first is imported into the group below,
        // while the second stays out until BrowserChecksImportAndUnimport checks it.
        ASSERT_TRUE(list && list->getNumParms() >= 2);
        plateParm = list->getParm(0)->getId();
        otherParm = list->getParm(1)->getId();
        OP_ParmGroup *parmGroup = group->getParmGroup();
        // The order of these three calls fixes the entry indices used throughout the tests: 0 is
        // the spare "gain", 1 the spare "mix" and 2 the import "size". They come before setNode()
        // so that the editor finds them when it loads the group.
        ASSERT_TRUE(parmGroup->addSpareParm(floatDecl("gain"), "gain"));
        ASSERT_TRUE(parmGroup->addSpareParm(floatDecl("mix"), "mix"));
        ASSERT_TRUE(parmGroup->addImportedParm(plate->getParmOwner(), list->getParm(0), "size"));
        dialog = std::make_unique<EPLE_Editor>();
        dialog->setNode(group);
        SIdispatch();
    }
    void TearDown() override
    {
        // The recorder goes first, so that closing the windows can't report to one. The dialog is
        // destroyed while what the base fixture set up still exists.
        COPUI_Request::setRecorder(nullptr);
        NP_EditorSlot::extraParms().closeAll();
        dialog.reset();
        COPUI_WidgetFixture::TearDown();
    }
    // Each name is followed by a semicolon, the last one too, so a single entry gives "mix;" and
    // an empty list gives an empty string.
    std::string names() const
    {
        std::string out;
        for (int i = 0; i < dialog->getList()->getNumEntries(); ++i)
            out += std::string(dialog->getList()->getEntry(i)->getName()->getString()) + ";";
        return out;
    }
    // The sub-types of the requests OK sends.
    std::vector<int> confirmed()
    {
        // The recorder lives on this call's stack, so it must be detached again before the
        // function returns.
        COPUI_RequestRecorder recorder;
        COPUI_Request::setRecorder(&recorder);
        dialog->open();
        // A CONFIRM_YES action addressed to the dialog itself takes the place of the user's click
        // on OK. The caller owns whatever message handleMessage() returns, and deleting a null
        // result does nothing.
        UI_Action action(dialog->getAddress(), UI_Action::CONFIRM_YES);
        action.addTarget(dialog->getAddress());
        delete dialog->handleMessage(&action);
        COPUI_Request::setRecorder(nullptr);
        std::vector<int> out;
        for (const COPUI_RequestRecorder::Entry &e : recorder.getEntries())
        {
            out.push_back(e.subType);
            texts.push_back(e.text);
        }
        return out;
    }
    // Gives null for an entry that is not a spare, such as the import at index 2, so callers must
    // pass the current index of a spare. Reordering changes these indices.
    EPLE_ParmSpare *spare(int index) const
    {
        return dynamic_cast<EPLE_ParmSpare *>(dialog->getList()->getEntry(index));
    }
    // Setting the menu's value is followed by changed(), which reports it as a choice made by the
    // user; the entry's fields are then checked after the dispatch. Item 0 is the float type, 1
    // the integer type and 2 a type without a range.
    static void chooseType(EPLE_ParmSpare *entry, int item)
    {
        entry->getTypeMenu()->setInt(item);
        entry->getTypeMenu()->changed(nullptr, 1);
        SIdispatch();
    }

    COP_Network *group = nullptr;
    OP_Node *plate = nullptr;
    PRM_Id plateParm, otherParm;
    std::vector<std::string> texts;
    std::unique_ptr<EPLE_Editor> dialog;
};

// The begin and end requests frame every confirmation, so this pair alone means that the editor
// found nothing to change in the group.
const std::vector<int> theBloc = {OP_ACTION_BEGIN_BLOC, OP_ACTION_END_BLOC};

TEST_F(EPLEEditor, OkAtOnceSendsOnlyTheBloc)
{
    int width = 0, height = 0;
    dialog->getNaturalSize(width, height);
    EXPECT_GE(width, 700);
    EXPECT_GE(height, 500);
    EXPECT_STREQ(dialog->getTitle(), "Edit Parameters");
    EXPECT_EQ(names(), "gain;mix;size;");
    // The browser's check comes from the import already in the group, as no test step has selected
    // anything yet.
    EXPECT_TRUE(dialog->getBrowserState()->isSelected(plate, plateParm));
    ASSERT_NE(spare(0), nullptr);
    EXPECT_STREQ(spare(0)->getTypeMenu()->getChosenLabel(), "Float");
    EXPECT_FLOAT_EQ(spare(0)->getMax()->getFloat(), 10.0f);
    EXPECT_EQ(confirmed(), theBloc);
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(EPLEEditor, NewSparesAndTheirTypeFields)
{
    // The first spare is made through the value behind the add control, the second by a direct
    // call that hands back the entry. Both ask for the same base name, so the second gets the
    // suffix 1.
    dialog->getAddValue()->changed(nullptr, 1);
    SIdispatch();
    EPLE_ParmSpare *second = dialog->addSpare();
    EXPECT_EQ(names(), "gain;mix;size;Spare_Parameter;Spare_Parameter1;");
    EXPECT_FLOAT_EQ(second->getMax()->getFloat(), 1.0f);
    // A new spare starts as a float with a maximum of 1, so beginning with item 2 makes each case
    // a real change of type. The last case returns to float and shows that the range fields come
    // back with their defaults.
    struct
    {
        int item;
        bool range;
        float max;
    } cases[] = {{2, false, 0}, {1, true, 100}, {0, true, 1}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.item);
        chooseType(second, c.item);
        EXPECT_EQ(second->getField(1)->isEnabled(), c.range);
        EXPECT_EQ(second->getField(2)->isEnabled(), c.range);
        // Without a range getMax() is null, so this must be an ASSERT: the lines below read
        // through the pointer whenever a range is expected.
        ASSERT_EQ(second->getMax() != nullptr, c.range);
        if (c.range)
        {
            EXPECT_FLOAT_EQ(second->getMin()->getFloat(), 0.0f);
            EXPECT_FLOAT_EQ(second->getMax()->getFloat(), c.max);
        }
    }
    // The loop ended on the float type, so the integer type is chosen anew. The changes of type
    // add no requests of their own below, because the spare doesn't exist in the group yet and is
    // sent as one creation.
    chooseType(second, 1);
    EXPECT_EQ(second->getDecl().getBaseType(), int(PRM_TYPE_INT));
    const std::vector<int> want = {OP_ACTION_BEGIN_BLOC, OP_ACTION_CREATE_SPARE_PARM,
                                   OP_ACTION_CREATE_SPARE_PARM, OP_ACTION_END_BLOC};
    EXPECT_EQ(confirmed(), want);
}

// What the value fields let the user type follows the type: a float, a
// whole number, or any text; a refused character alone is left out, and
// what follows it is taken as the type allows.
TEST_F(EPLEEditor, TheFieldsTakeWhatTheTypeHolds)
{
    EPLE_ParmSpare *entry = dialog->addSpare();
    // With "-1.5x2" the float field drops only the x and shows -1.52. The integer field drops the
    // point as well as the x and shows -152. The third type keeps every character.
    struct
    {
        int item;
        const char *typed, *shown;
    } cases[] = {{0, "-1.5x2", "-1.52"}, {1, "-1.5x2", "-152"}, {2, "a/1.5", "a/1.5"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.item);
        chooseType(entry, c.item);
        UI_TextEdit *edit = entry->getField(0)->getTextEdit();
        edit->setFocus(true);
        edit->setText("");
        for (const char *p = c.typed; *p; ++p)
        {
            // The key code is the same for each event and only the character differs, so the text
            // shown must come from the character.
            RE_Event key(MSG_Address(), RE_Event::KEY_PRESS, nullptr, 0, RE_Event::KeyForm(),
                         RE_KEY_A, *p, 0, 0, 0);
            edit->handleKey(&key);
        }
        EXPECT_EQ(SIshownText(edit), c.shown);
        edit->setFocus(false);
    }
}

// Shown, every name is wide enough for its text, and all line up at the
// widest.
TEST_F(EPLEEditor, TheNamesShowWholeAndLineUp)
{
    dialog->open();
    // Placed widths exist only once the dialog is laid out. The widest name is then found over all
    // entries before any width is compared, since one long name sets the width for the rest.
    dialog->layout();
    SIdispatch();
    RE_Font *font = dialog->getList()->getEntry(0)->getTitle()->getTextFont();
    ASSERT_NE(font, nullptr);
    int widest = 0;
    for (int i = 0; i < dialog->getList()->getNumEntries(); ++i)
        widest = std::max(widest, font->getStringWidth(
                                      dialog->getList()->getEntry(i)->getName()->getString()));
    for (int i = 0; i < dialog->getList()->getNumEntries(); ++i)
    {
        EPLE_ParmTitle *title = dialog->getList()->getEntry(i)->getTitle();
        EXPECT_GE(title->getPlacedWidth(), widest) << i;
        EXPECT_EQ(title->getPlacedWidth(),
                  dialog->getList()->getEntry(0)->getTitle()->getPlacedWidth())
            << i;
    }
}

// The user drags the first entry's name onto the last: the insertion line
// shows below the last entry, and the release puts the entry there, which
// OK sends as one move.
TEST_F(EPLEEditor, DraggingANameReordersTheEntries)
{
    dialog->open();
    dialog->layout();
    SIdispatch();
    ASSERT_TRUE(SI_TextTitleDND::start());
    SI_TextTitleDND *line = SI_TextTitleDND::get();
    EPLE_Parm *gain = dialog->getList()->getEntry(0);
    EPLE_Parm *size = dialog->getList()->getEntry(2);
    // The checks in the lambda look at the state during the drag, before the drop has changed the
    // order. The line's y is in window coordinates, so the entry's origin is converted first and
    // its height added to reach the lower edge.
    COPUIdragTitle(gain->getTitle(), size->getTitle(), [&] {
        EXPECT_TRUE(gain->isSelected());
        EXPECT_TRUE(line->isDrawn());
        EXPECT_FALSE(line->getAbove());
        int x1, x2, y;
        line->getLine(x1, x2, y);
        int sx = 0, sy = 0;
        size->toWindow(sx, sy);
        EXPECT_EQ(y, sy + size->getPlacedHeight());
    });
    EXPECT_EQ(names(), "mix;size;gain;");
    // Two moves bring the group's order there; nothing is made or deleted.
    const std::vector<int> want = {OP_ACTION_BEGIN_BLOC, OP_ACTION_MOVE_EXTRA_PARM,
                                   OP_ACTION_MOVE_EXTRA_PARM, OP_ACTION_END_BLOC};
    EXPECT_EQ(confirmed(), want);
    SI_TextTitleDND::stop();
}

TEST_F(EPLEEditor, RenamesReordersAndRetypesOfExistingEntries)
{
    // An existing entry renamed onto another name is made unique; a new
    // entry keeps its name as typed.
    EPLE_Parm *mix = dialog->getList()->getEntry(1);
    mix->getName()->setString("gain");
    mix->getName()->changed(nullptr, 1);
    SIdispatch();
    EXPECT_STREQ(mix->getName()->getString(), "gain1");
    // Moving the second entry before the first is one move.
    mix->select(false, false);
    // The entry is selected first, as a real drag does with the title it picks up, and is then
    // dropped on the entry it should precede.
    EXPECT_TRUE(dialog->getList()->getEntry(0)->dropped(mix));
    EXPECT_EQ(names(), "gain1;gain;size;");
    // A new default.
    spare(1)->getDefault()->setFloat(2.0f);
    spare(1)->getDefault()->changed(nullptr, 1);
    SIdispatch();
    // The rename was made before the move, yet the move is expected first: the requests don't
    // follow the order of the user's edits.
    const std::vector<int> want = {OP_ACTION_BEGIN_BLOC, OP_ACTION_MOVE_EXTRA_PARM,
                                   OP_ACTION_RENAME_EXTRA_PARM, OP_ACTION_MODIFY_SPARE_PARM,
                                   OP_ACTION_END_BLOC};
    EXPECT_EQ(confirmed(), want);
}

TEST_F(EPLEEditor, BrowserChecksImportAndUnimport)
{
    dialog->getBrowserState()->select(plate, otherParm);
    SIdispatch();
    ASSERT_EQ(dialog->getList()->getNumEntries(), 4);
    auto *added = dynamic_cast<EPLE_ParmImport *>(dialog->getList()->getEntry(3));
    ASSERT_NE(added, nullptr);
    // A result of 0 from rfind() with start position 0 means that the label begins with the source
    // node's name; the rest of the label is left open.
    EXPECT_EQ(std::string(added->getSourceLabel()->getString()).rfind("plate1 - ", 0), 0u);
    dialog->getBrowserState()->deselect(plate, plateParm);
    SIdispatch();
    EXPECT_EQ(dialog->getList()->getNumEntries(), 3);
    // Here too the order differs from the edits: the check was set before the other was cleared,
    // but the unimport is sent ahead of the import.
    const std::vector<int> want = {OP_ACTION_BEGIN_BLOC, OP_ACTION_UNIMPORT_PARM,
                                   OP_ACTION_IMPORT_PARM, OP_ACTION_END_BLOC};
    EXPECT_EQ(confirmed(), want);
}

TEST_F(EPLEEditor, SelectionAndDelete)
{
    EPLE_ParmList *list = dialog->getList();
    EPLE_Parm *a = list->getEntry(0), *b = list->getEntry(1), *c = list->getEntry(2);
    // With both flags false, select() leaves the entry as the only one selected. The first flag
    // adds to the selection and the second toggles the entry. After the last call "gain" and
    // "size" are selected, so the delete leaves "mix" alone.
    a->select(false, false);
    b->select(true, false);
    EXPECT_TRUE(a->isSelected() && b->isSelected());
    b->select(false, true);
    EXPECT_FALSE(b->isSelected());
    c->select(false, false);
    EXPECT_FALSE(a->isSelected());
    a->select(false, true);
    UI_Action del(list->getAddress(), UI_Action::DELETE);
    delete dialog->handleMessage(&del);
    SIdispatch();
    EXPECT_EQ(names(), "mix;");
    // Deleting an import entry also clears its check in the browser, the reverse of the path in
    // BrowserChecksImportAndUnimport.
    EXPECT_FALSE(dialog->getBrowserState()->isSelected(plate, plateParm));
    const std::vector<int> want = {OP_ACTION_BEGIN_BLOC, OP_ACTION_DELETE_SPARE_PARM,
                                   OP_ACTION_UNIMPORT_PARM, OP_ACTION_END_BLOC};
    EXPECT_EQ(confirmed(), want);
}

TEST_F(EPLEEditor, ThePanelsOpenOneWindow)
{
    OP_Node *other = makeNode("group", "g2");
    ASSERT_NE(other, nullptr);
    NP_EditorSlot &slot = NP_EditorSlot::extraParms();
    slot.open(group, -1);
    auto *editor = dynamic_cast<EPLE_Editor *>(slot.getWindow());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getGroup(), group);
    EXPECT_TRUE(editor->isOpen());
    // Opening the same group again must keep its window, while opening another group leaves one
    // window that edits the new group. The fixture's own dialog was made outside the slot and
    // isn't counted.
    slot.open(group, -1);
    EXPECT_EQ(slot.getWindow(), editor);
    slot.open(other, -1);
    SIdispatch();
    auto *next = dynamic_cast<EPLE_Editor *>(slot.getWindow());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getGroup(), other);
    EXPECT_EQ(slot.getNumWindows(), 1);
    slot.closeAll();
    SIdispatch();
    EXPECT_EQ(slot.getWindow(), nullptr);
}

} // namespace
