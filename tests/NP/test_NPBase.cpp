// The widget base on a real parameter: when an animated value may be
// edited, the segment and key requests, the menu and toggle actions, the
// export requests, and the one-window rule of the panels' editors.

#include "COPUI_Action.h"
#include "COP_Network.h"
#include "FC_Curve.h"
#include "FC_Expression.h"
#include "FC_Interp.h"
#include "NP_EditorSlot.h"
#include "NP_BaseHierarchy.h"
#include "NP_Expandable.h"
#include "NP_Hierarchy.h"
#include "RE_Event.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_ParmGroup.h"
#include "PRM_VarList.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_TextTitleDND.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "OP_Action.h"
#include "OP_ActionSaveLoad.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_FrameRange.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class NPBase : public NP_Fixture
{
protected:
    void SetUp() override
    {
        NP_Fixture::SetUp();
        state = std::make_unique<NP_State>(myEnv.get());
        node = makeNode("plate", "a");
        ASSERT_NE(node, nullptr);
        parm = node->getParm("size");
        ASSERT_NE(parm, nullptr);
        widget.reset(NP_ParmCreator::create(node, parm, state.get()));
        ASSERT_NE(widget, nullptr);
    }
    void TearDown() override
    {
        widget.reset();
        state.reset();
        NP_Fixture::TearDown();
    }
    void at(float frame) { myProject->setCurrentSample(UT_Frame(frame)); }
    void key(float frame, float value)
    {
        ASSERT_TRUE(parm->setKey(UT_Value(value), UT_Frame(frame), true));
    }

    std::unique_ptr<NP_State> state;
    OP_Node *node = nullptr;
    PRM_Parm *parm = nullptr;
    std::unique_ptr<NP_Base> widget;
};

TEST_F(NPBase, AnAnimatedValueIsWrittenOnlyAtAKeyOrWithAutoKey)
{
    struct Row
    {
        bool animated, keyHere, autoKey, writes;
    };
    const Row rows[] = {
        {false, false, false, true}, {false, false, true, true},
        {true, false, false, false}, {true, false, true, true},
        {true, true, false, true},   {true, true, true, true},
    };
    for (const Row &row : rows)
    {
        parm->revertToDefault();
        if (row.animated)
        {
            key(10.0f, 1.0f);
            key(20.0f, 2.0f);
        }
        at(row.keyHere ? 20.0f : 15.0f);
        state->setAutoKey(row.autoKey);
        EXPECT_EQ(widget->isAnimated(), row.animated);
        EXPECT_EQ(widget->shouldWriteKey(), row.writes)
            << row.animated << row.keyHere << row.autoKey;
    }
}

