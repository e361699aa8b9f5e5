// The list widgets on real parameter lists: when a static list goes in
// one row, the bare header, the layer selection and the layer toggles as
// the flag requests they post.

#include "CMD_Command.h"
#include "COP_TestNodes.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "NP_Label.h"
#include "NP_State.h"
#include "NP_StaticList.h"
#include "NP_ParmCreator.h"
#include "NP_SizeList.h"
#include "NP_SwitcherMenu.h"
#include "NP_parmListChoices.h"
#include "UI_Switcher.h"
#include "NP_TestSupport.h"
#include "NP_VarList.h"
#include "NP_VarListButtonStrip.h"
#include "NP_VarListTitle.h"
#include "RE_Event.h"
#include "np_LayerButton.h"
#include "OP_NotifyParmOneItem.h"
#include "OP_NotifyParmTwoIndices.h"
#include "SI_Expandable.h"
#include "UI_Action.h"
#include "OP_Action.h"
#include "OP_ActionString.h"
#include "OP_Notify.h"
#include "OP_Node.h"
#include "NP_AnimateControls.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PJ_Project.h"
#include "PRM_ParmGroup.h"
#include "PRM_VarList.h"
#include "UI_ActionToggleValue.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Every member built here is an unflagged float with default 0 and an empty range, so two members
// differ only in name and widget code. The row test relies on that: two members with the same code
// count as alike, and a different code is enough to make them unlike.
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
    // The lists "one", "two" and "mixed" all carry this flag, so what separates them in the row
    // test is the number and likeness of their members. "pair" goes without it on purpose.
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
    // Both members have the same type, flags and default, and only the widget code of y is
    // different. That single difference has to keep this list out of one row, so do not change
    // anything else between the two.
    auto *mixed = new PRM_DeclList;
    mixed->append(member("x", PRM_UI_BY_TYPE));
    mixed->append(member("y", PRM_UI_TOGGLE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, uniform, PRM_Name("mixed"), mixed,
                             PRM_UI_BY_TYPE));
    // One member and no uniform flag leave the list's own widget code as the only thing that can
    // ask for a row.
    auto *pair = new PRM_DeclList;
    pair->append(member("w", PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("pair"), pair,
                             PRM_UI_STATIC_LIST));
    auto *layer = new PRM_DeclList;
    layer->append(member("size", PRM_UI_BY_TYPE));
    // A variable list is declared through the kinds of entry it can take, not through its entries.
    // Each kind is itself a static list. The list starts out empty, and the tests add the three
    // layers they need.
    auto *kinds = new PRM_DeclList;
    kinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0x800000u, PRM_Name("layer", "Layer"), layer,
                           PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_VAR_LIST, 0, PRM_Name("layers"), kinds, PRM_UI_BY_TYPE));
    // The list and both of its members carry the animate flag. The header test needs it for the
    // list's own key button, and the resolution test sets keys on width and height.
    auto *size = new PRM_DeclList;
    for (const char *name : {"width", "height"})
        size->append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name(name), PRM_DeclDefault(8),
                              PRM_DeclRange(), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_ANIMATE, PRM_Name("size", "Size"),
                             size, PRM_UI_SIZE_LIST));
    // One page is a plain float and the other a list of two, so the switcher has to tell pages
    // from children: two pages, but three children, a, p and q.
    auto *pages = new PRM_DeclList;
    pages->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("a", "First"), PRM_DeclDefault(0.0f),
                           PRM_DeclRange(), PRM_UI_BY_TYPE));
    auto *second = new PRM_DeclList;
    second->append(member("p", PRM_UI_BY_TYPE));
    second->append(member("q", PRM_UI_BY_TYPE));
    pages->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("b", ""), second, PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("pages"), pages,
                             PRM_UI_SWITCHER_MENU));
    // Keys on the first member only.
    auto *firstKeys = new PRM_DeclList;
    // This has the shape of "size", a flagged list over two flagged members, so the header test
    // can set the two side by side. The extra flag on this list is what moves the key button to
    // the first member.
    for (const char *name : {"fx", "fy"})
        firstKeys->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(name),
                                   PRM_DeclDefault(0.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0x10000000u | PRM_FLAG_ANIMATE,
                             PRM_Name("firstkeys", "First Keys"), firstKeys, PRM_UI_BY_TYPE));
    // The same layers without header and strip.
    auto *bareLayer = new PRM_DeclList;
    // The member is the same as in "layers", but the variable list carries the flag that makes its
    // widget come up without a button strip. The notice test runs over both lists and expects the
    // same behaviour apart from that row.
    bareLayer->append(member("size", PRM_UI_BY_TYPE));
    auto *bareKinds = new PRM_DeclList;
    bareKinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("layer", "Layer"), bareLayer,
                               PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_VAR_LIST, PRM_FLAG_LABEL_IS_VALUE, PRM_Name("bare"),
                             bareKinds, PRM_UI_BY_TYPE));
    // Layers whose member reads the output of the layer's index.
    auto *outLayer = new PRM_DeclList;
    // The flag sits on the member, not on the layer. Within its layer gain is parameter 0 every
    // time, so the output index can only come from the position of the layer that holds it.
    outLayer->append(PRM_Decl(PRM_TYPE_FLOAT, 0x4000u, PRM_Name("gain"), PRM_DeclDefault(0.0f),
                              PRM_DeclRange(), PRM_UI_BY_TYPE));
    auto *outKinds = new PRM_DeclList;
    outKinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("out", "Out"), outLayer,
                              PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_VAR_LIST, 0, PRM_Name("outputs"), outKinds,
                             PRM_UI_BY_TYPE));
    // The tests look these lists up by name and not by position, so another list can be appended
    // without upsetting them. Renaming one breaks its lookup.
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

