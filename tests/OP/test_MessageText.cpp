// Text forms of notifications, queries and answers: made from text, written,
// and made again from what was written.

#include "MSG_MessageFactory.h"
#include "OP_BlocType.h"
#include "OP_NotifyBloc.h"
#include "OP_NotifyError.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyParmOneItem.h"
#include "OP_NotifyParmRenamed.h"
#include "OP_NotifyParmTwoIndices.h"
#include "OP_NotifyReplace.h"
#include "OP_NotifySampleRange.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_QueryClone.h"
#include "OP_QueryCreate.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OP_QueryParmAdd.h"
#include "OP_QueryParmSample.h"
#include "OP_QueryReplace.h"
#include "OP_ReturnCurve.h"
#include "OP_ReturnNodeInputOutput.h"
#include "OP_ReturnParm.h"
#include "OP_ReturnTarget.h"
#include "OP_TestSupport.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Three tests share this fixture, which adds nothing to its base. RoundTrips goes from text to
// message and back, BadTexts checks texts that must give errors and no message, and
// WrittenFromCode starts from constructed messages to cover what text cannot produce. A change to
// a keyword, an argument order or an error wording therefore has to be matched in the tables here.
class MessageText : public OP_Fixture
{
};

// The message as a T; a failure when it is not one.
template <class T>
const T &
as(const MSG_Message &msg)
{
    // The cast is made on a pointer because a mismatch then gives null, where a cast of the
    // reference would throw. A base type matches too, which is how a message without arguments is
    // read as an OP_Notify.
    const T *typed = dynamic_cast<const T *>(&msg);
    // An ASSERT cannot be used here, since it returns without a value and this function has to
    // return a reference.
    EXPECT_NE(typed, nullptr);
    // One fallback exists for each T, built on the first call even when the cast succeeds. Each
    // type used with this function therefore needs a constructor that accepts 0. After a mismatch
    // the remaining checks read this object instead of following a null pointer.
    static T none(0);
    return typed ? *typed : none;
}

} // namespace

