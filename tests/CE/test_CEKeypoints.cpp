// The keypoint viewer's list: its rows per shown curve, their fields, and
// edits that reach the curve.

#include "CE_CurveFeel.h"
#include "CE_ExpressionEntry.h"
#include "CE_NodeEntry.h"
#include "CE_KeypointContainer.h"
#include "CE_KeypointEntry.h"
#include "CE_State.h"
#include "CE_TestCurve.h"
#include "CE_TestSupport.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "FC_Curve.h"
#include "FC_Expression.h"
#include "LO_Look.h"
#include "MSG_Queue.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "RE_Font.h"
#include "SI_Expandable.h"
#include "SI_Label.h"
#include "SI_Notify.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A curve that carries key times only.
class TimingCurve : public CE_TestCurve
{
public:
    TimingCurve() : CE_TestCurve("timing") {}
    // The list asks this to decide whether a key row's value field can be edited.
    bool hasKeyValues() const override { return false; }
};

// Fixture for the list as it follows a state. A test adds curves to the state and calls changed(),
// the list builds its rows from the curves, and rows() turns them into text to compare. The curves
// are kept in owned, because taking one out of the state does not delete it.
class CEKeypoints : public CE_DrawFixture
{
protected:
    void SetUp() override
    {
        CE_DrawFixture::SetUp();
        if (HasFatalFailure())
            return;
        state = std::make_unique<CE_State>(env.get());
        list = std::make_unique<CE_KeypointContainer>(state.get());
    }
    void TearDown() override
    {
        // The list goes first, as it was built on the state and its rows refer to the curves. Then
        // the curves leave the state before any of them is deleted, and the state goes before the
        // base releases the environment. After a failed SetUp owned is empty, so the null state is
        // not used.
        list.reset();
        for (CE_AbsCurve *curve : owned)
            state->removeCurve(curve);
        for (CE_AbsCurve *curve : owned)
            delete curve;
        state.reset();
        CE_DrawFixture::TearDown();
    }
    // The tests read the rows right after this call without running the message queue, so the list
    // has to rebuild within it.
    void changed() { state->sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED); }
    // Keys (frame, value) on the node's "size", the first segment an
    // expression when one is given, shown through a curve feel.
    CE_CurveFeel *showSize(OP_Node *node, const std::vector<std::pair<float, float>> &at,
                           const char *expression)
    {
        PRM_Parm *parm = node->getParm("size");
        // The keys are made with the parameter's own value type, since the whole curve is set on
        // that parameter below.
        FC_Curve keys(parm->getValueType());
        for (const auto &key : at)
            keys.setKey(UT_Value(key.second), UT_Frame(key.first), 0);
        // Segment 0 starts at the first key, so the keys must be there before it can be set.
        if (expression)
            keys.setSegment(0, new FC_Expression(expression));
        parm->setCurve(keys, true, false);
        auto *feel = new CE_CurveFeel(state.get(), 0);
        owned.push_back(feel);
        // The feel is tied to the parameter before it joins the state, so the rebuild that
        // changed() sets off finds its keys.
        feel->setParm(node, parm->getId().getValue());
        state->addCurve(feel);
        changed();
        return feel;
    }
    // What the rows say, in order: "key i frame value" or "expr text".
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        // Rows that are neither a key nor an expression are passed over, so the text does not show
        // them.
        for (UI_Feel *row : list->getRows())
            if (auto *key = dynamic_cast<CE_KeypointEntry *>(row))
            {
                char text[96];
                // %g drops trailing zeros, so a key at frame 10 with value 2 gives "key 1 10 2".
                // The buffer's size bounds the text.
                std::snprintf(text, sizeof(text), "key %d %g %g", key->getIndex(),
                              double(key->getFrameValue()->getFloat()),
                              double(key->getKeyValue()->getFloat()));
                out.emplace_back(text);
            }
            else if (auto *expr = dynamic_cast<CE_ExpressionEntry *>(row))
                out.push_back(std::string("expr ") + expr->getTextValue()->getString());
        return out;
    }

    std::unique_ptr<CE_State> state;
    std::unique_ptr<CE_KeypointContainer> list;
    std::vector<CE_AbsCurve *> owned;
};

} // namespace

