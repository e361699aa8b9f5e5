/*
 * Checks the text form of action messages from three sides: texts that are read and written back,
 * malformed texts with the errors they report, and actions built in code and then written. The
 * tests get their messages from OPbuild, which needs the types that the fixture registers, and
 * look at the fields of the concrete class through as<T>(). Written texts and errors are compared
 * as whole strings, so blanks, number format and the order of errors all count.
 */
#include "FC_AnimCurve.h"
#include "FC_Curve.h"
#include "FC_Shape.h"
#include "MSG_MessageFactory.h"
#include "OP_ActionBloc.h"
#include "OP_ActionCreateNode.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionParmFlag.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmRename.h"
#include "OP_ActionParmSet.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_ActionRender.h"
#include "OP_ActionRename.h"
#include "OP_ActionSampleRange.h"
#include "OP_ActionSetAnimCurve.h"
#include "OP_ActionSetCurve.h"
#include "OP_ActionSetShape.h"
#include "OP_ActionSetUnderlay.h"
#include "OP_ActionString.h"
#include "OP_ActionUndo.h"
#include "OP_ActionXY.h"
#include "OP_TestSupport.h"
#include "UT_CharString.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Adds nothing to OP_Fixture; it gives the tests their own suite name while SetUp and TearDown
// still run around each of them.
class ActionText : public OP_Fixture
{
};

// Gives the message as the action class T. A message of another class fails the test but still
// yields a reference, to a default action, so a check can go on reading fields without a null
// pointer. The reference normally points into msg and is good only as long as that message lives.
template <class T>
const T &
as(const MSG_Message &msg)
{
    // The cast also succeeds for a base class of the message's class, which lets a check name just
    // the class that has the field it reads, such as OP_Action for getType().
    const T *action = dynamic_cast<const T *>(&msg);
    EXPECT_NE(action, nullptr);
    // Built on the first call for each T, even when the cast succeeds, so T must have a
    // constructor that takes an action type alone. Being static, it outlives the call and can be
    // returned by reference.
    static T none(OP_ACTION_UNKNOWN);
    return action ? *action : none;
}

// The curve texts of the curve actions: a keyed float curve, a keyed shape
// of float vectors and the default animation curve.
std::string
curveText()
{
    // The value comes first and the position second: the curve is 1 at 1 and 5 at 10. The
    // setparmcurve case counts on exactly these two keys.
    FC_Curve curve(UT_Value::FLOAT);
    curve.setKey(UT_Value(1.0f), 1, FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(5.0f), 10, FC_BaseStatic::SPLIT_AFTER);
    UT_CharString text;
    curve.save(text);
    return text.buffer();
}

std::string
shapeText()
{
    FC_Shape shape(UT_Value::FLOATVEC);
    // Each key of the shape holds a list with a single value, a vector of four floats, so the 4
    // given to UT_Value must match the length of these arrays. The setshape case expects the two
    // keys set here, at 1 and 5.
    float a[] = {0, 0, 1, 1};
    float b[] = {2, 2, 3, 3};
    shape.setKey({UT_Value(4, a)}, 1, FC_BaseStatic::SPLIT_AFTER);
    shape.setKey({UT_Value(4, b)}, 5, FC_BaseStatic::SPLIT_AFTER);
    UT_CharString text;
    shape.save(text);
    return text.buffer();
}

std::string
animCurveText()
{
    FC_AnimCurve anim(1);
    // The qualified name calls FC_Curve's own insertKey, whatever FC_AnimCurve declares under that
    // name, and so adds the keys at 1 and 11 by position alone, with no value given.
    anim.FC_Curve::insertKey(1, FC_BaseStatic::SPLIT_REPLACE);
    anim.FC_Curve::insertKey(11, FC_BaseStatic::SPLIT_REPLACE);
    UT_CharString text;
    anim.save(text);
    return text.buffer();
}

} // namespace

