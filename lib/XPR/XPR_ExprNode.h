#ifndef XPR_ExprNode_h
#define XPR_ExprNode_h

#include "UT_Value.h"

#include <cstddef>
#include <set>
#include <vector>

class UT_CharString;
class XPR_Function;
class XPR_NodeParm;

// One node of a compiled parameter expression. The grammar builds a tree of
// them once; the owner evaluates it as often as it likes against the
// calling thread's current evaluation context (XPR_EvalContext). Each node
// keeps the result of its latest successful evaluation in its value; a leaf
// keeps its constant there.
//
// A node owns its children; destroying the root destroys the tree.
class XPR_ExprNode
{
public:
    // The kind of a node made from an operator token is the token's code:
    // the character for one-character operators ('+', '-', '*', '/', '%',
    // '^', '<', '>', '!'), the numbers below for the others.
    enum Kind
    {
        NAME = 257,         // leaf: the identifier as a string
        STRING = 258,       // leaf: the literal text, double quotes included
        INTEGER = 259,      // leaf: int
        REAL = 260,         // leaf: float
        LE = 261,
        GE = 262,
        EQ = 263,
        NE = 264,
        AND = 265,
        OR = 266,
        NEGATE = 268,       // prefix '-'
        CALL = 270,         // name, then the argument list when there is one
        VARIABLE = 271,     // '$' and a name
        PARM = 272,         // path list or empty, name list, time or empty
        PATH = 273,         // node names, outermost first
        PARMNAME = 274,     // the parts of a dotted parameter name
        ARGS = 275          // argument expressions
    };

    explicit XPR_ExprNode(int kind);
    XPR_ExprNode(int kind, XPR_ExprNode *child);
    XPR_ExprNode(int kind, XPR_ExprNode *child0, XPR_ExprNode *child1);
    XPR_ExprNode(int kind, XPR_ExprNode *child0, XPR_ExprNode *child1,
                 XPR_ExprNode *child2);
    XPR_ExprNode(int kind, const char *text);
    XPR_ExprNode(int kind, int value);
    XPR_ExprNode(int kind, float value);
    ~XPR_ExprNode();

    XPR_ExprNode(const XPR_ExprNode &) = delete;
    XPR_ExprNode &operator=(const XPR_ExprNode &) = delete;

    int getKind() const { return myKind; }
    int getStart() const { return myStart; }
    int getEnd() const { return myEnd; }
    void setSpan(int start, int end)
    {
        myStart = start;
        myEnd = end;
    }

    // Takes ownership of the child (null makes an empty slot).
    void addChild(XPR_ExprNode *child);
    // For a call: looks its function up in the function registry now, so
    // that evaluation need not (see XPR_EvalContext::getFunctionsFromRegistry).
    // The compiler calls it for every call it builds.
    void resolveFunction() { getResolvedFunction(); }
    // Forgets the children without destroying them.
    void removeChildren();
    int getNumChildren() const { return int(myChildren.size()); }
    // No bounds check.
    XPR_ExprNode *getChild(int i) const { return myChildren[size_t(i)]; }

    // Evaluates the node against the calling thread's current context; the
    // result is in the node's value. False when it failed, in which case the
    // value is the one of the latest success (or empty).
    bool evaluate();
    // Evaluates and returns the value, whatever the outcome.
    const UT_Value &getValue();
    // The value as the latest evaluation left it, without evaluating.
    const UT_Value &getStoredValue() const { return myValue; }

    // Conversions of values as the operators read them; false when the value
    // has no such reading (out is then untouched).
    //   getFloat: float; int; bool as 1 or 0; a string that is a whole number.
    //   getInt: int; bool as 1 or 0; a string that is a whole decimal integer.
    //   getBool: a float outside -0.00001..0.00001 (NaN included), an int
    //            other than 0, a bool; strings have no truth value.
    //   getString: strings only.
    static bool getFloat(const UT_Value &value, float &out);
    static bool getInt(const UT_Value &value, int &out);
    static bool getBool(const UT_Value &value, bool &out);
    static bool getString(const UT_Value &value, UT_CharString &out);
    // Stores a float, int or bool into the value, which takes that type;
    // without a temporary value when it already has it.
    static void store(UT_Value &value, float f)
    {
        if (value.getType() == UT_Value::FLOAT)
            value.setFloat(f);
        else
            value = UT_Value(f);
    }
    static void store(UT_Value &value, int i)
    {
        if (value.getType() == UT_Value::INT)
            value.setInt(i);
        else
            value = UT_Value(i);
    }
    static void store(UT_Value &value, bool b)
    {
        if (value.getType() == UT_Value::BOOL)
            value.setBool(b);
        else
            value = UT_Value(b);
    }

