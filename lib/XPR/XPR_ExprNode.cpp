#include "XPR_ExprNode.h"

#include "XPR_EvalContext.h"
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

// The reading of a string value's text, never null.
const char *textOf(const UT_Value &v)
{
    const char *s = v.getString();
    return s ? s : "";
}

// strcmp(a, b) == 0, inline: variable names are a character or two.
bool sameText(const char *a, const char *b)
{
    while (*a && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

bool isLeaf(int kind)
{
    return kind >= XPR_ExprNode::NAME && kind <= XPR_ExprNode::REAL;
}

bool isBinary(int kind)
{
    switch (kind)
    {
    case '+': case '-': case '*': case '/': case '%': case '^':
    case '<': case '>':
    case XPR_ExprNode::LE: case XPR_ExprNode::GE:
    case XPR_ExprNode::EQ: case XPR_ExprNode::NE:
    case XPR_ExprNode::AND: case XPR_ExprNode::OR:
        return true;
    default:
        return false;
    }
}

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

// Integer arithmetic wraps around at 32 bits, as the machine's does; done in
// unsigned arithmetic, where wrapping is defined.
int wrapAdd(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }
int wrapSub(int a, int b) { return int(uint32_t(a) - uint32_t(b)); }
int wrapMul(int a, int b) { return int(uint32_t(a) * uint32_t(b)); }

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

// floor(x + 0.5) as an int; beyond the int range the nearest end of it.
int roundToInt(long double x)
{
    long double r = std::floor(x + 0.5L);
    if (std::isnan(r))
        return 0;
    if (r >= 2147483647.0L)
        return INT_MAX;
    if (r <= -2147483648.0L)
        return INT_MIN;
    return int(r);
}

} // namespace

long double
XPR_ExprNode::power(long double x, long double y)
{
    if (x == 0 && y > 0)
        return 0;
    if (y == 0)
        return 1;
    if (std::isfinite(y) && y == std::floor(y))
    {
        // Repeated squaring; a negative exponent works on the reciprocal.
        long double base = y < 0 ? 1 / x : x;
        long double n = std::fabs(y);
        long double r = 1;
        while (n > 0)
        {
            if (std::fmod(n, 2.0L) != 0)
                r *= base;
            n = std::floor(n / 2);
            if (n > 0)
                base *= base;
        }
        return r;
    }
    return std::exp2(y * std::log2(x));
}

// --- Construction --------------------------------------------------------

XPR_ExprNode::Shape
XPR_ExprNode::getShape(int kind)
{
    if (isLeaf(kind))
        return LEAF_SHAPE;
    if (isBinary(kind))
        return BINARY_SHAPE;
    return kind == VARIABLE ? VARIABLE_SHAPE : OTHER_SHAPE;
}

XPR_ExprNode::XPR_ExprNode(int kind) : myKind(kind), myShape(getShape(kind)) {}

XPR_ExprNode::XPR_ExprNode(int kind, XPR_ExprNode *child)
    : myKind(kind), myShape(getShape(kind))
{
    myChildren.push_back(child);
}

XPR_ExprNode::XPR_ExprNode(int kind, XPR_ExprNode *child0, XPR_ExprNode *child1)
    : myKind(kind), myShape(getShape(kind))
{
    myChildren.push_back(child0);
    myChildren.push_back(child1);
}

XPR_ExprNode::XPR_ExprNode(int kind, XPR_ExprNode *child0, XPR_ExprNode *child1,
                           XPR_ExprNode *child2)
    : myKind(kind), myShape(getShape(kind))
{
    myChildren.push_back(child0);
    myChildren.push_back(child1);
    myChildren.push_back(child2);
}

XPR_ExprNode::XPR_ExprNode(int kind, const char *text)
    : myKind(kind), myShape(getShape(kind)), myValue(text)
{
}

XPR_ExprNode::XPR_ExprNode(int kind, int value)
    : myKind(kind), myShape(getShape(kind)), myValue(value)
{
}

XPR_ExprNode::XPR_ExprNode(int kind, float value)
    : myKind(kind), myShape(getShape(kind)), myValue(value)
{
}

XPR_ExprNode::~XPR_ExprNode()
{
    // Without recursion, so that even a very deep tree cannot exhaust the
    // stack: the subtrees are detached onto a work list and deleted once
    // they have no children left.
    std::vector<XPR_ExprNode *> work;
    for (XPR_ExprNode *c : myChildren)
        if (c)
            work.push_back(c);
    myChildren.clear();
    while (!work.empty())
    {
        XPR_ExprNode *n = work.back();
        work.pop_back();
        for (XPR_ExprNode *c : n->myChildren)
            if (c)
                work.push_back(c);
        n->myChildren.clear();
        delete n;
    }
}

void
XPR_ExprNode::addChild(XPR_ExprNode *child)
{
    myChildren.push_back(child);
}

void
XPR_ExprNode::removeChildren()
{
    myChildren.clear();
}

// --- Conversions ---------------------------------------------------------

bool
XPR_ExprNode::getFloat(const UT_Value &value, float &out)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT: out = value.getFloat(); return true;
    case UT_Value::INT: out = float(value.getInt()); return true;
    case UT_Value::BOOL: out = value.getBool() ? 1.0f : 0.0f; return true;
    case UT_Value::STRING: return UTparseFloat(value.getString(), &out);
    default: return false;
    }
}

