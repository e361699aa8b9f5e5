// The compound numeric widgets: how a range, a matrix and a chroma range
// are built from their declarations, and which requests their edits
// become (member by member, only what changed, a drag as one bloc).

#include "COPUI_Environment.h"
#include "COP_TestNodes.h"
#include "NP_ParmChromaRange.h"
#include "NP_ParmMatrix.h"
#include "NP_ParmMulti.h"
#include "NP_ParmNumVector.h"
#include "NP_ParmRange.h"
#include "NP_WidgetTestSupport.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "SI_HSLArc.h"
#include "SI_TestSupport.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_Vector.h"
#include "UT_ErrorMgr.h"
#include "UT_Frame.h"

#include <string>
#include <vector>

namespace {

// A parameter whose evaluation reports an abort while asked to.
class TEST_AbortingParm : public PRM_Parm
{
public:
    explicit TEST_AbortingParm(const PRM_Decl *decl) : PRM_Parm(nullptr, nullptr, decl) {}
    // Adds the abort to the current error manager, if there is one, and still returns the base
    // class's result. A widget can therefore learn of the failure from the reported error, not
    // from the return value.
    bool evaluate(UT_Value &out, const UT_Frame &time) const override
    {
        if (aborts && UT_ErrorMgr::get())
            UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_OUT_OF_MEMORY>();
        return PRM_Parm::evaluate(out, time);
    }
    // Off at first, so that a test can build its widget on a parameter that evaluates normally and
    // switch the failure on later.
    bool aborts = false;
};

// Declares one parameter for each kind of compound widget under test. The order matters, because a
// test picks a declaration by position with decls(2); an entry inserted ahead of the matrices
// would shift it.
PRM_DeclList
vectorParms()
{
    PRM_DeclList parms;
    // These names become the last part of a member's address, as in "span.low" and "bounded.high".
    const PRM_NameList lowHigh = {PRM_Name("low", "Low"), PRM_Name("high", "High")};
    parms.addGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 0, PRM_Name("span", "Span"), lowHigh,
                   {PRM_DeclDefault(10.0f), PRM_DeclDefault(20.0f)}, PRM_DeclRange(),
                   PRM_UI_RANGE, PRM_UI_BY_TYPE);
    // Unlike "span", this group has an explicit range of -5 to 5, which its slider limits must
    // follow.
    parms.addGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 0, PRM_Name("bounded", "Bounded"), lowHigh,
                   {PRM_DeclDefault(-1.0f), PRM_DeclDefault(1.0f)},
                   PRM_DeclRange(UT_Value(-5.0f), UT_Value(5.0f)), PRM_UI_GREY_RANGE,
                   PRM_UI_BY_TYPE);
    for (int count : {9, 16, 6})
    {
        const std::string name = "grid" + std::to_string(count);
        UT_Value defaults;
        // The default has as many elements as the declaration's count, all of them 1, so reading
        // the last element shows whether the vector was filled to its end.
        defaults.setFloatVector(std::vector<float>(size_t(count), 1.0f));
        parms.append(PRM_Decl(PRM_TYPE_FLOAT_VECTOR, PRM_FLAG_ANIMATE, count,
                              PRM_Name(name.c_str(), name.c_str()), PRM_DeclDefault(defaults),
                              PRM_DeclRange(), PRM_UI_MATRIX));
    }
    UT_Value three;
    three.setIntVector({1, 2, 3});
    parms.append(PRM_Decl(PRM_TYPE_INT_VECTOR, 0, 3, PRM_Name("triple", "Triple"),
                          PRM_DeclDefault(three), PRM_DeclRange(), PRM_UI_BY_TYPE));
    PRM_DeclList::addChromaRange(&parms, PRM_Name("chroma", "Chroma"), false);
    return parms;
}

// Gives each test a node carrying the declared parameters, with helpers to build a widget for one
// of them and to reach a member by its address.
class NPVectors : public NP_WidgetFixture
{
protected:
    void SetUp() override
    {
        NP_WidgetFixture::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before the node is made.
        if (HasFatalFailure())
            return;
        node = makeTestNode(vectorParms());
        ASSERT_NE(node, nullptr);
    }
    // The creator's widget with its feels built.
    template <class T> std::unique_ptr<NP_Base> built(const char *name, T *&as)
    {
        // Ownership goes back to the caller, and the out parameter is just a view of the same
        // widget. The caller must keep the returned pointer alive while using it, and must check
        // the view, which is null when the widget is of another class.
        std::unique_ptr<NP_Base> widget = widgetOf(node, name);
        as = dynamic_cast<T *>(widget.get());
        if (as)
            as->createFeels(0, nullptr, false, false);
        return widget;
    }
    // Gives null when the path leads to nothing or to something other than a PRM_Parm.
    PRM_Parm *member(const char *path) { return dynamic_cast<PRM_Parm *>(node->findParm(path)); }

