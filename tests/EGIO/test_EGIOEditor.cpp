// The group input/output editor on a running X server: its lists loaded
// from the group, what the browser's checks do to them, moves by drop, and
// the requests OK sends (only the bloc pair when nothing changed).

#include "COPUI_IOState.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_WidgetTestSupport.h"
#include "COP_Network.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "EGIO_Editor.h"
#include "EGIO_IOItem.h"
#include "COPUI_RowDrag.h"
#include "EGIO_IOList.h"
#include "SI_TextTitle.h"
#include "SI_TextTitleDND.h"
#include "OP_Action.h"
#include "UI_Action.h"
#include "UI_Value.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class EGIOEditor : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        COPaddTestType<COP_TestFilter>("egiofilter", "Filter", 1, 2, 1, 2);
        group = dynamic_cast<COP_Network *>(makeNode("group", "g"));
        ASSERT_NE(group, nullptr);
        a = group->createChild("egiofilter", "a");
        b = group->createChild("egiofilter", "b");
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(a->exportInput(0, true));
        ASSERT_TRUE(b->exportInput(1, true));
        ASSERT_TRUE(a->exportOutput(0, true));
        dialog = std::make_unique<EGIO_Editor>();
        dialog->setNode(group);
        SIdispatch();
    }
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        dialog.reset();
        COPUI_WidgetFixture::TearDown();
    }
    static std::string labels(EGIO_IOList *list)
    {
        std::string out;
        for (int i = 0; i < list->getNumItems(); ++i)
            out += std::string(list->getItem(i)->getLabel()->getString()) + ";";
        return out;
    }
    std::vector<std::string> confirmed()
    {
        COPUI_RequestRecorder recorder;
        COPUI_Request::setRecorder(&recorder);
        dialog->open();
        UI_Action action(dialog->getAddress(), UI_Action::CONFIRM_YES);
        action.addTarget(dialog->getAddress());
        delete dialog->handleMessage(&action);
        COPUI_Request::setRecorder(nullptr);
        std::vector<std::string> out;
        subTypes.clear();
        for (const COPUI_RequestRecorder::Entry &e : recorder.getEntries())
        {
            out.push_back(e.text);
            subTypes.push_back(e.subType);
        }
        return out;
    }
    // The request word and the last words: node address, index, flag.
    static bool matches(const std::string &text, const std::string &word, const std::string &tail)
    {
        return text.rfind("op_action " + word + " ", 0) == 0 && text.size() >= tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    std::vector<int> subTypes;
    COP_Network *group = nullptr;
    OP_Node *a = nullptr;
    OP_Node *b = nullptr;
    std::unique_ptr<EGIO_Editor> dialog;
};

TEST_F(EGIOEditor, OkWithoutChangesSendsOnlyTheBloc)
{
    int width = 0, height = 0;
    dialog->getNaturalSize(width, height);
    EXPECT_GE(width, 700);
    EXPECT_GE(height, 500);
    EXPECT_STREQ(dialog->getTitle(), "Edit Group Input/Output");
    const std::string first = group->getInputLabel(0);
    const std::string second = group->getInputLabel(1);
    EXPECT_EQ(labels(dialog->getInputs()), first + ";" + second + ";");
    EXPECT_EQ(dialog->getOutputs()->getNumItems(), 1);
    const std::vector<std::string> sent = confirmed();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rfind("op_action beginbloc", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1].rfind("op_action endbloc", 0), 0u) << sent[1];
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(EGIOEditor, BrowserChecksEditTheLists)
{
    // Unchecking an exported input removes its item; OK unexports it.
    dialog->getBrowserState()->deselect(a, true, 0);
    SIdispatch();
    EXPECT_EQ(dialog->getInputs()->getNumItems(), 1);
    // Checking an output appends "<node> - <label>".
    dialog->getBrowserState()->select(b, false, 0);
    SIdispatch();
    ASSERT_EQ(dialog->getOutputs()->getNumItems(), 2);
    EXPECT_EQ(std::string(dialog->getOutputs()->getItem(1)->getLabel()->getString()),
              std::string("b - ") + b->getOutputLabel(0));
    const std::vector<std::string> sent = confirmed();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(matches(sent[1], "exportinput", " 0 false")) << sent[1];
    EXPECT_TRUE(matches(sent[2], "exportoutput", " 0 true")) << sent[2];
}