bool
XPR_ExprNode::getInt(const UT_Value &value, int &out)
{
    switch (value.getType())
    {
    case UT_Value::INT: out = value.getInt(); return true;
    case UT_Value::BOOL: out = value.getBool() ? 1 : 0; return true;
    case UT_Value::STRING: return UTparseInt(value.getString(), &out);
    default: return false;
    }
}

bool
XPR_ExprNode::getBool(const UT_Value &value, bool &out)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT:
    {
        float f = value.getFloat();
        out = !(f > -0.00001f && f < 0.00001f);
        return true;
    }
    case UT_Value::INT: out = value.getInt() != 0; return true;
    case UT_Value::BOOL: out = value.getBool(); return true;
    default: return false;
    }
}

bool
XPR_ExprNode::getString(const UT_Value &value, UT_CharString &out)
{
    if (value.getType() != UT_Value::STRING)
        return false;
    out = value.getString();
    return true;
}

// --- Evaluation ----------------------------------------------------------
//
// Trees can be thousands of levels deep (a long chain of sums is as deep as
// it is long), so no walk over a tree recurses: each keeps its own stack.

bool
XPR_ExprNode::report(const char *message) const
{
    if (XPR_EvalContext *context = XPR_EvalContext::getCurrent())
        context->addError(message, myStart, myEnd);
    return false;
}

const UT_Value &
XPR_ExprNode::getValue()
{
    evaluate();
    return myValue;
}

int
XPR_ExprNode::getNumOperands() const
{
    if (isBinary(myKind) || myKind == '!' || myKind == NEGATE || myKind == VARIABLE)
        return getNumChildren();
    if (myKind == CALL)
        return (myChildren.size() < 2 || !myChildren[0] || !myChildren[1])
                   ? 0 : 1 + myChildren[1]->getNumChildren();
    if (myKind == PARM)
        return (myChildren.size() > 2 && myChildren[2]) ? 1 : 0;
    return 0;
}

inline void
XPR_ExprNode::getOperands(XPR_ExprNode *const *&first, int &count) const
{
    count = 0;
    first = nullptr;
    if (myKind == CALL)
    {
        // The name is a leaf: only the arguments need evaluating.
        if (myChildren.size() >= 2 && myChildren[0] && myChildren[1])
        {
            first = myChildren[1]->myChildren.data();
            count = int(myChildren[1]->myChildren.size());
        }
    }
    else if (myKind == PARM)
    {
        if (myChildren.size() > 2 && myChildren[2])
        {
            first = &myChildren[2];
            count = 1;
        }
    }
    else if (isBinary(myKind) || myKind == '!' || myKind == NEGATE || myKind == VARIABLE)
    {
        first = myChildren.data();
        count = int(myChildren.size());
    }
}

