/*
 * Drives the parameters of small test nodes through direct calls and through messages, and checks
 * the values, the saved text, the undo history and the notices that listeners and downstream nodes
 * get. Most tests compare the text of a node before and after a step, since that text shows any
 * change to its parameters. Notices reach the recorder partly at once and partly through dispatch,
 * so a test dispatches and empties the recorder before the step it measures. Taking a node's
 * out-of-date ranges or the error text also clears them, which keeps one step from leaking into
 * the next.
 */
#include "MSG_Undo.h"
#include "OP_ActionCreateSpare.h"
#include "OP_ActionImport.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionSetCurve.h"
#include "OP_ActionSetShape.h"
#include "OP_ActionShapePoints.h"
#include "FC_Shape.h"
#include "PRM_Shape.h"
#include "FC_Curve.h"
#include "IM_Context.h"
#include "OP_ActionMoveItem.h"
#include "OP_ActionParm.h"
#include "OP_ActionParmSet.h"
#include "OP_ActionRenameExtra.h"
#include "OP_ActionTarget.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_QueryParmAdd.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifySampleRange.h"
#include "OP_NotifyTarget.h"
#include "OP_Return.h"
#include "OP_ReturnParm.h"
#include "OP_SetEvalContext.h"
#include "OP_TestNetwork.h"
#include "PRM_DeclList.h"
#include "PRM_ExtraParms.h"
#include "PRM_Parm.h"
#include "PRM_VarList.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Parameters made here are animatable unless the caller passes other flags, which replace the
// default and are not added to it.
PRM_Decl
floatDecl(const char *name, float value, unsigned flags = PRM_FLAG_ANIMATE)
{
    return PRM_Decl(PRM_TYPE_FLOAT, flags, PRM_Name(name), PRM_DeclDefault(value),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

// size (float), mode (menu), label (string), layers (variable list of
// "layer" groups), mask (shape), quiet (a float whose changes do not make
// the node out of date).
PRM_DeclList
blurTemplates()
{
    PRM_DeclList list;
    list.append(floatDecl("size", 10.0f));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("mode", "Mode"), PRM_DeclDefault(0),
                         new PRM_NameList{PRM_Name("over"), PRM_Name("under")}, PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("label"), PRM_UI_BY_TYPE));
    // A variable list's children describe the kinds of item it can hold. Each kind is a static
    // list whose name, here "layer", is what addListItem asks for.
    PRM_DeclList *kind = new PRM_DeclList;
    kind->append(floatDecl("amount", 1.0f));
    PRM_DeclList *kinds = new PRM_DeclList;
    kinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("layer", "Layer"), kind,
                           PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_VAR_LIST, 0, PRM_Name("layers"), kinds, PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_SHAPE, 0, PRM_Name("mask"), PRM_UI_BY_TYPE));
    // The same arrangement for a named list, whose items also carry names of their own that can be
    // changed.
    PRM_DeclList *stroke = new PRM_DeclList;
    stroke->append(floatDecl("w", 1.0f));
    PRM_DeclList *strokeKinds = new PRM_DeclList;
    strokeKinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("stroke", "Stroke"), stroke,
                                 PRM_UI_BY_TYPE));
    list.append(
        PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("strokes"), strokeKinds, PRM_UI_BY_TYPE));
    // The extra 4 is what the change-count test relies on: a change is counted but no out-of-date
    // follows.
    list.append(floatDecl("quiet", 0.0f, PRM_FLAG_ANIMATE | 4));
    // A static list of five equal floats, used where a test needs to address members by position
    // or by name.
    PRM_DeclList *five = new PRM_DeclList;
    for (const char *name : {"f0", "f1", "f2", "f3", "f4"})
        five->append(floatDecl(name, 0.0f));
    list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("five"), five, PRM_UI_BY_TYPE));
    return list;
}

UT_FrameRange
frames(float first, float last)
{
    // Both ends belong to the range, so frames(20, 20) is a single frame.
    UT_FrameRange range;
    range.setStartEnd(UT_Frame(first), UT_Frame(last));
    return range;
}

// Sets up two nodes of one type in a network with a recorder listening to both. The members are
// public because the case tables reach them through a reference to this class, which protected
// access would refuse from the derived test classes.
class OPParameters : public OP_NodeFixture
{
public:
    void SetUp() override
    {
        OP_NodeFixture::SetUp();
        PRM_DeclList templates = blurTemplates();
        myOp.reset(new OP_Operator("blur", "Blur", &templates, nullptr, "", 1, 2, 1, 1, 0));
        // The second type has the very same templates, so a refusal to share between the two can
        // only come from the type.
        myOtherOp.reset(new OP_Operator("crop", "Crop", &templates, nullptr, "", 1, 1, 1, 1, 0));
        myNetOp.reset(new OP_Operator("net", "Net", nullptr, nullptr, "", 0, -1, 0, -1, 4));
        // The recorder must exist before the first node, because add registers its address as a
        // listener.
        myRecorder.reset(new OP_TestRecorder);
        myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
        a = add("blur1");
        b = add("blur2");
        // Deliver and drop what the setup itself caused, so that each test starts with an empty
        // record.
        dispatch();
        myRecorder->take();
    }
    void TearDown() override
    {
        // Nodes go before the recorder they notify and before the operators they were made with.
        myNet.reset();
        myRecorder.reset();
        myOp.reset();
        myOtherOp.reset();
        myNetOp.reset();
        OP_NodeFixture::TearDown();
    }

    // Without an operator the node is a blur. The network takes the node over, so tests do not
    // delete it unless they remove it first.
    OP_TestNode *add(const char *name, OP_Operator *op = nullptr)
    {
        auto *node = new OP_TestNode(name, myNet.get(), op ? op : myOp.get());
        myNet->addChild(node);
        node->addListener(myRecorder->getAddress());
        return node;
    }
    static PRM_Id idOf(OP_Parameters *node, const char *name)
    {
        // A failed lookup is reported with the name, and the id is then returned as constructed.
        PRM_Id id;
        EXPECT_TRUE(node->getParmAddress(name, id)) << name;
        return id;
    }
    static std::string saved(OP_Parameters *node, OP_SavedNodes written = {})
    {
        // The set names the nodes that count as written. With only the node itself in it the
        // parameters are written in full; with a sharer in it too, a clone line can take their
        // place. The set is passed by value, so the caller's stays as it was.
        if (written.empty())
            written.insert(node);
        UT_StrStream os;
        EXPECT_TRUE(node->saveParms(written, 1, os, false, false));
        return os.getString() ? os.getString() : "";
    }
    static float sizeOf(OP_Parameters *node)
    {
        // The -1 remains when the evaluation fails and matches no value used in these tests.
        float size = -1;
        EXPECT_TRUE(node->evalFloat("size", size, UT_Frame(1.0f)));
        return size;
    }
    int undoBlocks() const { return MSG_Undo::get()->getNumUndoBlocks(); }
    static void send(OP_Parameters *node, MSG_Message *msg)
    {
        // Both the reply and the message are deleted, so the message must come from new. A null
        // reply is fine to delete.
        delete node->handleMessage(msg);
        delete msg;
    }

    std::unique_ptr<OP_Operator> myOp, myOtherOp, myNetOp;
    std::unique_ptr<OP_TestNetwork> myNet;
    std::unique_ptr<OP_TestRecorder> myRecorder;
    OP_TestNode *a = nullptr, *b = nullptr;
};

} // namespace