    OP_Node *node = nullptr;
    // A second list, kept by the fixture for the whole test, because a parameter made by hand is
    // given the address of one of its declarations.
    const PRM_DeclList decls = vectorParms();
};

// Checks which class the creator picks for each declaration, then the limits, the refresh and the
// address lookup of a range.
TEST_F(NPVectors, TheCreatorsChoiceAndTheRangesInterval)
{
    struct Row
    {
        const char *name;
        const char *className;
    };
    const Row rows[] = {{"span", "NP_ParmRange"},      {"bounded", "NP_ParmGreyRange"},
                        {"grid9", "NP_ParmMatrix"},    {"triple", "NP_ParmNumVector"},
                        {"chroma", "NP_ParmChromaRange"}};
    for (const Row &row : rows)
    {
        std::unique_ptr<NP_Base> widget = widgetOf(node, row.name);
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_STREQ(widget->getClassName(), row.className);
    }
    // Without a range record the slider runs from 0 to 100; with one, over it.
    NP_ParmRange *span = nullptr;
    std::unique_ptr<NP_Base> a = built("span", span);
    ASSERT_TRUE(span && span->getTopFeel() && span->getVector());
    EXPECT_FLOAT_EQ(span->getLowLimit(), 0.0f);
    EXPECT_FLOAT_EQ(span->getHighLimit(), 100.0f);
    EXPECT_FLOAT_EQ(span->getVector()->getElement(0)->getFloat(), 10.0f);
    EXPECT_FLOAT_EQ(span->getVector()->getElement(1)->getFloat(), 20.0f);
    NP_ParmRange *bounded = nullptr;
    std::unique_ptr<NP_Base> b = built("bounded", bounded);
    ASSERT_TRUE(bounded && bounded->getTopFeel());
    EXPECT_FLOAT_EQ(bounded->getLowLimit(), -5.0f);
    EXPECT_FLOAT_EQ(bounded->getHighLimit(), 5.0f);
    // A value changed elsewhere is shown on update, and showing it sends
    // nothing.
    auto *low = dynamic_cast<PRM_Parm *>(node->findParm("span.low"));
    // The parameter is changed directly, behind the widget's back and before recording starts, so
    // the widget learns of it from update() alone.
    ASSERT_TRUE(low->setFloat(12.5f, false, false));
    startRecording();
    span->update(nullptr);
    // Events still waiting are delivered before the check, so a request sent in answer to the
    // refresh would be caught.
    SIdispatch();
    EXPECT_FLOAT_EQ(span->getVector()->getElement(0)->getFloat(), 12.5f);
    EXPECT_TRUE(words().empty()) << texts();
    stopRecording();
    // The multi widget answers for its members' addresses.
    EXPECT_EQ(span->findWidget(node->findParm("span.high")->getId()), span);
    // An address from another group gives null, so the lookup tells its own members from those of
    // a similar widget.
    EXPECT_EQ(span->findWidget(node->findParm("bounded.high")->getId()), nullptr);
}

// Covers the matrix layout, the single request for a whole vector, and the error mark that follows
// evaluation.
TEST_F(NPVectors, AMatrixWrapsNearTheSquareRootAndMarksErrors)
{
    // Each pair is a field count and its fields per row, the square root rounded to nearest: 6
    // gives 2.45 and so 2, 2 gives 1.41 and so 1, 3 gives 1.73 and so 2.
    const int counts[][2] = {{9, 3}, {16, 4}, {6, 2}, {1, 1}, {2, 1}, {3, 2}};
    for (const auto &c : counts)
        EXPECT_EQ(NP_ParmMatrix::fieldsPerRow(c[0]), c[1]) << c[0];
    for (int count : {9, 16, 6})
    {
        NP_ParmMatrix *matrix = nullptr;
        const std::string name = "grid" + std::to_string(count);
        std::unique_ptr<NP_Base> w = built(name.c_str(), matrix);
        ASSERT_TRUE(matrix && matrix->getTopFeel() && matrix->getVector()) << count;
        EXPECT_EQ(matrix->getVector()->getSize(), count);
        EXPECT_EQ(matrix->getWrap(), NP_ParmMatrix::fieldsPerRow(count));
        EXPECT_FLOAT_EQ(matrix->getVector()->getElement(count - 1)->getFloat(), 1.0f);
        EXPECT_FALSE(matrix->isInError());
    }
    // A final edit of a field sends the whole vector once.
    NP_ParmMatrix *matrix = nullptr;
    std::unique_ptr<NP_Base> w = built("grid9", matrix);
    startRecording();
    matrix->getVector()->getElement(4)->setFloat(7.0f);
    // A step in the middle of a drag sends nothing here, so the one setparm expected below belongs
    // to the final change.
    announce(matrix->getVector()->getElement(4), matrix->getVector()->getElement(4),
             UI_VALUE_ACTIVE);
    EXPECT_TRUE(words().empty());
    announce(matrix->getVector()->getElement(4), matrix->getVector()->getElement(4),
             UI_VALUE_CHANGED);
    ASSERT_EQ(words(), std::vector<std::string>{"setparm"}) << texts();
    EXPECT_NE(texts().find("7"), std::string::npos) << texts();
    stopRecording();
    // An evaluation that reports an abort marks the widget; a clean one
    // clears the mark again.
    const PRM_Decl &decl = decls(2);
    TEST_AbortingParm failing(&decl);
    failing.revertToDefault();
    // The widget is declared after the parameter it points to, and so is destroyed before it.
    NP_ParmMatrix marked(node, &failing, state.get());
    marked.createFeels(0, nullptr, false, false);
    EXPECT_FALSE(marked.isInError());
    failing.aborts = true;
    // The mark follows the latest evaluation: update() evaluates again, which sets it while the
    // parameter aborts and clears it once that stops.
    marked.update(nullptr);
    EXPECT_TRUE(marked.isInError());
    failing.aborts = false;
    marked.update(nullptr);
    EXPECT_FALSE(marked.isInError());
}