// Three outputs: output i has i + 1 channels and samples 1 to 10 (i + 1).
class ThreeOutputs : public COP_TestSource
{
public:
    using COP_TestSource::COP_TestSource;
    // Only a context that refers to an output carries an output index; any other kind of reference
    // is answered as output 0, with one channel. Index 2 gives three channels.
    bool computeInfo(IM_ImgDesc &desc, const IM_Context &context) override
    {
        const int i = context.getReferenceKind() == IM_Context::OUTPUT ? context.getReferenceIndex() : 0;
        desc = IM_ImgDesc(IM_Region(64, 32), 0, i + 1);
        return true;
    }
    // This uses the same fallback to output 0 as computeInfo, so the channel count and the range
    // describe the same output. Index 1 gives frames 1 to 20.
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override
    {
        const int i = kind == IM_Context::OUTPUT ? index : 0;
        range = UT_FrameRange(UT_Frame(1.0f), UT_Frame(float(10 * (i + 1))));
        return true;
    }
};

// Each test gets a fresh parameter group built from the same declaration, set to its defaults. The
// group is separate from the node: widgets read their parameters from the group but address their
// requests to the node, and the tests compare what was recorded.
class NPLists : public NP_Fixture
{
protected:
    // The base set-up has to run first, because the environment and makeNode come from it. If the
    // node cannot be made, the assertion ends set-up before the group exists, and the test body is
    // not run.
    void SetUp() override
    {
        NP_Fixture::SetUp();
        state = std::make_unique<NP_State>(myEnv.get());
        node = makeNode("plate", "a");
        ASSERT_NE(node, nullptr);
        group = std::make_unique<PRM_ParmGroup>(&decl);
        group->revertToDefault();
    }
    // The state was made from the base's environment, so it is released before the base tears that
    // down. Widgets are locals of the tests and are gone by now, which matters because they were
    // given the node, the parameters and the state.
    void TearDown() override
    {
        group.reset();
        state.reset();
        NP_Fixture::TearDown();
    }
    // Each call builds a new widget that the caller owns. The children are there once initialize
    // has run, so callers may count them or fetch them straight away.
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
        // The spaces around the word keep out flags whose name merely contains it. The state is
        // read from the last four characters: a text ending in "true" gives true, anything else
        // false. The match guarantees at least ten characters, so the subtraction cannot wrap.
        for (const std::string &text : requests("set_flag"))
            if (text.find(" selected ") != std::string::npos)
                out.push_back(text.compare(text.size() - 4, 4, "true") == 0);
        return out;
    }

    // The group is given the address of this member. It is declared ahead of the group so that it
    // is destroyed after it, since members go in reverse order.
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
        // The state is shared by all widgets, so each row sets it before building its own. A value
        // left over from the row before would otherwise decide the result.
        state->setScrollArea(row.scrollArea);
        EXPECT_EQ(list(row.name)->decideOneRow(), row.oneRow) << row.name << row.scrollArea;
    }
    // The last row left the scroll area on, and the list still has both children: the layout
    // choice does not change how many there are.
    EXPECT_EQ(list("two")->getNumChildren(), 2);
}