TEST_F(CEKeypoints, RowsPerKeyWithTheExpressionAfterItsKey)
{
    auto *curve = new CE_TestCurve("size");
    owned.push_back(curve);
    curve->addKey(1, 0);
    curve->addKey(10, 2);
    curve->addKey(20, 3);
    // Segment 0 runs from key 0 to key 1, so its row is expected between the rows of those two
    // keys.
    curve->setSegmentAt(0, new FC_Expression("$F * 2"));
    state->addCurve(curve);
    changed();
    EXPECT_EQ(list->getNumGroups(), 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"key 0 1 0", "expr $F * 2", "key 1 10 2",
                                                "key 2 20 3"}));

    // Timing-only curves offer the frame and not the value.
    auto *timing = new TimingCurve();
    owned.push_back(timing);
    timing->addKey(5, 0);
    state->addCurve(timing);
    changed();
    EXPECT_EQ(list->getNumGroups(), 2);
    CE_KeypointEntry *entry = nullptr;
    // The list now holds the rows of both curves, so the entry is found by its curve and not by
    // its place.
    for (UI_Feel *row : list->getRows())
        if (auto *key = dynamic_cast<CE_KeypointEntry *>(row))
            if (key->getCurve() == timing)
                entry = key;
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->getFrameField()->isEnabled());
    EXPECT_FALSE(entry->getValueField()->isEnabled());

    // Hiding a curve takes its rows away at once.
    state->removeCurve(curve);
    // The removed curve is still in owned, so TearDown asks the state to remove it a second time
    // before deleting it.
    changed();
    EXPECT_EQ(list->getNumGroups(), 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"key 0 5 0"}));
}

// The rows show as soon as the list is built and again after a rebuild
// (every edit makes one); their fields show a six-digit frame whole, and the list
// asks for the width its rows take.
TEST_F(CEKeypoints, RowsShowOpenAndReadable)
{
    auto *curve = new CE_TestCurve("retime");
    owned.push_back(curve);
    curve->addKey(1, 1);
    curve->addKey(999999, 999999);
    curve->setSegmentAt(0, new FC_Expression("$F"));
    state->addCurve(curve);
    // The first pass checks the rows as first built, the second the rows after a rebuild with
    // nothing changed.
    for (int pass = 0; pass < 2; ++pass)
    {
        changed();
        // Two keys and one expression. The check is fatal because back() below needs a row to
        // exist.
        ASSERT_EQ(list->getRows().size(), 3u);
        int listWidth = 0, listHeight = 0;
        list->getNaturalSize(listWidth, listHeight);
        for (UI_Feel *row : list->getRows())
        {
            // A row sits two levels below the group that folds it. The parent is tested first
            // because a row without one has no grandparent to ask for.
            auto *group = dynamic_cast<SI_Expandable *>(row->getParent() ? row->getParent()->getParent()
                                                                         : nullptr);
            ASSERT_NE(group, nullptr) << "the rows are folded away, pass " << pass;
            EXPECT_TRUE(group->isExpanded()) << "pass " << pass;
            int w = 0, h = 0;
            row->getNaturalSize(w, h);
            EXPECT_GT(listWidth, w) << "pass " << pass;
        }
        auto *last = dynamic_cast<CE_KeypointEntry *>(list->getRows().back());
        ASSERT_NE(last, nullptr);
        const RE_Font *font = last->getFrameField()->getLook()
                                  ? last->getFrameField()->getLook()->getFont()
                                  : nullptr;
        const int digits = font ? font->getStringWidth("999999") : 36;
        // The casts give both pointers one type, which the braced list needs.
        for (UI_Feel *field : {static_cast<UI_Feel *>(last->getFrameField()),
                               static_cast<UI_Feel *>(last->getValueField())})
        {
            int w = 0, h = 0;
            field->getNaturalSize(w, h);
            // Strictly wider than the digits, so that the field's own border does not cut the
            // number.
            EXPECT_GT(w, digits) << "pass " << pass;
        }
    }
}

TEST_F(CEKeypoints, EditingARowSetsTheKeyThroughTheCurveFeel)
{
    COPUI_RequestRecorder recorder;
    // The recorder is a local object set for the whole program, so it must be taken out again
    // before the test returns.
    COPUI_Request::setRecorder(&recorder);
    OP_Node *node = plate("a");
    showSize(node, {{10, 1}, {30, 2}}, nullptr);
    ASSERT_EQ(rows(), (std::vector<std::string>{"key 0 10 1", "key 1 30 2"}));

    // A frame past the next key stops at it; the change goes to the node.
    auto *first = dynamic_cast<CE_KeypointEntry *>(list->getRows()[0]);
    ASSERT_NE(first, nullptr);
    first->getFrameValue()->setFloat(40.0f);
    // Storing the number and announcing it are two steps, and the edit travels to the curve
    // through the announcement and the queue.
    first->getFrameValue()->changed(nullptr, 1);
    MSG_Queue::get()->dispatch(0);
    // Frame 40 lies past the next key at 30, so the key stops at 30. Both keys now share a frame
    // and must stay two separate rows.
    EXPECT_EQ(rows(), (std::vector<std::string>{"key 0 30 1", "key 1 30 2"}))
        << "the feel told the state, which rebuilt the list";
    // One edit makes one request. The check is fatal because the next line reads the first entry.
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].target, node->getAddress());
    COPUI_Request::setRecorder(nullptr);
}