// Drags one end of a range without and with continuous updates, then replaces the whole vector at
// once.
TEST_F(NPVectors, DragsAndReplacedVectors)
{
    for (bool live : {false, true})
    {
        if (live)
            env->incrementViewerUpdates();
        NP_ParmRange *span = nullptr;
        std::unique_ptr<NP_Base> w = built("span", span);
        ASSERT_TRUE(span && span->getVector());
        // Element 1 is the group's second member, "span.high"; the low end stays untouched
        // throughout the drag.
        UI_Value *high = span->getVector()->getElement(1);
        startRecording();
        announce(high, high, UI_VALUE_START);
        EXPECT_EQ(state->isValueDrag(), live);
        for (float step : {21.0f, 22.0f})
        {
            high->setFloat(step);
            announce(high, high, UI_VALUE_ACTIVE);
        }
        // Two steps have been announced by now and the count is still 1, so steps join the drag
        // that is open instead of starting another.
        EXPECT_EQ(span->getDragCount(), live ? 1 : 0);
        high->setFloat(25.0f);
        announce(high, high, UI_VALUE_CHANGED);
        // The live drag sends 21, 22 and the release at 25 in one bloc; otherwise the release
        // alone is sent.
        const std::vector<std::string> want =
            live ? std::vector<std::string>{"beginbloc", "setparm", "setparm", "setparm",
                                            "endbloc"}
                 : std::vector<std::string>{"setparm"};
        EXPECT_EQ(words(), want) << texts();
        EXPECT_NE(texts().find("25"), std::string::npos) << texts();
        if (live)
        {
            EXPECT_NE(texts().find("beginbloc continuous"), std::string::npos) << texts();
            EXPECT_EQ(myRecorder.getEntries()[2].blocDepth, 1);
        }
        // The release must clear both the widget's own count and the drag flag in the shared
        // state, or later edits would be taken for steps of this drag.
        EXPECT_EQ(span->getDragCount(), 0);
        EXPECT_FALSE(state->isValueDrag());
        stopRecording();
    }
    // A replaced vector sends only the members that differ, in one bloc.
    NP_ParmRange *span = nullptr;
    std::unique_ptr<NP_Base> w = built("span", span);
    startRecording();
    // The low end keeps its 10 and only the high end becomes 30, so one setparm is due, still
    // wrapped in a bloc.
    UI_Vector other(std::vector<float>{10.0f, 30.0f});
    span->getVector()->setValue(other);
    // Here the vector itself is announced, not one of its elements, so the widget has to find out
    // by comparison which members changed.
    announce(span->getVector(), nullptr, UI_VALUE_CHANGED);
    EXPECT_EQ(words(), (std::vector<std::string>{"beginbloc", "setparm", "endbloc"})) << texts();
    EXPECT_NE(texts().find("{float 30}"), std::string::npos) << texts();
    stopRecording();
}

