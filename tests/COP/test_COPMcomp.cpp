// The layered compositing node: the steps its cook builds for each layer
// (fades, premultiplies, the added alpha, the operation and its inputs),
// its input check, and its layer list kept in step with the inputs.

#include "COP_Mcomp.h"
#include "COP_Table.h"
#include "COP_TestNodeTypes.h"

#include "IM_Add.h"
#include "IM_ApplyLUT.h"
#include "IM_Atop.h"
#include "IM_BrightnessFilter.h"
#include "IM_Color.h"
#include "IM_Combine.h"
#include "IM_Inside.h"
#include "IM_MinMax.h"
#include "IM_Over.h"
#include "IM_Premultiply.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_ActionParmTwoIndices.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "UT_StrStream.h"

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace {

class COPMcomp : public COP_NodeTypesFixture
{
protected:
    // Sources a, b and c of 16 x 8 with the channel counts, and
    // "n = multicomp( <inputs> )".
    void make(const std::string &inputs, int a = 4, int b = 4, int c = 4,
              const std::string &statements = "")
    {
        resetProject();
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nc = src( )\n{\n}\n\n"
                         "n = multicomp( " + inputs + " )\n{\n" + statements + "}\n\n"));
        setSource("a", 16, 8, 0, a);
        setSource("b", 16, 8, 0, b);
        setSource("c", 16, 8, 0, c);
        // What a load does once the inputs' images are known.
        comp()->updateInputDependentParms();
        ASSERT_EQ(errors(), "");
    }
    COP_Mcomp *comp(const char *name = "n") { return get<COP_Mcomp>(name); }
    PRM_Parm *member(unsigned layer, const char *name)
    {
        auto *p = dynamic_cast<PRM_Parm *>(comp()->getListMember("inputlist", layer, name));
        EXPECT_NE(p, nullptr) << layer << " " << name;
        return p;
    }
    void setFloat(unsigned layer, const char *name, float v)
    {
        ASSERT_TRUE(member(layer, name)->setFloat(v, UT_Frame(1.0f), true, true));
    }
    void setInt(unsigned layer, const char *name, int v)
    {
        ASSERT_TRUE(member(layer, name)->setInt(v, UT_Frame(1.0f), true, true));
    }
    PRM_Base *item(unsigned layer, const char *name = "n")
    {
        PRM_List *list = comp(name)->getParmList("inputlist");
        return list ? list->getParm(layer) : nullptr;
    }
    void setActive(unsigned layer, bool on)
    {
        item(layer)->setFlag(PRM_Base::FLAG_ACTIVE, on);
        comp()->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    }
    std::string itemName(unsigned layer, const char *name = "n")
    {
        auto *list = dynamic_cast<PRM_NamedVarList *>(comp(name)->getParmList("inputlist"));
        const char *text = list ? list->getGroupName(layer) : nullptr;
        return text ? text : "<none>";
    }
    EXEC_ProcessNode *source(EXEC_ProcessList &list, const char *name)
    {
        IM_Context context{UT_Frame(1.0f)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return list.findStep(node(name)->getAddress(), context);
    }
    // The gain of a fade step (its one brightness filter's slot), or -1.
    static float fadeGain(EXEC_ProcessNode *step, int slot, int *mask = nullptr)
    {
        auto *lut = step ? dynamic_cast<IM_ApplyLUT *>(step->getOp()) : nullptr;
        if (!lut || lut->getFilters().size() != 1)
            return -1.0f;
        auto *filter = dynamic_cast<IM_BrightnessFilter *>(lut->getFilters()[0]);
        if (!filter)
            return -1.0f;
        if (mask)
            *mask = filter->getChannelMask();
        return filter->getBrightness(slot);
    }
};

} // namespace

TEST_F(COPMcomp, Registration)
{
    OP_Creator *creator = COP_Table::get()->find("multicomp");
    ASSERT_NE(creator, nullptr);
    OP_Operator *op = creator->getOperator();
    EXPECT_STREQ(op->getLabel().buffer(), "Multi Comp");
    EXPECT_EQ(op->getMinInputs(), 0);
    EXPECT_EQ(op->getMaxInputs(), -1);
    EXPECT_TRUE(op->isMerge());
    EXPECT_TRUE(op->isGrowable());
    make("a, b");
    EXPECT_STREQ(comp()->getInputLabel(1), "Input image 2");
    EXPECT_EQ(comp()->getLayerCount(), 2u);
}