namespace
{

// Takes the delete actions that reach it, with their target.
class DeleteCatcher : public SI_Container
{
public:
    DeleteCatcher() : SI_Container(true, 0, nullptr) {}
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (auto *action = dynamic_cast<UI_Action *>(msg))
            if (action->getSubType() == UI_Action::DELETE)
            {
                mySenders.push_back(action->getSender());
                // Returning null ends the message here. Other messages go on to the container's
                // own handling.
                return nullptr;
            }
        return SI_Container::handleMessage(msg);
    }
    std::vector<MSG_Address> mySenders;
};

} // namespace

TEST_F(CEKeypoints, NodeRowNamesTheNodeAndItsCloseIconAsksTheBrowser)
{
    OP_Node *node = plate("plate7");
    DeleteCatcher browser;
    auto *entry = new CE_NodeEntry(node);
    // The entry must be a child of the browser, since its action finds the browser by going up
    // through the parents.
    browser.addChild(entry);
    EXPECT_STREQ(entry->getNameLabel()->getText(), "plate7");
    entry->setNodeName("renamed");
    EXPECT_STREQ(entry->getNameLabel()->getText(), "renamed");
    // Setting the icon's value and announcing it stands in for a click.
    entry->getCloseValue()->setInt(1);
    entry->getCloseValue()->changed(nullptr, 1);
    MSG_Queue::get()->dispatch(0);
    // A second round, so that an action queued while the first round handles the icon's change is
    // delivered as well.
    MSG_Queue::get()->dispatch(0);
    ASSERT_EQ(browser.mySenders.size(), 1u) << "the action travelled up to the browser";
    EXPECT_EQ(browser.mySenders[0], entry->getAddress());
}

// The expression row edits its segment's text, and a key row's close icon
// deletes its key; each goes to the node as one request, and the rows are
// rebuilt from the changed curve.
TEST_F(CEKeypoints, ExpressionRowEditsItsSegmentAndTheCloseIconDeletesTheKey)
{
    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);
    OP_Node *node = plate("a");
    CE_CurveFeel *feel = showSize(node, {{10, 1}, {30, 2}, {50, 3}}, "$F * 2");
    ASSERT_EQ(rows(), (std::vector<std::string>{"key 0 10 1", "expr $F * 2", "key 1 30 2",
                                                "key 2 50 3"}));

    CE_ExpressionEntry *expr = nullptr;
    // Keeps the first expression row found; there is just one in this curve.
    for (UI_Feel *row : list->getRows())
        if (!expr)
            expr = dynamic_cast<CE_ExpressionEntry *>(row);
    ASSERT_NE(expr, nullptr);
    expr->getTextValue()->setString("$F + 1");
    expr->getTextValue()->changed(nullptr, 1);
    // The rows are rebuilt during this call, so expr must not be used after it. The last row is
    // looked up afresh below for the same reason.
    MSG_Queue::get()->dispatch(0);
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].target, node->getAddress());
    // The text is read from the feel's curve and not from the row, which shows that the edit
    // reached the segment itself.
    const auto *segment = dynamic_cast<const FC_Expression *>(feel->getSegmentInterp(0));
    ASSERT_NE(segment, nullptr);
    UT_CharString text;
    ASSERT_TRUE(segment->getText(text));
    EXPECT_STREQ(text.buffer(), "$F + 1");
    EXPECT_EQ(rows(), (std::vector<std::string>{"key 0 10 1", "expr $F + 1", "key 1 30 2",
                                                "key 2 50 3"}));

    // The close icon of the last key's row.
    auto *last = dynamic_cast<CE_KeypointEntry *>(list->getRows().back());
    ASSERT_NE(last, nullptr);
    // With three keys the last has index 2. This makes sure that the icon pressed below is that
    // key's.
    ASSERT_EQ(last->getIndex(), 2);
    last->getCloseValue()->setInt(1);
    last->getCloseValue()->changed(nullptr, 1);
    MSG_Queue::get()->dispatch(0);
    // The recorder still holds the expression's request, so the deletion brings the count to two.
    EXPECT_EQ(recorder.getEntries().size(), 2u);
    // Removing the key at 50 leaves segment 0 between the first two keys, so its edited expression
    // stays.
    EXPECT_EQ(rows(), (std::vector<std::string>{"key 0 10 1", "expr $F + 1", "key 1 30 2"}));
    COPUI_Request::setRecorder(nullptr);
}