// Every operand is evaluated, left to right, so that each one reports its
// own errors; then the node itself. An operator whose operand failed fails
// too (without a message of its own): the operand's value is then the
// result of some earlier evaluation, and computing with it would report a
// stale result as success.
bool
XPR_ExprNode::evaluate()
{
    if (isLeaf(myKind))
        return true;
    return evaluateNested(0);
}

// Shallow trees (nearly all) are walked by recursion, which is the fastest
// way; below theNestLimit levels the walk goes on with its own stack, which
// any depth fits. Both walks evaluate in the same order with the same
// outcome.
bool
XPR_ExprNode::evaluateNested(int depth)
{
    const int theNestLimit = 48;
    if (depth >= theNestLimit)
        return evaluateDeep();
    if (myShape == BINARY_SHAPE && myChildren.size() == 2)
    {
        // The common case of evaluateSelf, without its dispatch.
        XPR_ExprNode *a = myChildren[0];
        XPR_ExprNode *b = myChildren[1];
        bool operandsOk = a && (a->myShape == LEAF_SHAPE || a->evaluateNested(depth + 1));
        if (!b || (b->myShape != LEAF_SHAPE && !b->evaluateNested(depth + 1)))
            operandsOk = false;
        return operandsOk && evaluateBinary();
    }
    if (myShape == VARIABLE_SHAPE && myChildren.size() == 1 && myChildren[0]
        && myChildren[0]->myShape == LEAF_SHAPE)
        return evaluateVariable();
    bool operandsOk = true;
    XPR_ExprNode *const *operands;
    int count;
    getOperands(operands, count);
    for (int i = 0; i < count; ++i)
    {
        XPR_ExprNode *operand = operands[i];
        if (!operand)
            operandsOk = false;
        else if (operand->myShape != LEAF_SHAPE && !operand->evaluateNested(depth + 1))
            operandsOk = false;
    }
    return evaluateSelf(operandsOk);
}

bool
XPR_ExprNode::evaluateDeep()
{
    struct Frame
    {
        XPR_ExprNode *node;
        XPR_ExprNode *const *operands;
        int next;               // the next operand to evaluate
        int count;              // the node's operands
        bool operandsOk;
    };
    std::vector<Frame> stack;
    stack.reserve(64);
    auto push = [&](XPR_ExprNode *node) {
        Frame frame{node, nullptr, 0, 0, true};
        node->getOperands(frame.operands, frame.count);
        stack.push_back(frame);
    };
    push(this);
    for (;;)
    {
        Frame &top = stack.back();
        if (top.next < top.count)
        {
            XPR_ExprNode *operand = top.operands[top.next++];
            if (!operand)
                top.operandsOk = false;
            else if (!isLeaf(operand->myKind))
                push(operand);
            continue;
        }
        bool ok = top.node->evaluateSelf(top.operandsOk);
        stack.pop_back();
        if (stack.empty())
            return ok;
        if (!ok)
            stack.back().operandsOk = false;
    }
}

bool
XPR_ExprNode::evaluateSelf(bool operandsOk)
{
    if (isBinary(myKind))
    {
        if (myChildren.size() != 2)
            return report("Operation needs two expressions");
        return operandsOk && evaluateBinary();
    }
    switch (myKind)
    {
    case '!':
    case NEGATE:
        if (myChildren.size() != 1)
            return report("Operation requires one expression");
        return operandsOk && evaluateUnary();
    case CALL:
        return evaluateCall(operandsOk);
    case VARIABLE:
        return evaluateVariable();
    case PARM:
        return operandsOk && evaluateParm();
    case PATH:
    case PARMNAME:
        return report("We should not be evaluating names directly");
    case ARGS:
        return report("Argument list should not be evaluated");
    default:
        return report("Unknown operation");
    }
}