// Each text is made into a message and written; the written text is made
// and written again and must not change, and the case's fields must hold in
// both messages.
TEST_F(MessageText, RoundTrips)
{
    // A case holds the text to read, the text expected when the message is written, and a check of
    // its fields, or nullptr where the text alone is enough. The two texts differ where reading
    // drops words or writing puts them into a fixed form.
    std::vector<OP_TextCase> cases = {
        // Notifications.
        {"op_notify outofdate 12 {{1.00000000} 10.00000000}",
         "op_notify outofdate 12 {{1.00000000} 10.00000000}",
         [](const MSG_Message &m) {
             // The range is one braced word holding the start frame in its own braces and then a
             // length, so {{1} 10} starts at 1 and is 10 long rather than ending at 10.
             const auto &n = as<OP_NotifySampleRange>(m);
             EXPECT_EQ(n.getType(), OP_NOTIFY_OUT_OF_DATE);
             EXPECT_EQ(n.getTarget().getValue(), 12u);
             EXPECT_EQ(float(n.getRange().getStart()), 1.0f);
             EXPECT_EQ(n.getRange().getLength(), 10.0f);
             // The text has no place for the change stamp, so a message made from text reads zero.
             // WrittenFromCode covers one that is set.
             EXPECT_EQ(n.getChangeStamp(), 0u);
         }},
        {"op_notify bloc_begin 12 parm", "op_notify bloc_begin 12 parm",
         [](const MSG_Message &m) {
             // The type is written as a word and kept as a number: parm is 0 here and continuous
             // is 2 in the next case.
             EXPECT_EQ(as<OP_NotifyBloc>(m).getBlocType(), 0);
             EXPECT_STREQ(as<OP_NotifyBloc>(m).getBlocName(), "");
         }},
        {"op_notify bloc_end 3 continuous", "op_notify bloc_end 3 continuous",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_NotifyBloc>(m).getBlocType(), 2); }},
        {"op_notify listitemrenamed 7 0 9", "op_notify listitemrenamed 7 0 9",
         [](const MSG_Message &m) {
             // The three numbers are the parameter id, the index in the list and the sub id, in
             // that order. Zero is a valid index.
             const auto &n = as<OP_NotifyParmRenamed>(m);
             EXPECT_EQ(n.getParmId().getValue(), 7u);
             EXPECT_EQ(n.getIndex(), 0u);
             EXPECT_EQ(n.getSubId().getValue(), 9u);
         }},
        {"op_notify flag_changed 7 locked", "op_notify flag_changed 7 locked",
         [](const MSG_Message &m) {
             // The word locked becomes the value 32. The name has to match in case, since BadTexts
             // expects Locked to be refused.
             EXPECT_EQ(as<OP_NotifyParmFlag>(m).getFlags(), 32);
             // User set is a property of its own and does not follow from a flag name; only the
             // word user_set in the next case turns it on. That case also carries a surplus word,
             // which is accepted on reading and missing from the written text.
             EXPECT_FALSE(as<OP_NotifyParmFlag>(m).isUserSet());
         }},
        {"op_notify changed 7 user_set extra", "op_notify changed 7 user_set",
         [](const MSG_Message &m) { EXPECT_TRUE(as<OP_NotifyParmFlag>(m).isUserSet()); }},
        {"op_notify deleted 12", "op_notify deleted 12",
         [](const MSG_Message &m) {
             // Deleted and its address are matched strictly: a second number after 12 is an error
             // in BadTexts, unlike the surplus word that the case before this one tolerates.
             EXPECT_EQ(as<OP_NotifyTarget>(m).getType(), OP_NOTIFY_DELETED);
             EXPECT_EQ(as<OP_NotifyTarget>(m).getTarget().getValue(), 12u);
         }},
        {"op_notify underlayraised 4", "op_notify underlayraised 4", nullptr},
        {"op_notify replace 12 15", "op_notify replace 12 15",
         [](const MSG_Message &m) {
             // The node being replaced comes first and its replacement second.
             EXPECT_EQ(as<OP_NotifyReplace>(m).getTarget().getValue(), 12u);
             EXPECT_EQ(as<OP_NotifyReplace>(m).getReplacement().getValue(), 15u);
         }},
        {"op_notify inputchanged 12 4294967295", "op_notify inputchanged 12 4294967295",
         [](const MSG_Message &m) {
             // This is the largest 32-bit value, so the index has to be read as unsigned. The text
             // -1 would have the same bits but is refused in BadTexts.
             EXPECT_EQ(as<OP_NotifyInputOutput>(m).getIndex(), 4294967295u);
         }},
        {"op_notify errorcleared and more", "op_notify errorcleared",
         [](const MSG_Message &m) {
             // This kind takes no arguments, so whatever follows the keyword is dropped and only
             // the keyword is written. A notification expects no answer, hence it is no request.
             EXPECT_EQ(as<OP_Notify>(m).getType(), OP_NOTIFY_ERROR_CLEARED);
             EXPECT_FALSE(m.isRequest());
         }},
        {"op_notify autokeychanged", "op_notify autokeychanged", nullptr},
        {"op_notify listitemadded 7 12", "op_notify listitemadded 7 12",
         [](const MSG_Message &m) {
             // The first number is the list parameter, the second the item that was added to it.
             EXPECT_EQ(as<OP_NotifyParmOneItem>(m).getItem().getValue(), 12u);
         }},
        {"op_notify parmextramoved 0 3 1", "op_notify parmextramoved 0 3 1",
         [](const MSG_Message &m) {
             // The indices keep the order of the text, 3 and then 1. The parameter id in front of
             // them is 0, which is accepted.
             EXPECT_EQ(as<OP_NotifyParmTwoIndices>(m).getIndexOne(), 3u);
             EXPECT_EQ(as<OP_NotifyParmTwoIndices>(m).getIndexTwo(), 1u);
         }},
        {"op_notify groupreplaced 0", "op_notify groupreplaced 0", nullptr},
        {"op_notify erroroccurred {{{OP} {abort} {3} {Unknown node type 'x'}} "
         "{{MSG} {warning} {0} {two words}}}",
         "op_notify erroroccurred {{{OP} {abort} {3} {Unknown node type 'x'}}"
         "{{MSG} {warning} {0} {two words}}}",
         [](const MSG_Message &m) {
             // Each error is a group of four braced words: source, severity, number and text. The
             // first text has a blank between the two groups and the written one has none, so the
             // second reading also proves that the blank is optional.
             const UT_ErrorList &errors = as<OP_NotifyError>(m).getErrors();
             // The assertion ends the check on a wrong count, so that getError(1) below is not
             // called on a list without a second entry.
             ASSERT_EQ(errors.getNumErrors(), 2);
             // With one abort and one warning in it, the list as a whole reports ABORT.
             EXPECT_EQ(errors.getSeverity(), UT_Error::ABORT);
             UT_CharString text;
             errors.getError(1)->getMessage(text);
             EXPECT_STREQ(text.buffer(), "two words");
         }},
        {"op_notify erroroccurred {}", "op_notify erroroccurred {}",
         [](const MSG_Message &m) {
             // An empty pair of braces is a valid list without errors; leaving the braces out is a
             // missing argument.
             EXPECT_EQ(as<OP_NotifyError>(m).getErrors().getNumErrors(), 0);
         }},
        // Queries.
        {"op_query create {imagein} {} branch false location 2 3",
         "op_query create {imagein} {} branch false location 2 3",
         [](const MSG_Message &m) {
             // The type and the name come first and are required, and the braces let the name be
             // empty. The words after them are options, each a keyword followed by its own values.
             const auto &q = as<OP_QueryCreate>(m);
             // Queries are requests, in contrast to the notifications above and the answers below.
             EXPECT_TRUE(m.isRequest());
             EXPECT_STREQ(q.getNodeType().buffer(), "imagein");
             EXPECT_TRUE(q.getNodeName().isEmpty());
             EXPECT_FALSE(q.getNameUserSet());
             // Whether a location was given is kept apart from its numbers, so a query without one
             // is not mistaken for one at 0 0.
             EXPECT_TRUE(q.hasLocation());
             EXPECT_EQ(q.getX(), 2.0f);
             EXPECT_EQ(q.getY(), 3.0f);
         }},
        {"op_query create {blur} {soft edge} output 12 1 nameuserset",
         "op_query create {blur} {soft edge} nameuserset output 12 1 branch false",
         [](const MSG_Message &m) {
             // Options may be read in another order than they are written. Here nameuserset comes
             // last in the text but is written right after the name, and branch false is added
             // although the text had no branch.
             const auto &q = as<OP_QueryCreate>(m);
             // The braces keep the two words of the name together as one argument.
             EXPECT_STREQ(q.getNodeName().buffer(), "soft edge");
             EXPECT_TRUE(q.getNameUserSet());
             EXPECT_EQ(q.getOutputNode().getValue(), 12u);
             EXPECT_EQ(q.getOutputIndex(), 1u);
             EXPECT_FALSE(q.hasLocation());
         }},
        // With an input node the branch flag is not written, and a last
        // "branch" without its flag changes nothing.
        {"op_query create {blur} {b} branch true input 14 0 location -1.5 2 branch",
         "op_query create {blur} {b} input 14 0 location -1.5 2",
         [](const MSG_Message &m) {
             // The query has an input node, so the branch flag read from the text is left out when
             // it is written. That makes the written text stable on the second reading, even
             // though it says less than the first.
             EXPECT_EQ(as<OP_QueryCreate>(m).getInputNode().getValue(), 14u);
         }},
        {"op_query replace {12} {blur} {soft}", "op_query replace {12} {blur} {soft}",
         [](const MSG_Message &m) {
             // The node address is accepted with or without braces and written with them, as the
             // next case shows.
             const auto &q = as<OP_QueryReplace>(m);
             EXPECT_EQ(q.getNode().getValue(), 12u);
             EXPECT_STREQ(q.getNodeType().buffer(), "blur");
             // Here the name is the last word. In the next case another word follows it, and then
             // the name comes out empty and only the address and the type are written.
             EXPECT_STREQ(q.getNodeName().buffer(), "soft");
         }},
        {"op_query replace 12 blur soft extra", "op_query replace {12} {blur}",
         [](const MSG_Message &m) { EXPECT_TRUE(as<OP_QueryReplace>(m).getNodeName().isEmpty()); }},
        {"op_query clone 12 {} location 4 5", "op_query clone {12} {} location 4 5",
         [](const MSG_Message &m) {
             // The address is read without braces and written with them. The empty pair after it
             // stands for the name and cannot be left out, because clone needs three words.
             EXPECT_EQ(as<OP_QueryClone>(m).getNode().getValue(), 12u);
             EXPECT_TRUE(as<OP_QueryClone>(m).hasLocation());
         }},
        {"op_query addinput 12 14 0 1", "op_query addinput 12 14 0 1",
         [](const MSG_Message &m) {
             // The order is target, source, input index, output index: node 14 is connected from
             // its output 1 to input 0 of node 12.
             const auto &q = as<OP_QueryInputSet>(m);
             EXPECT_EQ(q.getSource().getValue(), 14u);
             EXPECT_EQ(q.getInput(), 0u);
             EXPECT_EQ(q.getOutput(), 1u);
         }},
        {"op_query addoutput 12 3 more", "op_query addoutput 12 3",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_QueryInputOutput>(m).getIndex(), 3u); }},
        {"op_query getparmid {blur size}", "op_query getparmid {blur size}",
         [](const MSG_Message &m) {
             // The text gives the parameter by name, so the id stays 0. The braces let the name
             // contain a blank.
             EXPECT_EQ(as<OP_QueryParm>(m).getParmId().getValue(), 0u);
             EXPECT_STREQ(as<OP_QueryParm>(m).getParmName().buffer(), "blur size");
         }},
        {"op_query getparmcurve {size}", "op_query getparmcurve {size}", nullptr},
        {"op_query getparmval {size}10.00000000", "op_query getparmval {size}10.00000000",
         [](const MSG_Message &m) {
             // The sample follows the closing brace without a blank. The brace alone ends the
             // first word, so the text still splits into a name and a number, and it is written
             // back in the same form.
             EXPECT_EQ(float(as<OP_QueryParmSample>(m).getSample()), 10.0f);
         }},
        {"op_query addlistprm {layers} plate", "op_query addlistprm {layers} plate",
         [](const MSG_Message &m) { EXPECT_FALSE(as<OP_QueryParmAdd>(m).hasIndex()); }},
        {"op_query addlistprm {layers} plate 2", "op_query addlistprm {layers} plate 2",
         [](const MSG_Message &m) {
             // The index is optional, and hasIndex tells an absent one from a given one. The item
             // name is a bare word in front of it, so the position alone decides which word is the
             // index.
             EXPECT_TRUE(as<OP_QueryParmAdd>(m).hasIndex());
             EXPECT_EQ(as<OP_QueryParmAdd>(m).getIndex(), 2u);
             EXPECT_STREQ(as<OP_QueryParmAdd>(m).getItemName().buffer(), "plate");
         }},
        {"op_query addunderlay", "op_query addunderlay",
         [](const MSG_Message &m) {
             // With no options the text is complete as it is, and each option reports itself as
             // absent instead of handing out a default as if it had been given.
             const auto &q = as<OP_QueryAddUnderlay>(m);
             EXPECT_FALSE(q.hasName() || q.hasText() || q.hasSize() || q.hasOffset()
                          || q.hasColorIndex() || q.hasStackingIndex());
         }},
        {"op_query addunderlay stacking_index 1 wh 640 480 name {back plate} xy 10 -20 "
         "text {t} color_index 2",
         "op_query addunderlay name {back plate}  text {t}  xy 10 -20 wh 640 480 "
         "color_index 2 stacking_index 1",
         [](const MSG_Message &m) {
             // The options arrive in mixed order and are written in a fixed one: name, text, xy,
             // wh, color_index, stacking_index. The double blanks after the name and the text are
             // part of the written form and must survive the comparison.
             const auto &q = as<OP_QueryAddUnderlay>(m);
             EXPECT_STREQ(q.getName().buffer(), "back plate");
             // The offset may be negative. The pair xy 10 -20 gives x and then y, just as wh 640
             // 480 gives width and then height.
             EXPECT_EQ(q.getYOffset(), -20.0f);
             EXPECT_EQ(q.getHeight(), 480.0f);
             EXPECT_EQ(q.getColorIndex(), 2u);
             EXPECT_EQ(q.getStackingIndex(), 1u);
         }},
        // Answers.
        {"op_return node_input 3", "op_return node_input 3",
         [](const MSG_Message &m) {
             // Inputs and outputs share one message class, and only the type tells the two answers
             // apart.
             EXPECT_EQ(as<OP_ReturnNodeInputOutput>(m).getType(), OP_RETURN_NODE_INPUT);
             EXPECT_EQ(as<OP_ReturnNodeInputOutput>(m).getIndex(), 3u);
             EXPECT_FALSE(m.isRequest());
         }},
        {"op_return node_output 0", "op_return node_output 0", nullptr},
        {"op_return parm_value 17 0.5", "op_return parm_value 17 0.5",
         [](const MSG_Message &m) {
             // The text does not name the type of the value; it follows from how the word looks.
             // 0.5 becomes a float, -4 in the next case an integer and soft after that a string.
             EXPECT_EQ(as<OP_ReturnParm>(m).getParmId().getValue(), 17u);
             EXPECT_EQ(as<OP_ReturnParm>(m).getValue(), UT_Value(0.5f));
             // Checked on its own so that the type is pinned down and not just the number.
             EXPECT_EQ(as<OP_ReturnParm>(m).getValue().getType(), UT_Value::FLOAT);
         }},
        {"op_return parm_value 17 -4", "op_return parm_value 17 -4",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_ReturnParm>(m).getValue(), UT_Value(-4)); }},
        {"op_return parm_value 17 soft", "op_return parm_value 17 soft",
         [](const MSG_Message &m) {
             // A word that is not a number is not an error, it is kept as a string.
             EXPECT_STREQ(as<OP_ReturnParm>(m).getValue().getString(), "soft");
         }},
        {"op_return parm_id 17 ignored", "op_return parm_id 17",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_ReturnParm>(m).getParmId().getValue(), 17u); }},
        {"op_return parm_curve 17 {constant {1 2}}", "op_return parm_curve 17 {constant {1 2}}",
         [](const MSG_Message &m) {
             // Only the outer braces are taken off. The inner pair belongs to the curve text and
             // is kept, so that writing puts back exactly one level.
             EXPECT_STREQ(as<OP_ReturnCurve>(m).getCurveText().buffer(), "constant {1 2}");
         }},
        {"op_return node_address 12", "op_return node_address 12",
         [](const MSG_Message &m) { EXPECT_EQ(as<OP_ReturnTarget>(m).getAddress().getValue(), 12u); }},
        {"op_return underlay_address 9", "op_return underlay_address 9", nullptr},
    };
    OPexpectRoundTrips(cases);
}

