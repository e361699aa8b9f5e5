// The parameter and input/output browsers: shared tick states, the trees
// they build from the state's nodes, and the notifications that keep
// several browsers on one state in step; on a running X server.

#include "COPUI_IOBrowser.h"
#include "COPUI_IONode.h"
#include "COPUI_IOState.h"
#include "COPUI_IOToggle.h"
#include "COPUI_NotifyIOBrowser.h"
#include "COPUI_NotifyParmBrowser.h"
#include "COPUI_ParmBrowser.h"
#include "COPUI_ParmNode.h"
#include "COPUI_ParmState.h"
#include "COPUI_ParmToggle.h"
#include "COPUI_WidgetTestSupport.h"
#include "COP_TestNodes.h"
#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "SI_Button.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Notify.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"

#include <string>
#include <vector>

namespace {

// Records the browser notifications it hears.
class TEST_Listener : public UI_Object
{
public:
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (auto *parm = dynamic_cast<COPUI_NotifyParmBrowser *>(msg))
            parms.push_back({parm->getSender().getValue(), parm->getParm().getValue()});
        else if (auto *io = dynamic_cast<COPUI_NotifyIOBrowser *>(msg))
            ios.push_back({io->getSender().getValue(), uint32_t(io->getIndex())});
        return UI_Object::handleMessage(msg);
    }
    std::vector<std::pair<uint32_t, uint32_t>> parms;
    std::vector<std::pair<uint32_t, uint32_t>> ios;
};

PRM_Decl
floatDecl(const char *name, const char *label, unsigned flags = 0)
{
    return PRM_Decl(PRM_TYPE_FLOAT, flags, PRM_Name(name, label), PRM_DeclDefault(0.0f),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

PRM_Decl
groupDecl(const char *name, unsigned flags, std::vector<PRM_Decl> members)
{
    PRM_DeclList *list = new PRM_DeclList;
    for (const PRM_Decl &d : members)
        list->append(d);
    return PRM_Decl(PRM_TYPE_STATIC_LIST, flags, PRM_Name(name), list, PRM_UI_BY_TYPE);
}

class COPUIBrowsers : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        PRM_DeclList parms;
        parms.append(floatDecl("visible", "Visible One"));
        parms.append(floatDecl("hid", "Hidden", PRM_FLAG_HIDDEN));
        // Shown although its last member is hidden.
        parms.append(groupDecl("grp", 0,
                               {floatDecl("a", ""), floatDecl("b", "B", PRM_FLAG_HIDDEN)}));
        // Left out: nothing in it shows.
        parms.append(groupDecl("allhid", 0,
                               {floatDecl("h1", "H1", PRM_FLAG_HIDDEN),
                                floatDecl("h2", "H2", PRM_FLAG_HIDDEN)}));
        // Shown folded.
        parms.append(groupDecl("folded", 1u << 26, {floatDecl("c", "C")}));
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestFilter>,
            new OP_Operator("ptype", "PType", &parms, nullptr, "", 2, 2, 1, 1, 0), nullptr));
        COPaddTestType<COP_TestFilter>("tsrc", "Src", 0, 0, 1, 1);
    }

    // The labels of the toggles of a section, depth first, a group's
    // toggle followed by its members in brackets ("-" before a folded
    // group's bracket).
    static std::string tree(UI_Feel *feel)
    {
        std::string out;
        auto *container = dynamic_cast<UI_Container *>(feel);
        for (int i = 0; container && i < container->getNumChildren(); ++i)
        {
            UI_Feel *child = container->getChild(i);
            if (auto *toggle = dynamic_cast<COPUI_ParmToggle *>(child))
                out += std::string(textOf(toggle->getButton())) + " ";
            else if (auto *h = dynamic_cast<SI_Hierarchy *>(child))
            {
                for (int j = 0; j < h->getNumChildren(); ++j)
                {
                    auto *section = dynamic_cast<SI_Expandable *>(h->getChild(j));
                    auto *title = dynamic_cast<COPUI_ParmToggle *>(section->getChild(0));
                    out += std::string(textOf(title->getButton())) +
                           (section->isExpanded() ? "[" : "-[");
                    // The members after the title.
                    std::string inner = tree(section);
                    out += inner.substr(inner.find(' ') + 1) + "] ";
                }
            }
        }
        return out;
    }
    // The section of the node's entry in a browser.
    static SI_Expandable *nodeSection(SI_ScrollFinite &browser, int index)
    {
        UI_ScrollFinite *area = browser.getScrollArea();
        auto *h = area ? dynamic_cast<SI_Hierarchy *>(area->getChild(index)) : nullptr;
        return h ? dynamic_cast<SI_Expandable *>(h->getChild(0)) : nullptr;
    }
    static COPUI_ParmToggle *toggleOf(SI_Expandable *section, const char *label)
    {
        for (int i = 1; section && i < section->getNumChildren(); ++i)
        {
            auto *toggle = dynamic_cast<COPUI_ParmToggle *>(section->getChild(i));
            if (toggle && std::string(textOf(toggle->getButton())) == label)
                return toggle;
        }
        return nullptr;
    }
    static void flip(UI_Value *value, int to)
    {
        value->setInt(to);
        value->changed(nullptr, 1);
        SIdispatch();
    }
};

} // namespace