TEST_F(OPParameters, LookupAndEvaluation)
{
    float size = 0;
    EXPECT_TRUE(a->evalFloat("size", size, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(size, 10.0f);
    int mode = -1;
    EXPECT_TRUE(a->evalInt("mode", mode, UT_Frame(1.0f)));
    EXPECT_EQ(mode, 0);
    // A list is no value parameter; its values come as a list.
    int untouched = 77;
    EXPECT_FALSE(a->evalInt("layers", untouched, UT_Frame(1.0f)));
    EXPECT_EQ(untouched, 77);
    std::vector<UT_Value> values;
    EXPECT_TRUE(a->evalList("layers", values, UT_Frame(1.0f)));
    EXPECT_FALSE(a->evalFloat("nothing", size, UT_Frame(1.0f)));
    EXPECT_NE(a->getParmShape("mask"), nullptr);
    // Asking for a shape under the name of a float gives null and not a wrongly typed parameter.
    EXPECT_EQ(a->getParmShape("size"), nullptr);
    EXPECT_EQ(a->getListSize("layers"), 0u);

    // A buffer asked again with other text finds the other parameter.
    char asked[8] = "size";
    EXPECT_TRUE(a->evalFloat(asked, size, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(size, 10.0f);
    // The buffer keeps its address while its text changes, so a lookup that remembered only the
    // pointer would return "size" again.
    std::strcpy(asked, "quiet");
    EXPECT_TRUE(a->evalFloat(asked, size, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(size, 0.0f);
    // "size" is a prefix of this name, so the lookup has to compare the whole text.
    std::strcpy(asked, "sizes");
    EXPECT_FALSE(a->evalFloat(asked, size, UT_Frame(1.0f)));

    // A spare parameter named like a template parameter does not hide it.
    ASSERT_TRUE(a->addSpareParm(floatDecl("size", 99.0f), "size"));
    EXPECT_TRUE(a->evalFloat("size", size, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(size, 10.0f);

    PRM_Id layers = idOf(a, "layers"), first, second;
    ASSERT_TRUE(a->addListItem(layers, "layer", first));
    // Index 1 is the end of a list with one item, so inserting there appends.
    ASSERT_TRUE(a->insertListItemAt(layers, 1, "layer", second));
    EXPECT_EQ(a->getListSize(layers), 2u);
    EXPECT_EQ(a->getParmList(layers)->getParm(1)->getId(), second);
    EXPECT_NE(a->getListMember("layers", 1, "amount"), nullptr);
    // The items are 0 and 1; an index past the last gives null.
    EXPECT_EQ(a->getListMember("layers", 2, "amount"), nullptr);
    EXPECT_TRUE(a->isParmDefault("mode"));
    EXPECT_FALSE(a->hasAnimatedParms());

    // A member of a list, by name: its own default, not the list's.
    PRM_List *five = a->getParmList("five");
    EXPECT_TRUE(a->isParmDefault(five, "f1"));
    // Only f1 moves off its default, so its neighbour f2 must still answer true.
    ASSERT_TRUE(a->setParmValue(five->findChild("f1")->getId(), UT_Value(3.0f), UT_Frame(1.0f),
                                true));
    EXPECT_FALSE(a->isParmDefault(five, "f1"));
    EXPECT_TRUE(a->isParmDefault(five, "f2"));
    // An unknown member, and likewise a null list, answers false.
    EXPECT_FALSE(a->isParmDefault(five, "nothing"));
    EXPECT_FALSE(a->isParmDefault(nullptr, "f1"));
}

TEST_F(OPParameters, ChangesInABlocCountOnceOverTheirUnion)
{
    // Drop what is pending, so that the ranges read later come from this bloc alone.
    a->takeOutOfDate();
    int count = a->getChangeCount();
    PRM_Base *size = a->findParm("size");
    a->beginBloc(0, "drag");
    a->parmChanged(size, 0, 0, frames(1, 10));
    a->parmChanged(size, 0, 0, frames(5, 14));
    a->parmChanged(size, 0, 0, frames(20, 20));
    // While the bloc is open the ranges are only gathered; the node is not yet told that it is out
    // of date.
    EXPECT_EQ(a->takeOutOfDate(), "");
    // The start of a bloc is heard without a dispatch, whereas the change notices wait for one.
    EXPECT_EQ(myRecorder->take(), "bloc_begin");
    a->endBloc(0);
    // Three changes in one bloc add a single count.
    EXPECT_EQ(a->getChangeCount(), count + 1);
    // 1-10, 5-14 and 20-20 are merged into one range from the lowest start to the highest end.
    // Frames 15 to 19 are covered although none of the changes named them.
    EXPECT_EQ(a->takeOutOfDate(), "1-20");
    dispatch();
    EXPECT_EQ(myRecorder->take(), "changed, changed, changed, outofdate, bloc_end");

    // A flag change without bit 8: notified, not counted, not out of date.
    a->parmChanged(size, 4, 0, UTfullFrameRange);
    EXPECT_EQ(a->getChangeCount(), count + 1);
    // The third argument now has bit 8, so this flag change counts and makes the node out of date
    // over the full range.
    a->parmChanged(size, 4, 8, UTfullFrameRange);
    EXPECT_EQ(a->getChangeCount(), count + 2);
    EXPECT_EQ(a->takeOutOfDate(), "-1e+06-1e+06");
    // A parameter whose template has flag 4: counted, not out of date.
    ASSERT_TRUE(a->setParmValue(idOf(a, "quiet"), UT_Value(2.0f), UT_Frame(1.0f), true));
    EXPECT_EQ(a->getChangeCount(), count + 3);
    EXPECT_EQ(a->takeOutOfDate(), "");
    dispatch();
    // Setting quiet also marks it as the user's: a flag change first.
    EXPECT_EQ(myRecorder->take(), "flag_changed, flag_changed, outofdate, flag_changed, changed");

    // Removing an import reaches the listeners before the call returns.
    ASSERT_TRUE(a->importParm(b, idOf(b, "size"), "bsize"));
    dispatch();
    myRecorder->take();
    ASSERT_TRUE(a->removeExtraParm(idOf(a, "bsize")));
    EXPECT_EQ(myRecorder->take(), "parmimportremoved");
}

// Nodes that share parameters also share the bloc, whichever of them opens it.
TEST_F(OPParameters, BlocOnOneSharerIsOneUndoStep)
{
    ASSERT_TRUE(b->shareParms(a));
    dispatch();
    myRecorder->take();
    int blocks = undoBlocks();
    a->beginBloc(0, "drag");
    // a opened the bloc, but b reports it as open because the state is held for the whole group.
    EXPECT_TRUE(b->isBlocOpen(0));
    ASSERT_TRUE(a->setParmValue(idOf(a, "size"), UT_Value(3.0f), UT_Frame(1.0f), true));
    ASSERT_TRUE(b->setParmValue(idOf(b, "mode"), UT_Value(1), UT_Frame(1.0f), true));
    a->endBloc(0);
    EXPECT_FALSE(b->isBlocOpen(0));
    // Two values were set, each through another node, and together they add one block.
    EXPECT_EQ(undoBlocks(), blocks + 1);
    dispatch();
    // Both sharers hear every change and the bloc, and are made out of
    // date once, when it ends.
    std::string heard = myRecorder->take();
    // rfind with position 0 matches only at the very start, which makes it a prefix test.
    EXPECT_EQ(heard.rfind("bloc_begin, bloc_begin, ", 0), 0u) << heard;
    // The expected ending is exactly 40 characters: twice the 19 of "outofdate, bloc_end" plus the
    // 2 of the separator between them.
    EXPECT_EQ(heard.substr(heard.size() - 40), "outofdate, bloc_end, outofdate, bloc_end") << heard;
    EXPECT_FLOAT_EQ(sizeOf(b), 3.0f);
    // One undo takes back both edits, the size set through a and the mode set through b.
    MSG_Undo::get()->undo();
    EXPECT_FLOAT_EQ(sizeOf(a), 10.0f);
    EXPECT_TRUE(b->isParmDefault("mode"));
    EXPECT_FALSE(a->isInBloc());
    EXPECT_FALSE(b->isInBloc());
}

// A bloc that changes nothing inside a larger undo step leaves no records
// (a read of node text opens one on every node it makes); one that changes
// something, or that is the step itself, keeps its pair, and the step
// still undoes and redoes exactly.
TEST_F(OPParameters, EmptyBlocInsideALargerStepRecordsNothing)
{
    MSG_Undo *undo = MSG_Undo::get();
    // Counts the records in the latest undo block. While "step" is open that is the block still
    // being filled.
    auto entries = [&] { return undo->getLastUndoBlock()->getNumEntries(); };

    // A bloc of its own that changed nothing is no undo step.
    const int blocks = undo->getNumUndoBlocks();
    a->beginBloc(0, "alone");
    a->endBloc(0);
    EXPECT_EQ(undo->getNumUndoBlocks(), blocks);

    undo->beginUndo("step");
    const int start = entries();
    a->beginBloc(0, "empty");
    a->endBloc(0);
    // The begin record was written when the bloc opened, so an end that finds nothing in between
    // has to take it out again.
    EXPECT_EQ(entries(), start);
    // Begun with undo off: nothing to take back, the end is recorded.
    undo->disable();
    a->beginBloc(0, "off");
    undo->enable();
    a->endBloc(0);
    // With undo off no begin record was made. The end cannot drop its partner and is recorded
    // alone, one entry more.
    EXPECT_EQ(entries(), start + 1);
    const int changed = entries();
    b->beginBloc(0, "drag");
    // The empty bloc on a lies inside b's bloc. Dropping its pair must leave b's begin record in
    // place.
    a->beginBloc(0, "nested empty");
    a->endBloc(0);
    ASSERT_TRUE(b->setParmValue(idOf(b, "size"), UT_Value(3.0f), UT_Frame(1.0f), true));
    b->endBloc(0);
    // At least three entries stay: the begin of b's bloc, the change of the value and the end.
    EXPECT_GE(entries(), changed + 3);
    undo->endUndo();
    dispatch();

    const std::string after = saved(b);
    undo->undo();
    // The step now holds an end without a begin as well as a full pair, and undoing it must still
    // leave no bloc open.
    EXPECT_FLOAT_EQ(sizeOf(b), 10.0f);
    EXPECT_FALSE(a->isInBloc());
    EXPECT_FALSE(b->isInBloc());
    undo->redo();
    EXPECT_FLOAT_EQ(sizeOf(b), 3.0f);
    // Comparing the text checks all of the node's written parameters after the redo, not just the
    // size.
    EXPECT_EQ(saved(b), after);
    EXPECT_FALSE(b->isInBloc());
}

TEST_F(OPParameters, BlocsStayBalancedWhenASharerJoinsOrLeaves)
{
    // Each case changes the group while a's bloc is open.
    OP_TestNode *c = add("blur3", myOp.get());
    // Each function runs between a's beginBloc and endBloc, so the group that is closed may have
    // other members than the one that was opened.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"leaves", [&] { ASSERT_TRUE(b->unshareParms()); }},
        {"joins", [&] { ASSERT_TRUE(c->shareParms(a)); }},
        {"leaves and joins again",
         [&] {
             ASSERT_TRUE(b->unshareParms());
             ASSERT_TRUE(b->shareParms(a));
         }},
    };
    // The value grows before every edit, so no edit repeats the value already there.
    float value = 20.0f;
    for (const auto &change : cases)
    {
        SCOPED_TRACE(change.first);
        // Each round starts with a and b sharing and c on its own, which the two unshare calls at
        // the end of the loop restore.
        ASSERT_TRUE(b->shareParms(a));
        a->beginBloc(0, "drag");
        change.second();
        a->endBloc(0);
        for (OP_TestNode *node : {a, b, c})
            EXPECT_FALSE(node->isInBloc()) << node->getName().buffer();
        // A begin without a matching end would keep the undo depth above zero and swallow later
        // edits into one step.
        EXPECT_EQ(MSG_Undo::get()->getDepth(), 0);
        // Every later edit is an undo step of its own again.
        for (OP_TestNode *node : {a, b, c})
        {
            // Counting blocks for each node finds a bloc left open on just one of them.
            int blocks = undoBlocks();
            value += 1.0f;
            ASSERT_TRUE(node->setParmValue(idOf(node, "size"), UT_Value(value), UT_Frame(1.0f),
                                           true));
            EXPECT_EQ(undoBlocks(), blocks + 1) << node->getName().buffer();
        }
        // The results are ignored because, depending on the case, a node may no longer share, and
        // unshareParms then answers false.
        b->unshareParms();
        c->unshareParms();
    }
}

// Shape key values: one two-float point per pair.
static std::vector<UT_Value>
shapePoints(std::vector<float> xy)
{
    std::vector<UT_Value> list;
    // Steps through pairs, so {0, 0, 2, 2} gives two points. The bound i + 1 drops a single number
    // left at the end.
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        list.emplace_back(2, &xy[i]);
    return list;
}

// A message made from text; a failure to make it fails the test.
static MSG_Message *
fromText(const std::string &text)
{
    std::string errors;
    // release passes the message to the caller, who must delete it or give it to send. It can be
    // null after a failure, which callers check with ASSERT.
    MSG_Message *msg = OPbuild(text.c_str(), errors).release();
    EXPECT_NE(msg, nullptr) << text << ": " << errors;
    return msg;
}

TEST_F(OPParameters, EveryChangeKindUndoesToTheSameText)
{
    typedef OPParameters F;
    // Extra parameters exist only once an earlier case has made them, so their ids are looked up
    // when the case runs and not when the table is built.
    auto extraId = [](F &f, const char *name) { return idOf(f.a, name); };
    // A label and a function that makes the message; the function is called only when the case's
    // turn comes.
    struct Case
    {
        const char *name;
        std::function<MSG_Message *(F &)> make;
    };
    // The order matters: each case leaves its change in place after the redo, and later ones build
    // on it. For instance, deletekey needs the key added at frame 5, and the extra parameters are
    // created before they are renamed, moved and deleted.
    const Case cases[] = {
        {"setparm",
         [](F &f) {
             return new OP_ActionParmSet(f.a->getAddress(), OP_ACTION_SET_PARM, idOf(f.a, "size"),
                                         UT_Frame(1.0f), UT_Value(2.5f), true);
         }},
        {"set_flag", [](F &) { return fromText("op_action set_flag {label} user_set true"); }},
        {"addkeyparm",
         [](F &f) {
             return new OP_ActionParmSet(f.a->getAddress(), OP_ACTION_ADD_KEY_PARM,
                                         idOf(f.a, "size"), UT_Frame(5.0f), UT_Value(7.0f), true);
         }},
        {"addkeyparm later",
         [](F &f) {
             return new OP_ActionParmSet(f.a->getAddress(), OP_ACTION_ADD_KEY_PARM,
                                         idOf(f.a, "size"), UT_Frame(9.0f), UT_Value(3.0f), true);
         }},
        {"deletekey", [](F &) { return fromText("op_action deletekey {size} 5"); }},
        {"factory_default", [](F &) { return fromText("op_action factory_default {size}"); }},
        {"addlistprm", [](F &) { return fromText("op_query addlistprm {layers} layer"); }},
        {"addlistprm again", [](F &) { return fromText("op_query addlistprm {layers} layer"); }},
        {"addlistprm at 0", [](F &) { return fromText("op_query addlistprm {layers} layer 0"); }},
        {"dellistparm",
         [](F &f) {
             // Three items exist by now, the last one inserted at 0. The message wants an item's
             // id, so the one at position 1 is read from the list at this moment.
             PRM_Id item = f.a->getParmList("layers")->getParm(1)->getId();
             return fromText("op_action dellistparm {layers} " +
                             std::to_string(item.getValue()));
         }},
        {"addkeyshape",
         [](F &f) {
             return new OP_ActionKeyShape(f.a->getAddress(), OP_ACTION_ADD_KEY_SHAPE,
                                          idOf(f.a, "mask"), UT_Frame(3.0f),
                                          shapePoints({0, 0, 2, 2}), 0, true);
         }},
        {"addkeyshape again",
         [](F &f) {
             return new OP_ActionKeyShape(f.a->getAddress(), OP_ACTION_ADD_KEY_SHAPE,
                                          idOf(f.a, "mask"), UT_Frame(13.0f),
                                          shapePoints({1, 1, 4, 4}), 0, true);
         }},
        {"shape points",
         [](F &f) {
             return new OP_ActionShapePoints(f.a->getAddress(), OP_ACTION_SHAPE_POINTS,
                                             idOf(f.a, "mask"), std::vector<int>{1, -1});
         }},
        {"setshape",
         [](F &f) {
             // Works on a copy of the current curve and adds a key with three points where the
             // earlier keys were given two, so the whole shape is replaced by one of another
             // make-up.
             FC_Shape shape(*f.a->getParmShape("mask")->getCurve());
             EXPECT_TRUE(shape.setKey(shapePoints({5, 5, 6, 6, 7, 7}), UT_Frame(8.0f), 0));
             return new OP_ActionSetShape(f.a->getAddress(), OP_ACTION_SET_SHAPE,
                                          idOf(f.a, "mask"), &shape, false);
         }},
        {"add named", [](F &) { return fromText("op_query addlistprm {strokes} stroke"); }},
        {"renamelistparm",
         [](F &) { return fromText("op_action renamelistparm {strokes} 0 0 {bold} true"); }},
        {"nodecreatespareparm",
         [](F &f) {
             return new OP_ActionCreateSpare(f.a->getAddress(), OP_ACTION_CREATE_SPARE_PARM,
                                             floatDecl("extra", 1.0f), "extra");
         }},
        {"second spare",
         [](F &f) {
             return new OP_ActionCreateSpare(f.a->getAddress(), OP_ACTION_CREATE_SPARE_PARM,
                                             floatDecl("more", 2.0f), "more");
         }},
        {"noderenameextraparm",
         [extraId](F &f) {
             return new OP_ActionRenameExtra(f.a->getAddress(), OP_ACTION_RENAME_EXTRA_PARM,
                                             extraId(f, "extra"), "renamed");
         }},
        {"nodemoveextraparm",
         [](F &f) {
             // The two extra parameters are at 0 and 1, so moving 1 to 0 swaps their order.
             return new OP_ActionMoveItem(f.a->getAddress(), OP_ACTION_MOVE_EXTRA_PARM, 1, 0);
         }},
        {"nodeimportparm",
         [](F &f) {
             return new OP_ActionImport(f.a->getAddress(), OP_ACTION_IMPORT_PARM,
                                        idOf(f.b, "size"), f.b->getAddress(), "bsize");
         }},
        {"nodedeletespareparm",
         [extraId](F &f) {
             return new OP_ActionParm(f.a->getAddress(), OP_ACTION_DELETE_SPARE_PARM,
                                      extraId(f, "more"));
         }},
        {"nodeunimportparm",
         [extraId](F &f) {
             return new OP_ActionParm(f.a->getAddress(), OP_ACTION_UNIMPORT_PARM,
                                      extraId(f, "bsize"));
         }},
        {"listclear", [](F &) { return fromText("op_action listclear {layers}"); }},
        {"revert_to_defaults", [](F &) { return fromText("op_action revert_to_defaults"); }},
    };
    // No case before the last touches mode, so revert_to_defaults has at least this value to put
    // back.
    ASSERT_TRUE(a->setParmValue(idOf(a, "mode"), UT_Value(1), UT_Frame(1.0f), true));
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case is held against the text just before it: a change, an undo to exactly that
        // text, then a redo to exactly the changed text.
        const std::string before = saved(a);
        const int blocks = undoBlocks();
        MSG_Message *msg = c.make(*this);
        ASSERT_NE(msg, nullptr);
        // One user step, as an editor makes it.
        MSG_Undo::get()->beginUndo(c.name);
        // send happens inside an open undo block, so whatever the handler records is nested in the
        // one step.
        send(a, msg);
        MSG_Undo::get()->endUndo();
        EXPECT_EQ(errors(), "");
        const std::string changed = saved(a);
        // A case that changed nothing would pass the undo and redo checks for no reason.
        EXPECT_NE(changed, before);
        // One block more, or as many once the history (25 steps) is full.
        if (blocks < 25)
            EXPECT_EQ(undoBlocks(), blocks + 1);
        else
            EXPECT_LE(undoBlocks(), blocks + 1);
        MSG_Undo::get()->undo();
        EXPECT_EQ(saved(a), before);
        // The redo also sets the stage for the next case, which expects this change to be in
        // place.
        MSG_Undo::get()->redo();
        EXPECT_EQ(saved(a), changed);
        EXPECT_EQ(errors(), "");
        dispatch();
    }
}

// Covers where a moved or inserted item ends up and how a flag is spread over the members of a
// static list.
TEST_F(OPParameters, ListMovesAndFlagsOfStaticLists)
{
    PRM_Id layers = idOf(a, "layers"), ids[3];
    for (PRM_Id &id : ids)
        ASSERT_TRUE(a->addListItem(layers, "layer", id));
    // Turns the current order into letters, a for the item created first, so that a move can be
    // read at a glance.
    auto order = [&] {
        std::string text;
        PRM_List *list = a->getParmList(layers);
        for (unsigned i = 0; i < list->getNumParms(); ++i)
            for (int k = 0; k < 3; ++k)
                if (list->getParm(i)->getId() == ids[k])
                    text += char('a' + k);
        return text;
    };
    send(a, fromText("op_action movelistprm {layers} 0 3"));
    // The target 3 counts positions before the item is lifted out, so it means behind the last
    // one: abc becomes bca.
    EXPECT_EQ(order(), "bca");
    MSG_Undo::get()->undo();
    EXPECT_EQ(order(), "abc");
    // An index equal to the size, here 3, is still valid and appends. It also overwrites ids[0],
    // so order() is not used after this.
    EXPECT_TRUE(a->insertListItemAt(layers, 3, "layer", ids[0]));
    EXPECT_EQ(a->getListSize(layers), 4u);

    // The first k entries after entry 0 get the first value, the rest the
    // second; entry 0 is left alone.
    PRM_List *five = a->getParmList("five");
    ASSERT_NE(five, nullptr);
    // Entry 0 is locked by hand, which makes it visible if the calls below were to touch it.
    five->getParm(0)->setFlag(PRM_Base::FLAG_LOCKED, true);
    EXPECT_TRUE(a->setListFlags("five", PRM_Base::FLAG_LOCKED, 2, true, false));
    std::string locked;
    for (unsigned i = 0; i < 5; ++i)
        locked += five->getParm(i)->hasFlag(PRM_Base::FLAG_LOCKED) ? '1' : '0';
    // With k = 2, entries 1 and 2 are locked and 3 and 4 are not; the leading 1 is the lock set by
    // hand.
    EXPECT_EQ(locked, "11100");
    // With k = 0 no entry gets the first value, so entries 1 to 4 are all unlocked.
    EXPECT_TRUE(a->setListFlags("five", PRM_Base::FLAG_LOCKED, 0, true, false));
    EXPECT_FALSE(five->getParm(1)->hasFlag(PRM_Base::FLAG_LOCKED));
    EXPECT_TRUE(five->getParm(0)->hasFlag(PRM_Base::FLAG_LOCKED));
    // Not a static list.
    EXPECT_FALSE(a->setListFlags("size", PRM_Base::FLAG_LOCKED, 2, true, false));
    EXPECT_FALSE(a->setListFlags("layers", PRM_Base::FLAG_LOCKED, 2, true, false));
}

// Follows one shared set through refusal, sharing, saving, unsharing and the undo of each step.
// The undo calls rely on how many blocks the steps before them made.
TEST_F(OPParameters, SharingWritesOneSetAndCloneLines)
{
    // Another type is refused without a record.
    OP_TestNode *crop = add("crop1", myOtherOp.get());
    int blocks = undoBlocks();
    EXPECT_FALSE(crop->shareParms(a));
    // A node cannot share with itself either, and neither refusal adds an undo block.
    EXPECT_FALSE(a->shareParms(a));
    EXPECT_EQ(undoBlocks(), blocks);
    EXPECT_FALSE(crop->isParmGroupShared());

    // a moves off the default before b joins, so the value shows whose parameters the group keeps.
    ASSERT_TRUE(a->setParmValue(idOf(a, "size"), UT_Value(4.0f), UT_Frame(1.0f), true));
    ASSERT_TRUE(b->shareParms(a));
    EXPECT_TRUE(a->isParmGroupShared());
    EXPECT_EQ(a->getParmGroup(), b->getParmGroup());
    EXPECT_FLOAT_EQ(sizeOf(b), 4.0f);

    // The first written carries the parameters, the next names it.
    const std::string params = saved(a, {a});
    // Parameters at their defaults are left out, but both variable lists are written even when
    // empty, one with its count and one with its names, of which there are none.
    EXPECT_EQ(params, "  size: 4;\n  layers: 0\n  {\n  }\n  strokes: \n  {\n  }\n");
    // a is already in the set, so b gives only a's path and no values.
    EXPECT_EQ(saved(b, {a, b}), "  clone \"/blur1\";\n");
    // Written for a copy, a node names the sharer that joined last.
    UT_StrStream copy;
    // The set is empty and the last argument is true, the form used for a copy, so even a itself
    // names a sharer and does not write its values.
    EXPECT_TRUE(a->saveParms({}, 1, copy, false, true));
    EXPECT_STREQ(copy.getString(), "  clone \"/blur2\";\n");

    // Unsharing gives b its own copy; undo makes it share again.
    ASSERT_TRUE(b->unshareParms());
    EXPECT_FALSE(a->isParmGroupShared());
    EXPECT_NE(a->getParmGroup(), b->getParmGroup());
    // The copy starts with the shared value 4 and not with the 10 that b had before it joined.
    EXPECT_FLOAT_EQ(sizeOf(b), 4.0f);
    ASSERT_TRUE(b->setParmValue(idOf(b, "size"), UT_Value(8.0f), UT_Frame(1.0f), true));
    EXPECT_FLOAT_EQ(sizeOf(a), 4.0f);
    // b shares with nobody now, so this fails and must leave no undo block, or the undo calls
    // below would be off by one.
    EXPECT_FALSE(b->unshareParms());
    // Takes back the size of 8; the next undo takes back the unsharing itself.
    MSG_Undo::get()->undo();
    EXPECT_FLOAT_EQ(sizeOf(b), 4.0f);
    MSG_Undo::get()->undo();
    EXPECT_EQ(a->getParmGroup(), b->getParmGroup());

    // Undoing the share gives b its own parameters with its old values.
    MSG_Undo::get()->undo();
    EXPECT_NE(a->getParmGroup(), b->getParmGroup());
    // b gets back the 10 it had before joining, while a keeps the 4 that was set before the share.
    EXPECT_FLOAT_EQ(sizeOf(b), 10.0f);
    EXPECT_FLOAT_EQ(sizeOf(a), 4.0f);

    // Inside a group, the path below the project network is written.
    auto *grp = new OP_TestNetwork("grp", myNet.get(), myNetOp.get());
    myNet->addChild(grp);
    // The inner nodes repeat the names used outside the group, so only the path can tell them
    // apart.
    auto *inner1 = new OP_TestNode("blur1", grp, myOp.get());
    auto *inner2 = new OP_TestNode("blur2", grp, myOp.get());
    grp->addChild(inner1);
    grp->addChild(inner2);
    ASSERT_TRUE(inner2->shareParms(inner1));
    saved(inner1, {inner1});
    EXPECT_EQ(saved(inner2, {inner1, inner2}), "  clone \"/grp/blur1\";\n");

    // The last sharer to go deletes the group (checked under ASan).
    ASSERT_TRUE(b->shareParms(a));
    // Whichever node leaves, the set has to survive as long as another still uses it: b reads 4
    // after a is gone.
    myNet->destroyChild(a);
    EXPECT_FLOAT_EQ(sizeOf(b), 4.0f);
}

// The notice of the deletion is made by hand and passed to a, so b itself stays alive throughout.
TEST_F(OPParameters, DeletingASourceRemovesItsImports)
{
    // The two imports are neighbours in the list. A removal that stepped over the entry following
    // a removed one would leave the second behind.
    ASSERT_TRUE(a->importParm(b, idOf(b, "size"), "one"));
    ASSERT_TRUE(a->importParm(b, idOf(b, "mode"), "two"));
    ASSERT_TRUE(a->addSpareParm(floatDecl("own", 1.0f), "own"));
    ASSERT_EQ(a->getParmGroup()->getExtraParms()->getNumEntries(), 3u);
    OP_NotifyTarget deleted(b->getAddress(), OP_NOTIFY_DELETED, b->getAddress());
    delete a->handleMessage(&deleted);
    // Only the spare parameter is left; it belongs to a itself and has no source node.
    ASSERT_EQ(a->getParmGroup()->getExtraParms()->getNumEntries(), 1u);
    EXPECT_NE(a->findParm("own"), nullptr);
}

// The calls find their node through the evaluation context, and the answer must tell success from
// failure even where no error text is given.
TEST_F(OPParameters, ListGroupsThroughThePlugInContextAnswerTheOutcome)
{
    // Makes a the node that the list calls act on.
    OP_SetEvalContext set(nullptr, a, false);
    struct Case
    {
        const char *name;
        std::function<bool()> call;
        bool result;
        unsigned size;      // of "layers" afterwards
        const char *errors;
    };
    // The cases run in order on one list, and each size follows from the case before it: 1, 2, 2,
    // 2, 2, 1, 1, 1.
    const Case cases[] = {
        {"add", [&] { return set.addVarListGroup("layers", "layer"); }, true, 1, ""},
        {"add again", [&] { return set.addVarListGroup("layers", "layer"); }, true, 2, ""},
        {"add of no kind", [&] { return set.addVarListGroup("layers", "zzz"); }, false, 2,
         "Unable to add sub parameter 'zzz'"},
        {"move", [&] { return set.moveVarListGroup("layers", 1, 0); }, true, 2, ""},
        {"move beyond", [&] { return set.moveVarListGroup("layers", 0, 9); }, false, 2,
         "Error moving parameter item"},
        {"remove", [&] { return set.removeVarListGroup("layers", 1); }, true, 1, ""},
        {"remove beyond", [&] { return set.removeVarListGroup("layers", 1); }, false, 1, ""},
        {"remove from no list", [&] { return set.removeVarListGroup("size", 0); }, false, 1, ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(a->getListSize("layers"), c.size);
        // Adding an unknown kind and moving out of range leave an error text, whereas a removal
        // that finds nothing just answers false.
        EXPECT_EQ(errors(), c.errors);
    }
    // The removal is one undo step.
    MSG_Undo::get()->undo();
    // Undo brings the size from 1 back to 2. The two failed removals came later, so this also
    // shows that they left no step of their own.
    EXPECT_EQ(a->getListSize("layers"), 2u);

    // Renaming a stroke that is not there changes nothing and says so.
    ASSERT_TRUE(set.addVarListGroup("strokes", "stroke"));
    const std::string before = saved(a);
    const int blocks = undoBlocks();
    // There is one stroke, at 0, so position 5 matches nothing.
    send(a, fromText("op_action renamelistparm {strokes} 5 0 {x} true"));
    EXPECT_EQ(errors(), "Error renaming parameter item");
    EXPECT_EQ(saved(a), before);
    EXPECT_EQ(undoBlocks(), blocks);
}

// A message that is refused, ignored or only asks something must leave both the text and the undo
// history alone.
TEST_F(OPParameters, MessagesAndTheirErrors)
{
    PRM_Id layers = idOf(a, "layers"), item;
    // One item is present, so the bad moves and removals are tested on a list that is not empty.
    ASSERT_TRUE(a->addListItem(layers, "layer", item));
    struct Case
    {
        // The text is the message itself, or just a label when make is set. An empty reply stands
        // for no answer.
        std::string text;
        const char *errors;
        const char *reply;
        // Made in code instead, for actions that no text makes.
        std::function<MSG_Message *()> make = nullptr;
    } cases[] = {
        {"op_action setparm {nothing} 1 {float 2}", "Unable to find specified parameter", ""},
        {"op_action setparm {label} 1 {floatvec {1 2}}",
         "Unable to set parameter 'label' to a value of '{1 2}'", ""},
        {"op_action movelistprm {layers} 0 9", "Error moving parameter item", ""},
        {"op_action dellistparm {layers} 999999", "Error removing parameter item", ""},
        {"op_action dellistparm {layers} 0", "", ""},
        {"op_action renamelistparm {layers} 0 0 {x} true", "Error renaming parameter item", ""},
        {"op_action addkeyshape {size} 1 split_after {{2 0 0}} {{2 1 1.5}}",
         "Unable to find specified parameter", ""},
        {"op_action listclear {nothing}", "", ""},
        {"op_query addlistprm {layers} zzz", "Unable to add sub parameter 'zzz'", ""},
        {"op_query getparmid {nothing}", "Unable to find parameter 'nothing'", ""},
        {"op_query getparmid {size}", "", "parm_id"},
        {"op_query getparmval {nothing}10", "Unable to find specified parameter", ""},
        {"op_query getparmval {size}10", "", "parm_value"},
        {"op_query getparmcurve {nothing}", "", ""},
        {"op_query getparmcurve {size}", "", "parm_curve"},
        {"shape points of a missing parameter", "Unable to find specified parameter", "",
         [this] {
             return new OP_ActionShapePoints(a->getAddress(), OP_ACTION_SHAPE_POINTS, "nothing",
                                             {0});
         }},
        {"shape points of a float", "Unable to find specified parameter", "",
         [this] {
             return new OP_ActionShapePoints(a->getAddress(), OP_ACTION_SHAPE_POINTS, "size", {0});
         }},
        {"shape points, none given", "", "",
         [this] {
             return new OP_ActionShapePoints(a->getAddress(), OP_ACTION_SHAPE_POINTS, "mask", {});
         }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string before = saved(a);
        const int blocks = undoBlocks();
        // The message is kept in a smart pointer, since handleMessage is called directly here and
        // not through send, which would delete it.
        std::unique_ptr<MSG_Message> msg(c.make ? c.make() : fromText(c.text));
        ASSERT_NE(msg, nullptr);
        std::unique_ptr<MSG_Message> reply(a->handleMessage(msg.get()));
        EXPECT_EQ(errors(), c.errors);
        // Casting a null reply gives null, so a missing answer and one of another class both count
        // as an empty keyword.
        auto *answer = dynamic_cast<OP_Return *>(reply.get());
        EXPECT_STREQ(answer ? answer->getKeyword() : "", c.reply);
        if (answer)
        {
            EXPECT_EQ(answer->getSender(), a->getAddress());
        }
        // Checked for the successful queries as well: reading a value must not alter the node.
        EXPECT_EQ(saved(a), before);
        EXPECT_EQ(undoBlocks(), blocks);
    }
    std::unique_ptr<MSG_Message> msg(fromText("op_query getparmval {size}10"));
    std::unique_ptr<MSG_Message> reply(a->handleMessage(msg.get()));
    // The keyword was checked in the loop; this cast is needed to reach the id and the value
    // inside the reply.
    auto *value = dynamic_cast<OP_ReturnParm *>(reply.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getParmId(), idOf(a, "size"));
    EXPECT_FLOAT_EQ(value->getValue().getFloat(), 10.0f);

    // "setshape" marks the shape as the user's only when its flag says so.
    PRM_Shape *mask = a->getParmShape("mask");
    // A copy of the curve with one more key, so that the set visibly changes the shape.
    FC_Shape shape(*mask->getCurve());
    ASSERT_TRUE(shape.setKey(shapePoints({1, 2}), UT_Frame(2.0f), 0));
    send(a, new OP_ActionSetShape(a->getAddress(), OP_ACTION_SET_SHAPE, idOf(a, "mask"), &shape,
                                  false));
    EXPECT_TRUE(*mask->getCurve() == shape);
    // The flag in the message was false, so the shape is replaced without being marked as the
    // user's.
    EXPECT_FALSE(mask->isUserSet());
    // This time the parameter is given by name and not by id, and the shape is the same one, so
    // only the mark can change.
    send(a, new OP_ActionSetShape(a->getAddress(), OP_ACTION_SET_SHAPE, "mask", &shape, true));
    EXPECT_TRUE(mask->isUserSet());

    // A node that is not there.
    send(a, new OP_ActionTarget(MSG_Address(), OP_ACTION_SHARE_PARMS, MSG_Address(999999)));
    EXPECT_EQ(errors(), "Could not find node 999999\n");

    // Auto-key: one notification per change of the setting.
    dispatch();
    myRecorder->take();
    send(a, fromText("op_action autokeyon"));
    send(a, fromText("op_action autokeyon"));
    send(a, fromText("op_action autokeyoff"));
    dispatch();
    // Three messages give two notices, because the second "on" changes nothing.
    EXPECT_EQ(myRecorder->take(), "autokeychanged, autokeychanged");
    EXPECT_FALSE(a->getAutoKey());
}

// Shows how repeated news of a change is held back until a node has been asked for something
// again, and how stamps filter out notices already seen.
TEST_F(OPParameters, OutOfDatePassesOnOncePerStamp)
{
    // a feeds b and c, which both feed d.
    OP_TestNode *c = add("c"), *d = add("d");
    ASSERT_TRUE(b->setInput(0, a, 0));
    ASSERT_TRUE(c->setInput(0, a, 0));
    ASSERT_TRUE(d->setInput(0, b, 0));
    ASSERT_TRUE(d->setInput(1, c, 0));
    // Wiring the inputs may itself have made d out of date, so that is cleared first.
    d->takeOutOfDate();
    ASSERT_TRUE(a->setParmValue(idOf(a, "size"), UT_Value(2.0f), UT_Frame(1.0f), true));
    // The change reaches d by way of b and by way of c, but it is told once.
    EXPECT_EQ(d->takeOutOfDate(), "-1e+06-1e+06");
    // Once d has asked its inputs again (answered or not), the next change
    // reaches it once.
    int width = 0, height = 0;
    // The call matters for what it asks of d's inputs, not for the size. Its result goes
    // unchecked, and the next line drops any error it leaves.
    d->getFullSize(width, height, IM_Context(UT_Frame(1.0f)));
    errors();
    ASSERT_TRUE(a->setParmValue(idOf(a, "size"), UT_Value(3.0f), UT_Frame(1.0f), true));
    EXPECT_EQ(d->takeOutOfDate(), "-1e+06-1e+06");
    // Nothing read b or c since: they keep the next change to themselves.
    ASSERT_TRUE(a->setParmValue(idOf(a, "size"), UT_Value(4.0f), UT_Frame(1.0f), true));
    EXPECT_EQ(d->takeOutOfDate(), "");

    // The same stamp twice, and an older one, are ignored.
    OP_NotifySampleRange note(a->getAddress(), OP_NOTIFY_OUT_OF_DATE, a->getAddress(),
                              UTfullFrameRange, d->getLastChangeStamp() + 1);
    // The first delivery has a stamp one above d's last and is taken. The second has an equal
    // stamp and is dropped.
    delete d->handleMessage(&note);
    delete d->handleMessage(&note);
    // 1 is below the stamp just taken, so this notice is older and is dropped too.
    note.setChangeStamp(1);
    delete d->handleMessage(&note);
    EXPECT_EQ(d->takeOutOfDate(), "-1e+06-1e+06");

    // A notification from the node itself never reaches the layers below.
    OP_NotifyInputOutput own(d->getAddress(), OP_NOTIFY_OUTPUT_REMOVED, d->getAddress(), 0);
    // The notice names d as its own sender. If it were handled like one from an input, this index
    // could change.
    unsigned before = d->getInputOutputIndex(0);
    delete d->handleMessage(&own);
    EXPECT_EQ(d->getInputOutputIndex(0), before);
}

// Setting one master changes several parameters at once, which must still reach the node and its
// reader as a single event.
TEST_F(OPParameters, ASetOfAMasterTellsItsNodeOutOfDateOnce)
{
    // A master with four deltas: a set of the master changes all five.
    PRM_DeclList templates;
    templates.addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 4, PRM_Name("color", "Color"),
                           PRM_DeclDefault(1.0f), PRM_DeclRange(), PRM_UI_BY_TYPE,
                           PRM_UI_BY_TYPE, 0);
    // This operator lives on the test's own stack, so its node has to be destroyed before the test
    // returns and cannot wait for TearDown.
    OP_Operator tintOp("tint", "Tint", &templates, nullptr, "", 1, 1, 1, 1, 0);
    OP_TestNode *tint = add("tint1", &tintOp);
    // b reads the node, so the test also sees what is passed on downstream.
    ASSERT_TRUE(b->setInput(0, tint, 0));
    // Making and wiring the node leaves notices and ranges behind; all of them are cleared before
    // the set that is measured.
    dispatch();
    tint->takeOutOfDate();
    b->takeOutOfDate();
    myRecorder->take();
    const PRM_Id color = idOf(tint, "color");
    const UT_Frame t(1.0f);
    const int undos = undoBlocks();

    send(tint, new OP_ActionParmSet(tint->getAddress(), OP_ACTION_SET_PARM, color, t,
                                    UT_Value(0.5f), true));
    float value = 0;
    ASSERT_TRUE(tint->evalFloat("color", value, t));
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(tint->takeOutOfDate(), "-1e+06-1e+06");
    EXPECT_EQ(b->takeOutOfDate(), "-1e+06-1e+06");
    dispatch();
    // The listeners hear of each changed parameter, and of one out-of-date
    // from each of the two nodes.
    const std::string told = myRecorder->take();
    size_t outOfDates = 0;
    // Starting again at at + 1 finds each further match, so the loop counts how often the word
    // occurs.
    for (size_t at = told.find("outofdate"); at != std::string::npos;
         at = told.find("outofdate", at + 1))
        ++outOfDates;
    EXPECT_EQ(outOfDates, 2u) << told;
    EXPECT_NE(told.find("changed, changed"), std::string::npos) << told;
    // Still one undo step, which takes the value back.
    EXPECT_EQ(undoBlocks(), undos + 1);
    MSG_Undo::get()->undo();
    ASSERT_TRUE(tint->evalFloat("color", value, t));
    // The default of 1 is back after one undo, so the master's change and its record belong to the
    // same step.
    EXPECT_FLOAT_EQ(value, 1.0f);
    // Must stay ahead of the end of the scope, where the operator above is destroyed.
    myNet->destroyChild(tint);
}

TEST_F(OPParameters, OddValuesInMessagesAreNotFatal)
{
    // Points of another size than the shape's, a curve of another value
    // type, a value of another type: refused or taken, never fatal.
    send(a, new OP_ActionKeyShape(a->getAddress(), OP_ACTION_ADD_KEY_SHAPE, idOf(a, "mask"),
                                  UT_Frame(3.0f), {UT_Value(1.0f)}, 0, true));
    // Five points where the key before was given a single number: the counts and the kinds of
    // value do not agree.
    send(a, new OP_ActionKeyShape(a->getAddress(), OP_ACTION_ADD_KEY_SHAPE, idOf(a, "mask"),
                                  UT_Frame(4.0f), shapePoints({0, 0, 1, 1, 2, 2, 3, 3, 4, 4}), 7,
                                  true));
    // A curve of strings meant for a float parameter. It is refused with an error that names the
    // parameter.
    FC_Curve strings(UT_Value::STRING);
    send(a, new OP_ActionSetCurve(a->getAddress(), OP_ACTION_SET_PARM_CURVE, idOf(a, "size"),
                                  strings, true));
    EXPECT_EQ(errors().find("Unable to set parameter 'size'") != std::string::npos, true);
    send(a, fromText("op_action setparm {mode} 1 {string zzz}"));
    send(a, fromText("op_action setparm {size} 1 {string zzz}"));
    // 4294967295 is the largest 32-bit unsigned number, far past the end of the empty list, so
    // adding 1 to it in 32 bits would wrap to 0.
    send(a, fromText("op_action movelistprm {layers} 4294967295 0"));
    send(a, fromText("op_action deletekey {mask} 99"));
    // A list has no keys of its own to delete.
    send(a, fromText("op_action deleteallkeys {layers} 1"));
    // Which of the messages above leave an error is left open, so the text is dropped. What counts
    // is that the node can still be evaluated.
    errors();
    float size = 0;
    EXPECT_TRUE(a->evalFloat("size", size, UT_Frame(1.0f)));
}

// The auto-key rule of a value edit, and what the request it chooses does:
// a key is added only where there is none, a key already at the time takes
// the value, and an animated parameter away from its keys is left alone
// unless auto key is on.
TEST_F(OPParameters, AValueEditFollowsTheAutoKeyRule)
{
    // One combination of conditions, the action expected for it and the number of keys once that
    // action has run.
    struct Row
    {
        const char *parm;  // "size" is animatable, "mode" is not
        // keyHere means a key exactly at the edited time, frame 20.
        bool animated, keyHere, autoKey;
        int expected;
        unsigned keysAfter;
    };
    // The three constants are stored as int so that they can be compared with the result and share
    // one column of the table.
    const int SET = OP_ACTION_SET_PARM, ADD = OP_ACTION_ADD_KEY_PARM,
              NONE = OP_Parameters::EDIT_REFUSED;
    // Take the third and fourth rows: the keys are at 10 and 30 and the edit is at 20. Without
    // auto key the edit is refused and 2 keys stay; with it, a third key is added.
    const Row rows[] = {
        {"size", false, false, false, SET, 0},  {"size", false, false, true, ADD, 1},
        {"size", true, false, false, NONE, 2},  {"size", true, false, true, ADD, 3},
        {"size", true, true, false, SET, 2},    {"size", true, true, true, SET, 2},
        {"mode", false, false, false, SET, 0},  {"mode", false, false, true, SET, 0},
    };
    const UT_Frame t(20.0f);
    int n = 0;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.parm << " animated " << row.animated
                                          << " key here " << row.keyHere << " auto key "
                                          << row.autoKey);
        // Each row gets a node of its own, so keys from one row cannot affect the next.
        OP_TestNode *node = add(("edited" + std::to_string(++n)).c_str());
        PRM_Parm *parm = node->getParm(row.parm);
        ASSERT_NE(parm, nullptr);
        if (row.animated)
        {
            ASSERT_TRUE(parm->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
            // The second key lies either on the edited frame or beyond it. In the second case
            // frame 20 falls between two keys, where the value is interpolated.
            ASSERT_TRUE(parm->setKey(UT_Value(2.0f), UT_Frame(row.keyHere ? 20.0f : 30.0f), true));
        }
        // The rule only picks the action. The message below carries it out, so a refusal means
        // that nothing is sent.
        const int action = OP_Parameters::valueEditAction(*parm, row.autoKey, t);
        EXPECT_EQ(action, row.expected);
        if (action != NONE)
        {
            // The value has to match the parameter's type, a float for size and an integer for
            // mode.
            const UT_Value value = std::string(row.parm) == "size" ? UT_Value(7.5f) : UT_Value(1);
            send(node, new OP_ActionParmSet(node->getAddress(), action, parm->getId(), t, value,
                                            true));
            UT_Value now;
            ASSERT_TRUE(parm->getValue(now, t));
            EXPECT_EQ(now, value);
        }
        // Checked for refused edits too, where the number of keys must stay as it was.
        EXPECT_EQ(parm->getCurve()->getNumKeys(), row.keysAfter);
    }
}

// The files a node reads are the values of its type's file groups (a file
// path, an image input's file, a project file), inside groups too, in
// declaration order; an output's file, a plain text and an empty file name
// are no files it reads.
TEST_F(OPParameters, ReadFilesAreTheFileGroupsOfTheType)
{
    PRM_DeclList list;
    // The default looks like a file name, but the parameter is a plain string, so it must not be
    // listed.
    list.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("label"), PRM_DeclDefault("x.tif"),
                         PRM_DeclRange(), PRM_UI_BY_TYPE));
    PRM_DeclList::addFile(&list, PRM_Name("curves"), PRM_DeclDefault("a.crv"), PRM_UI_FILE_PATH);
    // A group inside the list, with a float beside its files, to show that the search goes into
    // groups and passes over what is no file.
    PRM_DeclList *analysis = new PRM_DeclList;
    analysis->append(floatDecl("amount", 1.0f));
    PRM_DeclList::addFile(analysis, PRM_Name("vector"), PRM_DeclDefault("v.$F4.dat"),
                          PRM_UI_FILE_PATH);
    PRM_DeclList::addImageInFile(analysis, PRM_Name("plate"), nullptr, false,
                                 PRM_DeclDefault("in.$F4.tif"), false);
    list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("analysis"), analysis,
                         PRM_UI_BY_TYPE));
    // A file that the node writes, placed between files that it reads, so wrongly listing it would
    // show up in the middle of the result.
    PRM_DeclList::addImageOutFile(&list, PRM_Name("render"), nullptr, false,
                                  PRM_DeclDefault("out.$F4.tif"), PRM_DeclDefault(0), false);
    PRM_DeclList::addFile(&list, PRM_Name("project"), PRM_DeclDefault("sub.vonk"),
                          PRM_UI_PROJECT_FILE);
    PRM_DeclList::addFile(&list, PRM_Name("unset"), PRM_DeclDefault(""), PRM_UI_FILE_PATH);
    // Like any operator on the test's stack, it must outlive the node made from it below.
    OP_Operator reader("reader", "Reader", &list, nullptr, "", 0, 1, 1, 1, 0);
    OP_TestNode *node = add("reader1", &reader);

    std::vector<OP_Node::ReadFile> files;
    node->getReadFiles(UT_Frame(1.0f), files);
    std::vector<std::string> ids;
    for (const OP_Node::ReadFile &file : files)
    {
        // The id is the file name as given, with $F4 still in it, although a frame was passed to
        // the call.
        ids.push_back(file.id.buffer());
        EXPECT_STREQ(file.manager.buffer(), "filemanager") << file.id.buffer();
    }
    // Four of the seven are left, in the order of declaration, with the two from the inner group
    // between those of the outer list. The label, the output and the empty name are missing.
    EXPECT_EQ(ids, (std::vector<std::string>{"a.crv", "v.$F4.dat", "in.$F4.tif", "sub.vonk"}));
    // Removing the node hands it back to the test, which deletes it while its operator still
    // exists.
    myNet->removeChild(node);
    delete node;
}