TEST_F(NPLists, TheBareHeaderIsTheTitle)
{
    std::unique_ptr<NP_StaticList> two = list("two");
    // The label takes the caller's look kind (a curve row asks for 2).
    for (int kind : {17, 2})
    {
        // No parent is passed, so the test owns the header and frees it at the end of each round.
        // The same widget then builds another one with the other look kind.
        std::unique_ptr<UI_Feel> header(two->buildHeader(nullptr, false, kind));
        auto *label = dynamic_cast<NP_Label *>(header.get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLookKind(), kind);
    }
}

// A list whose key actions go to its first member hands the header's key
// button to that member.
TEST_F(NPLists, FirstMemberOnlyListGivesItTheHeadersKeyButton)
{
    std::unique_ptr<NP_StaticList> keyed = list("firstkeys");
    ASSERT_EQ(keyed->getNumChildren(), 2);
    std::unique_ptr<UI_Feel> header(keyed->buildHeader(nullptr, true, 17));
    ASSERT_NE(header, nullptr);
    // The controls are asked for only after buildHeader, and from the first child, although the
    // header was built by the list. Their widget has to be that child as well, while the list and
    // the second child stay without controls.
    NP_AnimateControls *controls = keyed->getChild(0)->getAnimateControls();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->getWidget(), keyed->getChild(0));
    EXPECT_EQ(keyed->getAnimateControls(), nullptr);
    EXPECT_EQ(keyed->getChild(1)->getAnimateControls(), nullptr);
    // The button lies in the header.
    bool inHeader = false;
    // The button may be nested at any depth in the header, so the loop climbs from it through its
    // parents and looks for the header among them.
    for (UI_Feel *f = controls; f; f = f->getParent())
        inHeader = inHeader || f == header.get();
    EXPECT_TRUE(inHeader);

    // Without the flag the list's own button goes there.
    std::unique_ptr<NP_StaticList> size = list("size");
    std::unique_ptr<UI_Feel> plain(size->buildHeader(nullptr, true, 17));
    ASSERT_NE(size->getAnimateControls(), nullptr);
    EXPECT_EQ(size->getAnimateControls()->getWidget(), size.get());
}

// A member flagged to read its layer's output reads the output of the
// layer's index: channels and range of output 0, 1 and 2 for the three
// layers.
TEST_F(NPLists, AMemberReadsTheOutputOfItsLayer)
{
    // The type has to be registered before makeNode can create a node of it.
    COPaddTestType<ThreeOutputs>("threeout", "Three Outputs", 0, 0, 3, 3);
    OP_Node *three = makeNode("threeout", "three");
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->getNumOutputs(), 3u);
    auto *outputs = dynamic_cast<PRM_VarList *>(group->findByName("outputs"));
    ASSERT_NE(outputs, nullptr);
    // Each of these variable lists declares a single kind, so the same id serves for all three
    // additions.
    PRM_Id id(0u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(outputs->addDefaultGroup(id));
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        auto *layer = dynamic_cast<PRM_List *>(outputs->getParm(unsigned(i)));
        ASSERT_NE(layer, nullptr);
        // The widget gets the three-output node, while its parameter comes from the fixture's
        // group. Layer 0 would pass even if the index were ignored, because the source falls back
        // to output 0. Layers 1 and 2 prove the point, with 2 and 3 channels and last frames 20
        // and 30.
        TEST_CountingWidget widget(three, layer->getParm(0), state.get());
        EXPECT_EQ(widget.getNumChannels(), i + 1);
        UT_Frame first, last;
        ASSERT_TRUE(widget.getFrameRange(first, last));
        EXPECT_EQ(last, UT_Frame(float(10 * (i + 1))));
    }
}