TEST_F(NPBase, SegmentTypeChangesOnlyTheCurrentSegment)
{
    startRecording();
    // No curve, one key, before the first key: nothing is sent.
    at(15.0f);
    widget->setSegmentType(FC_INTERP_EASE);
    key(10.0f, 1.0f);
    widget->setSegmentType(FC_INTERP_EASE);
    key(20.0f, 2.0f);
    key(30.0f, 3.0f);
    at(5.0f);
    widget->setSegmentType(FC_INTERP_EASE);
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(widget->hasCurrentSegment());

    // Between the second and the third key: segment 1 is the one.
    at(25.0f);
    EXPECT_TRUE(widget->hasCurrentSegment());
    const int current = parm->getCurve()->getSegment(1)->getType();
    widget->setSegmentType(current);
    EXPECT_TRUE(requests().empty());
    widget->setSegmentType(FC_INTERP_EASE);
    ASSERT_EQ(requests("setparmcurve").size(), 1u);
    EXPECT_NE(requests("setparmcurve")[0].find("ease"), std::string::npos)
        << requests("setparmcurve")[0];
    EXPECT_EQ(myRecorder.getEntries()[0].target, node->getAddress());
    EXPECT_EQ(myRecorder.getEntries()[0].sender, widget->getAddress());

    // The menu names map to the codes; other names are not handled.
    myRecorder.clear();
    UI_ActionSelectMenu quintic(UI_Action::SELECT_MENU);
    quintic.setName("quintic");
    EXPECT_TRUE(widget->handleSelectMenu(quintic));
    EXPECT_EQ(requests("setparmcurve").size(), 1u);
    UI_ActionSelectMenu other(UI_Action::SELECT_MENU);
    other.setName("wobble");
    EXPECT_FALSE(widget->handleSelectMenu(other));
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(NPBase, KeyDefaultAndExportRequests)
{
    startRecording();
    at(12.0f);
    widget->addKey();
    widget->deleteKey();
    widget->deleteAllKeys();
    widget->factoryDefault();
    const std::vector<std::string> texts = requests();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].rfind("op_action addkeyparm", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("op_action deletekey", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2].rfind("op_action deleteallkeys", 0), 0u) << texts[2];
    EXPECT_EQ(texts[3].rfind("op_action factory_default", 0), 0u) << texts[3];

    // Export goes to the network that holds the node, naming the node and
    // the parameter; a node without a parent sends nothing.
    myRecorder.clear();
    widget->exportToGroup(true);
    widget->exportToGroup(false);
    // (Import requests have no text form: they are told by their code.)
    ASSERT_EQ(myRecorder.getEntries().size(), 2u);
    EXPECT_EQ(myRecorder.getEntries()[0].subType, int(OP_ACTION_IMPORT_PARM));
    EXPECT_EQ(myRecorder.getEntries()[1].subType, int(OP_ACTION_UNIMPORT_PARM));
    for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
        EXPECT_EQ(entry.target, myProject->getNetwork()->getAddress());

    myRecorder.clear();
    std::unique_ptr<OP_Node> loose(COP_Table::get()->createNode("plate", nullptr, "loose"));
    ASSERT_NE(loose, nullptr);
    std::unique_ptr<NP_Base> orphan(
        NP_ParmCreator::create(loose.get(), loose->getParm("size"), state.get()));
    orphan->exportToGroup(true);
    EXPECT_TRUE(requests().empty());
    orphan.reset();
}

TEST_F(NPBase, ConvertingToAnExpressionSendsOneCurve)
{
    startRecording();
    EXPECT_TRUE(widget->convertToExpression());
    ASSERT_EQ(myRecorder.getEntries().size(), 1u);
    const COPUI_RequestRecorder::Entry &entry = myRecorder.getEntries()[0];
    EXPECT_EQ(entry.kind, COPUI_RequestRecorder::SEND);
    EXPECT_EQ(entry.subType, int(OP_ACTION_SET_PARM_CURVE));
    EXPECT_EQ(entry.target, node->getAddress());
    // Without a project nothing goes.
    NP_State loose(nullptr);
    std::unique_ptr<NP_Base> other(NP_ParmCreator::create(node, parm, &loose));
    EXPECT_FALSE(other->convertToExpression());
    EXPECT_EQ(myRecorder.getEntries().size(), 1u);
    other.reset();

    // Delivered, the node's curve has keys at both ends of the project's
    // range and one expression segment between them, whose text is the
    // value the parameter had.
    stopRecording();
    ASSERT_TRUE(parm->setValue(UT_Value(0.05f), UT_Frame(1.0f), true, true));
    EXPECT_TRUE(widget->convertToExpression());
    const UT_FrameRange &range = myProject->getSampleRange();
    ASSERT_NE(parm->getCurve(), nullptr);
    ASSERT_EQ(parm->getCurve()->getNumKeys(), 2u);
    EXPECT_FLOAT_EQ(float(parm->getCurve()->getKey(0).getTime()), float(range.getStart()));
    EXPECT_FLOAT_EQ(float(parm->getCurve()->getKey(1).getTime()), float(range.getLast()));
    at(float(range.getStart()));
    EXPECT_TRUE(widget->isCurrentSegmentExpression());
    auto *expression = dynamic_cast<FC_Expression *>(parm->getCurve()->getSegment(0));
    ASSERT_NE(expression, nullptr);
    UT_CharString text;
    expression->getText(text);
    EXPECT_STREQ(text.buffer(), "0.05");
    float value = 0;
    ASSERT_TRUE(parm->getFloat(value, UT_Frame(float(range.getStart()) + 1.0f)));
    EXPECT_FLOAT_EQ(value, 0.05f);

    // The text is the shortest that gives the value back, without an
    // exponent.
    struct Case
    {
        float value;
        const char *text;
    } cases[] = {{36.0f, "36"}, {-2.5f, "-2.5"}, {1e-7f, "0.0000001"}, {3e10f, "30000001024"}};
    for (const Case &c : cases)
    {
        parm->revertToDefault();
        ASSERT_TRUE(parm->setValue(UT_Value(c.value), UT_Frame(1.0f), true, true));
        ASSERT_TRUE(widget->convertToExpression());
        auto *segment = dynamic_cast<FC_Expression *>(parm->getCurve()->getSegment(0));
        ASSERT_NE(segment, nullptr);
        UT_CharString written;
        segment->getText(written);
        EXPECT_STREQ(written.buffer(), c.text) << c.value;
    }
}