TEST_F(COPUIBrowsers, ParameterTreeAndSharedTicks)
{
    OP_Node *node = makeNode("ptype", "n1");
    OP_Node *twin = makeNode("ptype", "n1");
    COPUI_ParmState state;
    TEST_Listener listener;
    state.addListener(listener.getAddress());
    COPUI_ParmBrowser one(&state);
    COPUI_ParmBrowser two(&state);
    EXPECT_EQ(one.getState(), &state);

    state.addNode(node);
    state.addNode(twin);  // the same name: nothing changes
    ASSERT_EQ(state.getNodes().size(), 1u);
    EXPECT_EQ(state.getNodes().begin()->second, node);
    EXPECT_EQ(one.getScrollArea()->getNumChildren(), 0);
    state.sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
    ASSERT_EQ(one.getScrollArea()->getNumChildren(), 1);
    SI_Expandable *a = nodeSection(one, 0);
    SI_Expandable *b = nodeSection(two, 0);
    ASSERT_TRUE(a && b);
    auto *title = dynamic_cast<COPUI_ParmNode *>(a->getChild(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getNode(), node);
    // Hidden parameters and all-hidden groups left out; a group's members
    // follow it; the headed group starts folded.
    EXPECT_EQ(tree(a), "Visible One grp[a ] folded-[C ] ");

    // A tick in one browser reaches the other through the state.
    COPUI_ParmToggle *mine = toggleOf(a, "Visible One");
    COPUI_ParmToggle *theirs = toggleOf(b, "Visible One");
    ASSERT_TRUE(mine && theirs);
    const PRM_Id id = mine->getParm()->getId();
    flip(mine->getToggleValue(), 1);
    EXPECT_TRUE(state.isSelected(node, id));
    EXPECT_EQ(theirs->getToggleValue()->getInt(), 1);
    ASSERT_EQ(listener.parms.size(), 1u);
    EXPECT_EQ(listener.parms[0].first, state.getAddress().getValue());
    EXPECT_EQ(listener.parms[0].second, id.getValue());

    // Ticking a ticked pair posts nothing.
    state.select(node, id);
    SIdispatch();
    EXPECT_EQ(listener.parms.size(), 1u);
    EXPECT_FALSE(state.isSelected(twin, id));

    // Unticking from the other browser.
    flip(theirs->getToggleValue(), 0);
    EXPECT_FALSE(state.isSelected(node, id));
    EXPECT_EQ(mine->getToggleValue()->getInt(), 0);
    EXPECT_EQ(listener.parms.size(), 2u);
    state.deselect(node, id);
    SIdispatch();
    EXPECT_EQ(listener.parms.size(), 2u);

    // A tick made before the tree is built shows in the new toggles.
    state.select(node, id);
    SIdispatch();
    state.sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
    EXPECT_EQ(toggleOf(nodeSection(one, 0), "Visible One")->getToggleValue()->getInt(), 1);

    // clear empties the tree only at the next "state_changed".
    state.clear();
    EXPECT_TRUE(state.getSelections().empty());
    EXPECT_EQ(one.getScrollArea()->getNumChildren(), 1);
    state.sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
    EXPECT_EQ(one.getScrollArea()->getNumChildren(), 0);
    EXPECT_EQ(two.getScrollArea()->getNumChildren(), 0);
    state.removeListener(listener.getAddress());

    // A state deleted before its browser: the browser forgets it and its
    // toggles with it.
    auto *gone = new COPUI_ParmState;
    COPUI_ParmBrowser left(gone);
    gone->addNode(node);
    gone->sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
    EXPECT_EQ(left.getScrollArea()->getNumChildren(), 1);
    delete gone;
    EXPECT_EQ(left.getState(), nullptr);
    EXPECT_EQ(left.getScrollArea()->getNumChildren(), 0);
}

TEST_F(COPUIBrowsers, InputOutputTreeAndSharedTicks)
{
    OP_Node *node = makeNode("ptype", "b_node");
    OP_Node *source = makeNode("tsrc", "a_source");
    COPUI_IOState state;
    TEST_Listener listener;
    state.addListener(listener.getAddress());
    COPUI_IOBrowser one(&state);
    COPUI_IOBrowser two(&state);
    state.addNode(node);
    state.addNode(source);
    state.sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
    ASSERT_EQ(one.getScrollArea()->getNumChildren(), 2);

    // Entries in name order; each with "Inputs" then "Outputs".
    struct Slots
    {
        std::string inputs, outputs;
    };
    auto slots = [](SI_Expandable *section) {
        Slots out;
        for (int g = 1; g <= 2; ++g)
        {
            auto *h = dynamic_cast<SI_Hierarchy *>(section->getChild(g));
            auto *group = h ? dynamic_cast<SI_Expandable *>(h->getChild(0)) : nullptr;
            if (!group)
                continue;
            std::string text = std::string(textOf(group->getChild(0))) + ":";
            for (int i = 1; i < group->getNumChildren(); ++i)
            {
                auto *toggle = dynamic_cast<COPUI_IOToggle *>(group->getChild(i));
                text += std::string(" ") + textOf(toggle->getButton());
            }
            (g == 1 ? out.inputs : out.outputs) = text;
            EXPECT_TRUE(group->isExpanded() || group->getNumChildren() == 1) << text;
        }
        return out;
    };
    SI_Expandable *first = nodeSection(one, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dynamic_cast<COPUI_IONode *>(first->getChild(0))->getNode(), source);
    // A source still shows its (empty) inputs group.
    EXPECT_EQ(slots(first).inputs, "Inputs:");
    EXPECT_EQ(slots(first).outputs, "Outputs: Output Image");
    SI_Expandable *second = nodeSection(one, 1);
    EXPECT_EQ(slots(second).inputs, "Inputs: Input image 1 Input image 2");
    EXPECT_EQ(slots(second).outputs, "Outputs: Output Image");

    // Ticking input 2 of the node in one browser ticks it in the other.
    auto toggleIn = [](SI_Expandable *section, int group, int index) {
        auto *h = dynamic_cast<SI_Hierarchy *>(section->getChild(group));
        auto *slotsOf = dynamic_cast<SI_Expandable *>(h->getChild(0));
        return dynamic_cast<COPUI_IOToggle *>(slotsOf->getChild(index + 1));
    };
    COPUI_IOToggle *mine = toggleIn(second, 1, 1);
    COPUI_IOToggle *theirs = toggleIn(nodeSection(two, 1), 1, 1);
    ASSERT_TRUE(mine && theirs);
    EXPECT_TRUE(mine->isInput());
    flip(mine->getToggleValue(), 1);
    EXPECT_TRUE(state.isSelected(node, true, 1));
    EXPECT_FALSE(state.isSelected(node, false, 1));
    EXPECT_EQ(theirs->getToggleValue()->getInt(), 1);
    // The output of the same index is another toggle.
    EXPECT_EQ(toggleIn(nodeSection(two, 1), 2, 0)->getToggleValue()->getInt(), 0);
    ASSERT_EQ(listener.ios.size(), 1u);
    EXPECT_EQ(listener.ios[0].first, state.getAddress().getValue());
    EXPECT_EQ(listener.ios[0].second, 1u);
    state.select(node, true, 1);
    SIdispatch();
    EXPECT_EQ(listener.ios.size(), 1u);

    // Ticks in order: by node, outputs before inputs, then index.
    state.select(node, false, 0);
    state.select(node, true, 0);
    SIdispatch();
    EXPECT_EQ(toggleIn(nodeSection(two, 1), 2, 0)->getToggleValue()->getInt(), 1);
    std::string order;
    for (const COPUI_IOState::Tick &t : state.getSelections())
        order += std::string(t.input ? "i" : "o") + std::to_string(t.index) + " ";
    EXPECT_EQ(order, "o0 i0 i1 ");
    state.clearSelections();
    EXPECT_TRUE(state.getSelections().empty());
    EXPECT_EQ(state.getNodes().size(), 2u);
    state.removeNode(source);
    EXPECT_EQ(state.getNodes().size(), 1u);
    state.removeListener(listener.getAddress());
}
