/*
 * Checks the curve segment whose value is an expression: its results and error texts, the frame
 * variable F, recursion, the text forms, references to parameters and variables, and use from
 * several threads. Names are looked up through a stack of contexts. The fixture pushes a
 * NodeContext at the bottom, the segment's own context supplies F and the functions, and what that
 * one does not know is asked of the context below. Errors go to a list that the fixture pushes on
 * the error manager, so that run can return result and messages as one string.
 */
#include "FC_Curve.h"
#include "FC_EvalContext.h"
#include "FC_Expression.h"

#include "XPR_Functions.h"
#include "XPR_NodeParm.h"

#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

// A node's context below the segment: variables, and one parameter "p"
// whose value is the curve under test at the time asked (or the frame F
// when the reference gives none).
class NodeContext : public XPR_EvalContext
{
public:
    // Null means the name is not known here.
    XPR_Function *findFunction(const char *) override { return nullptr; }
    bool getVariable(const char *name, UT_Value &result) override
    {
        auto it = variables.find(name);
        if (it == variables.end())
            return false;
        result = it->second;
        return true;
    }
    PREF_Value *findGlobal(const char *) override { return nullptr; }
    bool getParmValue(const std::vector<UT_Value> &, const std::vector<UT_Value> &names,
                      const UT_Value &time, UT_Value &result) override
    {
        // Just the single-part name p is answered, and just while a curve is set; anything else
        // fails the lookup.
        if (names.size() != 1 || std::string(names[0].getString()) != "p" || !curve)
            return false;
        // A time that is not a float is taken as frame 1.
        float frame = time.getType() == UT_Value::FLOAT ? time.getFloat() : 1.0f;
        // Evaluating the curve from inside a lookup is what lets a segment that refers to p come
        // back to itself.
        return curve->evaluate(result, UT_Frame(frame));
    }
    void addError(const char *message, int, int) override
    {
        // The position arguments are dropped; the message alone goes into the error list on top of
        // the manager's stack.
        UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(message);
    }

    std::map<std::string, UT_Value> variables;
    // Not owned: the curve must stay alive as long as expressions are evaluated through this
    // context.
    const FC_Curve *curve = nullptr;
};

class FCExpression : public ::testing::Test
{
protected:
    // The error manager and the function table are set up once for all tests here, before a
    // context or an error list is pushed.
    static void SetUpTestSuite()
    {
        UT_ErrorMgr::start();
        XPR_Functions::start();
    }
    static void TearDownTestSuite() { XPR_Functions::stop(); }

    void SetUp() override
    {
        UT_ErrorMgr::get()->pushErrorList(&errors);
        XPR_EvalContext::push(&node);
    }
    // Takes off what SetUp pushed, in reverse order, before the members node and errors are
    // destroyed.
    void TearDown() override
    {
        XPR_EvalContext::pop();
        UT_ErrorMgr::get()->popErrorList();
    }

    // "value" or "failed", then " | messages" when there are any.
    std::string run(const FC_Interp &segment, float time = 1.0f, UT_Value out = UT_Value())
    {
        // Errors pile up in the list, so it is emptied first and the returned text holds the
        // messages of this one evaluation.
        errors.clear();
        // The segment runs from value 0 at time 1 to value 5 at time 100. The expression decides
        // the result alone: $F at 42 gives 42.
        bool ok = segment.evaluate(out, time, 1.0f, UT_Value(0.0f), 100.0f, UT_Value(5.0f));
        std::string s;
        if (ok)
        {
            EXPECT_EQ(out.getType(), UT_Value::FLOAT);
            UT_CharString text;
            out.toString(text, false);
            s = text.buffer();
        }
        else
            s = "failed";
        UT_CharString messages;
        errors.getMessages(messages);
        // The buffer stays null when there are no messages, and then no separator is added.
        if (messages.buffer())
            s += std::string(" | ") + messages.buffer();
        return s;
    }

    NodeContext node;
    UT_ErrorList errors;
};