    // x to the power y, as both the ^ operator and the pow() function take
    // it: 0 to a positive power is 0; any number to the power 0 is 1; an
    // integral exponent multiplies (a negative one by the reciprocal, so 0 to
    // a negative integral power is infinity); any other exponent gives
    // 2^(y log2 x), which is NaN for a negative x.
    static long double power(long double x, long double y);

    // --- References, renaming and printing --------------------------------
    // Inserts every parameter referenced by the tree (not looking inside a
    // reference's time expression).
    void getParmRefs(std::set<XPR_NodeParm> &refs);
    // Appends the name of every variable used, in tree order, duplicates
    // kept.
    void getVariables(std::vector<UT_CharString> &names);
    // Rewrites the references whose path begins with oldPath so that it
    // begins with newPath, and, among those, the ones whose name begins with
    // oldNames so that it begins with newNames. An empty old path matches
    // every reference.
    void renameRefs(const std::vector<UT_Value> &oldPath,
                    const std::vector<UT_Value> &newPath,
                    const std::vector<UT_Value> &oldNames,
                    const std::vector<UT_Value> &newNames);
    // Appends the expression's text; it compiles back to the same tree.
    void print(UT_CharString &out) const;
    // The printing precedence of the node's kind: 1 for || and && up to 11
    // for leaves; 0 for an unknown kind.
    int getPrecedence() const;

private:
    // The nodes evaluated before this one, in order: the children of an
    // operator, the name and the arguments of a call, the name of a variable,
    // the time expression of a parameter reference.
    int getNumOperands() const;
    // The operands that need evaluating, as an array: those above without
    // a call's name, which is a leaf.
    void getOperands(XPR_ExprNode *const *&first, int &count) const;
    // Evaluation by recursion while depth is small, else evaluateDeep.
    bool evaluateNested(int depth);
    // Evaluation with a stack of its own, for any depth.
    bool evaluateDeep();
    // This node's own step, once its operands are evaluated.
    bool evaluateSelf(bool operandsOk);
    bool evaluateBinary();
    bool evaluateArithmetic(const UT_Value &a, const UT_Value &b);
    bool evaluateComparison(const UT_Value &a, const UT_Value &b);
    bool evaluateUnary();
    bool evaluateCall(bool operandsOk);
    // The registry's function for a call's name: the one resolved before,
    // unless the registry has changed since.
    XPR_Function *getResolvedFunction();
    bool evaluateVariable();
    bool evaluateParm();
    // Calls addError of the current context with the node's span; false.
    bool report(const char *message) const;
    void setResult(const UT_Value &value) { assign(myValue, value); }
    // to = from, storing scalars in place.
    static void assign(UT_Value &to, const UT_Value &from)
    {
        switch (from.getType())
        {
        case UT_Value::FLOAT: store(to, from.getFloat()); break;
        case UT_Value::INT: store(to, from.getInt()); break;
        case UT_Value::BOOL: store(to, from.getBool()); break;
        default: to = from; break;
        }
    }

    // One step of printing: a text to append, or a node to print.
    struct PrintStep
    {
        const char *text;
        const XPR_ExprNode *node;
    };
    void printSteps(UT_CharString &out, std::vector<PrintStep> &steps) const;
    // The string values of the name leaves of a path or name list (none for
    // an empty slot).
    static void collectNames(XPR_ExprNode *list, std::vector<UT_Value> &names);
    static XPR_ExprNode *makeNameList(int kind, const std::vector<UT_Value> &front,
                                      const std::vector<UT_Value> &names,
                                      size_t skip);

    // How evaluation walks a node of the kind.
    enum Shape : unsigned char
    {
        LEAF_SHAPE,         // nothing to evaluate
        BINARY_SHAPE,       // two operands, then evaluateBinary
        VARIABLE_SHAPE,     // evaluateVariable once its name is a leaf
        OTHER_SHAPE         // getOperands, then evaluateSelf
    };
    static Shape getShape(int kind);

    int myKind;
    Shape myShape;
    UT_Value myValue;
    int myStart = -1;
    int myEnd = -1;
    std::vector<XPR_ExprNode *> myChildren;
    // A call's function as the registry of generation myGeneration had it
    // (0: not resolved), and the argument values of its last evaluation,
    // kept so that their storage is reused.
    XPR_Function *myFunction = nullptr;
    unsigned long myGeneration = 0;
    std::vector<UT_Value> myArgs;
};

#endif