// Each text gives exactly these errors and no message.
TEST_F(MessageText, BadTexts)
{
    // Cases are grouped by the first word of the text. Keywords, flag names and bloc types are
    // compared with their case, which is why Deleted, Create, Locked and Parm appear as unknown
    // words.
    struct Case
    {
        // Where several arguments could be wrong, each text spoils just one of them, so the
        // message names the argument that the case is about.
        const char *text;
        // The count in "needs N arguments" includes the sub type: deleted needs 2, the keyword and
        // one address. Several errors are joined by a line break. A bare getparmval gives two, for
        // 2 and for 3 arguments, because the missing name and the missing sample are reported
        // separately, while with {size} present only the second remains.
        const char *errors;
    } cases[] = {
        // Notifications.
        {"op_notify", "op_notify message: Missing sub type"},
        {"op_notify Deleted 12", "op_notify message: Unknown sub type Deleted"},
        {"op_notify unknown", "op_notify message: Unknown sub type unknown"},
        {"op_notify deleted", "op_notify message: deleted needs 2 arguments"},
        {"op_notify deleted 12 13", "op_notify message: deleted needs 2 arguments"},
        {"op_notify deleted nowhere",
         "op_notify message: deleted argument node cannot parse 'nowhere' into node address"},
        {"op_notify exec_begin", "op_notify message: exec_begin needs 3 arguments"},
        {"op_notify bloc_begin 12 unknown",
         "op_notify message: bloc_begin argument bloc type cannot parse 'unknown' into bloc "
         "type string"},
        {"op_notify bloc_end 12 Parm",
         "op_notify message: bloc_end argument bloc type cannot parse 'Parm' into bloc type "
         "string"},
        {"op_notify outofdate 12", "op_notify message: outofdate needs 3 arguments"},
        {"op_notify outofdate 12 {{1}}",
         "op_notify message: outofdate argument range cannot parse '{1}' into a frame range"},
        {"op_notify outofdate 12 {{x} 10}",
         "op_notify message: outofdate argument range cannot parse '{x} 10' into a frame "
         "range"},
        {"op_notify outofdate nowhere {{1} 10}",
         "op_notify message: outofdate argument node cannot parse 'nowhere' into node "
         "address"},
        {"op_notify inputchanged 12 -1",
         "op_notify message: inputchanged argument input/output cannot parse '-1' into "
         "input/output index"},
        {"op_notify outputadded 12", "op_notify message: outputadded needs 3 arguments"},
        {"op_notify replace 12", "op_notify message: replace needs 3 arguments"},
        {"op_notify replace 12 nowhere",
         "op_notify message: replace argument node cannot parse 'nowhere' into node address"},
        {"op_notify erroroccurred", "op_notify message: erroroccurred needs 2 arguments"},
        {"op_notify erroroccurred {{{OP} {bad} {3} {text}}}", ""},
        {"op_notify parmspareadded", "op_notify message: parmspareadded needs 2 arguments"},
        {"op_notify parmspareadded -7",
         "op_notify message: parmspareadded argument parameter cannot parse '-7' into a "
         "parameter id"},
        {"op_notify listitemadded 7", "op_notify message: listitemadded needs 3 arguments"},
        {"op_notify listitemremoved 7 y",
         "op_notify message: listitemremoved argument item one cannot parse 'y' into a "
         "parameter ID"},
        {"op_notify listitemrenamed x 0 9",
         "op_notify message: listitemrenamed argument parameter cannot parse 'x' into a "
         "parameter id"},
        {"op_notify listitemrenamed 7 0", "op_notify message: listitemrenamed needs 4 arguments"},
        {"op_notify listitemrenamed 7 x 9",
         "op_notify message: listitemrenamed argument index one cannot parse 'x' into a "
         "parameter list index"},
        {"op_notify listitemrenamed 7 0 z",
         "op_notify message: listitemrenamed argument sub id cannot parse 'z' into a "
         "parameter id"},
        {"op_notify listitemmoved 7 1 -2",
         "op_notify message: listitemmoved argument index two cannot parse '-2' into a "
         "parameter list index"},
        {"op_notify flag_changed 7 Locked",
         "op_notify message: flag_changed argument flag cannot parse 'Locked' into a flag "
         "name"},
        {"op_notify changed 7", "op_notify message: changed needs 3 arguments"},
        // Answers.
        {"op_return", "op_return message: Missing sub type"},
        {"op_return unknown 3", "op_return message: Unknown sub type unknown"},
        {"op_return node_inputs 3", "op_return message: Unknown sub type node_inputs"},
        {"op_return node_input x",
         "op_return message: node_input argument input/output cannot parse 'x' into an "
         "input/output index"},
        {"op_return node_output", "op_return message: node_output needs 2 arguments"},
        {"op_return node_address 1 2", "op_return message: node_address needs 2 arguments"},
        {"op_return underlay_address nowhere",
         "op_return message: underlay_address argument node cannot parse 'nowhere' into a "
         "node address"},
        {"op_return parm_id", "op_return message: parm_id needs 2 arguments"},
        {"op_return parm_id id",
         "op_return message: parm_id argument parameter cannot parse 'id' into a parameter id"},
        {"op_return parm_value 17", "op_return message: parm_value needs 3 arguments"},
        {"op_return parm_curve 17", "op_return message: parm_curve needs 3 arguments"},
        {"op_return parm_curve x {}",
         "op_return message: parm_curve argument parameter cannot parse 'x' into a parameter "
         "id"},
        // Queries.
        {"op_query", "op_query message: Missing sub type"},
        {"op_query Create {a} {}", "op_query message: Unknown sub type Create"},
        {"op_query unknown", "op_query message: Unknown sub type unknown"},
        {"op_query addtreenode {a}", "op_query message: Unknown sub type addtreenode"},
        {"op_query create {blur}", "op_query message: create needs 3 arguments"},
        {"op_query create {blur} {} output 12",
         "op_query message: create missing argument address and number for node address and "
         "output"},
        {"op_query create {blur} {} input 12",
         "op_query message: create missing argument address and number for node address and "
         "input"},
        {"op_query create {blur} {} output nowhere 0",
         "op_query message: create argument node address cannot parse 'nowhere' into an "
         "address"},
        {"op_query create {blur} {} output 12 -1",
         "op_query message: create argument output number cannot parse '-1' into a positive "
         "integer"},
        {"op_query create {blur} {} input 12 x",
         "op_query message: create argument input number cannot parse 'x' into a positive "
         "integer"},
        {"op_query create {blur} {} branch maybe",
         "op_query message: create argument branch cannot parse 'maybe' into a boolean"},
        {"op_query create {blur} {} location 2",
         "op_query message: create missing argument number for location"},
        {"op_query create {blur} {} location x 2",
         "op_query message: create argument X position cannot parse 'x' into an integer"},
        {"op_query create {blur} {} location 2 y",
         "op_query message: create argument Y position cannot parse 'y' into an integer"},
        {"op_query create {blur} {} nameuserset nameuserset",
         "op_query message: create argument option cannot parse 'nameuserset' into a create "
         "option"},
        {"op_query create {blur} {} colour red",
         "op_query message: create argument option cannot parse 'colour' into a create "
         "option"},
        {"op_query replace 12", "op_query message: replace needs 3 arguments"},
        {"op_query replace nowhere blur",
         "op_query message: replace argument node address cannot parse 'nowhere' into a node "
         "address"},
        {"op_query clone 12", "op_query message: clone needs 3 arguments"},
        {"op_query clone 12 {} location 1",
         "op_query message: clone missing argument number for location"},
        {"op_query clone 12 {} branch true",
         "op_query message: clone argument option cannot parse 'branch' into a create option"},
        {"op_query addinput 12 14 0", "op_query message: addinput needs 5 arguments"},
        {"op_query addinput 12 14 0 1 2", "op_query message: addinput needs 5 arguments"},
        {"op_query addinput 12 nowhere 0 1",
         "op_query message: addinput argument node address cannot parse 'nowhere' into a node "
         "address"},
        {"op_query addinput 12 14 -1 1",
         "op_query message: addinput argument input cannot parse '-1' into a positive integer"},
        {"op_query addinput 12 14 0 x",
         "op_query message: addinput argument output cannot parse 'x' into a positive integer"},
        {"op_query addoutput 12", "op_query message: addoutput needs 3 arguments"},
        {"op_query addoutput 12 x",
         "op_query message: addoutput argument input cannot parse 'x' into a positive integer"},
        {"op_query getparmid", "op_query message: getparmid needs 2 arguments"},
        {"op_query getparmval {size}", "op_query message: getparmval needs 3 arguments"},
        {"op_query getparmval",
         "op_query message: getparmval needs 2 arguments\n"
         "op_query message: getparmval needs 3 arguments"},
        {"op_query getparmval {size} soon",
         "op_query message: getparmval argument sample cannot parse 'soon' into a sample"},
        {"op_query addlistprm", "op_query message: addlistprm needs 2 arguments"},
        {"op_query addlistprm {layers}", "op_query message: addlistprm needs 3 arguments"},
        {"op_query addlistprm {layers} plate -2",
         "op_query message: addlistprm argument list index cannot parse '-2' into a positive "
         "integer"},
        {"op_query addunderlay name", "op_query message: addunderlay missing argument string for name"},
        {"op_query addunderlay text", "op_query message: addunderlay missing argument string for text"},
        {"op_query addunderlay wh 1", "op_query message: addunderlay missing argument number for size"},
        {"op_query addunderlay xy", "op_query message: addunderlay missing argument number for xy"},
        {"op_query addunderlay wh 1 x",
         "op_query message: addunderlay argument height cannot parse 'x' into a floating point "
         "number"},
        {"op_query addunderlay xy x 1",
         "op_query message: addunderlay argument x offset cannot parse 'x' into a floating "
         "point number"},
        {"op_query addunderlay color_index",
         "op_query message: addunderlay missing argument number for color index"},
        {"op_query addunderlay stacking_index -1",
         "op_query message: addunderlay argument stacking index cannot parse '-1' into a "
         "stacking index"},
        {"op_query addunderlay blink",
         "op_query message: addunderlay argument option cannot parse 'blink' into an underlay "
         "option"},
    };
    // The cases do not depend on each other, and EXPECT lets the loop go on after a failure, so
    // one run shows each text that differs.
    for (const Case &c : cases)
    {
        // Adds the text to any failure reported below, since the two expectations alone would not
        // say which row they belong to.
        SCOPED_TRACE(c.text);
        // Declared inside the loop, so that errors from one row cannot run into the next.
        std::string errors;
        auto msg = OPbuild(c.text, errors);
        // A text with an error must not yield a half-filled message, even when its first arguments
        // were good.
        EXPECT_EQ(msg, nullptr);
        // The whole string is compared, so a changed wording, count or line break in a reader has
        // to be carried over to the table.
        EXPECT_EQ(errors, c.errors);
    }
}

