#include "FC_Expression.h"

#include "FC_EvalContext.h"

#include "XPR_ExprNode.h"
#include "XPR_NodeParm.h"
#include "XPR_Parse.h"

#include "OS_Stream.h"
#include "UT_String.h"

#include <cstring>
#include <memory>
#include <thread>

namespace {

// The segments being evaluated on the calling thread, to catch an
// expression that reaches its own segment again: a list through the guards
// on the thread's stack, innermost first.
class ActiveGuard;
thread_local const ActiveGuard *theActive = nullptr;

class ActiveGuard
{
public:
    explicit ActiveGuard(const FC_Expression *segment)
        : mySegment(segment), myOuter(theActive)
    {
        theActive = this;
    }
    ~ActiveGuard() { theActive = myOuter; }

    ActiveGuard(const ActiveGuard &) = delete;
    ActiveGuard &operator=(const ActiveGuard &) = delete;

    static bool isActive(const FC_Expression *segment)
    {
        for (const ActiveGuard *g = theActive; g; g = g->myOuter)
            if (g->mySegment == segment)
                return true;
        return false;
    }

private:
    const FC_Expression *mySegment;
    const ActiveGuard *myOuter;
};

// The parts of a path ("/g1/blur1") or a dotted name as string values; the
// empty text before a leading separator is no part.
std::vector<UT_Value> splitParts(const char *text, const char *separator)
{
    std::vector<UT_Value> parts;
    if (!text || !*text)
        return parts;
    UT_CharString copy(text);
    std::vector<char *> pieces;
    UTsplitString(copy.buffer(), pieces, false, separator);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (i > 0 || *pieces[i] || text[0] != *separator)
            parts.emplace_back(pieces[i]);
    return parts;
}

// True when the text can stand between two double quotes as it is.
bool isPlainText(const char *text)
{
    for (const char *p = text; *p; ++p)
    {
        unsigned char c = (unsigned char)*p;
        if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// The text in the quoted form of the text formats. Carriage returns,
// vertical tabs and form feeds are blanks to the expression scanner; the
// quoting keeps tabs and line feeds.
const char *quotedText(const char *text, UT_CharString &quoted)
{
    UT_CharString blanked(text);
    for (int i = 0; i < blanked.length(); ++i)
        if (blanked[i] == '\r' || blanked[i] == '\v' || blanked[i] == '\f')
            blanked[i] = ' ';
    return UTquoteString(quoted, blanked.buffer());
}

} // namespace

FC_Expression::FC_Expression() : myText("0") {}

FC_Expression::FC_Expression(const char *text) : myText(text)
{
    myTree = compileText(myText.buffer(), nullptr);
}

FC_Expression::~FC_Expression()
{
    delete myTree;
}

UT_CharString
FC_Expression::textCopy() const
{
    std::lock_guard<std::mutex> guard(myTextMutex);
    return myText;
}

bool
FC_Expression::getText(UT_CharString &out) const
{
    out = textCopy();
    return true;
}

void
FC_Expression::lock() const
{
    // Held only while one evaluation runs; a writer is rare.
    while (!tryLock())
        std::this_thread::yield();
}

void
FC_Expression::setText(const char *text)
{
    lock();
    Held held(*this);
    {
        // Evaluations on other threads that could not take the tree read
        // the text under this lock.
        std::lock_guard<std::mutex> guard(myTextMutex);
        myText = text;
    }
    delete myTree;
    myTree = nullptr;
}

XPR_ExprNode *
FC_Expression::compileText(const char *text, XPR_EvalContext *errors)
{
    XPRsetInput(text);
    XPR_ExprNode *tree = XPRparse();
    XPRreleaseTokens();
    if (!tree && errors)
        errors->addError(XPRgetErrorMessage(), XPRgetErrorPosition(), XPRgetErrorPosition());
    return tree;
}

bool
FC_Expression::reads(UT_CharString &message, int &position) const
{
    const UT_CharString text = textCopy();
    XPR_ExprNode *tree = compileText(text.buffer(), nullptr);
    if (tree)
    {
        delete tree;
        return true;
    }
    message = XPRgetErrorMessage();
    position = XPRgetErrorPosition();
    return false;
}

void
FC_Expression::compile(XPR_EvalContext *errors)
{
    lock();
    Held held(*this);
    delete myTree;
    myTree = nullptr;
    myTree = compileText(myText.buffer(), errors);
}

template <typename F>
void
FC_Expression::withTree(XPR_EvalContext *errors, F f) const
{
    if (tryLock())
    {
        Held held(*this);
        if (!myTree)
            myTree = compileText(myText.buffer(), errors);
        if (myTree)
            f(*myTree);
        return;
    }
    const UT_CharString text = textCopy();
    std::unique_ptr<XPR_ExprNode> own(compileText(text.buffer(), errors));
    if (own)
        f(*own);
}

bool
FC_Expression::operator==(const FC_Interp &other) const
{
    return other.getType() == getType()
        && textCopy().compare(static_cast<const FC_Expression &>(other).textCopy()) == 0;
}

bool
FC_Expression::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &, const UT_Value &,
                        const UT_Frame &, const UT_Value &) const
{
    FC_EvalContext context(time);
    context.setFunctionsFromRegistry(true);
    XPR_EvalContext::push(&context);
    bool ok = false;
    if (ActiveGuard::isActive(this))
    {
        // Checked before the tree's lock, which this thread already holds.
        context.addError("Recursive expressions are not allowed!", 0, 0);
        out = UT_Value(0.0f);
    }
    else
    {
        ActiveGuard active(this);
        withTree(&context, [&](XPR_ExprNode &tree) {
            // A root that failed holds an older result, or none: the
            // segment fails too rather than report that as its value.
            float value;
            if (tree.evaluate() && XPR_ExprNode::getFloat(tree.getStoredValue(), value))
            {
                XPR_ExprNode::store(out, value);
                ok = true;
            }
            else
                context.addError("Expression is not a number", 0, 0);
        });
    }
    XPR_EvalContext::pop();
    return ok;
}

void
FC_Expression::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                     const UT_Frame &, const UT_Value &) const
{
    out = new FC_Expression(textCopy().buffer());
}