TEST_F(NPLists, LayerSelectionAndToggles)
{
    auto *layers = dynamic_cast<PRM_VarList *>(group->findByName("layers"));
    ASSERT_NE(layers, nullptr);
    PRM_Id id(0u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(layers->addDefaultGroup(id));
    // The flags are set directly on the parameters, which gives every row below the same start:
    // layers 0 and 2 selected, layer 1 not.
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
    // The requests are recorded and do not change the flags, so each row starts from the same
    // selection and the order of rows does not matter. A plain press on the middle layer clears 0,
    // clears 2 and then selects 1, hence false, false, true.
    const std::vector<Row> rows = {
        {&middle, false, false, {false, false, true}},  // plain: the others go first
        {&middle, true, false, {true}},                 // Shift adds
        {&middle, false, true, {true}},                 // Ctrl toggles on
        {&first, false, true, {false}},                 // and off
        {&first, false, false, {false}},  // selected already: only the other goes
    };
    for (const Row &row : rows)
    {
        // Recording restarts for each row, so that selections() sees the requests of this one
        // press only.
        startRecording();
        row.layer->selectEntry(row.shift, row.ctrl);
        EXPECT_EQ(selections(), row.sent) << row.shift << row.ctrl << myRecorder.texts();
        for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
            EXPECT_EQ(entry.target, node->getAddress());
        stopRecording();
    }

    // A layer's header carries its title, which selects it when pressed.
    std::unique_ptr<UI_Feel> header(middle.buildHeader(nullptr, false, 17));
    ASSERT_NE(header, nullptr);
    NP_VarListTitle *title = nullptr;
    // The title is not a direct child of the header. It is looked for as the last child of each
    // container inside it, and the search ends at the first one found.
    if (auto *row = dynamic_cast<UI_Container *>(header.get()))
        for (int i = 0; i < row->getNumChildren() && !title; ++i)
            if (auto *inner = dynamic_cast<UI_Container *>(row->getChild(i)))
                title = dynamic_cast<NP_VarListTitle *>(
                    inner->getChild(inner->getNumChildren() - 1));
    ASSERT_NE(title, nullptr);
    startRecording();
    // The middle layer is still unselected, so a press with Ctrl turns it on with a single
    // request. A plain press would send three and show less clearly that the modifier is passed
    // on.
    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::CTRL_KEY, 2, 2);
    title->titlePressed(press);
    EXPECT_EQ(selections(), (std::vector<bool>{true}));
    stopRecording();

    // The layer toggles post the flag's new state; other names go on.
    startRecording();
    // The action's name is capitalised while the request is expected to hold the flag in lower
    // case.
    UI_ActionToggleValue visible(UI_Action::TOGGLE_VALUE);
    visible.setName("Visible");
    visible.setToggle(UI_ActionToggleValue::TOGGLE);
    EXPECT_TRUE(middle.handleToggleAction(visible));
    ASSERT_EQ(requests("set_flag").size(), 1u);
    EXPECT_NE(requests("set_flag")[0].find("visible"), std::string::npos) << requests()[0];
    UI_ActionToggleValue other(UI_Action::TOGGLE_VALUE);
    // An unknown name returns false and posts nothing. The recording was not restarted, so the
    // total has to stay at the one request made by the first toggle.
    other.setName("wobble");
    EXPECT_FALSE(middle.handleToggleAction(other));
    EXPECT_EQ(requests().size(), 1u);
    stopRecording();
}