// Layers stack in list order, each over what is below it; an inactive
// bottom layer gives black of input 0's size, a layer of opacity 0 is
// left out and a node with nothing to combine returns its base.
TEST_F(COPMcomp, BaseAndSkippedLayers)
{
    make("a, b, c");
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        ASSERT_NE(dynamic_cast<IM_Over *>(step->getOp()), nullptr);
        ASSERT_EQ(step->getNumInputs(), 4);
        EXPECT_EQ(step->getInput(0), source(list, "c"));
        EXEC_ProcessNode *below = step->getInput(1);
        ASSERT_NE(below, nullptr);
        ASSERT_NE(dynamic_cast<IM_Over *>(below->getOp()), nullptr);
        EXPECT_EQ(below->getInput(0), source(list, "b"));
        EXPECT_EQ(below->getInput(1), source(list, "a"));
    }

    // Layers 1 and 2 at opacity 0: the base, the input's own step.
    setFloat(1, "opacity", 0.0f);
    setFloat(2, "opacity", 0.0f);
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        EXPECT_EQ(step, source(list, "a")) << typeid(*step->getOp()).name();
    }

    // The bottom layer inactive: layer 1 over black of a's size and depth.
    setFloat(1, "opacity", 1.0f);
    setActive(0, false);
    setSource("a", 12, 6, 0, 4);
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        ASSERT_NE(dynamic_cast<IM_Over *>(step->getOp()), nullptr);
        EXPECT_EQ(step->getInput(0), source(list, "b"));
        auto *black = dynamic_cast<IM_Color *>(step->getInput(1)->getOp());
        ASSERT_NE(black, nullptr);
        EXPECT_EQ(black->getResultDesc().getWindow(), IM_Region(12, 6));
        EXPECT_EQ(black->getResultDesc().getChannels(), 4);
        EXPECT_TRUE(black->getValues().empty());
        EXPECT_EQ(black->getValue(), 0.0f);
        EXPECT_EQ(source(list, "a"), nullptr); // never fetched
    }

    // A faded bottom layer: its colour channels only.
    setActive(0, true);
    setFloat(0, "opacity", 0.25f);
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        EXEC_ProcessNode *base = step->getInput(1);
        int mask = 0;
        EXPECT_FLOAT_EQ(fadeGain(base, 0, &mask), 0.25f);
        EXPECT_EQ(mask, 7);
        EXPECT_EQ(base->getInput(0), source(list, "a"));
    }
}

// A layer at opacity 0.5 by type and premultiply toggle: where the fade
// goes (a look-up step on the layer, or the operation's transparency),
// and which premultiply steps and flags it gets.
TEST_F(COPMcomp, LayerFadeAndPremultiply)
{
    struct Case
    {
        const char *type;
        int premultiply;
        float gain;          // of the layer's look-up step, 0 for none
        float transparency;  // of a compositing operation
        bool premultiplyStep;
    } cases[] = {
        {"over", 0, 0.5f, 0.0f, false},  {"over", 1, 0.0f, 0.5f, false},
        {"atop", 0, 0.5f, 0.0f, false},  {"atop", 1, 0.0f, 0.5f, false},
        {"inside", 0, 0.5f, 0.0f, false}, {"inside", 1, 0.5f, 0.0f, false},
        {"add", 0, 0.5f, 0.0f, false},   {"add", 1, 0.5f, 0.0f, true},
        {"darken", 1, 0.5f, 0.0f, true},
    };
    const char *const types[] = {"over", "atop", "add", "subtract", "inside", "outside",
                                 "difference", "multiply", "screen", "overlay", "softlight",
                                 "hardlight", "darken", "lighten"};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.premultiply));
        make("a, b");
        int index = 0;
        while (std::string(types[index]) != c.type)
            ++index;
        setInt(1, "composite_type", index);
        setInt(1, "premultiply", c.premultiply);
        setFloat(1, "opacity", 0.5f);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        const bool compositing =
            COP_Mcomp::isCompositing(COP_MultiInputComp::getCompositeCodes()[size_t(index)]);
        ASSERT_EQ(step->getNumInputs(), compositing ? 4 : 2);
        EXEC_ProcessNode *layer = step->getInput(compositing ? 0 : 1);
        EXPECT_EQ(step->getInput(compositing ? 1 : 0), source(list, "a"));
        if (c.premultiplyStep)
        {
            ASSERT_NE(dynamic_cast<IM_Premultiply *>(layer->getOp()), nullptr);
            layer = layer->getInput(0);
        }
        if (c.gain > 0.0f)
        {
            for (int slot = 0; slot < 5; ++slot)
                EXPECT_FLOAT_EQ(fadeGain(layer, slot), c.gain) << slot;
            layer = layer->getInput(0);
        }
        EXPECT_EQ(layer, source(list, "b"));
        if (auto *op = dynamic_cast<IM_Composite *>(step->getOp()))
        {
            EXPECT_FLOAT_EQ(op->getTransparency(), c.transparency);
            EXPECT_EQ(op->getPremultiplyA(), c.premultiply != 0);
        }
        else
            EXPECT_FALSE(compositing);
    }
}