// Each text is made into an action, written, and the written text made and
// written again: it must come back the same, and the fields that the case
// checks must hold in both actions.
TEST_F(ActionText, RoundTrips)
{
    // The curve texts are made by the classes' own save, so the cases below test how an action
    // carries such a text between braces and do not depend on its exact layout.
    const std::string curve = curveText();
    const std::string shape = shapeText();
    const std::string anim = animCurveText();
    // The second text differs from the first wherever reading drops or normalizes something. Words
    // after "undo" are lost, "yes" comes back as "true", and the options of renderstart come back
    // in a fixed order, whatever order they were given in. A case with a null check compares the
    // texts only.
    std::vector<OP_TextCase> cases = {
        {"op_action undo and more words", "op_action undo",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_Action>(m).getType(), OP_ACTION_UNDO); }},
        {"op_action redo", "op_action redo",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_Action>(m).getType(), OP_ACTION_REDO); }},
        {"op_action clonenode", "op_action clonenode", nullptr},
        {"op_action beginbloc location", "op_action beginbloc location",
         [](const MSG_Message &m) {
             // The word "location" is bloc type 1. A word that is not known gives type 3 instead,
             // as MadeAfterAReport shows.
             EXPECT_EQ(as<OP_ActionBloc>(m).getBlocType(), 1);
             EXPECT_EQ(as<OP_ActionBloc>(m).getType(), OP_ACTION_BEGIN_BLOC);
         }},
        {"op_action endbloc continuous", "op_action endbloc continuous", nullptr},
        {"op_action delete 12", "op_action delete 12",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_ActionTarget>(m).getNode().getValue(), 12u); }},
        {"op_action raiseunderlay 3", "op_action raiseunderlay 3", nullptr},
        {"op_action rename 12 {my new name}", "op_action rename 12 {my new name} ",
         [](const MSG_Message &m) {
             // The outer braces only hold the words of the name together and are not part of it.
             // Writing puts them back and adds a blank at the end, which the expected text has to
             // include.
             EXPECT_STREQ(as<OP_ActionRename>(m).getNewName().buffer(), "my new name");
         }},
        {"op_action nodemove 10 20", "op_action nodemove 10 20",
         [](const MSG_Message &m) {
             EXPECT_EQ(as<OP_ActionXY>(m).getX(), 10.0f);
             EXPECT_EQ(as<OP_ActionXY>(m).getY(), 20.0f);
         }},
        {"op_action createnode blur false true", "op_action createnode blur false true",
         [](const MSG_Message &m) {
             EXPECT_STREQ(as<OP_ActionCreateNode>(m).getNodeTypeName().buffer(), "blur");
             // The two booleans are ctrl and shift, in that order, and end up in one modifier: 1
             // for ctrl, 2 for shift. With both true shift wins, so the next case reads "true
             // true" as 2 and writes it back as "false true".
             EXPECT_EQ(as<OP_ActionCreateNode>(m).getModifier(), OP_ActionCreateNode::SHIFT);
         }},
        {"op_action createnode blur true true", "op_action createnode blur false true",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_ActionCreateNode>(m).getModifier(), 2); }},
        {"op_action createnode blur on off", "op_action createnode blur true false",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_ActionCreateNode>(m).getModifier(), 1); }},
        {"op_action createitem blur.mask", "op_action createitem blur.mask",
         [](const MSG_Message &m) {
             EXPECT_STREQ(as<OP_ActionString>(m).getText().buffer(), "blur.mask");
         }},
        {"op_action save_preset {/tmp/soft blur.preset}",
         "op_action save_preset {/tmp/soft blur.preset}", nullptr},
        {"op_action delete_undo {node text {with} braces}",
         "op_action delete_undo {node text {with} braces}",
         [](const MSG_Message &m) {
             // Only the outer pair of braces is taken off; the balanced pair inside belongs to the
             // node text and must survive both passes.
             EXPECT_STREQ(as<OP_ActionUndo>(m).getNodeText().getString(),
                          "node text {with} braces");
             // The text form has no words for addresses, so an undo action made from text has an
             // empty list.
             EXPECT_TRUE(as<OP_ActionUndo>(m).getAddresses().empty());
         }},
        {"op_action setunderlay 7 wh 640 480 color_index 3",
         "op_action setunderlay 7 wh 640 480 color_index 3",
         [](const MSG_Message &m) {
             const auto &a = as<OP_ActionSetUnderlay>(m);
             // An option has its own "has" answer, which turns true only when the option's word is
             // in the text. Here wh and color_index are given, so text and offset must stay unset.
             EXPECT_TRUE(a.hasSize() && a.hasColorIndex());
             EXPECT_FALSE(a.hasText() || a.hasOffset());
             EXPECT_EQ(a.getWidth(), 640.0f);
             EXPECT_EQ(a.getHeight(), 480.0f);
             EXPECT_EQ(a.getColorIndex(), 3u);
         }},
        {"op_action setunderlay 7 color_index 1 text {a label} xy 5 -6",
         "op_action setunderlay 7 text {a label}  xy 5 -6 color_index 1",
         [](const MSG_Message &m) {
             const auto &a = as<OP_ActionSetUnderlay>(m);
             // The options are read in the order given but written as text, xy, color_index. Two
             // blanks are expected after the braced text, where the other options are followed by
             // one.
             EXPECT_TRUE(a.hasText() && a.hasOffset() && a.hasColorIndex());
             EXPECT_FALSE(a.hasSize());
             EXPECT_EQ(a.getYOffset(), -6.0f);
         }},
        {"op_action renderstart", "op_action renderstart",
         [](const MSG_Message &m) {
             const auto &a = as<OP_ActionRender>(m);
             // With no option given none may count as set, and the action is written as the bare
             // sub type again.
             EXPECT_FALSE(a.hasQuality() || a.hasSize() || a.hasNode() || a.hasStart()
                          || a.hasEnd() || a.hasIncrement() || a.hasOn());
         }},
        {"op_action renderstart quality medium start 10",
         "op_action renderstart quality medium start 10.00000000",
         [](const MSG_Message &m) {
             const auto &a = as<OP_ActionRender>(m);
             // Giving a start must not make the action claim an end. The start is written with
             // eight decimals, so "10" comes back as "10.00000000", and that longer form must read
             // as the same number in the second pass.
             EXPECT_TRUE(a.hasQuality() && a.hasStart());
             EXPECT_FALSE(a.hasEnd());
             EXPECT_EQ(a.getQuality(), 1);
             EXPECT_EQ(float(a.getStart()), 10.0f);
         }},
        {"op_action renderstart on off increment 2 end 20 node 5 size hd",
         "op_action renderstart size hd node 5 end 20.00000000 increment 2.00000000 on false",
         [](const MSG_Message &m) { EXPECT_FALSE(as<OP_ActionRender>(m).getOn()); }},
        {"op_action connect 12 14 0 1", "op_action connect 12 14 0 1",
         [](const MSG_Message &m) {
             const auto &a = as<OP_ActionInputSet>(m);
             // The text gives the node, the source, the input and the output in this order. Four
             // different numbers are used, so two fields that were swapped would show.
             EXPECT_EQ(a.getNode().getValue(), 12u);
             EXPECT_EQ(a.getSource().getValue(), 14u);
             EXPECT_EQ(a.getInput(), 0);
             EXPECT_EQ(a.getOutput(), 1);
         }},
        {"op_action connect 12 0 4294967295 4294967295",
         "op_action connect 12 0 4294967295 4294967295",
         [](const MSG_Message &m) {
             // 4294967295 is 2^32 - 1, the unsigned 32-bit form of -1, and it is how an index of
             // -1 is written. The text "-1" itself is refused, and so is 4294967296, one past the
             // range; both are cases of BadTexts.
             EXPECT_EQ(as<OP_ActionInputSet>(m).getInput(), -1);
             EXPECT_EQ(as<OP_ActionInputSet>(m).getOutput(), -1);
         }},
        {"op_action removeoutput 12 2 more", "op_action removeoutput 12 2",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_ActionInputOutput>(m).getIndex(), 2); }},
        {"op_action exportinput 12 0 yes", "op_action exportinput 12 0 true",
         [](const MSG_Message &m) { EXPECT_TRUE(as<OP_ActionExport>(m).getExported()); }},
        {"op_action factory_default {blur.size}", "op_action factory_default {blur.size}",
         [](const MSG_Message &m) {
             // A parameter given by name leaves the id at 0. The name keeps its dot and is not
             // split into node and parameter.
             EXPECT_EQ(as<OP_ActionParm>(m).getParmId().getValue(), 0u);
             EXPECT_STREQ(as<OP_ActionParm>(m).getParmName().buffer(), "blur.size");
         }},
        {"op_action listclear {layers} x", "op_action listclear {layers}", nullptr},
        {"op_action deletekey {blur.size} 12", "op_action deletekey {blur.size} 12.00000000",
         [](const MSG_Message &m) {
             EXPECT_EQ(float(as<OP_ActionParmSample>(m).getSample()), 12.0f);
         }},
        {"op_action setparm {blur size} 1 {float 2.5}",
         "op_action setparm {blur size} 1.00000000 {float 2.5}",
         [](const MSG_Message &m) {
             const auto &a = as<OP_ActionParmSet>(m);
             // The value's text starts with its type word, so "{float 2.5}" reads as a float. A
             // bare "2.5" is refused in BadTexts.
             EXPECT_EQ(a.getValue(), UT_Value(2.5f));
             EXPECT_EQ(a.getValue().getType(), UT_Value::FLOAT);
             // No word of the text gives the set flag, so it is false in an action that was read.
             EXPECT_FALSE(a.getSetFlag());
         }},
        {"op_action addkeyparm {a} 3 {intvec {2 4 5}}",
         "op_action addkeyparm {a} 3.00000000 {intvec {2 4 5}}", nullptr},
        {"op_action set_flag {size} locked true", "op_action set_flag {size} locked true",
         [](const MSG_Message &m) {
             // "locked" is flag 32 and must be written back as the word, not as the number.
             EXPECT_EQ(as<OP_ActionParmFlag>(m).getFlag(), 32);
             EXPECT_TRUE(as<OP_ActionParmFlag>(m).getOn());
         }},
        {"op_action setparmsamplerange 1 x 2", "op_action setparmsamplerange 1 0 2",
         [](const MSG_Message &m) {
             const auto &a = as<OP_ActionSampleRange>(m);
             EXPECT_EQ(a.getStart(), 1);
             // The "x" reads as 0 and reports nothing, unlike the unreadable numbers of nodemove
             // or connect. The written text therefore has a 0 in its place.
             EXPECT_EQ(a.getEnd(), 0);
             EXPECT_EQ(a.getIncrement(), 2);
             // This sub type has three numbers and no parameter word, so there is no name to read.
             EXPECT_TRUE(a.getParmName().isEmpty());
         }},
        {"op_action dellistparm {layers} 17", "op_action dellistparm {layers} 17",
         [](const MSG_Message &m) {
             EXPECT_EQ(as<OP_ActionParmOneItem>(m).getItem().getValue(), 17u);
         }},
        {"op_action movelistprm {layers} 2 0", "op_action movelistprm {layers} 2 0",
         [](const MSG_Message &m) {
             EXPECT_EQ(as<OP_ActionParmTwoIndices>(m).getIndexOne(), 2u);
             EXPECT_EQ(as<OP_ActionParmTwoIndices>(m).getIndexTwo(), 0u);
         }},
        {"op_action renamelistparm {layers} 2 9 {back plate} true",
         "op_action renamelistparm {layers} 2 9 \"back plate\" true",
         [](const MSG_Message &m) {
             // The name goes in between braces and comes out in double quotes. As the written text
             // is read again, this one case covers both ways of giving a name with a blank.
             const auto &a = as<OP_ActionParmRename>(m);
             EXPECT_EQ(a.getListIndex(), 2u);
             EXPECT_EQ(a.getSubId().getValue(), 9u);
             EXPECT_STREQ(a.getNewName().buffer(), "back plate");
             EXPECT_TRUE(a.getUserSet());
         }},
        {"op_action addkeyshape {mask} 1 split_after {{2 0 0}} {{2 1 1.5}}",
         "op_action addkeyshape {mask} 1.00000000 split_after {{2 0 0}} {{2 1 1.5}}",
         [](const MSG_Message &m) {
             const auto &a = as<OP_ActionKeyShape>(m);
             // Stops this check before the index below could run past the end of a short list. It
             // ends only the check, not the whole table.
             ASSERT_EQ(a.getValues().size(), 2u);
             EXPECT_EQ(a.getSplitStyle(), 2);
             // The first number of a vector is its size: "{2 1 1.5}" is a vector of 2 with the
             // components 1 and 1.5, which are compared with this array.
             float point[] = {1, 1.5f};
             EXPECT_EQ(a.getValues()[1], UT_Value(2, point));
         }},
        {"op_action setparmcurve {size} {" + curve + "}",
         "op_action setparmcurve {size} {" + curve + "}",
         [](const MSG_Message &m) {
             const FC_Curve *c = as<OP_ActionSetCurve>(m).getCurve();
             // The pointer can be null, since an action may be made without a curve (see
             // MadeAfterAReport), so it must be tested before the keys are counted.
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->getNumKeys(), 2u);
         }},
        {"op_action setshape {mask} {" + shape + "}", "op_action setshape {mask} {" + shape + "}",
         [](const MSG_Message &m) {
             ASSERT_NE(as<OP_ActionSetShape>(m).getShape(), nullptr);
             EXPECT_EQ(as<OP_ActionSetShape>(m).getShape()->getNumKeys(), 2u);
         }},
        {"op_action setparmanimcurve {lut} {" + anim + "}",
         "op_action setparmanimcurve {lut} {" + anim + "}",
         [](const MSG_Message &m) {
             ASSERT_NE(as<OP_ActionSetAnimCurve>(m).getCurve(), nullptr);
         }},
    };
    // The checks of the table run twice per case, on the message from the first text and on the
    // one from the written text, so they must not rely on anything that writing drops.
    OPexpectRoundTrips(cases);
}