TEST_F(NPBase, TheRowHandsItsCommandsToTheWidget)
{
    UI_Feel *top = widget->createFeels(0, nullptr, false, false);
    ASSERT_NE(dynamic_cast<NP_BaseHierarchy *>(top), nullptr);
    EXPECT_STREQ(top->getHelpKey(), "plate.size");
    startRecording();
    at(3.0f);
    // Each of the row's requests reaches the widget's own call.
    for (int type : {COPUI_Action::ADD_KEY, COPUI_Action::DELETE_KEY,
                     COPUI_Action::DELETE_ALL_KEYS, COPUI_Action::FACTORY_DEFAULT})
    {
        COPUI_Action request(type);
        top->handleMessage(&request);
    }
    UI_ActionSelectMenu other(UI_Action::SELECT_MENU);
    other.setName("wobble");
    top->handleMessage(&other);
    const std::vector<std::string> texts = requests();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].rfind("op_action addkeyparm", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("op_action deletekey", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2].rfind("op_action deleteallkeys", 0), 0u) << texts[2];
    EXPECT_EQ(texts[3].rfind("op_action factory_default", 0), 0u) << texts[3];
    // The row goes with its widget.
    widget.reset();
}

TEST_F(NPBase, ScaledAsFloatToggles)
{
    startRecording();
    UI_ActionToggleValue toggle(UI_Action::TOGGLE_VALUE);
    toggle.setName("Scaled_As_Float_Mode");
    EXPECT_TRUE(widget->handleToggleAction(toggle));
    ASSERT_EQ(requests("set_flag").size(), 1u);
    toggle.setName("something_else");
    EXPECT_FALSE(widget->handleToggleAction(toggle));
    EXPECT_EQ(requests().size(), 1u);
}

// A stand-in editor window, counted while it lives.
struct TEST_Window : public UI_Object
{
    explicit TEST_Window(UI_Value *open) : openValue(open)
    {
        ++alive;
        openValue->setInt(1);
    }
    ~TEST_Window() override { --alive; }
    void closeByUser()
    {
        openValue->setInt(0);
        openValue->changed(this, UI_VALUE_CHANGED);
    }
    UI_Value *openValue;
    static int alive;
    static int raised;
};
int TEST_Window::alive = 0;
int TEST_Window::raised = 0;

