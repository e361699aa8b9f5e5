// The expression editor on a running X server: the edited segment, what OK
// posts (and that it stays open when nothing could be posted), Evaluate's
// messages, the browser's columns and its double-click rules on the test
// clock, and the size and title of the dialog.

#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_WidgetTestSupport.h"
#include "COP_Network.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "EE_ExprEditor.h"
#include "EE_ExprFunctionQuery.h"
#include "EE_ExprGlobalQuery.h"
#include "EE_ExprNodeQuery.h"
#include "EE_ExprParmQuery.h"
#include "EE_ExprQuery.h"
#include "FC_Curve.h"
#include "FC_Expression.h"
#include "FC_Interp.h"
#include "FC_Shape.h"
#include "MSG_Timer.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OS_Time.h"
#include "PJ_Project.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "UI_Action.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "XPR_Function.h"
#include "XPR_Functions.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a small project round a test operator "eetest" and aims an expression editor at one of
// its parameters, mostly "size" on node "a". A test calls setTarget() with a parameter, its node
// and a frame, then works the dialog through the helpers: pick() stands in for a click in a
// browser column, entries() reads a column back, and confirmed() presses OK under a recorder and
// returns the request words. keys() acts on whatever size points to at that moment, so a test that
// moves to another node must reset size first. The dialog is given the project's raw pointer and
// has to go before it.
class EEEditor : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it is checked
        // here before anything is built on it.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(XPR_Functions::start());
        ASSERT_TRUE(MSG_Timer::start());
        PRM_DeclList parms;
        // The name serves as both token and label, and the default is 1.
        auto decl = [](int type, const char *name, unsigned flags) {
            return PRM_Decl(type, flags, PRM_Name(name, name), PRM_DeclDefault(1.0f),
                            PRM_DeclRange(), PRM_UI_BY_TYPE);
        };
        parms.append(decl(PRM_TYPE_FLOAT, "size", PRM_FLAG_ANIMATE));
        parms.append(decl(PRM_TYPE_FLOAT, "mix", PRM_FLAG_ANIMATE));
        parms.append(decl(PRM_TYPE_INT, "count", PRM_FLAG_ANIMATE));
        parms.append(PRM_Decl(PRM_TYPE_STRING, PRM_FLAG_ANIMATE, PRM_Name("label", "Label"),
                              PRM_UI_BY_TYPE));
        parms.append(PRM_Decl(PRM_TYPE_SHAPE, 0, PRM_Name("outline", "Outline"), PRM_UI_BY_TYPE));
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestFilter>,
            new OP_Operator("eetest", "EE Test", &parms, nullptr, "", 0, 1, 1, 1, 0), nullptr));
        auto *top = dynamic_cast<COP_Network *>(COP_Table::get()->createNode("group", nullptr, "proj"));
        ASSERT_NE(top, nullptr);
        project = std::make_unique<PJ_Project>("proj", top, nullptr);
        // The node names matter: the browser test expects "a", "g" and "g/inner", the last one
        // from the node nested in the group.
        node = top->createChild("eetest", "a");
        ASSERT_NE(node, nullptr);
        OP_Node *group = top->createChild("group", "g");
        ASSERT_NE(group, nullptr);
        ASSERT_NE(group->createChild("eetest", "inner"), nullptr);
        size = dynamic_cast<PRM_Parm *>(node->getParm("size"));
        ASSERT_NE(size, nullptr);
        dialog = std::make_unique<EE_ExprEditor>(-1, project.get());
    }
    // Runs even when SetUp() gave up halfway, so it copes with a missing dialog, project or timer.
    // The dialog goes before the project it points to, and the test clock is cleared while the
    // timer still exists.
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        dialog.reset();
        project.reset();
        if (MSG_Timer *timer = MSG_Timer::get())
            timer->clearTestTime();
        MSG_Timer::stop();
        XPR_Functions::stop();
        COPUI_WidgetFixture::TearDown();
    }
    // Keys at the frames; segment 0 an expression of the text when given.
    void keys(std::vector<float> frames, const char *expression)
    {
        // An ASSERT in a helper returns from the helper alone; the calling test carries on with
        // the failure recorded.
        for (float f : frames)
            ASSERT_TRUE(size->setKey(UT_Value(1.0f), UT_Frame(f), true));
        // Segment 0 runs from the first key to the second, so an expression needs at least two
        // frames.
        if (expression)
        {
            FC_Interp *segment = FC_Interp::create(FC_INTERP_EXPRESSION);
            static_cast<FC_Expression *>(segment)->setText(expression);
            ASSERT_TRUE(size->getCurve()->setSegment(0, segment));
        }
    }
    // Presses OK and returns one word for each request recorded, in sending order. An empty result
    // means that nothing was posted. The dialog is opened first, so that isOpen() afterwards tells
    // whether OK closed it.
    std::vector<std::string> confirmed()
    {
        COPUI_RequestRecorder recorder;
        COPUI_Request::setRecorder(&recorder);
        dialog->open();
        UI_Action action(dialog->getAddress(), UI_Action::CONFIRM_YES);
        delete dialog->handleMessage(&action);
        // The recorder is a local, so it is detached before this function returns; the entries are
        // still read from it below.
        COPUI_Request::setRecorder(nullptr);
        std::vector<std::string> out;
        for (const COPUI_RequestRecorder::Entry &e : recorder.getEntries())
        {
            // The request word after the message type.
            const size_t space = e.text.find(' ');
            // Two cuts leave the second word: "type setshape rest" becomes "setshape rest" and
            // then "setshape". A text without a space gives an empty word, which still counts as
            // an entry.
            const std::string rest = space == std::string::npos ? "" : e.text.substr(space + 1);
            out.push_back(rest.substr(0, rest.find(' ')));
        }
        return out;
    }
    // A pick in a column as the chooser reports it.
    void pick(int column, int row)
    {
        EE_ExprQuery *query = dialog->getQuery(column);
        query->getNumRows();
        query->setCurrentItem(0, row);
        query->pick(0);
        // Dispatching here lets a test read the next column straight after the pick.
        SIdispatch();
    }
    // Returns the 0-based row showing exactly this text, or -1; check the result before passing it
    // to pick().
    int rowOf(int column, const char *text)
    {
        EE_ExprQuery *query = dialog->getQuery(column);
        for (int i = 0; i < query->getNumRows(); ++i)
            if (std::string(query->getEntry(0, i)) == text)
                return i;
        return -1;
    }
    // Reads the rows from top to bottom, so comparing the result checks the order as well as the
    // contents.
    std::vector<std::string> entries(int column)
    {
        std::vector<std::string> out;
        EE_ExprQuery *query = dialog->getQuery(column);
        for (int i = 0; i < query->getNumRows(); ++i)
            out.push_back(query->getEntry(0, i));
        return out;
    }

    std::unique_ptr<PJ_Project> project;
    // Declared after project, so that it is destroyed first even without the resets in TearDown().
    std::unique_ptr<EE_ExprEditor> dialog;
    OP_Node *node = nullptr;
    PRM_Parm *size = nullptr;
};

