// The list widgets on real parameter lists: when a static list goes in
// one row, the bare header, the layer selection and the layer toggles as
// the flag requests they post.

#include "NP_Label.h"
#include "NP_State.h"
#include "NP_StaticList.h"
#include "NP_TestSupport.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_ParmGroup.h"
#include "PRM_VarList.h"
#include "UI_ActionToggleValue.h"

#include <memory>
#include <string>
#include <vector>

namespace {

PRM_Decl
member(const char *name, int code)
{
    return PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name(name), PRM_DeclDefault(0.0f), PRM_DeclRange(),
                    code);
}

// A node of lists: "one" (a uniform list of one member), "two" (two alike),
// "mixed" (two unlike), "pair" (code 27) and "layers" (a variable list).
PRM_Decl
listsDecl()
{
    const unsigned uniform = 0x20000000u;
    auto *members = new PRM_DeclList;
    auto *one = new PRM_DeclList;
    one->append(member("a", PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, uniform, PRM_Name("one"), one,
                             PRM_UI_BY_TYPE));
    auto *two = new PRM_DeclList;
    two->append(member("x", PRM_UI_BY_TYPE));
    two->append(member("y", PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, uniform, PRM_Name("two"), two,
                             PRM_UI_BY_TYPE));
    auto *mixed = new PRM_DeclList;
    mixed->append(member("x", PRM_UI_BY_TYPE));
    mixed->append(member("y", PRM_UI_TOGGLE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, uniform, PRM_Name("mixed"), mixed,
                             PRM_UI_BY_TYPE));
    auto *pair = new PRM_DeclList;
    pair->append(member("w", PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("pair"), pair,
                             PRM_UI_STATIC_LIST));
    auto *layer = new PRM_DeclList;
    layer->append(member("size", PRM_UI_BY_TYPE));
    auto *kinds = new PRM_DeclList;
    kinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0x800000u, PRM_Name("layer", "Layer"), layer,
                           PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_VAR_LIST, 0, PRM_Name("layers"), kinds, PRM_UI_BY_TYPE));
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

class NPLists : public NP_Fixture
{
protected:
    void SetUp() override
    {
        NP_Fixture::SetUp();
        state = std::make_unique<NP_State>(myEnv.get());
        node = makeNode("plate", "a");
        ASSERT_NE(node, nullptr);
        group = std::make_unique<PRM_ParmGroup>(&decl);
        group->revertToDefault();
    }
    void TearDown() override
    {
        group.reset();
        state.reset();
        NP_Fixture::TearDown();
    }
    std::unique_ptr<NP_StaticList> list(const char *name)
    {
        auto widget = std::make_unique<NP_StaticList>(node, group->findByName(name), state.get());
        widget->initialize();
        return widget;
    }
    // The "set_flag selected" requests in order, as the states they ask.
    std::vector<bool> selections() const
    {
        std::vector<bool> out;
        for (const std::string &text : requests("set_flag"))
            if (text.find(" selected ") != std::string::npos)
                out.push_back(text.compare(text.size() - 4, 4, "true") == 0);
        return out;
    }

    const PRM_Decl decl = listsDecl();
    std::unique_ptr<PRM_ParmGroup> group;
    std::unique_ptr<NP_State> state;
    OP_Node *node = nullptr;
};

TEST_F(NPLists, WhichStaticListsGoInOneRow)
{
    struct Row
    {
        const char *name;
        bool scrollArea;
        bool oneRow;
    };
    const Row rows[] = {
        {"one", false, false},  // fewer than two members: never by the uniform rule
        {"two", false, true},
        {"two", true, false},   // inside a scroll area the tree stays
        {"mixed", false, false},
        {"pair", true, true},   // its widget code asks for the row
    };
    for (const Row &row : rows)
    {
        state->setScrollArea(row.scrollArea);
        EXPECT_EQ(list(row.name)->decideOneRow(), row.oneRow) << row.name << row.scrollArea;
    }
    EXPECT_EQ(list("two")->getNumChildren(), 2);
}

TEST_F(NPLists, TheBareHeaderIsTheTitle)
{
    std::unique_ptr<NP_StaticList> two = list("two");
    std::unique_ptr<UI_Feel> header(two->buildHeader(nullptr, false, 17));
    EXPECT_NE(dynamic_cast<NP_Label *>(header.get()), nullptr);
}

TEST_F(NPLists, LayerSelectionAndToggles)
{
    auto *layers = dynamic_cast<PRM_VarList *>(group->findByName("layers"));
    ASSERT_NE(layers, nullptr);
    PRM_Id id(0u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(layers->addDefaultGroup(id));
    layers->getParm(0)->setFlag(PRM_Base::FLAG_SELECTED, true);
    layers->getParm(2)->setFlag(PRM_Base::FLAG_SELECTED, true);
    NP_StaticList middle(node, layers->getParm(1), state.get());
    NP_StaticList first(node, layers->getParm(0), state.get());
    struct Row
    {
        NP_StaticList *layer;
        bool shift, ctrl;
        std::vector<bool> sent;  // the other layers' first, in list order
    };
    const std::vector<Row> rows = {
        {&middle, false, false, {false, false, true}},  // plain: the others go first
        {&middle, true, false, {true}},                 // Shift adds
        {&middle, false, true, {true}},                 // Ctrl toggles on
        {&first, false, true, {false}},                 // and off
        {&first, false, false, {false}},  // selected already: only the other goes
    };
    for (const Row &row : rows)
    {
        startRecording();
        row.layer->selectEntry(row.shift, row.ctrl);
        EXPECT_EQ(selections(), row.sent) << row.shift << row.ctrl << myRecorder.texts();
        for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
            EXPECT_EQ(entry.target, node->getAddress());
        stopRecording();
    }

    // The layer toggles post the flag's new state; other names go on.
    startRecording();
    UI_ActionToggleValue visible(UI_Action::TOGGLE_VALUE);
    visible.setName("Visible");
    visible.setToggle(UI_ActionToggleValue::TOGGLE);
    EXPECT_TRUE(middle.handleToggleAction(visible));
    ASSERT_EQ(requests("set_flag").size(), 1u);
    EXPECT_NE(requests("set_flag")[0].find("visible"), std::string::npos) << requests()[0];
    UI_ActionToggleValue other(UI_Action::TOGGLE_VALUE);
    other.setName("wobble");
    EXPECT_FALSE(middle.handleToggleAction(other));
    EXPECT_EQ(requests().size(), 1u);
    stopRecording();
}

} // namespace