TEST_F(NPBase, OneEditorWindowOfAKind)
{
    // The counts start afresh on every run of the test.
    TEST_Window::alive = 0;
    TEST_Window::raised = 0;
    OP_Node *other = makeNode("plate", "b");
    NP_EditorSlot slot;
    slot.open(node, 0);
    EXPECT_EQ(slot.getWindow(), nullptr);  // no editor installed: nothing

    slot.setOpener([](OP_Node *, UI_Value *open, int) -> UI_Object * {
        return new TEST_Window(open);
    }, [](UI_Object *) { ++TEST_Window::raised; });
    slot.open(node, 0);
    auto *first = static_cast<TEST_Window *>(slot.getWindow());
    ASSERT_NE(first, nullptr);
    // The same node raises the open window.
    slot.open(node, 0);
    EXPECT_EQ(slot.getWindow(), first);
    EXPECT_EQ(TEST_Window::raised, 1);
    // Another node: the open one is closed first, one window stays.
    slot.open(other, 0);
    EXPECT_EQ(TEST_Window::alive, 1);
    auto *second = static_cast<TEST_Window *>(slot.getWindow());
    ASSERT_NE(second, nullptr);
    dispatch();
    EXPECT_EQ(slot.getWindow(), second);

    // Closing the current window forgets it.
    second->closeByUser();
    dispatch();
    EXPECT_EQ(slot.getWindow(), nullptr);
    EXPECT_EQ(TEST_Window::alive, 0);

    // A window that closes after another replaced it never takes the new
    // one along.
    slot.open(node, 0);
    auto *third = static_cast<TEST_Window *>(slot.getWindow());
    third->openValue->setInt(0);
    third->openValue->changed(third, UI_VALUE_CHANGED);  // its notice is queued
    slot.open(other, 0);                                  // closes it first
    auto *fourth = slot.getWindow();
    dispatch();
    EXPECT_EQ(slot.getWindow(), fourth);
    EXPECT_EQ(TEST_Window::alive, 1);
    slot.closeAll();
    EXPECT_EQ(TEST_Window::alive, 0);
}

// A list "blurs" of groups of one kind with one member.
PRM_Decl
blursDecl()
{
    auto kinds = [] {
        auto *kind = new PRM_DeclList;
        kind->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("size"), PRM_DeclDefault(0.0f),
                              PRM_DeclRange(), PRM_UI_BY_TYPE));
        auto *list = new PRM_DeclList;
        list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("blur", "Blur"), kind,
                              PRM_UI_BY_TYPE));
        return list;
    };
    auto *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_VAR_LIST, 0, PRM_Name("blurs"), kinds(), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_VAR_LIST, 0, PRM_Name("others"), kinds(), PRM_UI_BY_TYPE));
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