TEST_F(EEEditor, TitleAndMinimumSize)
{
    int width = 0, height = 0;
    dialog->getNaturalSize(width, height);
    EXPECT_GE(width, 700);
    EXPECT_GE(height, 500);
    EXPECT_GE(dialog->getRequestedWidth(), 700);
    EXPECT_GE(dialog->getRequestedHeight(), 500);
    dialog->setTarget(size, node, UT_Frame(1.0f));
    EXPECT_STREQ(dialog->getTitle(), "Edit Expression for 'size'");
}

TEST_F(EEEditor, OkPostsOnlyForAnExpressionSegment)
{
    struct Row
    {
        // With no keys the parameter keeps no curve; with one key there is a curve but no segment.
        std::vector<float> keys;
        const char *expression;
        float frame;
        // Decides two things: whether OK posts, and whether setTarget() loads the expression into
        // the text. A row that does not send starts with an empty text even when its curve holds
        // an expression elsewhere.
        bool sends;
    };
    const Row rows[] = {
        {{}, nullptr, 5.0f, false},            // no curve
        {{1.0f}, "$F", 5.0f, false},            // one key: no segment
        {{5.0f, 10.0f}, "$F*2", 1.0f, false},   // before the first key
        {{1.0f, 10.0f}, nullptr, 5.0f, false},  // not an expression
        {{1.0f, 10.0f}, "$F*2", 5.0f, true},
        {{1.0f, 10.0f}, "$F*2", 10.0f, false},  // at the last key: no segment after it
    };
    int n = 0;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.expression ? row.expression : "-") + " at " +
                     std::to_string(row.frame));
        // A fresh node each time, so no curve is left from the row before.
        node = project->getNetwork()->createChild("eetest", ("r" + std::to_string(n++)).c_str());
        ASSERT_NE(node, nullptr);
        size = dynamic_cast<PRM_Parm *>(node->getParm("size"));
        ASSERT_NE(size, nullptr);
        // With a single key there is no segment 0 to replace, so the expression is withheld; the
        // "$F" of that row appears in the trace only.
        if (!row.keys.empty())
            keys(row.keys, row.keys.size() > 1 ? row.expression : nullptr);
        dialog->setTarget(size, node, UT_Frame(row.frame));
        EXPECT_EQ(dialog->getText(), row.sends ? row.expression : "");
        // The text is changed in each row, so a refused OK can be seen to keep the user's "$F+1"
        // and not fall back to the loaded text.
        dialog->setText("$F+1");
        const std::vector<std::string> sent = confirmed();
        if (row.sends)
        {
            EXPECT_EQ(sent, std::vector<std::string>{"setparmcurve"});
            EXPECT_FALSE(dialog->isOpen());
        }
        else
        {
            EXPECT_TRUE(sent.empty());
            // Nothing went out: the dialog stays with the user's text.
            EXPECT_TRUE(dialog->isOpen());
            EXPECT_EQ(dialog->getText(), "$F+1");
        }
        // Rows that post nothing leave the dialog open; it is closed here so that the next row
        // starts alike.
        dialog->setOpen(false);
    }
}