// Each text gives exactly these errors, and an action or none.
TEST_F(ActionText, BadTexts)
{
    // A text that is not well formed, the report it must give and whether a message still comes
    // out of it. The last two are kept apart because neither follows from the other.
    struct Case
    {
        // Sub types and flag names are matched by case: "Undo" is unknown, and "Locked" gives no
        // action. Numbers must fit their type too, so 1e39, which is past the largest float of
        // about 3.4e38, is refused like a word that is no number.
        const char *text;
        // Several errors are joined by "\n" in the order reported. "nodemove nan inf" stops at x
        // and gives one, while "exportoutput 12 x maybe" goes on and gives two. The number in
        // "needs 3 arguments" counts the sub type for rename (rename, node, name), but the 2 of
        // nodemove stands for x and y alone.
        const char *errors;
        // Whether the factory returns a message. "beginbloc xyz" reports an error and is made all
        // the same, while "moveinput 1 2" is not made and reports nothing, so an empty error text
        // does not mean success.
        bool made;
    } cases[] = {
        {"op_action", "op_action message: Missing sub type", false},
        {"op_action Undo", "op_action message: Unknown sub type Undo", false},
        {"op_action nodeimportparm", "op_action message: Unknown sub type nodeimportparm", false},
        {"op_action nodemoveextraparm 1 2",
         "op_action message: Unknown sub type nodemoveextraparm", false},
        {"op_action deltreenode {a}", "op_action message: Unknown sub type deltreenode", false},
        {"op_action unknown", "op_action message: Unknown sub type unknown", false},
        {"op_action moveinput 1 2", "", false},
        {"op_action moveoutput", "", false},
        {"op_action beginbloc xyz",
         "op_action message: beginbloc argument bloc type cannot parse 'xyz' into bloc type "
         "string",
         true},
        {"op_action endbloc", "op_action message: endbloc needs 2 arguments", false},
        {"op_action endbloc parm x", "op_action message: endbloc needs 2 arguments", false},
        {"op_action delete nosuchnode",
         "op_action message: delete argument node address cannot parse 'nosuchnode' into a "
         "node address",
         false},
        {"op_action enable", "op_action message: enable needs 2 arguments", false},
        {"op_action rename 12", "op_action message: rename needs 3 arguments", false},
        {"op_action nodemove 10", "op_action message: nodemove needs 2 arguments", false},
        {"op_action nodemove 10 abc",
         "op_action message: nodemove argument y cannot parse 'abc' into a floating point "
         "number",
         false},
        // A position the project text could not hold.
        {"op_action nodemove nan inf",
         "op_action message: nodemove argument x cannot parse 'nan' into a floating point "
         "number",
         false},
        {"op_action nodemove 1 -inf",
         "op_action message: nodemove argument y cannot parse '-inf' into a floating point "
         "number",
         false},
        {"op_action nodemove 1 1e39",
         "op_action message: nodemove argument y cannot parse '1e39' into a floating point "
         "number",
         false},
        {"op_action createnode blur false",
         "op_action message: createnode needs 4 arguments", false},
        {"op_action createnode blur maybe true",
         "op_action message: createnode argument ctrl cannot parse 'maybe' into a boolean",
         true},
        {"op_action createnode blur true maybe",
         "op_action message: createnode argument shift cannot parse 'maybe' into a boolean",
         false},
        {"op_action createitem a b", "op_action message: createitem needs 2 arguments", false},
        {"op_action save_preset", "op_action message: save_preset needs 2 arguments", false},
        {"op_action delete_undo a b", "op_action message: delete_undo needs 2 arguments",
         false},
        {"op_action setunderlay", "op_action message: setunderlay needs 2 arguments", false},
        {"op_action setunderlay 7 xy 5",
         "op_action message: setunderlay missing argument number for size", false},
        {"op_action setunderlay 7 wh 1 x",
         "op_action message: setunderlay argument height cannot parse 'x' into a floating "
         "point number",
         false},
        {"op_action setunderlay 7 text",
         "op_action message: setunderlay missing argument string for text", false},
        {"op_action setunderlay 7 color_index",
         "op_action message: setunderlay missing argument number for color index", false},
        {"op_action setunderlay 7 color_index -3",
         "op_action message: setunderlay argument color index cannot parse '-3' into a color "
         "index",
         false},
        {"op_action setunderlay 7 blink 1",
         "op_action message: setunderlay argument option cannot parse 'blink' into an "
         "underlay option",
         false},
        {"op_action renderstart quality best",
         "op_action message: renderstart argument quality cannot parse 'best' into a quality",
         false},
        {"op_action renderstart quality",
         "op_action message: renderstart missing argument quality for quality", false},
        {"op_action renderstart node",
         "op_action message: renderstart missing argument address for node", false},
        {"op_action renderstart size 2k on",
         "op_action message: renderstart missing argument boolean for on", false},
        {"op_action renderstart start x",
         "op_action message: renderstart argument start cannot parse 'x' into an integer",
         false},
        {"op_action renderstart node nowhere",
         "op_action message: renderstart argument node cannot parse 'nowhere' into a node "
         "address",
         false},
        {"op_action renderstart colour red",
         "op_action message: renderstart argument option cannot parse 'colour' into a render "
         "node option",
         false},
        {"op_action connect 12 14 -1 0",
         "op_action message: connect argument input cannot parse '-1' into a positive integer",
         false},
        {"op_action connect 12 14 0 x",
         "op_action message: connect argument output cannot parse 'x' into a positive integer",
         false},
        {"op_action connect 12 14 0 4294967296",
         "op_action message: connect argument output cannot parse '4294967296' into a "
         "positive integer",
         false},
        {"op_action connect 12 14 0", "op_action message: connect needs 5 arguments", false},
        {"op_action connect 12 14 0 1 2", "op_action message: connect needs 5 arguments", false},
        {"op_action removeinput 12", "op_action message: removeinput needs 3 arguments", false},
        {"op_action removeoutput 12 x",
         "op_action message: removeoutput argument input cannot parse 'x' into a positive "
         "integer",
         false},
        {"op_action exportoutput 12 x maybe",
         "op_action message: exportoutput argument input cannot parse 'x' into a positive "
         "integer\n"
         "op_action message: exportoutput argument exported cannot parse 'maybe' into a "
         "boolean",
         false},
        {"op_action exportinput 12 0", "op_action message: exportinput needs 4 arguments",
         false},
        {"op_action factory_default", "op_action message: factory_default needs 2 arguments",
         false},
        {"op_action deletekey", "op_action message: deletekey needs 2 arguments", false},
        {"op_action deletekey {a}", "op_action message: deletekey needs 3 arguments", false},
        {"op_action deletekey {a} abc",
         "op_action message: deletekey argument sample cannot parse 'abc' into a sample",
         false},
        {"op_action setparm {a} 1", "op_action message: setparm needs 4 arguments", false},
        {"op_action setparm {a} 1 2.5",
         "op_action message: setparm argument value cannot parse '2.5' into a value", false},
        {"op_action set_flag {a} Locked true", "", false},
        {"op_action set_flag {a} locked", "op_action message: set_flag needs 4 arguments",
         false},
        {"op_action set_flag {a} locked maybe",
         "op_action message: set_flag argument flag cannot parse 'maybe' into a boolean",
         false},
        {"op_action setparmsamplerange 1 2",
         "op_action message: setparmsamplerange needs 4 arguments", false},
        {"op_action dellistparm",
         "op_action message: dellistparm needs 2 arguments\n"
         "op_action message: dellistparm needs 3 arguments",
         false},
        {"op_action dellistparm {a} x",
         "op_action message: dellistparm argument id one cannot parse 'x' into a parameter ID",
         false},
        {"op_action movelistprm {a} 1",
         "op_action message: movelistprm needs 4 arguments", false},
        {"op_action movelistprm {a} 1 -2",
         "op_action message: movelistprm argument index two cannot parse '-2' into a "
         "parameter list index",
         false},
        {"op_action renamelistparm {a} 2 0 n",
         "op_action message: renamelistparm needs 6 arguments", false},
        {"op_action renamelistparm {a} x 0 n true",
         "op_action message: renamelistparm argument index one cannot parse 'x' into a "
         "parameter list index",
         false},
        {"op_action renamelistparm {a} 2 x n true",
         "op_action message: renamelistparm argument sub id cannot parse 'x' into a parameter "
         "id",
         false},
        {"op_action renamelistparm {a} 2 0 n perhaps",
         "op_action message: renamelistparm argument user set flag cannot parse 'perhaps' "
         "into a boolean",
         false},
        {"op_action setparmcurve {a}", "op_action message: setparmcurve needs 3 arguments",
         true},
        {"op_action setparmcurve", "op_action message: setparmcurve needs 2 arguments\n"
                                   "op_action message: setparmcurve needs 3 arguments",
         false},
        {"op_action setshape {a} {no shape here}", "", false},
        {"op_action addkeyshape {a} 1 split_after {{2 0 0}}",
         "op_action message: addkeyshape needs 4 arguments", false},
        {"op_action addkeyshape {a} 1 sideways {{2 0 0}} {{2 0 0}}",
         "op_action message: addkeyshape argument split style cannot parse 'sideways' into a "
         "style",
         false},
        {"op_action addkeyshape {a} 1 split_before {{2 0 0}} {x}",
         "op_action message: addkeyshape argument value cannot parse 'x' into a value", false},
    };
    for (const Case &c : cases)
    {
        // Adds the text to a failure's output; without it the failures of this loop would all
        // point at the same two lines.
        SCOPED_TRACE(c.text);
        std::string errors;
        auto msg = OPbuild(c.text, errors);
        // Both checks are EXPECT, so a case that fails does not keep the later ones from running.
        // The message may be null here and is never dereferenced.
        EXPECT_EQ(msg != nullptr, c.made);
        EXPECT_EQ(errors, c.errors);
    }
}