TEST_F(EGIOEditor, DropsMoveTheSelectedItems)
{
    EGIO_IOList *inputs = dialog->getInputs();
    EGIO_IOItem *first = inputs->getItem(0);
    EGIO_IOItem *second = inputs->getItem(1);
    // An input dropped on an output does nothing.
    second->select(false, false);
    EXPECT_FALSE(dialog->getOutputs()->getItem(0)->dropped(second));
    EXPECT_EQ(inputs->getItem(0), first);
    // A plain press on a selected item keeps the selection for the drag.
    first->select(false, true);
    second->select(false, false);
    EXPECT_TRUE(first->isSelected() && second->isSelected());
    first->select(false, true);
    EXPECT_TRUE(first->dropped(second));
    EXPECT_EQ(inputs->getItem(0), second);
    EXPECT_EQ(inputs->getItem(1), first);
    const std::vector<std::string> sent = confirmed();
    ASSERT_EQ(sent.size(), 3u);
    // One move and no export: the move has no text form.
    EXPECT_EQ(subTypes[1], int(OP_ACTION_MOVE_INPUT));
}

// The user presses an input's label, which selects it alone, and drags it
// onto the first input: the insertion line shows above that one, and the
// release moves the input there. An input dragged onto an output is
// refused.
TEST_F(EGIOEditor, DraggingALabelReordersTheList)
{
    dialog->open();
    dialog->layout();
    SIdispatch();
    EGIO_IOList *inputs = dialog->getInputs();
    EGIO_IOItem *first = inputs->getItem(0);
    EGIO_IOItem *second = inputs->getItem(1);
    first->select(false, false);
    auto *title = dynamic_cast<SI_TextTitle *>(second->getChild(0));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(SI_TextTitleDND::start());
    SI_TextTitleDND *line = SI_TextTitleDND::get();
    COPUIdragTitle(title, first->getChild(0), [&] {
        EXPECT_TRUE(second->isSelected());
        EXPECT_FALSE(first->isSelected());
        EXPECT_TRUE(line->isDrawn());
        EXPECT_TRUE(line->getAbove());
        int x1, x2, y;
        line->getLine(x1, x2, y);
        int fx = 0, fy = 0;
        first->toWindow(fx, fy);
        EXPECT_EQ(y, fy - 1);
    });
    EXPECT_EQ(inputs->getItem(0), second);
    EXPECT_EQ(inputs->getItem(1), first);

    EGIO_IOItem *output = dialog->getOutputs()->getItem(0);
    COPUIdragTitle(title, output->getChild(0));
    EXPECT_EQ(inputs->getItem(0), second);
    EXPECT_EQ(dialog->getOutputs()->getItem(0), output);
    EXPECT_EQ(dialog->getOutputs()->getNumItems(), 1);
    SI_TextTitleDND::stop();
}

TEST_F(EGIOEditor, DeleteFromAListRemovesOnlyItsSelectedItems)
{
    dialog->getInputs()->getItem(1)->select(false, false);
    dialog->getOutputs()->getItem(0)->select(false, false);
    UI_Action del(dialog->getInputs()->getAddress(), UI_Action::DELETE);
    delete dialog->handleMessage(&del);
    SIdispatch();
    EXPECT_EQ(dialog->getInputs()->getNumItems(), 1);
    EXPECT_EQ(dialog->getOutputs()->getNumItems(), 1);
    EXPECT_FALSE(dialog->getBrowserState()->isSelected(b, true, 1));
}

TEST_F(EGIOEditor, ANodeThatIsNoGroupGivesEmptyLists)
{
    dialog->setNode(a);
    EXPECT_EQ(dialog->getInputs()->getNumItems(), 0);
    EXPECT_EQ(dialog->getOutputs()->getNumItems(), 0);
    EXPECT_TRUE(confirmed().empty());
}

} // namespace
