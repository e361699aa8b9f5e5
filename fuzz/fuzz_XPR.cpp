// The parameter expression language: a text is compiled; a tree is then
// evaluated against a context that knows a few variables and parameters,
// printed (the printed text must compile to a tree that prints the same),
// searched for references and variables, and has its references renamed.

#include "FuzzSupport.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"
#include "XPR_ExprNode.h"
#include "XPR_Functions.h"
#include "XPR_NodeParm.h"
#include "XPR_Parse.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Answers the evaluator's lookups from fixed data, so the same input always evaluates the same
// way. Six variables and the parameters of the current node are known, and a global is always
// reported as absent. The entry point keeps it on the stack, so it may be the current context only
// between push and pop.
class Context : public XPR_EvalContext
{
public:
    XPR_Function *findFunction(const char *name) override
    {
        XPR_Functions *functions = XPR_Functions::get();
        return functions ? functions->findFunction(UT_CharString(name)) : nullptr;
    }
    bool getVariable(const char *name, UT_Value &result) override
    {
        // Built on the first call and shared by all later inputs; a lookup copies an entry out
        // through result and leaves the table as it was. Names differ by case: "T" gives 0.5 and
        // "t" gives true. The values "41" and "2.5" are held as strings, so expressions also meet
        // numbers in text form.
        static const struct { const char *name; UT_Value value; } theVariables[] = {
            {"F", UT_Value(12)}, {"T", UT_Value(0.5f)}, {"n", UT_Value("41")},
            {"f", UT_Value("2.5")}, {"w", UT_Value("word")}, {"t", UT_Value(true)},
        };
        for (const auto &v : theVariables)
        {
            if (strcmp(v.name, name) == 0)
            {
                result = v.value;
                return true;
            }
        }
        return false;
    }
    PREF_Value *findGlobal(const char *) override { return nullptr; }
    bool getParmValue(const std::vector<UT_Value> &path, const std::vector<UT_Value> &names,
                      const UT_Value &, UT_Value &result) override
    {
        // Parameters of the current node only: ints by name length.
        if (!path.empty() || names.empty())
            return false;
        const char *first = names[0].getString();
        // A name such as "size" gives 4, and a name without a string gives 0.
        result = UT_Value(int(first ? strlen(first) : 0));
        return true;
    }
    void addError(const char *message, int, int) override
    {
        // strlen reads the message through to its terminator, so a bad message pointer is touched
        // here.
        if (message)
            myErrors += strlen(message);
    }

private:
    size_t myErrors = 0;
};

// The parser takes its input through a global call, so the order is fixed: set the text, parse,
// read the error state, then release the tokens. The tree is used after the tokens are gone. The
// caller owns it, and null means the text did not compile.
std::unique_ptr<XPR_ExprNode>
compile(const char *text)
{
    XPRsetInput(text);
    XPR_ExprNode *tree = XPRparse();
    (void)XPRgetErrorMessage();
    (void)XPRgetErrorPosition();
    XPRreleaseTokens();
    return std::unique_ptr<XPR_ExprNode>(tree);
}

std::string
printed(const XPR_ExprNode &tree)
{
    UT_CharString text;
    tree.print(text);
    return text.buffer() ? text.buffer() : "";
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A static initialiser runs once per process, so the function table is started before the
    // first text is compiled and not again for later inputs.
    static const bool started = XPR_Functions::start();
    (void)started;
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);

    std::unique_ptr<XPR_ExprNode> tree = compile(in.text.c_str());
    if (!tree)
        return 0;

    Context context;
    // There must be no return between push and pop, since the pushed pointer is to a local.
    XPR_EvalContext::push(&context);
    tree->evaluate();
    (void)tree->getValue();
    XPR_EvalContext::pop();

    // The print is compared with the print of its own recompiled tree, not with the input, whose
    // spacing or brackets may differ from the printed form.
    const std::string text = printed(*tree);
    std::unique_ptr<XPR_ExprNode> again = compile(text.c_str());
    if (!again || printed(*again) != text)
        abort();

    std::set<XPR_NodeParm> refs;
    tree->getParmRefs(refs);
    std::vector<UT_CharString> variables;
    tree->getVariables(variables);

    // Renaming: the selector picks the old and new path and name parts.
    static const char *const theWords[] = {"a", "g", "x", "blur1", "size", ""};
    std::vector<UT_Value> oldPath, newPath, oldNames, newNames;
    // Selector 50, for example, gives the old path "x", "blur1", an empty new path, the old name
    // "g" and the new name "renamed".
    for (int i = 0; i < (in.selector & 3); ++i)
        oldPath.push_back(UT_Value(theWords[(in.selector + i) % 6]));
    for (int i = 0; i < ((in.selector >> 2) & 3); ++i)
        newPath.push_back(UT_Value(theWords[(in.selector >> 1) % 6]));
    if (in.selector & 16)
        oldNames.push_back(UT_Value(theWords[(in.selector >> 5) % 6]));
    if (in.selector & 32)
        newNames.push_back(UT_Value("renamed"));
    tree->renameRefs(oldPath, newPath, oldNames, newNames);
    const std::string renamed = printed(*tree);
    // A null tree is accepted here, unlike in the round trip above: only the compile itself is
    // exercised.
    std::unique_ptr<XPR_ExprNode> third = compile(renamed.c_str());
    (void)third;
    return 0;
}