// What the actions that are made despite a report carry.
TEST_F(ActionText, MadeAfterAReport)
{
    // OPbuild assigns this string anew on each call, so a comparison sees only the errors of the
    // call just before it.
    std::string errors;
    auto bloc = OPbuild("op_action beginbloc xyz", errors);
    ASSERT_NE(bloc, nullptr);
    // Type 3 is what an unreadable bloc word becomes. It is written as "unknown", so the word
    // "xyz" itself is lost.
    EXPECT_EQ(as<OP_ActionBloc>(*bloc).getBlocType(), 3);
    EXPECT_EQ(OPmessageText(*bloc), "op_action beginbloc unknown");

    auto exported = OPbuild("op_action exportinput nowhere 0 true", errors);
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(errors, "op_action message: exportinput argument node address cannot parse "
                      "'nowhere' into a node address");
    // After the address that cannot be read the index stays at -1, although the text gives 0, but
    // the last word is still taken and exported is true. The node is left as the null address.
    const auto &e = as<OP_ActionExport>(*exported);
    EXPECT_TRUE(e.getNode().isNull());
    EXPECT_EQ(e.getIndex(), -1);
    EXPECT_TRUE(e.getExported());

    auto curve = OPbuild("op_action setparmcurve {a}", errors);
    ASSERT_NE(curve, nullptr);
    // With no curve word the action exists but holds a null curve, and its text ends after the
    // parameter. Code that takes the curve from such an action has to expect null.
    EXPECT_EQ(as<OP_ActionSetCurve>(*curve).getCurve(), nullptr);
    EXPECT_EQ(OPmessageText(*curve), "op_action setparmcurve {a}");

    // The first value does not read and is kept as the working value was.
    auto shape = OPbuild("op_action addkeyshape {a} 1 split_after {x} {{2 3 4}}", errors);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(errors, "op_action message: addkeyshape argument value cannot parse 'x' into a "
                      "value");
    const auto &k = as<OP_ActionKeyShape>(*shape);
    // The value that failed still takes its place in the list, so the second one stays at index 1.
    // The order matters: in BadTexts the unreadable value comes last, and there no action is made.
    ASSERT_EQ(k.getValues().size(), 2u);
    EXPECT_EQ(k.getValues()[0].getType(), UT_Value::FLOATVEC);
    // The failed value is an empty vector of floats, while "{2 3 4}" gives size 2 with the
    // components 3 and 4.
    EXPECT_EQ(k.getValues()[0].getVectorSize(), 0);
    EXPECT_EQ(k.getValues()[1].getVectorSize(), 2);

    auto ctrl = OPbuild("op_action createnode blur maybe false", errors);
    ASSERT_NE(ctrl, nullptr);
    // The unreadable ctrl word counts as not set and shift is false, so the modifier is 0. The
    // same word in the place of shift gives no action at all, as BadTexts shows.
    EXPECT_EQ(as<OP_ActionCreateNode>(*ctrl).getModifier(), 0);
}