// Written forms of messages built in code that no text gives back as such.
TEST_F(MessageText, WrittenFromCode)
{
    // The sender is not part of the written form: 5 appears in none of the texts expected below.
    MSG_Address sender(5);
    // A flag word that is no single named flag is left out.
    EXPECT_EQ(OPmessageText(OP_NotifyParmFlag(sender, OP_NOTIFY_CHANGED, PRM_Id(7u), 3)),
              "op_notify changed 7");
    // Nodes relay the executioner's progress as plain notifications; their
    // text is the keyword alone, which text makes into a bloc notification
    // that needs more words.
    EXPECT_EQ(OPmessageText(OP_Notify(sender, OP_NOTIFY_EXEC_BEGIN)), "op_notify exec_begin");
    // The end is written in the same way. Reading either keyword back alone fails for want of
    // arguments, so these two forms stay out of the round trips.
    EXPECT_EQ(OPmessageText(OP_Notify(sender, OP_NOTIFY_EXEC_END)), "op_notify exec_end");
    // The bloc name is not part of the text.
    EXPECT_EQ(OPmessageText(OP_NotifyBloc(sender, OP_NOTIFY_BLOC_BEGIN, MSG_Address(12),
                                          OP_BlocType::LOCATION, "Move nodes")),
              "op_notify bloc_begin 12 location");
    EXPECT_STREQ(OP_NotifyBloc(sender, OP_NOTIFY_BLOC_END, MSG_Address(12), 0, nullptr)
                     .getBlocName(),
                 "");

    // The change stamp is a full 64-bit word and not part of the text.
    OP_NotifySampleRange range(sender, OP_NOTIFY_OUT_OF_DATE, MSG_Address(12),
                               UT_FrameRange(UT_Frame(1), 10.0f), 0x100000002ull);
    // The value needs 33 bits. If it passed through a 32-bit word anywhere, 2 would be left of it.
    EXPECT_EQ(range.getChangeStamp(), 0x100000002ull);
    // The same text as in the round trips, where the message had no stamp. Two notifications that
    // differ only in the stamp cannot be told apart once written.
    EXPECT_EQ(OPmessageText(range), "op_notify outofdate 12 {{1.00000000} 10.00000000}");

    // Queries built without indices write all bits set.
    EXPECT_EQ(OPmessageText(OP_QueryInputSet(sender, OP_QUERY_ADD_INPUT)),
              "op_query addinput 0 0 4294967295 4294967295");
    // This constructor takes the query type first and no sender. The address is written before the
    // index.
    EXPECT_EQ(OPmessageText(OP_QueryInputOutput(OP_QUERY_ADD_OUTPUT, MSG_Address(12), 2)),
              "op_query addoutput 12 2");
    // The item name is not braced: one with blanks reads back as two words,
    // and the second is then taken for the index.
    OP_QueryParmAdd add(sender, OP_QUERY_ADD_LIST_PARM, "layers", "back plate", 1);
    // The words after the sub type are {layers}, back, plate and 1. A reader takes back as the
    // item name and plate as the index, which is why the text cannot be made into a message again.
    EXPECT_EQ(OPmessageText(add), "op_query addlistprm {layers} back plate 1");
    std::string errors;
    EXPECT_EQ(OPbuild(OPmessageText(add).c_str(), errors), nullptr);
    // The complaint is about plate and not about the surplus 1, since plate stands where the index
    // is expected.
    EXPECT_EQ(errors, "op_query message: addlistprm argument list index cannot parse 'plate' "
                      "into a positive integer");
    // A create query with an input node does not carry its branch flag.
    OP_QueryCreate create(sender, OP_QUERY_CREATE);
    create.setNodeType("blur");
    // The input index is not set, so it is written as 0 after the address.
    create.setInputNode(MSG_Address(14));
    // Set on purpose although it will not appear: the input node decides that the flag is left
    // out, whatever its value.
    create.setBranch(true);
    EXPECT_EQ(OPmessageText(create), "op_query create {blur} {} input 14 0");

    // An id answer writes no value; a curve answer without text an empty
    // brace pair.
    EXPECT_EQ(OPmessageText(OP_ReturnParm(sender, OP_RETURN_PARM_ID, PRM_Id(4u),
                                          UT_Value(2.5f))),
              "op_return parm_id 4");
    // Without a parameter the id is written as 0, and the braces are kept so that the text still
    // has the three words that reading a curve answer requires.
    EXPECT_EQ(OPmessageText(OP_ReturnCurve(OP_RETURN_PARM_CURVE)), "op_return parm_curve 0 {}");
    // A value answer keeps the type it was built with when it reads.
    OP_ReturnParm typed(sender, OP_RETURN_PARM_VALUE, PRM_Id(1u), UT_Value(0.0f));
    // The text starts at the sub type, without op_return in front, because loadFromString is
    // handed the words from the sub type on.
    std::string text = "parm_value 1 3";
    EXPECT_TRUE(typed.loadFromString(OPsplit(text)));
    // On its own the word 3 would read as an integer, as -4 does in the round trips. This answer
    // was built with a float, so reading into it has to give 3.0 as a float.
    EXPECT_EQ(typed.getValue(), UT_Value(3.0f));
}