// The stack of a 3-channel bottom input gains an opaque alpha before a
// layer is composited onto it, not before a blend; darken and lighten are
// the per-channel minimum and maximum.
TEST_F(COPMcomp, AddedAlphaAndMinMax)
{
    make("a, b", 3, 4);
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        ASSERT_NE(dynamic_cast<IM_Over *>(step->getOp()), nullptr);
        auto *combine = dynamic_cast<IM_Combine *>(step->getInput(1)->getOp());
        ASSERT_NE(combine, nullptr);
        EXPECT_EQ(combine->getChannels(),
                  (std::vector<int>{IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_A | 1,
                                    IM_Combine::CHANNEL_A | 2, IM_Combine::ONE}));
        EXPECT_EQ(step->getInput(1)->getInput(0), source(list, "a"));
    }
    make("a, b", 3, 3);
    setInt(1, "composite_type", 2); // add
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        ASSERT_NE(dynamic_cast<IM_Add *>(step->getOp()), nullptr);
        EXPECT_EQ(step->getInput(0), source(list, "a"));
        EXPECT_EQ(step->getInput(1), source(list, "b"));
    }
    for (int index : {12, 13})
    {
        make("a, b");
        setInt(1, "composite_type", index);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        auto *minmax = dynamic_cast<IM_MinMax *>(step->getOp());
        ASSERT_NE(minmax, nullptr);
        EXPECT_EQ(minmax->getTypes(),
                  std::vector<int>(99, index == 12 ? IM_MinMax::MINIMUM : IM_MinMax::MAXIMUM));
        EXPECT_EQ(step->getInput(0), source(list, "a"));
        EXPECT_EQ(step->getInput(1), source(list, "b"));
    }
}

TEST_F(COPMcomp, InputCheck)
{
    struct Case
    {
        const char *inputs;
        int a, b, c;
        int layer1Type, layer2Type;  // menu indices
        const char *error;
    } cases[] = {
        {"a, b", 2, 4, 4, 0, 0, "Input 1 needs at least 3 channels in node 'n'"},
        {"a, b", 4, 3, 4, 0, 0, "Input 2 needs at least 4 channels in node 'n'"},
        {"a, b", 4, 3, 4, 4, 0, "Input 2 needs at least 4 channels in node 'n'"},  // inside
        {"a, b", 4, 3, 4, 2, 0, "Input 2 must contain 4 channels in node 'n'"},     // add
        {"a, b, c", 3, 4, 3, 0, 7, "Input 3 must contain 4 channels in node 'n'"},  // over, multiply
        {"a, b, c", 3, 3, 3, 2, 7, ""},
        // The walk stops at the first unconnected input.
        {"a, /* none */, c", 4, 4, 3, 0, 0, ""},
        {"/* none */, b", 4, 4, 4, 0, 0, "Input image 1 is not connected"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.inputs + std::string(" ") + std::to_string(c.a) + std::to_string(c.b) +
                     std::to_string(c.c));
        make(c.inputs, c.a, c.b, c.c);
        for (unsigned i = 0; i < comp()->getLayerCount(); ++i)
            if (i == 1 || i == 2)
                setInt(i, "composite_type", i == 1 ? c.layer1Type : c.layer2Type);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        EXPECT_EQ(errors(), c.error);
        EXPECT_EQ(step == nullptr, *c.error != 0);
    }

    // An inactive layer and one outside its input's range are passed over
    // by the check and left out of the cook.
    make("a, b, c", 4, 3, 3);
    setActive(1, false);
    get<COP_TestSource>("c")->setRange(UT_FrameRange(UT_Frame(5.0f), UT_Frame(9.0f)));
    node("c")->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(step, source(list, "a"));

    // A value that cannot be read stops the cook.
    make("a, b", 4, 4, 4,
         "  inputlist: Layer1 Layer2\n  {\n    Layer2\n    {\n      opacity: constant "
         "0@-10000 expression( \"1/(\" ) 0@10000 constant;\n    }\n  }\n");
    EXEC_ProcessList broken;
    EXPECT_EQ(cook("n", broken), nullptr);
    EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
}