TEST_F(FCExpression, Values)
{
    node.variables["n"] = UT_Value("42");
    node.variables["w"] = UT_Value("word");
    // A variable holding the text 42 counts as a number, so $n / 4 is 10.5, while a quoted "42" or
    // the word in $w does not. sin takes degrees, which makes 2.5 * 2 + sin(90) equal to 6. In "1
    // 2" the first expression is the result and the rest is not reported.
    const struct { const char *text; float time; const char *result; } cases[] = {
        {"$F", 42, "42"},
        {"$F * 2 + sin(90)", 2.5, "6"},
        {"$n", 1, "42"},
        {"$n / 4", 1, "10.5"},
        {"$F > 3", 4, "1"},
        {"$w", 1, "failed | Expression is not a number"},
        {"\"42\"", 1, "failed | Expression is not a number"},
        {"$nosuch", 1, "failed | Can't get variable\nExpression is not a number"},
        {"rand()", 1, "failed | Expression is not a number"},
        {"1 +", 1, "failed | parse error"},
        {"(1", 1, "failed | parse error"},
        {"1 2", 1, "1"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        FC_Expression segment(c.text);
        EXPECT_EQ(run(segment, c.time), c.result);
        // A syntax error is reported again at every evaluation.
        EXPECT_EQ(run(segment, c.time), c.result);
    }
    // A segment without text is not an error and gives 0.
    EXPECT_EQ(run(FC_Expression()), "0");
    // The result is a float whatever the value handed in held.
    EXPECT_EQ(run(FC_Expression("7"), 1, UT_Value(3)), "7");
}

TEST_F(FCExpression, CurveSegmentGivesTheTime)
{
    FC_Curve curve(UT_Value::FLOAT);
    // Neither key value is 42, so the 42 expected below can only have come from the time handed to
    // the expression.
    curve.setKey(UT_Value(3.0f), 1.0f, FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(-8.0f), 100.0f, FC_BaseStatic::SPLIT_AFTER);
    ASSERT_EQ(curve.getNumSegments(), 1u);
    // The segment created by its kind starts without text, which is why the text is set on it
    // afterwards through the curve.
    curve.setSegment(0, FC_Interp::create(FC_INTERP_EXPRESSION));
    static_cast<FC_Expression *>(curve.getSegment(0))->setText("$F");
    UT_Value out;
    ASSERT_TRUE(curve.evaluate(out, 42.0f));
    EXPECT_FLOAT_EQ(out.getFloat(), 42.0f);
}

TEST_F(FCExpression, RecursionAndStaleValues)
{
    // p is animated by the curve whose segment refers to p.
    FC_Curve curve(UT_Value::FLOAT);
    curve.setKey(UT_Value(0.0f), 1.0f, FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(0.0f), 100.0f, FC_BaseStatic::SPLIT_AFTER);
    // The evaluation goes from the curve to this segment, to p in the node context, and from there
    // back to the same curve and segment, where the second entry is refused.
    curve.setSegment(0, new FC_Expression("p{$F} + 1"));
    node.curve = &curve;
    UT_Value out;
    EXPECT_FALSE(curve.evaluate(out, 5.0f));
    UT_CharString messages;
    errors.getMessages(messages);
    // The messages are in the order they arise, innermost first: the refused entry, the parameter
    // that could not be read because of it, and the missing number at the end.
    EXPECT_STREQ(messages.buffer(), "Recursive expressions are not allowed!\n"
                                    "Can't get parameter\nExpression is not a number");

    // A variable that goes away fails the segment; the old value is not
    // reported again as a success.
    FC_Expression segment("$v * 2");
    // The same segment object runs before and after the variable is erased; a result kept from the
    // first run would show up as 8 in the second.
    node.variables["v"] = UT_Value(4);
    EXPECT_EQ(run(segment), "8");
    node.variables.erase("v");
    EXPECT_EQ(run(segment), "failed | Can't get variable\nExpression is not a number");
}

TEST_F(FCExpression, ContextPassesOnWhatItDoesNotKnow)
{
    node.variables["W"] = UT_Value(640.0f);
    FC_EvalContext context(UT_Frame(7.0f));
    // This places the context above the fixture's node, which is then the one asked for W.
    XPR_EvalContext::push(&context);
    UT_Value v;
    EXPECT_TRUE(context.getVariable("F", v));
    EXPECT_FLOAT_EQ(v.getFloat(), 7.0f);
    EXPECT_TRUE(context.getVariable("W", v));
    EXPECT_FLOAT_EQ(v.getFloat(), 640.0f);
    // Variable names are case sensitive, and node does not know f either.
    EXPECT_FALSE(context.getVariable("f", v));
    // Expressions read F where the context keeps it; both readings follow
    // the time.
    context.setTime(UT_Frame(9.5f));
    EXPECT_TRUE(context.getVariable("F", v));
    EXPECT_FLOAT_EQ(v.getFloat(), 9.5f);
    ASSERT_STREQ(context.getFloatVariableName(), "F");
    // Expressions read F through this pointer without a lookup by name, so setTime must change the
    // value it points to.
    EXPECT_FLOAT_EQ(*context.getFloatVariable(), 9.5f);
    EXPECT_NE(context.findFunction("sin"), nullptr);
    EXPECT_EQ(context.findGlobal("g"), nullptr);
    // Once popped, the context no longer reaches node, although node itself is still on the stack.
    XPR_EvalContext::pop();
    // Alone on a stack it knows only F.
    EXPECT_FALSE(context.getVariable("W", v));
    // A context made without a time stands at frame 1.
    EXPECT_FLOAT_EQ(FC_EvalContext().getTime(), 1.0f);
}

TEST_F(FCExpression, EqualityCopiesAndTextForms)
{
    FC_Expression a("$F + 1");
    EXPECT_TRUE(a == FC_Expression("$F + 1"));
    // Equality compares the text as written, so two spellings of the same sum are different.
    EXPECT_FALSE(a == FC_Expression("$F+1"));
    EXPECT_EQ(a.getType(), FC_INTERP_EXPRESSION);
    std::unique_ptr<FC_Interp> copy(a.clone());
    EXPECT_TRUE(*copy == a);
    FC_Interp *part = nullptr;
    // An expression depends on the time and not on its place in the segment, so both halves keep
    // the whole text. The new part belongs to the caller.
    a.split(part, 5.0f, 1.0f, UT_Value(0.0f), 10.0f, UT_Value(1.0f));
    std::unique_ptr<FC_Interp> owned(part);
    EXPECT_TRUE(*part == a);

    UT_CharString braced;
    a.save(braced);
    EXPECT_STREQ(braced.buffer(), "expression \"$F + 1\"");
    std::unique_ptr<FC_Interp> read(FC_Interp::createByName(braced.buffer(), true));
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == a);
    // The braced form needs exactly one quoted text after the name; none and two are both refused.
    EXPECT_EQ(FC_Interp::createByName("expression", true), nullptr);
    EXPECT_EQ(FC_Interp::createByName("expression \"1\" \"2\"", true), nullptr);

    // In the stream form quotes are escaped, a line feed becomes a backslash and n, and a carriage
    // return becomes a space.
    const struct { const char *text; const char *stream; } forms[] = {
        {"$F + 1", "expression( \"$F + 1\" )"},
        {"if($F, \"a\", \"b\")", "expression( \"if($F, \\\"a\\\", \\\"b\\\")\" )"},
        {"1 +\n2", "expression( \"1 +\\n2\" )"},
        {"1\r+ 2", "expression( \"1 + 2\" )"},
    };
    for (const auto &f : forms)
    {
        UT_StrStream stream;
        EXPECT_TRUE(FC_Expression(f.text).write(stream));
        EXPECT_STREQ(stream.getString(), f.stream);
    }
}

