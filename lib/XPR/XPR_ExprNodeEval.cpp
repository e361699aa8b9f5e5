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

// Integer arithmetic wraps around at 32 bits, as the machine's does; done in
// unsigned arithmetic, where wrapping is defined.
int wrapAdd(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }
int wrapSub(int a, int b) { return int(uint32_t(a) - uint32_t(b)); }
int wrapMul(int a, int b) { return int(uint32_t(a) * uint32_t(b)); }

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
