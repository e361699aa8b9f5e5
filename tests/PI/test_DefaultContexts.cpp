// The contexts of plug-ins that run without a node: what each request
// answers and prints, byte for byte.

#include "PI_DefaultContext.h"
#include "PRM_DeclList.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"
#include "pilutDefaultContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Every request that a context without a node cannot serve, called on
// the context, with the text a look-up-table context prints for it.
struct Refused
{
    // Compared with the whole captured output, so a trailing newline counts: the first two texts
    // below end in one and the others do not. An empty text stands for a request that is refused
    // without printing, as isParmUserSet is.
    const char *lutText;
    // Takes the context by its base class, so the same list runs against both kinds of context in
    // this file.
    std::function<bool(PI_EvalContext &)> call;
};

std::vector<Refused>
refusedRequests()
{
    // The lambdas run after this function has returned, so the variables they write to must be
    // static. Locals captured by reference would be gone by then. Being static, they also keep
    // their values from one test to the next, so no test relies on what they hold.
    static int a, b;
    static void *data;
    static int64_t size;
    static unsigned char flag;
    static CPI_ImageDesc desc;
    static UT_FrameRange range;
    const char *noInputs = "LUT plugins don't have inputs!";
    const char *noVarLists = "LUT plugins cannot have var lists!";
    const char *noSequence = "LUT plugins cannot have a sequence range!";
    return {
        {"Set parm value should NOT be called here\n",
         [](PI_EvalContext &c) { return c.setParmValue(UT_Value(1), "x", UT_Frame(1), true); }},
        {"setBinaryParm should NOT be called here\n",
         [](PI_EvalContext &c) { return c.setBinaryParm("x", 1, 0, "x"); }},
        {"LUT plugins cannot use binary parameters",
         [](PI_EvalContext &c) { return c.getBinaryParm(&data, &size, &flag, "x"); }},
        {noSequence, [](PI_EvalContext &c) { return c.setSequenceParmRange(1, 2); }},
        {noSequence, [](PI_EvalContext &c) { return c.getSequenceParmRange(a, b); }},
        {"", [](PI_EvalContext &c) { return c.isParmUserSet("x"); }},
        {"Enable parm can NOT be called here!",
         [](PI_EvalContext &c) { return c.enableParm(true, "x"); }},
        {noInputs, [](PI_EvalContext &c) { return c.getNumInputs(a); }},
        {noInputs, [](PI_EvalContext &c) { return c.addInput(); }},
        {noInputs, [](PI_EvalContext &c) { return c.removeInput(0); }},
        {noInputs, [](PI_EvalContext &c) { return c.isInputConnected(0); }},
        {noVarLists, [](PI_EvalContext &c) { return c.addVarListGroup("l", "g"); }},
        {noVarLists, [](PI_EvalContext &c) { return c.removeVarListGroup("l", 0); }},
        {noVarLists, [](PI_EvalContext &c) { return c.moveVarListGroup("l", 0, 1); }},
        {noVarLists, [](PI_EvalContext &c) { return c.getVarListSize("l", a); }},
        {"GetInputDesc cannot be called here!",
         [](PI_EvalContext &c) { return c.getInputDesc(desc, 0, 1.0f); }},
        {"GetInputFullSize cannot be called here!",
         [](PI_EvalContext &c) { return c.getInputFullSize(a, b, 0, 1.0f); }},
        {"GetInputRange can NOT be called here!",
         [](PI_EvalContext &c) { return c.getInputRange(range, 0); }},
    };
}

// Returns what the call wrote to stdout and hands its result back through answer. Callers read
// answer in a separate statement, since the order in which one statement evaluates its operands is
// not fixed.
std::string
printedBy(const std::function<bool()> &call, bool &answer)
{
    testing::internal::CaptureStdout();
    answer = call();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(PIDefaultContexts, ALookUpTableContextPrintsWhyForWhatATableCannotHave)
{
    pilutDefaultContext context(nullptr);
    for (const Refused &request : refusedRequests())
    {
        bool answer = true;
        EXPECT_EQ(printedBy([&] { return request.call(context); }, answer), request.lutText);
        EXPECT_FALSE(answer) << request.lutText;
    }
    // Starts from values other than 0, so that the checks below show the refused request still
    // overwrote both.
    int start = 5, end = 5;
    bool answer = true;
    EXPECT_EQ(printedBy([&] { return context.getGlobalFrameRange(start, end); }, answer),
              "LUT plugins cannot get the global frame range!");
    EXPECT_FALSE(answer);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    // Not in the shared list because the two contexts differ: this one says yes, although
    // setParmValue is refused, and the format context says no.
    EXPECT_EQ(printedBy([&] { return context.canSetParameter("x", UT_Frame(1)); }, answer), "");
    EXPECT_TRUE(answer);
}

TEST(PIDefaultContexts, AFormatContextRefusesWithoutAWord)
{
    // Declared before the context, and so destroyed after it.
    PRM_DeclList none;
    PI_DefaultContext context(none);
    for (const Refused &request : refusedRequests())
    {
        bool answer = true;
        // Here the table's text only labels a failure; the expected output is empty for each
        // request.
        EXPECT_EQ(printedBy([&] { return request.call(context); }, answer), "")
            << request.lutText;
        EXPECT_FALSE(answer) << request.lutText;
    }
    bool answer = true;
    EXPECT_EQ(printedBy([&] { return context.canSetParameter("x", UT_Frame(1)); }, answer), "");
    EXPECT_FALSE(answer);
    int start = 5, end = 5;
    EXPECT_FALSE(context.getGlobalFrameRange(start, end));
    EXPECT_EQ(start + end, 0);
    // The shared list calls this request too but checks only its answer. This call also checks
    // that both ends are set to 0.
    start = end = 5;
    EXPECT_FALSE(context.getSequenceParmRange(start, end));
    EXPECT_EQ(start + end, 0);
}