TEST_F(FCExpression, References)
{
    FC_Expression segment("sin(/g1/blur1:size.x) + y * $W + $F");
    std::set<XPR_NodeParm> refs;
    segment.getParmReferences(refs);
    std::string listed;
    for (const XPR_NodeParm &ref : refs)
    {
        UT_CharString text;
        ref.appendPathText(text);
        text.append(':');
        ref.appendParmNameText(text);
        listed += std::string(listed.empty() ? "" : " ") + text.buffer();
    }
    // A parameter of the node itself has an empty path and is listed as ":y".
    EXPECT_EQ(listed, ":y /g1/blur1:size.x");
    std::vector<UT_CharString> names;
    segment.getVariableReferences(names);
    // Variables are listed in the order they appear in the text, and F is among them although the
    // segment's own context supplies it.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0].buffer(), "W");
    EXPECT_STREQ(names[1].buffer(), "F");

    // The rows are applied to the same segment one after the other, so each starts from the text
    // the last one left. The first changes a node path, the second a parameter name on that node,
    // and the third names a node the expression does not use. A changed text is written out anew,
    // which accounts for the different spacing.
    const struct { const char *oldPath, *newPath, *oldName, *newName, *text; } renames[] = {
        {"/g1/blur1", "/g1/sharp1", "", "", "sin( /g1/sharp1:size.x ) + y *  $W  +  $F "},
        {"/g1/sharp1", "/g1/sharp1", "size", "scale", "sin( /g1/sharp1:scale.x ) + y *  $W  +  $F "},
        {"/g2", "/g3", "", "", "sin( /g1/sharp1:scale.x ) + y *  $W  +  $F "},
    };
    for (const auto &r : renames)
    {
        segment.renameReferences(r.oldPath, r.newPath, r.oldName, r.newName);
        UT_CharString text;
        EXPECT_TRUE(segment.getText(text));
        EXPECT_STREQ(text.buffer(), r.text);
    }

    // A text that does not compile refers to nothing and is left alone.
    FC_Expression broken("1 +");
    refs.clear();
    broken.getParmReferences(refs);
    EXPECT_TRUE(refs.empty());
    broken.renameReferences("/a", "/b", "", "");
    UT_CharString text;
    broken.getText(text);
    EXPECT_STREQ(text.buffer(), "1 +");
}