TEST_F(NPLists, VariableListsFollowTheirNotices)
{
    for (const char *name : {"layers", "bare"})
    {
        auto *layers = dynamic_cast<PRM_VarList *>(group->findByName(name));
        ASSERT_NE(layers, nullptr);
        PRM_Id id(0u);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(layers->addDefaultGroup(id));
        NP_VarList widget(node, layers, state.get());
        widget.initialize();
        ASSERT_NE(widget.createFeels(0, nullptr, false, false), nullptr);
        SI_Expandable *rows = widget.getExpandable();
        ASSERT_NE(rows, nullptr);
        const bool strip = widget.getButtonStrip() != nullptr;
        EXPECT_EQ(strip, std::string(name) == "layers");
        // With the strip the three entries take rows 2 to 4 out of five; without it they take rows
        // 1 to 3 out of four.
        const int first = strip ? 2 : 1;  // after the label and the strip's row
        ASSERT_EQ(rows->getNumChildren(), first + 3);
        // This gives the widget's children as positions in the parameter list. The notices are
        // handed to the widget alone and the parameter list is never reordered, so its positions
        // serve as fixed names for the entries.
        auto order = [&] {
            std::vector<int> out;
            for (NP_Base *child : widget.getChildren())
                for (unsigned i = 0; i < layers->getNumParms(); ++i)
                    if (child->getParm() == layers->getParm(i))
                        out.push_back(int(i));
            return out;
        };
        // The children and the visible rows are kept in separate containers, and a move has to
        // change both alike. This checks that row first + i belongs to child i.
        auto rowsInOrder = [&] {
            for (int i = 0; i < widget.getNumChildren(); ++i)
                if (rows->getChild(first + i) != widget.getChild(i)->getTopFeel())
                    return false;
            return true;
        };

        // An entry already shown gets no second row.
        OP_NotifyParmOneItem added(node->getAddress(), OP_NOTIFY_LIST_ITEM_ADDED,
                                   layers->getId(), layers->getParm(1)->getId());
        widget.itemAdded(added);
        EXPECT_EQ(widget.getNumChildren(), 3);
        EXPECT_EQ(rows->getNumChildren(), first + 3);

        // The target is a position counted before the entry is taken out. Moving 0 to 2 puts entry
        // 0 in front of the one that stood at 2, so 0, 1, 2 becomes 1, 0, 2 and not 1, 2, 0.
        OP_NotifyParmTwoIndices down(node->getAddress(), OP_NOTIFY_LIST_ITEM_MOVED,
                                     layers->getId(), 0, 2);
        widget.itemMoved(down);
        EXPECT_EQ(order(), (std::vector<int>{1, 0, 2})) << name;
        EXPECT_TRUE(rowsInOrder()) << name;
        // Positions now refer to the order after the first move. The last of 1, 0, 2 goes to the
        // front, which gives 2, 1, 0.
        OP_NotifyParmTwoIndices up(node->getAddress(), OP_NOTIFY_LIST_ITEM_MOVED,
                                   layers->getId(), 2, 0);
        widget.itemMoved(up);
        EXPECT_EQ(order(), (std::vector<int>{2, 1, 0})) << name;
        EXPECT_TRUE(rowsInOrder()) << name;
        // Past the end nothing moves.
        OP_NotifyParmTwoIndices beyond(node->getAddress(), OP_NOTIFY_LIST_ITEM_MOVED,
                                       layers->getId(), 3, 0);
        widget.itemMoved(beyond);
        EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));

        // The add buttons name their layer kind; move_item does nothing.
        if (strip)
        {
            ASSERT_EQ(widget.getButtonStrip()->getNumChildren(), 1);
            auto *add = dynamic_cast<np_LayerButton *>(widget.getButtonStrip()->getChild(0));
            ASSERT_NE(add, nullptr);
            EXPECT_STREQ(add->getTag(), "Add Layer layer");
        }
        startRecording();
        EXPECT_TRUE(widget.handleMoveItem(UI_Action(UI_Action::MOVE_ITEM)));
        EXPECT_TRUE(requests().empty());

        // "createitem" for this list asks the node for a layer of a
        // declared kind; another node type's is not this widget's.
        UT_CharString path;
        // The text of the action has three parts split by colons: the node type, the full path of
        // the list and the kind. The path is taken from the list itself, so the same code serves
        // both names of the loop.
        layers->getFullPath(path);
        const std::string prefix = std::string("plate:") + path.buffer() + ":";
        struct Item
        {
            std::string text;
            bool handled, queried;
        };
        const Item items[] = {
            {prefix + "layer", true, true},
            {prefix + "circle", true, false},  // no such kind: handled, nothing asked
            {std::string("other:") + path.buffer() + ":layer", false, false},
        };
        for (const Item &item : items)
        {
            // One recording runs across all the items, so it is emptied here to count only what
            // the current item causes.
            myRecorder.clear();
            OP_ActionString create(MSG_Address(), OP_ACTION_CREATE_ITEM, item.text.c_str());
            EXPECT_EQ(widget.createItem(create), item.handled) << item.text;
            EXPECT_EQ(myRecorder.getEntries().size(), item.queried ? 1u : 0u) << item.text;
            if (item.queried)
            {
                EXPECT_EQ(myRecorder.getEntries()[0].kind, COPUI_RequestRecorder::QUERY);
                EXPECT_NE(myRecorder.getEntries()[0].text.find("addlistprm"), std::string::npos)
                    << myRecorder.getEntries()[0].text;
            }
        }
        stopRecording();
    }
}