bool
XPR_ExprNode::evaluateBinary()
{
    const UT_Value &a = myChildren[0]->myValue;
    const UT_Value &b = myChildren[1]->myValue;
    if (a.getType() == UT_Value::UNDEFINED || b.getType() == UT_Value::UNDEFINED)
        return false;
    // The common case first: + - * / of two numbers, at least one a float
    // (what evaluateArithmetic does with them, without its conversions).
    bool aNumber = a.getType() == UT_Value::FLOAT || a.getType() == UT_Value::INT;
    bool bNumber = b.getType() == UT_Value::FLOAT || b.getType() == UT_Value::INT;
    if (aNumber && bNumber
        && (a.getType() == UT_Value::FLOAT || b.getType() == UT_Value::FLOAT))
    {
        float x = a.getType() == UT_Value::FLOAT ? a.getFloat() : float(a.getInt());
        float y = b.getType() == UT_Value::FLOAT ? b.getFloat() : float(b.getInt());
        switch (myKind)
        {
        case '+': store(myValue, x + y); return true;
        case '-': store(myValue, x - y); return true;
        case '*': store(myValue, x * y); return true;
        case '/': store(myValue, x / y); return true;
        default: break;
        }
    }
    switch (myKind)
    {
    case '+': case '-': case '*': case '/': case '%': case '^':
        return evaluateArithmetic(a, b);
    case AND:
    case OR:
    {
        bool x, y;
        if (!getBool(a, x) || !getBool(b, y))
            return report(myKind == AND ? "&& requires two boolean values"
                                        : "|| requires two boolean values");
        store(myValue, myKind == AND ? (x && y) : (x || y));
        return true;
    }
    default:
        return evaluateComparison(a, b);
    }
}

bool
XPR_ExprNode::evaluateArithmetic(const UT_Value &a, const UT_Value &b)
{
    int i, j;
    if (getInt(a, i) && getInt(b, j))
    {
        switch (myKind)
        {
        case '+': store(myValue, wrapAdd(i, j)); return true;
        case '-': store(myValue, wrapSub(i, j)); return true;
        case '*': store(myValue, wrapMul(i, j)); return true;
        case '/':
            store(myValue, float(double(i) / double(j)));
            return true;
        case '%':
            // The machine traps on both of these.
            if (j == 0)
                return report("% requires a divisor other than zero");
            if (i == INT_MIN && j == -1)
                return report("% result is out of the integer range");
            store(myValue, i % j);
            return true;
        default:
            store(myValue, roundToInt(power(i, j)));
            return true;
        }
    }
    float x, y;
    if (getFloat(a, x) && getFloat(b, y))
    {
        float r;
        switch (myKind)
        {
        case '+': r = x + y; break;
        case '-': r = x - y; break;
        case '*': r = x * y; break;
        case '/': r = x / y; break;
        case '%': r = std::fmod(x, y); break;
        default: r = float(power(x, y)); break;
        }
        store(myValue, r);
        return true;
    }
    switch (myKind)
    {
    case '+': return report("+ requires two numbers");
    case '-': return report("- requires two numbers");
    case '*': return report("* requires two numbers");
    case '/': return report("/ requires two numbers");
    case '%': return report("% requires two numbers");
    default: return report("^ requires two numbers");
    }
}

bool
XPR_ExprNode::evaluateComparison(const UT_Value &a, const UT_Value &b)
{
    // c is the three-way comparison, unless unordered (a NaN).
    int c;
    bool unordered = false;
    int i, j;
    float x, y;
    if (getInt(a, i) && getInt(b, j))
        c = (i < j) ? -1 : (i > j) ? 1 : 0;
    else if (getFloat(a, x) && getFloat(b, y))
    {
        c = (x < y) ? -1 : (x > y) ? 1 : 0;
        unordered = std::isnan(x) || std::isnan(y);
    }
    else if (a.getType() == UT_Value::STRING && b.getType() == UT_Value::STRING)
        c = std::strcmp(textOf(a), textOf(b));
    else
    {
        switch (myKind)
        {
        case '<': return report("< requires two values of the same type");
        case '>': return report("> requires two values of the same type");
        case LE: return report("<= requires two values of the same type");
        case GE: return report(">= requires two values of the same type");
        case EQ: return report("== requires two values of the same type");
        default: return report("!= requires two values of the same type");
        }
    }
    bool r;
    switch (myKind)
    {
    case '<': r = !unordered && c < 0; break;
    case '>': r = !unordered && c > 0; break;
    case LE: r = !unordered && c <= 0; break;
    case GE: r = !unordered && c >= 0; break;
    case EQ: r = !unordered && c == 0; break;
    default: r = unordered || c != 0; break;
    }
    store(myValue, r);
    return true;
}