TEST_F(FCExpression, ThreadsEvaluateOneSegmentTogether)
{
    FC_Expression segment("$F * 2 + $k");
    std::atomic<int> failures{0};
    // Each thread pushes a context of its own, so the shared segment must find the k of the thread
    // that is evaluating. With base 100 and i = 5 the time is 105 and the result 105 * 2 + 5 =
    // 215. These numbers are small enough for a float to hold exactly, so they can be compared
    // without a tolerance.
    auto work = [&](int base) {
        NodeContext context;
        XPR_EvalContext::push(&context);
        for (int i = 0; i < 2000; ++i)
        {
            context.variables["k"] = UT_Value(i);
            UT_Value out;
            float t = float(base + i % 100);
            if (!segment.evaluate(out, t, 1.0f, UT_Value(0.0f), 2.0f, UT_Value(1.0f))
                || out.getFloat() != t * 2 + float(i))
                ++failures;
        }
        XPR_EvalContext::pop();
    };
    // The bases keep the time ranges of the threads apart: 100 to 199, 1000 to 1099 and, on the
    // main thread, 5000 to 5099.
    std::thread t1(work, 100), t2(work, 1000);
    work(5000);
    // Both threads use locals of this test by reference, so they must end before the count is read
    // and the segment goes away.
    t1.join();
    t2.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(FCExpression, TextChangesWhileOtherThreadsEvaluate)
{
    // Evaluators see the old text or the new one, never a torn one (the
    // race shows under ThreadSanitizer).
    FC_Expression segment("1");
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    // The two texts give 1 and 22, so a failure or any other number means that an evaluation saw
    // neither of them whole. The text is read in the same loop, so getText runs against setText as
    // well.
    auto work = [&] {
        NodeContext context;
        XPR_EvalContext::push(&context);
        while (!done.load())
        {
            UT_Value out;
            if (!segment.evaluate(out, 1.0f, 1.0f, UT_Value(0.0f), 2.0f, UT_Value(1.0f))
                || (out.getFloat() != 1.0f && out.getFloat() != 22.0f))
                ++failures;
            UT_CharString text;
            segment.getText(text);
        }
        XPR_EvalContext::pop();
    };
    std::thread t1(work), t2(work);
    for (int i = 0; i < 2000; ++i)
        segment.setText(i % 2 ? "1" : "20 + 2");
    // Must come before the joins, as the workers loop until they see it.
    done = true;
    t1.join();
    t2.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