TEST_F(NPBase, EntriesOfOneListReorderByDragAndDrop)
{
    const PRM_Decl decl = blursDecl();
    PRM_ParmGroup group(&decl);
    group.revertToDefault();
    auto *blurs = dynamic_cast<PRM_VarList *>(group.findByName("blurs"));
    auto *others = dynamic_cast<PRM_VarList *>(group.findByName("others"));
    ASSERT_TRUE(blurs && others);
    PRM_Id id(0u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(blurs->addDefaultGroup(id));
    ASSERT_TRUE(others->addDefaultGroup(id));
    NP_Expandable first(node, blurs->getParm(0), state.get());
    NP_Expandable third(node, blurs->getParm(2), state.get());
    NP_Expandable elsewhere(node, others->getParm(0), state.get());

    SI_TextTitleDND indicator;
    EXPECT_TRUE(first.canDrop(third.getAddress(), 0, &indicator));
    EXPECT_TRUE(indicator.getAbove());
    EXPECT_TRUE(third.canDrop(first.getAddress(), 0, &indicator));
    EXPECT_FALSE(indicator.getAbove());
    EXPECT_FALSE(first.canDrop(first.getAddress(), 0, &indicator));
    EXPECT_FALSE(first.canDrop(elsewhere.getAddress(), 0, &indicator));
    // Not a colour widget: a dropped value is refused.
    UI_Value colour(std::vector<float>(4, 0.5f));
    EXPECT_FALSE(first.canDrop(colour.getAddress(), 0, &indicator));

    startRecording();
    first.drop(third.getAddress());   // 2 goes before 0
    third.drop(first.getAddress());   // 0 goes after 2
    elsewhere.drop(first.getAddress());
    ASSERT_EQ(myRecorder.getEntries().size(), 2u);
    for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
    {
        EXPECT_EQ(entry.subType, int(OP_ACTION_MOVE_LIST_PARM));
        EXPECT_EQ(entry.target, node->getAddress());
    }
    EXPECT_EQ(myRecorder.getEntries()[0].text.substr(myRecorder.getEntries()[0].text.size() - 4),
              " 2 0");
    EXPECT_EQ(myRecorder.getEntries()[1].text.substr(myRecorder.getEntries()[1].text.size() - 4),
              " 0 3");

    // Through the widget's tree level, as a drag over the panel goes.
    myRecorder.clear();
    NP_Hierarchy level(&first);
    RE_Event event(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 2, 2);
    EXPECT_EQ(level.dragOver(third.getAddress(), event, &indicator), &level);
    EXPECT_NE(level.dragOver(elsewhere.getAddress(), event, &indicator), &level);
    level.dropped(third.getAddress(), event);
    level.dropped(elsewhere.getAddress(), event);
    ASSERT_EQ(myRecorder.getEntries().size(), 1u);
    EXPECT_EQ(myRecorder.getEntries()[0].subType, int(OP_ACTION_MOVE_LIST_PARM));
}

// The tree level hands the widget the node requests it takes (its made
// items); a preset saved from within the panel is no request of the
// widget's and goes up to the panel like any other.
TEST_F(NPBase, ASavedPresetPassesTheTreeLevelToItsParent)
{
    class Parent : public UI_Container
    {
    public:
        Parent() : UI_Container(nullptr, nullptr, 100, 100) {}
        MSG_Message *handleMessage(MSG_Message *msg) override
        {
            if (msg && msg->getSubTypeTable() == &OP_Action::getTable())
                mySeen.push_back(msg->getSubType());
            return nullptr;
        }
        std::vector<int> mySeen;
    };
    NP_Expandable widget(node, parm, state.get());
    Parent parent;
    NP_Hierarchy level(&widget);
    ASSERT_TRUE(parent.addChild(&level));
    OP_ActionSaveLoad save(MSG_Address(), OP_ACTION_SAVE_PRESET, "/tmp/soft.preset");
    delete level.handleMessage(&save);
    EXPECT_EQ(parent.mySeen, std::vector<int>{int(OP_ACTION_SAVE_PRESET)});
    parent.removeChild(&level);
}

TEST_F(NPBase, TheTreeLevelFollowsTheExpandedFlag)
{
    NP_Expandable widget(node, parm, state.get());
    auto *level = new SI_Hierarchy(0, 0);
    auto *section = new SI_Expandable();
    section->addChild(new UI_Feel(nullptr, 10, 10));
    level->addChild(section);
    widget.attachHierarchy(level, level);
    ASSERT_NE(widget.getExpandedValue(), nullptr);

    parm->setFlag(PRM_Base::FLAG_EXPANDED, true);
    widget.update(nullptr);
    EXPECT_EQ(widget.getExpandedValue()->getInt(), 1);

    // The user folds it: the flag goes to the node.
    startRecording();
    widget.getExpandedValue()->setInt(0);
    widget.getExpandedValue()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    ASSERT_EQ(requests("set_flag").size(), 1u);
    EXPECT_NE(requests("set_flag")[0].find("expanded"), std::string::npos) << requests()[0];
    stopRecording();
    delete level;
    EXPECT_EQ(widget.getHierarchy(), nullptr);
}

} // namespace