// A real node type's add-layer button runs the command its type registered
// for the kind, and the text that command carries is one the list's widget
// takes: it asks the node for a new layer.
TEST_F(NPLists, AnAddLayerButtonAsksTheNodeForALayer)
{
    // Here the list belongs to the node itself and not to the fixture's group, so the button, its
    // command and the list come from a registered type.
    OP_Node *track = makeNode("track", "t");
    ASSERT_NE(track, nullptr);
    PRM_Base *points = track->getParmList("points");
    ASSERT_NE(points, nullptr);
    NP_VarList widget(track, points, state.get());
    widget.initialize();
    ASSERT_NE(widget.createFeels(0, nullptr, false, false), nullptr);
    ASSERT_NE(widget.getButtonStrip(), nullptr);
    ASSERT_EQ(widget.getButtonStrip()->getNumChildren(), 1);
    auto *add = dynamic_cast<np_LayerButton *>(widget.getButtonStrip()->getChild(0));
    ASSERT_NE(add, nullptr);
    EXPECT_STREQ(add->getTag(), "Add Point layer");
    ASSERT_NE(add->getCommand(), nullptr);
    const std::string text = add->getCommand()->getCommandText();
    const std::string head = "op_action createitem ";
    // The head is cut off below to leave just the argument that the action carries. This assertion
    // makes sure the text really begins with it, so the cut removes nothing else.
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;

    startRecording();
    myRecorder.clear();
    OP_ActionString create(MSG_Address(), OP_ACTION_CREATE_ITEM, text.substr(head.size()).c_str());
    EXPECT_TRUE(widget.createItem(create)) << text;
    ASSERT_EQ(myRecorder.getEntries().size(), 1u) << text;
    EXPECT_NE(myRecorder.getEntries()[0].text.find("addlistprm"), std::string::npos)
        << myRecorder.getEntries()[0].text;
    stopRecording();
}