bool
XPR_ExprNode::evaluateUnary()
{
    const UT_Value &a = myChildren[0]->myValue;
    if (myKind == '!')
    {
        bool t;
        if (!getBool(a, t))
            return report("! requires a boolean value");
        store(myValue, !t);
        return true;
    }
    int i;
    float x;
    if (getInt(a, i))
        store(myValue, wrapSub(0, i));
    else if (getFloat(a, x))
        store(myValue, -x);
    else
        return report("- requires a number");
    return true;
}

XPR_Function *
XPR_ExprNode::getResolvedFunction()
{
    if (myKind != CALL)
        return nullptr;
    unsigned long generation = XPR_Functions::getGeneration();
    if (generation != myGeneration)
    {
        myFunction = (!myChildren.empty() && myChildren[0])
                         ? XPR_Functions::lookup(textOf(myChildren[0]->myValue))
                         : nullptr;
        myGeneration = generation;
    }
    return myFunction;
}

bool
XPR_ExprNode::evaluateCall(bool operandsOk)
{
    // A call written with empty parentheses has no argument list.
    if (myChildren.size() < 2 || !myChildren[0] || !myChildren[1])
        return false;
    XPR_EvalContext *context = XPR_EvalContext::getCurrent();
    XPR_Function *function = nullptr;
    if (context)
    {
        if (!context->getFunctionsFromRegistry())
            function = context->findFunction(textOf(myChildren[0]->myValue));
        else if (XPR_Functions::getGeneration() == myGeneration)
            function = myFunction;
        else
            function = getResolvedFunction();
    }
    if (!function)
        return report("Unknown function");
    if (!operandsOk)
        return false;
    // The kept vector is taken out while the function runs, so that an
    // evaluation of this node from inside the function (a plug-in asking
    // for parameters) cannot change the arguments under it.
    const std::vector<XPR_ExprNode *> &args = myChildren[1]->myChildren;
    std::vector<UT_Value> values = std::move(myArgs);
    values.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        assign(values[i], args[i]->myValue);
    // Functions store a result only when they succeed, so the node's value
    // stays that of its latest success otherwise.
    bool ok = function->evaluate(values, myValue);
    myArgs = std::move(values);
    return ok;
}

bool
XPR_ExprNode::evaluateVariable()
{
    XPR_EvalContext *context = XPR_EvalContext::getCurrent();
    if (myChildren.empty() || !myChildren[0] || !context)
        return report("Can't get variable");
    const char *name = textOf(myChildren[0]->myValue);
    // The context's own float variable is read where it lies.
    const char *own = context->getFloatVariableName();
    if (own && sameText(own, name))
    {
        store(myValue, *context->getFloatVariable());
        return true;
    }
    UT_Value result;
    if (!context->getVariable(name, result))
        return report("Can't get variable");
    setResult(result);
    return true;
}

// A failed time expression has already failed the reference (its value
// would be a stale one, or no time at all, meaning the current frame).
bool
XPR_ExprNode::evaluateParm()
{
    if (myChildren.size() < 2 || !myChildren[1])
        return report("Can't get parameter");
    std::vector<UT_Value> path, names;
    collectNames(myChildren[0], path);
    collectNames(myChildren[1], names);
    UT_Value time;
    if (myChildren.size() > 2 && myChildren[2])
        time = myChildren[2]->myValue;
    XPR_EvalContext *context = XPR_EvalContext::getCurrent();
    UT_Value result;
    if (!context || !context->getParmValue(path, names, time, result))
        return report("Can't get parameter");
    setResult(result);
    return true;
}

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
