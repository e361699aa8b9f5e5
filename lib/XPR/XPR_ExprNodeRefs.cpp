#include "XPR_ExprNode.h"

#include "XPR_EvalContext.h"
#include "XPR_ExprNodePrivate.h"
#include "XPR_Function.h"
#include "XPR_Functions.h"
#include "XPR_NodeParm.h"

#include "UT_CharString.h"
#include "UT_String.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *operatorText(int kind)
{
    switch (kind)
    {
    case '+': return " + ";
    case '-': return " - ";
    case '*': return " * ";
    case '/': return " / ";
    case '%': return " % ";
    case '^': return " ^ ";
    case '<': return " < ";
    case '>': return " > ";
    case XPR_ExprNode::LE: return " <= ";
    case XPR_ExprNode::GE: return " >= ";
    case XPR_ExprNode::EQ: return " == ";
    case XPR_ExprNode::NE: return " != ";
    case XPR_ExprNode::AND: return " && ";
    case XPR_ExprNode::OR: return " || ";
    default: return " ";
    }
}

// The text of a real constant that reads back as the same real: "%g" with
// the fewest digits (6 to 9) that do that; always with a "." or an exponent, so
// that 3.0 does not come back as the integer 3. An infinity (a constant too
// large for a float) is written as a number that reads back as one.
void appendReal(UT_CharString &out, float f)
{
    if (std::isinf(f))
    {
        out.append(f > 0 ? "1e+39" : "-1e+39");
        return;
    }
    char buf[64];
    for (int digits = 6; digits <= 9; ++digits)
    {
        std::snprintf(buf, sizeof(buf), "%.*g", digits, double(f));
        if (std::strtof(buf, nullptr) == f)
            break;
    }
    out.append(buf);
    if (!std::strpbrk(buf, ".eEn"))
        out.append(".0");
}

} // namespace

// --- References, renaming and printing -------------------------------------

void
XPR_ExprNode::collectNames(XPR_ExprNode *list, std::vector<UT_Value> &names)
{
    if (!list)
        return;
    for (XPR_ExprNode *n : list->myChildren)
        if (n)
            names.push_back(n->myValue);
}

namespace {

// The nodes whose children the reference and variable listings look into.
bool isListed(int kind)
{
    return kind == '!' || kind == XPR_ExprNode::NEGATE || isBinary(kind)
        || kind == XPR_ExprNode::CALL || kind == XPR_ExprNode::ARGS;
}

} // namespace

void
XPR_ExprNode::getParmRefs(std::set<XPR_NodeParm> &refs)
{
    std::vector<XPR_ExprNode *> work{this};
    while (!work.empty())
    {
        XPR_ExprNode *n = work.back();
        work.pop_back();
        if (n->myKind == PARM)
        {
            std::vector<UT_Value> path, names;
            collectNames(n->getNumChildren() > 0 ? n->myChildren[0] : nullptr, path);
            collectNames(n->getNumChildren() > 1 ? n->myChildren[1] : nullptr, names);
            refs.insert(XPR_NodeParm(path, names));
        }
        else if (isListed(n->myKind))
        {
            for (XPR_ExprNode *c : n->myChildren)
                if (c)
                    work.push_back(c);
        }
    }
}

void
XPR_ExprNode::getVariables(std::vector<UT_CharString> &names)
{
    // Children go on the work list last first, so that they come off it in
    // tree order.
    std::vector<XPR_ExprNode *> work{this};
    while (!work.empty())
    {
        XPR_ExprNode *n = work.back();
        work.pop_back();
        if (n->myKind == VARIABLE)
        {
            if (!n->myChildren.empty() && n->myChildren[0])
                names.emplace_back(textOf(n->myChildren[0]->myValue));
        }
        else if (isListed(n->myKind))
        {
            for (auto it = n->myChildren.rbegin(); it != n->myChildren.rend(); ++it)
                if (*it)
                    work.push_back(*it);
        }
    }
}

namespace {

// True when names begins with prefix, element by element by text; an element
// without text never matches.
bool hasPrefix(const std::vector<UT_Value> &names, const std::vector<UT_Value> &prefix)
{
    if (names.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        const char *a = prefix[i].getType() == UT_Value::STRING ? prefix[i].getString()
                                                              : nullptr;
        const char *b = names[i].getType() == UT_Value::STRING ? names[i].getString()
                                                             : nullptr;
        if (!a || !b || std::strcmp(a, b) != 0)
            return false;
    }
    return true;
}

} // namespace

XPR_ExprNode *
XPR_ExprNode::makeNameList(int kind, const std::vector<UT_Value> &front,
                           const std::vector<UT_Value> &names, size_t skip)
{
    XPR_ExprNode *list = new XPR_ExprNode(kind);
    for (const UT_Value &v : front)
        list->addChild(new XPR_ExprNode(NAME, textOf(v)));
    for (size_t i = skip; i < names.size(); ++i)
        list->addChild(new XPR_ExprNode(NAME, textOf(names[i])));
    return list;
}