void
FC_Expression::getParmReferences(std::set<XPR_NodeParm> &refs) const
{
    withTree(nullptr, [&](XPR_ExprNode &tree) { tree.getParmRefs(refs); });
}

void
FC_Expression::getVariableReferences(std::vector<UT_CharString> &names) const
{
    withTree(nullptr, [&](XPR_ExprNode &tree) { tree.getVariables(names); });
}

void
FC_Expression::renameReferences(const char *oldPath, const char *newPath,
                                const char *oldName, const char *newName)
{
    std::unique_ptr<XPR_ExprNode> tree(compileText(textCopy().buffer(), nullptr));
    if (!tree)
        return;
    tree->renameRefs(splitParts(oldPath, "/"), splitParts(newPath, "/"),
                     splitParts(oldName, "."), splitParts(newName, "."));
    UT_CharString text;
    tree->print(text);
    setText(text.buffer());
}

FC_Interp *
FC_Expression::clone() const
{
    return new FC_Expression(textCopy().buffer());
}

void
FC_Expression::save(UT_CharString &out) const
{
    const UT_CharString copy = textCopy();
    const char *text = copy.buffer() ? copy.buffer() : "";
    out.append("expression ");
    if (isPlainText(text))
    {
        out.append('"');
        out.append(text);
        out.append('"');
    }
    else
    {
        UT_CharString quoted;
        out.append(quotedText(text, quoted));
    }
}

bool
FC_Expression::load(const std::vector<char *> &words)
{
    if (words.size() != 2 || !words[0] || std::strcmp(words[0], "expression") != 0 || !words[1])
        return false;
    setText(words[1]);
    return true;
}

bool
FC_Expression::write(OS_Stream &stream) const
{
    const UT_CharString copy = textCopy();
    const char *text = copy.buffer() ? copy.buffer() : "";
    bool ok = put(stream, "expression( ");
    if (isPlainText(text))
        ok = ok && put(stream, "\"") && put(stream, text) && put(stream, "\"");
    else
    {
        UT_CharString quoted;
        ok = ok && put(stream, quotedText(text, quoted));
    }
    ok = ok && put(stream, " )");
    return ok && stream.getError() == nullptr;
}