// Connecting names the input's item after its source and sets its
// premultiply toggle from the source's image, unless the user set them;
// removing inputs keeps the items and renames those whose inputs moved.
TEST_F(COPMcomp, ListFollowsTheInputs)
{
    make("");
    setSource("a", 16, 8, 0, 4, 1.0f, 0);
    COP_Mcomp *n = comp();
    EXPECT_EQ(n->getLayerCount(), 0u);
    ASSERT_TRUE(n->setInput(1, node("a")));
    EXPECT_EQ(n->getLayerCount(), 2u);
    EXPECT_EQ(itemName(0), "Layer1");
    EXPECT_EQ(itemName(1), "a_1");
    EXPECT_FALSE(item(1)->hasFlag(PRM_Base::FLAG_VISIBLE));
    int premultiply = -1;
    EXPECT_TRUE(n->getLayerPremultiply(1, premultiply, UT_Frame(1.0f)));
    EXPECT_EQ(premultiply, 1); // a straight image

    // Set by the user: left alone.
    ASSERT_TRUE(n->renameNamedListItem(n->getParmList("inputlist")->getId(), 0u, "keep", true));
    member(0, "premultiply")->setFlag(PRM_Base::FLAG_USER_SET, true);
    ASSERT_TRUE(n->setInput(0, node("b")));
    EXPECT_EQ(itemName(0), "keep");
    EXPECT_TRUE(n->getLayerPremultiply(0, premultiply, UT_Frame(1.0f)));
    EXPECT_EQ(premultiply, 0);

    // A renamed source renames its inputs' items.
    ASSERT_TRUE(node("a")->setName("fg"));
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(itemName(1), "fg_1");

    ASSERT_TRUE(n->setInput(2, node("c")));
    EXPECT_EQ(itemName(2), "c_1");
    ASSERT_TRUE(n->removeInput(1));
    EXPECT_EQ(n->getNumInputs(), 2u);
    EXPECT_EQ(n->getLayerCount(), 3u);
    EXPECT_EQ(itemName(1), "c_2"); // c_1 is item 2's still
    EXPECT_EQ(itemName(2), "c_1");

    // Reverting leaves one layer per input, named anew.
    n->revertToDefaults();
    EXPECT_EQ(n->getLayerCount(), 2u);
    EXPECT_EQ(errors(), "");
}

// Inputs added, moved and deleted through the list apply to every node
// sharing the parameters, each edit one undo block.
TEST_F(COPMcomp, EditsReachEverySharer)
{
    make("a");
    ASSERT_TRUE(read("m = multicomp( a )\n{\n}\n\n"));
    ASSERT_TRUE(get<COP_Mcomp>("m")->shareParms(comp()));
    MSG_Undo *undo = MSG_Undo::get();
    ASSERT_NE(undo, nullptr);
    auto inputs = [&](const char *name) {
        std::string text;
        for (unsigned i = 0; i < comp(name)->getNumInputs(); ++i)
            text += comp(name)->getInputNode(i) ? comp(name)->getInputNode(i)->getName().buffer()
                                                : "-";
        return text;
    };

    const int blocks = undo->getNumUndoBlocks();
    ASSERT_TRUE(comp()->addInput(node("b")));
    ASSERT_TRUE(comp()->insertInput(1, node("c")));
    EXPECT_EQ(undo->getNumUndoBlocks(), blocks + 2);
    EXPECT_EQ(inputs("n"), "acb");
    EXPECT_EQ(inputs("m"), "acb");
    // Appending added an item; the inserted input found one in place.
    EXPECT_EQ(comp()->getLayerCount(), 2u);
    undo->undo();
    EXPECT_EQ(inputs("n"), "ab");
    EXPECT_EQ(inputs("m"), "ab");
    ASSERT_TRUE(comp()->addInput(node("c")));
    EXPECT_EQ(comp()->getLayerCount(), 3u);

    // The move of item 2 to 0 moves the inputs along, undone at once.
    const int before = undo->getNumUndoBlocks();
    OP_ActionParmTwoIndices move(MSG_Address(), OP_ACTION_MOVE_LIST_PARM, "inputlist", 2, 0);
    comp()->handleMessage(&move);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(undo->getNumUndoBlocks(), before + 1);
    EXPECT_EQ(inputs("n"), "cab");
    EXPECT_EQ(inputs("m"), "cab");
    undo->undo();
    EXPECT_EQ(inputs("n"), "abc");
    EXPECT_EQ(inputs("m"), "abc");

    // The selected items' text connects their inputs; deleting them takes
    // their inputs from every sharer.
    item(0)->setFlag(PRM_Base::FLAG_SELECTED, true);
    item(2)->setFlag(PRM_Base::FLAG_SELECTED, true);
    UT_StrStream text;
    EXPECT_TRUE(comp()->saveSelectedParms(0, text));
    const std::string written = text.getString() ? text.getString() : "";
    EXPECT_NE(written.find("connect input -1 a 0;\nconnect input -1 c 0;\n"), std::string::npos)
        << written;
    EXPECT_TRUE(comp()->deleteSelectedParms());
    EXPECT_EQ(comp()->getLayerCount(), 1u);
    EXPECT_EQ(inputs("n"), "b");
    EXPECT_EQ(inputs("m"), "b");
    EXPECT_EQ(errors(), "");
}