// Covers a dropped value with more components than the range has members, and edits of a member
// that has keys.
TEST_F(NPVectors, DroppedColoursAndRefusedKeys)
{
    NP_ParmRange *span = nullptr;
    std::unique_ptr<NP_Base> w = built("span", span);
    ASSERT_TRUE(span && span->getVector());
    // A colour dropped on a two-member range sets both ends from its first
    // two components, inside "color change"; the third has no member.
    startRecording();
    // The three components are all different, so the text of the requests shows which of them were
    // used.
    UI_Value color(std::vector<float>{0.25f, 0.5f, 0.75f});
    span->dropValue(&color);
    EXPECT_EQ(words(), (std::vector<std::string>{"beginbloc", "setparm", "setparm", "endbloc"}))
        << texts();
    EXPECT_NE(texts().find("0.25"), std::string::npos) << texts();
    EXPECT_NE(texts().find("0.5"), std::string::npos) << texts();
    EXPECT_EQ(texts().find("0.75"), std::string::npos) << texts();
    stopRecording();

    // An animated member away from a key without auto-key (the state is
    // at frame 1): refused, and the element shows the stored value again.
    PRM_Parm *high = member("span.high");
    // Frame 1 lies before the first key, where the curve gives that key's value of 20; the widget
    // is expected to show it below.
    ASSERT_TRUE(high->setKey(UT_Value(20.0f), UT_Frame(10.0f), true));
    ASSERT_TRUE(high->setKey(UT_Value(40.0f), UT_Frame(20.0f), true));
    // The refused pass runs first and sends nothing, so the parameter still gives 20 when the
    // auto-key pass starts.
    for (bool autoKey : {false, true})
    {
        state->setAutoKey(autoKey);
        NP_ParmRange *range = nullptr;
        std::unique_ptr<NP_Base> keyed = built("span", range);
        ASSERT_TRUE(range && range->getVector());
        UI_Value *end = range->getVector()->getElement(1);
        EXPECT_FLOAT_EQ(end->getFloat(), 20.0f);
        startRecording();
        end->setFloat(99.0f);
        announce(end, end, UI_VALUE_CHANGED);
        if (autoKey)
        {
            EXPECT_EQ(words(), std::vector<std::string>{"addkeyparm"}) << texts();
        }
        else
        {
            EXPECT_TRUE(words().empty()) << texts();
            // The typed 99 has been replaced by the stored value, so the field does not go on
            // showing a number that was refused.
            EXPECT_FLOAT_EQ(end->getFloat(), 20.0f);
        }
        stopRecording();
    }
}

// A chroma range is made of three child widgets, each holding a pair of values, and edits made
// through a child's vector must reach the right member.
TEST_F(NPVectors, AChromaRangeHandsItsMembersVectorsToTheArc)
{
    NP_ParmChromaRange *chroma = nullptr;
    std::unique_ptr<NP_Base> w = built("chroma", chroma);
    ASSERT_TRUE(chroma && chroma->getTopFeel() && chroma->getArc());
    ASSERT_EQ(chroma->getNumChildren(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto *multi = dynamic_cast<NP_ParmMulti *>(chroma->getChild(i));
        ASSERT_TRUE(multi && multi->getVector()) << i;
        EXPECT_EQ(multi->getVector()->getSize(), 2);
    }
    // Child 0 is the hue, as its end value of 90 confirms.
    auto *hue = dynamic_cast<NP_ParmMulti *>(chroma->getChild(0));
    EXPECT_FLOAT_EQ(hue->getVector()->getElement(1)->getFloat(), 90.0f);
    // Its members' addresses reach the chroma range itself.
    EXPECT_EQ(chroma->findWidget(node->findParm("chroma.hue.end")->getId()), chroma);
    // An edit of the hue's end through its vector goes to that member.
    startRecording();
    // Element 1 of the hue's vector stands for "chroma.hue.end", so changing it is an edit of that
    // one member.
    UI_Value *end = hue->getVector()->getElement(1);
    end->setFloat(120.0f);
    announce(end, end, UI_VALUE_CHANGED);
    // A single changed member goes out as a plain setparm, without a bloc around it.
    EXPECT_EQ(words(), std::vector<std::string>{"setparm"}) << texts();
    EXPECT_NE(texts().find("120"), std::string::npos) << texts();
    stopRecording();
}

// An integer vector declared without a special look gets plain fields, all on one row.
TEST_F(NPVectors, AnIntegerVectorByTypeIsOneRowOfFields)
{
    NP_ParmNumVector *triple = nullptr;
    std::unique_ptr<NP_Base> w = built("triple", triple);
    ASSERT_TRUE(triple && triple->getFields() && triple->getTopFeel());
    UI_Vector *v = triple->getFields()->getVector();
    ASSERT_EQ(v->getSize(), 3);
    EXPECT_TRUE(v->isIntVector());
    // The wrap equals the element count, so the row never breaks; the matrix rule would have put 2
    // fields on a row for a count of 3.
    EXPECT_EQ(triple->getFields()->getWrap(), 3);
    EXPECT_EQ(v->getElement(2)->getInt(), 3);
}

} // namespace