void
XPR_ExprNode::renameRefs(const std::vector<UT_Value> &oldPath,
                         const std::vector<UT_Value> &newPath,
                         const std::vector<UT_Value> &oldNames,
                         const std::vector<UT_Value> &newNames)
{
    std::vector<XPR_ExprNode *> work{this};
    while (!work.empty())
    {
        XPR_ExprNode *n = work.back();
        work.pop_back();
        if (n->myKind != PARM)
        {
            for (XPR_ExprNode *c : n->myChildren)
                if (c)
                    work.push_back(c);
            continue;
        }
        if (n->myChildren.size() < 2)
            continue;
        std::vector<UT_Value> path, names;
        collectNames(n->myChildren[0], path);
        collectNames(n->myChildren[1], names);
        if (!hasPrefix(path, oldPath))
            continue;
        // A reference whose new path has no names refers to the current
        // node: its path slot becomes empty (an empty path list would print
        // as "/:").
        delete n->myChildren[0];
        n->myChildren[0] = nullptr;
        if (newPath.size() + (path.size() - oldPath.size()) > 0)
            n->myChildren[0] = makeNameList(PATH, newPath, path, oldPath.size());
        // A parameter name cannot be empty: such a rename leaves it alone.
        if (hasPrefix(names, oldNames)
            && newNames.size() + (names.size() - oldNames.size()) > 0)
        {
            delete n->myChildren[1];
            n->myChildren[1] = makeNameList(PARMNAME, newNames, names, oldNames.size());
        }
    }
}

int
XPR_ExprNode::getPrecedence() const
{
    switch (myKind)
    {
    case OR: case AND: return 1;
    case EQ: case NE: return 2;
    case '<': case '>': case LE: case GE: return 3;
    case '+': case '-': return 4;
    case '*': case '/': case '%': return 5;
    case '^': return 6;
    case '!': case NEGATE: return 7;
    case CALL: case ARGS: return 8;
    case VARIABLE: return 9;
    case PARM: case PATH: case PARMNAME: return 10;
    case NAME: case STRING: case INTEGER: case REAL: return 11;
    default: return 0;
    }
}

void
XPR_ExprNode::print(UT_CharString &out) const
{
    // The steps of a node are pushed last first, so that they come off the
    // work list in order.
    std::vector<PrintStep> work{PrintStep{nullptr, this}};
    std::vector<PrintStep> steps;
    while (!work.empty())
    {
        PrintStep step = work.back();
        work.pop_back();
        if (step.text)
        {
            out.append(step.text);
            continue;
        }
        if (!step.node)
            continue;
        steps.clear();
        step.node->printSteps(out, steps);
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            work.push_back(*it);
    }
}

// The steps that print this node: its text pieces and its operands (in
// parentheses where their precedence asks for them). A leaf prints itself
// into out at once.
void
XPR_ExprNode::printSteps(UT_CharString &out, std::vector<PrintStep> &steps) const
{
    auto operand = [&](const XPR_ExprNode *child, bool parenthesizeEqual) {
        if (!child)
            return;
        int mine = getPrecedence();
        int theirs = child->getPrecedence();
        bool parens = theirs < mine || (parenthesizeEqual && theirs == mine);
        if (parens)
            steps.push_back(PrintStep{"(", nullptr});
        steps.push_back(PrintStep{nullptr, child});
        if (parens)
            steps.push_back(PrintStep{")", nullptr});
    };
    auto text = [&](const char *t) { steps.push_back(PrintStep{t, nullptr}); };
    auto list = [&](const char *separator) {
        bool first = true;
        for (const XPR_ExprNode *c : myChildren)
        {
            if (!c)
                continue;
            if (!first)
                text(separator);
            first = false;
            steps.push_back(PrintStep{nullptr, c});
        }
    };

    if (isLeaf(myKind))
    {
        if (myValue.getType() == UT_Value::FLOAT)
            appendReal(out, myValue.getFloat());
        else
            myValue.toString(out, false);
        return;
    }
    if (isBinary(myKind))
    {
        if (myChildren.size() == 2)
        {
            operand(myChildren[0], false);
            text(operatorText(myKind));
            operand(myChildren[1], true);
        }
        return;
    }
    switch (myKind)
    {
    case '!':
    case NEGATE:
        text(myKind == '!' ? "!" : "-");
        if (!myChildren.empty())
            operand(myChildren[0], false);
        break;
    case CALL:
        if (!myChildren.empty())
            steps.push_back(PrintStep{nullptr, myChildren[0]});
        text("( ");
        if (myChildren.size() > 1)
            operand(myChildren[1], false);
        text(" )");
        break;
    case ARGS:
        for (size_t i = 0; i < myChildren.size(); ++i)
        {
            if (i > 0)
                text(", ");
            operand(myChildren[i], false);
        }
        break;
    case VARIABLE:
        text(" $");
        if (!myChildren.empty())
            steps.push_back(PrintStep{nullptr, myChildren[0]});
        text(" ");
        break;
    case PARM:
        if (!myChildren.empty() && myChildren[0] && myChildren[0]->getNumChildren() > 0)
        {
            text("/");
            steps.push_back(PrintStep{nullptr, myChildren[0]});
            text(":");
        }
        if (myChildren.size() > 1)
            steps.push_back(PrintStep{nullptr, myChildren[1]});
        if (myChildren.size() > 2 && myChildren[2])
        {
            text("{");
            operand(myChildren[2], false);
            text("}");
        }
        break;
    case PATH:
        list("/");
        break;
    case PARMNAME:
        list(".");
        break;
    default:
        break;
    }
}