// A shape's expression segment goes back as the whole shape.
TEST_F(EEEditor, OkOnAShapeSendsTheShape)
{
    auto *shape = dynamic_cast<PRM_Shape *>(node->getParmGroup()->findParm("outline"));
    ASSERT_NE(shape, nullptr);
    shape->insertKey(1, true, FC_BaseStatic::SPLIT_REPLACE);
    shape->insertKey(10, true, FC_BaseStatic::SPLIT_AFTER);
    // Two keys are needed for a segment 0, and frame 5 below lies between them.
    ASSERT_GE(shape->getNumKeys(), 2u);
    FC_Interp *segment = FC_Interp::create(FC_INTERP_EXPRESSION);
    static_cast<FC_Expression *>(segment)->setText("$F/10");
    ASSERT_TRUE(shape->getCurve()->setSegment(0, segment));
    dialog->setTarget(shape, node, UT_Frame(5.0f));
    EXPECT_EQ(dialog->getText(), "$F/10");
    EXPECT_STREQ(dialog->getTitle(), "Edit Expression for 'outline'");
    dialog->setText("$F/20");
    EXPECT_EQ(confirmed(), std::vector<std::string>{"setshape"});
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(EEEditor, EvaluateShowsOneLine)
{
    // The frame is what "$F" evaluates to, hence the 3 expected in the third row.
    dialog->setTarget(size, node, UT_Frame(3.0f));
    struct Row
    {
        const char *text;
        std::string shown;
    };
    const Row rows[] = {
        {"1+2", "Current Expression Evaluates to : 3"},
        {"1.5*3", "Current Expression Evaluates to : 4.5"},
        {"$F", "Current Expression Evaluates to : 3"},
        {"1+", "Error evaluating current expression : parse error"},
    };
    for (const Row &row : rows)
    {
        dialog->setText(row.text);
        dialog->evaluate();
        EXPECT_EQ(dialog->getMessage(), row.shown) << row.text;
    }
    dialog->setText("nosuchfunction(1)");
    dialog->evaluate();
    const std::string shown = dialog->getMessage();
    // rfind() from position 0 tests for a prefix. The wording after it is left open, but it must
    // fit on one line.
    EXPECT_EQ(shown.rfind("Error evaluating current expression : ", 0), 0u) << shown;
    EXPECT_EQ(shown.find('\n'), std::string::npos);
}

TEST_F(EEEditor, BrowserColumns)
{
    dialog->setTarget(size, node, UT_Frame(1.0f));
    EXPECT_EQ(entries(0),
              (std::vector<std::string>{"Math Functions", "Node Parameters", "Variables"}));
    // Row 1 is "Node Parameters". Column 1 then lists nodes, and column 2 stays empty until one of
    // them is picked.
    pick(0, 1);
    EXPECT_NE(dynamic_cast<EE_ExprNodeQuery *>(dialog->getQuery(1)), nullptr);
    EXPECT_EQ(entries(1), (std::vector<std::string>{"a", "g", "g/inner"}));
    EXPECT_EQ(entries(2), std::vector<std::string>{});
    // The edited parameter and the string parameter are left out.
    pick(1, 0);
    // The shape "outline" is missing too, here and in the next list. The order is by name and not
    // by declaration, which was size, mix, count.
    EXPECT_EQ(entries(2), (std::vector<std::string>{"count", "mix"}));
    pick(1, 2);
    // Another node's parameters are all there, but for the string.
    EXPECT_EQ(entries(2), (std::vector<std::string>{"count", "mix", "size"}));
    pick(0, 2);
    const std::vector<std::string> vars = entries(1);
    // Guards the iterator range below, which reads three entries.
    ASSERT_GE(vars.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(vars.begin(), vars.begin() + 3),
              (std::vector<std::string>{"$F", "$W", "$H"}));
}

// A parameter whose expression reads the edited one, or reads one that
// does, is left out: referring to it would close a loop.
TEST_F(EEEditor, TheParametersReadingTheEditedOneAreLeftOut)
{
    auto expression = [&](const char *name, const char *text) {
        auto *parm = dynamic_cast<PRM_Parm *>(node->getParm(name));
        ASSERT_NE(parm, nullptr);
        // Two keys give the segment that the expression is put into.
        for (float f : {1.0f, 10.0f})
            ASSERT_TRUE(parm->setKey(UT_Value(1.0f), UT_Frame(f), true));
        // Given as the node takes a new curve, so its references are read.
        FC_Curve curve(*parm->getCurve());
        FC_Interp *segment = FC_Interp::create(FC_INTERP_EXPRESSION);
        static_cast<FC_Expression *>(segment)->setText(text);
        ASSERT_TRUE(curve.setSegment(0, segment));
        parm->setCurve(curve, true, true);
    };
    dialog->setTarget(size, node, UT_Frame(1.0f));
    pick(0, 1);
    pick(1, 0);
    // The starting point before any parameter refers to another; the two lists below shrink from
    // here.
    EXPECT_EQ(entries(2), (std::vector<std::string>{"count", "mix"}));
    expression("mix", "/a:size*2");
    // The node is picked again so that column 2 is listed anew after the change.
    pick(1, 0);
    EXPECT_EQ(entries(2), (std::vector<std::string>{"count"}));
    // "count" reads "mix", which reads "size", so it drops out through the chain without naming
    // "size" itself.
    expression("count", "/a:mix+1");
    pick(1, 0);
    EXPECT_EQ(entries(2), std::vector<std::string>{});
}

TEST_F(EEEditor, DoubleClicksInsertAtTheCursor)
{
    MSG_Timer *timer = MSG_Timer::get();
    const OS_Time start(1000, 0);
    // The clock stands still from here, so repeated picks fall within the double-click time until
    // the test moves it.
    timer->setTestTime(start);
    dialog->setTarget(size, node, UT_Frame(1.0f));
    dialog->setText("x");
    // Insertion happens at the cursor; at the end, "x" and "cos( )" give "xcos( )".
    dialog->getTextEdit()->cursorToEnd(false);
    pick(0, 0);
    const int abs = rowOf(1, "abs");
    const int cos = rowOf(1, "cos");
    // rowOf() gives -1 for a missing entry, which must not reach pick().
    ASSERT_GE(abs, 0);
    ASSERT_GE(cos, 0);
    // Two different functions: the second one's help.
    pick(1, abs);
    pick(1, cos);
    EXPECT_EQ(dialog->getText(), "x");
    EXPECT_EQ(std::string(dialog->getMessage()), XPR_Functions::lookup("cos")->getHelp());
    // The earlier pick of "cos" counted as a first click because the row had changed, so this one
    // completes the pair and inserts.
    pick(1, cos);
    EXPECT_EQ(dialog->getText(), "xcos( )");
    EXPECT_EQ(dialog->getClickCount(), 0);

    // The timeout between two picks makes the second a first click.
    pick(1, abs);
    // A single click leaves a timer running; its expiry is what resets the count.
    ASSERT_NE(dialog->getTimerId(), 0);
    OS_Time later = start;
    later.addSeconds(1.0f);
    timer->setTestTime(later);
    // Moving the clock is not enough: the timer has to process its events and the message has to
    // be dispatched before the count drops to 0.
    timer->processEvents();
    SIdispatch();
    EXPECT_EQ(dialog->getClickCount(), 0);
    pick(1, abs);
    EXPECT_EQ(dialog->getText(), "xcos( )");

    // Column 3: a parameter picked twice is a reference.
    pick(0, 1);
    pick(1, rowOf(1, "a"));
    pick(2, rowOf(2, "mix"));
    pick(2, rowOf(2, "mix"));
    EXPECT_EQ(dialog->getText(), "xcos( )/a:mix");

    // A text with a line break is never inserted.
    dialog->getTextEdit()->insertText("a\nb");
    EXPECT_EQ(dialog->getText(), "xcos( )/a:mix");
}

TEST_F(EEEditor, VariableHelp)
{
    // Set before the query is made, so that the variable is among its rows.
    setenv("EE_TEST_VARIABLE", "1", 1);
    auto query = std::make_unique<EE_ExprGlobalQuery>(nullptr, "proj");
    const int n = query->getNumRows();
    int env = -1;
    for (int i = 0; i < n; ++i)
        if (std::string(query->getEntry(0, i)) == "$EE_TEST_VARIABLE")
            env = i;
    // Removed before the first ASSERT, so a failure cannot leave it behind for later tests. The
    // help for its row is asked for afterwards and must not depend on it still being set.
    unsetenv("EE_TEST_VARIABLE");
    // Rows 0 to 2 are the built-in variables; this also fails for the -1 of a variable that was
    // not found.
    ASSERT_GE(env, 3);
    EXPECT_STREQ(query->getHelp(0), "Insert a built in variable");
    EXPECT_STREQ(query->getHelp(2), "Insert a built in variable");
    EXPECT_STREQ(query->getHelp(env),
                 "Insert an environment variable (must restart to get changes)");
    // The project's globals ("JOB" by default) come between the two.
    EXPECT_EQ(std::string(query->getEntry(0, 3)), "$JOB");
    EXPECT_STREQ(query->getHelp(3),
                 "Insert a project global variable (edit in Project Settings)");
    // The valid rows are 0 to n - 1, so n and -1 are the nearest rows outside and get the general
    // text.
    EXPECT_STREQ(query->getHelp(n), "Insert a variable");
    EXPECT_STREQ(query->getHelp(-1), "Insert a variable");
}

} // namespace