// Written forms of actions built in code that no text gives as such.
TEST_F(ActionText, WrittenFromCode)
{
    // Passed to the constructors as the sender of the action. It is not part of the text, so no 5
    // shows up in the expected strings.
    MSG_Address sender(5);
    // The constructor takes the input index before the source address, but the text has the source
    // first: node 12, source 0, input -1 written as 4294967295, output 3.
    EXPECT_EQ(OPmessageText(OP_ActionInputSet(sender, OP_ACTION_CONNECT, MSG_Address(12), -1,
                                              MSG_Address(0), 3)),
              "op_action connect 12 0 4294967295 3");
    // Made from the type alone, the action has the null address, written as 0, and the index -1.
    EXPECT_EQ(OPmessageText(OP_ActionInputOutput(OP_ACTION_REMOVE_INPUT)),
              "op_action removeinput 0 4294967295");
    // 7 is none of the modifiers 0, 1 and 2, so neither boolean is written and the text ends in
    // the blank after the type name. Such a text cannot be read back, as createnode needs both
    // booleans.
    EXPECT_EQ(OPmessageText(OP_ActionCreateNode(sender, OP_ACTION_CREATE_NODE, "blur", 7)),
              "op_action createnode blur ");
    // Flag 3 has no word, so its place in the text is left out and the boolean follows the
    // parameter directly. Flag 0 in the next check does have one, "none".
    EXPECT_EQ(OPmessageText(OP_ActionParmFlag(sender, OP_ACTION_SET_FLAG, "size", 3, false)),
              "op_action set_flag {size} false");
    EXPECT_EQ(OPmessageText(OP_ActionParmFlag(sender, OP_ACTION_SET_FLAG, "size", 0, true)),
              "op_action set_flag {size} none true");

    // A range built for a parameter id writes no parameter; read back it
    // has neither id nor name.
    OP_ActionSampleRange range(sender, OP_ACTION_SET_SAMPLE_RANGE, 1, 100, 1);
    range.setParmId(PRM_Id(42u));
    EXPECT_EQ(OPmessageText(range), "op_action setparmsamplerange 1 100 1");
    std::string errors;
    auto back = OPbuild(OPmessageText(range).c_str(), errors);
    ASSERT_NE(back, nullptr);
    // The id 42 was never written, so it cannot come back; 0 is the id of an action that was given
    // none.
    EXPECT_EQ(as<OP_ActionSampleRange>(*back).getParmId().getValue(), 0u);
    EXPECT_TRUE(as<OP_ActionSampleRange>(*back).getParmName().isEmpty());

    // The code-only form leaves both indices at 0.
    OP_ActionParmTwoIndices move(OP_ACTION_MOVE_LIST_PARM);
    EXPECT_EQ(move.getIndexOne(), 0u);
    EXPECT_EQ(move.getIndexTwo(), 0u);

    // A name with blanks is quoted, an identifier stays bare, and either
    // reads back as one word.
    OP_ActionParmRename rename(sender, OP_ACTION_RENAME_LIST_PARM, "layers", PRM_Id(9u),
                               "plate", false);
    // This constructor takes no list index, so the text has 0 in front of the sub id 9.
    EXPECT_EQ(OPmessageText(rename), "op_action renamelistparm {layers} 0 9 plate false");

    // Only the options that were set are written, so the setters called here decide which words
    // follow "renderstart".
    OP_ActionRender render(sender, OP_ACTION_RENDER_START);
    render.setNode(MSG_Address(4));
    render.setOn(true);
    EXPECT_EQ(OPmessageText(render), "op_action renderstart node 4 on true");

    OP_ActionSetUnderlay underlay(sender, OP_ACTION_SET_UNDERLAY, MSG_Address(9));
    // An empty text still counts as set and is written as "{}" with its blank behind it; an
    // underlay whose text was never set writes no text option.
    underlay.setText("");
    EXPECT_EQ(OPmessageText(underlay), "op_action setunderlay 9 text {} ");
}