TEST_F(NPLists, AResolutionSetsBothMembersOrNothing)
{
    auto *size = dynamic_cast<PRM_List *>(group->findByName("size"));
    ASSERT_NE(size, nullptr);
    // The widget is made through the creator and not directly, so the test also covers the choice
    // of NP_SizeList for the list's widget code.
    std::unique_ptr<NP_Base> made(NP_ParmCreator::create(node, size, state.get()));
    auto *widget = dynamic_cast<NP_SizeList *>(made.get());
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->createFeels(0, nullptr, false, false), nullptr);
    EXPECT_TRUE(widget->isOneRow());
    ASSERT_NE(widget->getAnimateControls(), nullptr);
    auto *width = dynamic_cast<PRM_Parm *>(size->getParm(0));
    auto *height = dynamic_cast<PRM_Parm *>(size->getParm(1));
    ASSERT_TRUE(width && height);
    struct Row
    {
        bool animated, autoKey;
        std::vector<std::string> sent;
    };
    const std::vector<Row> rows = {
        {false, false, {"beginbloc", "setparm", "setparm", "endbloc"}},
        {true, false, {}},  // between keys without auto-key: nothing at all
        {true, true, {"beginbloc", "addkeyparm", "addkeyparm", "endbloc"}},
    };
    for (const Row &row : rows)
    {
        for (PRM_Parm *member : {width, height})
        {
            // Both members go back to their defaults first, so no row depends on values or keys
            // set by an earlier one.
            member->revertToDefault();
            if (row.animated)
            {
                ASSERT_TRUE(member->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
                ASSERT_TRUE(member->setKey(UT_Value(2.0f), UT_Frame(20.0f), true));
            }
        }
        // Sample 15 lies between the keys at 10 and 20, so in the animated rows neither member has
        // a key at the current sample.
        myProject->setCurrentSample(UT_Frame(15.0f));
        state->setAutoKey(row.autoKey);
        startRecording();
        widget->applyResolution(720, 486);
        std::vector<std::string> words;
        // The first ten characters are skipped and the text up to the next space is the command
        // word. If no space follows, find returns npos and the rest is taken whole, so a command
        // without arguments still comes out right.
        for (const std::string &text : requests())
            words.push_back(text.substr(10, text.find(' ', 10) - 10));
        EXPECT_EQ(words, row.sent) << row.animated << row.autoKey << myRecorder.texts();
        if (!row.sent.empty())
        {
            // Request 0 opens the block, so the width is in request 1 and the height in request 2.
            EXPECT_NE(requests()[1].find("720"), std::string::npos) << requests()[1];
            EXPECT_NE(requests()[2].find("486"), std::string::npos) << requests()[2];
        }
        stopRecording();
    }
}

TEST_F(NPLists, ASwitcherHasAPagePerEntry)
{
    std::unique_ptr<NP_Base> made(
        NP_ParmCreator::create(node, group->findByName("pages"), state.get()));
    auto *widget = dynamic_cast<NP_SwitcherMenu *>(made.get());
    ASSERT_NE(widget, nullptr);
    // A member that is a list gives one child per sub-member.
    EXPECT_EQ(widget->getNumChildren(), 3);
    // The counts below have to be the same in both rounds. If the second build added to the first,
    // there would be four pages and four choices.
    for (int build = 0; build < 2; ++build)  // a second build starts afresh
    {
        ASSERT_NE(widget->createFeels(0, nullptr, false, false), nullptr);
        ASSERT_NE(widget->getSwitcher(), nullptr);
        EXPECT_EQ(widget->getSwitcher()->getNumChildren(), 2);
        // The page of the list entry is a container holding the widgets of p and q, which is how
        // three children fit on two pages.
        auto *second = dynamic_cast<UI_Container *>(widget->getSwitcher()->getChild(1));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->getNumChildren(), 2);
        EXPECT_EQ(widget->getChoices()->getNumItems(), 2);
        EXPECT_STREQ(widget->getChoices()->getItemLabel(0), "First");
        EXPECT_STREQ(widget->getChoices()->getItemLabel(1), "b");  // the name without a label
    }
}

TEST_F(NPLists, ADroppedColourSetsOnlyTheEntriesThatExist)
{
    std::unique_ptr<NP_StaticList> two = list("two");
    startRecording();
    // The colour has four components but the list only two entries: x takes 0.25, y takes 0.5, and
    // the last two are dropped without a request.
    UI_Value colour(std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f});
    two->dropValue(&colour);
    std::vector<std::string> words;
    for (const std::string &text : requests())
        words.push_back(text.substr(10, text.find(' ', 10) - 10));
    // Both values travel inside one block, as with a resolution, and exactly two setparm requests
    // show that nothing was sent for the missing entries.
    EXPECT_EQ(words, (std::vector<std::string>{"beginbloc", "setparm", "setparm", "endbloc"}));
    ASSERT_EQ(requests().size(), 4u);
    EXPECT_NE(requests()[1].find("0.25"), std::string::npos) << requests()[1];
    EXPECT_NE(requests()[2].find("0.5"), std::string::npos) << requests()[2];
    stopRecording();
}

} // namespace
