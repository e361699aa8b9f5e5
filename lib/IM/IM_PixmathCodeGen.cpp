/*
 * Walks a statement's parse tree recursively, with operand numbers as the only thing passed back
 * up. generate picks a case function by node kind, and that function returns to generate through
 * gen for its children. Leaves such as x or a variable give operands that already exist and emit
 * nothing, while arithmetic and calls put their results in new locals, so shared operands are not
 * overwritten by them. A -1 from a child is handed on until a builder test rejects it and marks
 * the program failed.
 */
#include "IM_PixmathCodeGen.h"

#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathNode.h"
#include "IM_PixmathSymbols.h"
#include "IM_PixmathToken.h"
#include "OS_Printf.h"
#include "UT_String.h"

#include <string>
#include <vector>

typedef IM_PixmathToken Tok;
typedef IM_PixmathInstruction Ins;
typedef IM_PixmathValue Val;

// The generator recurses once per tree level (trees are at most as deep as
// the parser allows); each case is a function of its own so that the
// recursive frame stays small.
#define IMPX_NOINLINE __attribute__((noinline))

namespace {

typedef const IM_PixmathSymbols Sym;
typedef IM_PixmathCodeBuilder Builder;

int gen(const IM_PixmathNode *node, Sym &s, Builder &b)
{
    return IM_PixmathCodeGen::generate(node, s, b);
}

// Passes a null node along, so nested calls on an incomplete tree end with generate returning -1.
const IM_PixmathNode *child(const IM_PixmathNode *node, int i)
{
    return node ? node->getChild(i) : nullptr;
}

int kindOf(const IM_PixmathNode *node) { return node ? node->getKind() : -1; }

// Text that does not parse gives -1 with nothing recorded; the failure is marked once an
// instruction tries to use that number.
IMPX_NOINLINE int genInteger(const IM_PixmathNode *node, Builder &b)
{
    int v;
    if (!UTparseInt(node->getText().buffer(), &v))
        return -1;
    return b.addConstant(Val::int32(v), node->getText().buffer());
}

IMPX_NOINLINE int genFloat(const IM_PixmathNode *node, Builder &b)
{
    float v;
    if (!UTparseFloat(node->getText().buffer(), &v))
        return -1;
    return b.addConstant(Val::float32(v), node->getText().buffer());
}

IMPX_NOINLINE int genVariable(const IM_PixmathNode *node, Sym &s)
{
    UT_CharString name;
    const char *text = node->getText().buffer();
    UTunquoteString(name, text ? text : "");
    auto it = s.variables.find(std::string(name.buffer() ? name.buffer() : ""));
    return it == s.variables.end() ? s.one : it->second;
}

// Both sides must already have the same type, which genOperator sees to. For 3 < 5 the jump to yes
// is taken and the condition is set from s.one. For 5 < 3 control falls through, sets it from
// s.zero and must then jump past the other MOVE, which would overwrite it.
IMPX_NOINLINE int genComparison(int kind, int a, int b2, Sym &s, Builder &b)
{
    int opcode = kind == '<' ? Ins::JUMP_LT : kind == '>' ? Ins::JUMP_GT
               : kind == Tok::EQ ? Ins::JUMP_EQ : kind == Tok::NE ? Ins::JUMP_NE
               : kind == Tok::GE ? Ins::JUMP_GE : Ins::JUMP_LE;
    int condition = b.addLocal(Val::INT32, "condition");
    int yes = b.addLabel("true");
    int end = b.addLabel("end_cond");
    b.addInstruction(opcode, a, b2, yes);
    b.addInstruction(Ins::MOVE, s.zero, condition, -1);
    b.addInstruction(Ins::JUMP, end, -1, -1);
    b.placeLabel(yes);
    b.addInstruction(Ins::MOVE, s.one, condition, -1);
    b.placeLabel(end);
    return condition;
}

// Code for both sides is emitted with no jump between them, so AND and OR do not short-circuit.
IMPX_NOINLINE int genOperator(const IM_PixmathNode *node, Sym &s, Builder &b)
{
    int kind = node->getKind();
    int a = gen(child(node, 0), s, b);
    int c = gen(child(node, 1), s, b);
    // Division comes before promotion because it converts both sides whatever their types: 7 / 2
    // gives 3.5, not 3.
    if (kind == '/')
        return b.addInstruction(Ins::DIV, IM_PixmathCodeGen::toFloat(b, a),
                                IM_PixmathCodeGen::toFloat(b, c), -1);
    // Two calls cover both mixes: for INT32 and FLOAT the first converts a, for FLOAT and INT32
    // the second converts c. The builder refuses arithmetic on sides of different types.
    a = IM_PixmathCodeGen::promote(b, a, c);
    c = IM_PixmathCodeGen::promote(b, c, a);
    switch (kind)
    {
    case Tok::ADD:
        return b.addInstruction(Ins::ADD, a, c, -1);
    case Tok::SUBTRACT:
        return b.addInstruction(Ins::SUB, a, c, -1);
    case '*':
    case Tok::AND:
        // Conditions are 0 or 1: their product is their conjunction.
        return b.addInstruction(Ins::MUL, a, c, -1);
    // MOD and OR accept integers only, so a FLOAT on either side marks the program failed.
    case '%':
        return b.addInstruction(Ins::MOD, a, c, -1);
    case Tok::OR:
        // The bitwise or of two conditions is 1 when either holds, so a
        // conditional whose conditions both hold takes its first value.
        return b.addInstruction(Ins::OR, a, c, -1);
    case '<':
    case '>':
    case Tok::EQ:
    case Tok::NE:
    case Tok::GE:
    case Tok::LE:
        return genComparison(kind, a, c, s, b);
    default:
        OSprintf("Unknown type %d (%c)\n", kind, kind);
        return -1;
    }
}

IMPX_NOINLINE int genNegate(const IM_PixmathNode *node, Sym &s, Builder &b)
{
    int a = gen(child(node, 0), s, b);
    return b.addInstruction(Ins::NEGATE, a, -1, -1);
}

// The two values lie on separate paths, so only the chosen one is computed at run time. The result
// takes the type of the first value, so its local can be made only after that value is generated.
// With 1 and 2.5 as the values, the result is INT32 and the second MOVE converts 2.5.
IMPX_NOINLINE int genConditional(const IM_PixmathNode *node, Sym &s, Builder &b)
{
    int condition = gen(child(node, 0), s, b);
    int no = b.addLabel("false");
    int done = b.addLabel("done");
    // The test is against s.one, not zero: the condition must have the type of s.one, and whatever
    // differs from it takes the second value.
    b.addInstruction(Ins::JUMP_NE, condition, s.one, no);
    int first = gen(child(node, 1), s, b);
    int value = b.addLocal(b.getType(first), "condRet");
    b.addInstruction(Ins::MOVE, first, value, -1);
    b.addInstruction(Ins::JUMP, done, -1, -1);
    b.placeLabel(no);
    int second = gen(child(node, 2), s, b);
    b.addInstruction(Ins::MOVE, second, value, -1);
    b.placeLabel(done);
    return value;
}

int lookup(const std::map<int, int> &map, int kind)
{
    auto it = map.find(kind);
    return it == map.end() ? -1 : it->second;
}

// The table and the result type are chosen separately because they can differ: BETWEEN on FLOAT
// arguments calls a float routine but yields an INT32 condition. A kind missing from the table
// gives routine -1, which addCall refuses.
int call(int kind, int type, std::vector<int> &args, int resultType, const char *label, Sym &s,
         Builder &b)
{
    int routine = lookup(type == Val::INT32 ? s.intFunctions : s.floatFunctions, kind);
    int result = b.addLocal(resultType, label);
    return b.addCall(routine, args, result);
}

IMPX_NOINLINE int genCall(const IM_PixmathNode *node, Sym &s, Builder &b)
{
    int kind = node->getKind();
    std::vector<int> args;
    switch (kind)
    {
    case Tok::ABS:
    case Tok::SIGN:
    {
        args.push_back(gen(child(node, 0), s, b));
        int type = b.getType(args[0]) == Val::INT32 ? Val::INT32 : Val::FLOAT;
        return call(kind, type, args, type, "unaryVal", s, b);
    }
    case Tok::MAX:
    case Tok::MIN:
    {
        int a = gen(child(node, 0), s, b);
        int c = gen(child(node, 1), s, b);
        a = IM_PixmathCodeGen::promote(b, a, c);
        c = IM_PixmathCodeGen::promote(b, c, a);
        args = {a, c};
        int type = b.getType(a) == Val::INT32 ? Val::INT32 : Val::FLOAT;
        return call(kind, type, args, type, "binaryFunc", s, b);
    }
    case Tok::HYPOT:
    case Tok::POWER:
    case Tok::ATAN2:
        for (int i = 0; i < 2; ++i)
            args.push_back(IM_PixmathCodeGen::toFloat(b, gen(child(node, i), s, b)));
        return call(kind, Val::FLOAT, args, Val::FLOAT, "unaryVal", s, b);
    case Tok::CLAMP:
    case Tok::WRAP:
    case Tok::BETWEEN:
    case Tok::CONTAINS:
    {
        int a = gen(child(node, 0), s, b);
        int m = gen(child(node, 1), s, b);
        int c = gen(child(node, 2), s, b);
        // a first takes up FLOAT from either of the others, then passes it back to both. For a =
        // 1, m = 0, c = 2.5, the second call converts a, the third converts m, and c stays as it
        // is.
        a = IM_PixmathCodeGen::promote(b, a, m);
        a = IM_PixmathCodeGen::promote(b, a, c);
        m = IM_PixmathCodeGen::promote(b, m, a);
        c = IM_PixmathCodeGen::promote(b, c, a);
        args = {a, m, c};
        int type = b.getType(a) == Val::INT32 ? Val::INT32 : Val::FLOAT;
        if (kind == Tok::BETWEEN || kind == Tok::CONTAINS)
            return call(kind, type, args, Val::INT32, "triCond", s, b);
        return call(kind, type, args, type, "triFunc", s, b);
    }
    case Tok::ANGLE:
    case Tok::RADIUS:
        for (int i = 0; i < 4; ++i)
            args.push_back(IM_PixmathCodeGen::toFloat(b, gen(child(node, i), s, b)));
        return call(kind, Val::FLOAT, args, Val::FLOAT, "quadFunc", s, b);
    default:
        // The one-argument float functions.
        args.push_back(IM_PixmathCodeGen::toFloat(b, gen(child(node, 0), s, b)));
        return call(kind, Val::FLOAT, args, Val::FLOAT, "unaryVal", s, b);
    }
}

// The pair is never given to generate, which has no value for it; its kind chooses between a read
// at INT32 coordinates and a bilinear one at FLOAT coordinates. The arguments are converted first
// because addPixel accepts only exact types.
IMPX_NOINLINE int genRead(const IM_PixmathNode *node, Sym &s, Builder &b)
{
    const IM_PixmathNode *pair = child(node, 1);
    int image = gen(child(node, 0), s, b);
    int x = gen(child(pair, 0), s, b);
    int y = gen(child(pair, 1), s, b);
    int channel = gen(child(node, 2), s, b);
    if (kindOf(pair) == Tok::COORDS)
    {
        int type = s.pixelType == Val::FLOAT ? Val::FLOAT : Val::INT32;
        std::vector<int> args = {IM_PixmathCodeGen::toInt(b, image), IM_PixmathCodeGen::toInt(b, x),
                                 IM_PixmathCodeGen::toInt(b, y), IM_PixmathCodeGen::toInt(b, channel)};
        return b.addPixel(Ins::GET_PIXEL, s.images, s.pixelType, args, b.addLocal(type, "pixel"));
    }
    if (kindOf(pair) == Tok::FCOORDS)
    {
        std::vector<int> args = {IM_PixmathCodeGen::toInt(b, image), IM_PixmathCodeGen::toFloat(b, x),
                                 IM_PixmathCodeGen::toFloat(b, y), IM_PixmathCodeGen::toInt(b, channel)};
        return b.addPixel(Ins::BILINEAR, s.images, s.pixelType, args, b.addLocal(Val::FLOAT, "pixel"));
    }
    return -1;
}

// The value is generated before the target's coordinates and channel. An assignment yields no
// operand, so -1 is returned on success too.
IMPX_NOINLINE int genAssign(const IM_PixmathNode *node, Sym &s, Builder &b)
{
    int value = gen(child(node, 1), s, b);
    const IM_PixmathNode *target = child(node, 0);
    const IM_PixmathNode *pair = child(target, 1);
    if (kindOf(pair) != Tok::COORDS)
        return -1;
    // The current pixel is recognised by node kinds, not by values: a target at x + 0 takes the
    // general path below. The MOVE converts the value to the type of s.result before it is stored
    // through s.resultPtr.
    if (kindOf(child(pair, 0)) == 'x' && kindOf(child(pair, 1)) == 'y' &&
        kindOf(child(target, 2)) == 'c')
    {
        b.addInstruction(Ins::MOVE, value, s.result, -1);
        b.addInstruction(Ins::STORE, s.result, s.resultPtr, -1);
        return -1;
    }
    int x = gen(child(pair, 0), s, b);
    int y = gen(child(pair, 1), s, b);
    int channel = gen(child(target, 2), s, b);
    bool isFloat = s.pixelType == Val::FLOAT;
    std::vector<int> args = {IM_PixmathCodeGen::toInt(b, x), IM_PixmathCodeGen::toInt(b, y),
                             IM_PixmathCodeGen::toInt(b, channel),
                             isFloat ? IM_PixmathCodeGen::toFloat(b, value)
                                     : IM_PixmathCodeGen::toInt(b, value)};
    b.addPixel(Ins::SET_PIXEL, s.images, s.pixelType, args, -1);
    return -1;
}

IMPX_NOINLINE int genUnknown(int kind)
{
    OSprintf("Unknown xpression: %d ", kind);
    if (kind >= 0 && kind < 256)
        OSprintf("(%c)\n", kind);
    else
        OSprintf("\n");
    return -1;
}

} // namespace

// A kind sent to genCall that it does not name is treated there as a one-argument float function,
// so a new function with more arguments needs a case in both places.
int
IM_PixmathCodeGen::generate(const IM_PixmathNode *node, const IM_PixmathSymbols &s,
                            IM_PixmathCodeBuilder &b)
{
    if (!node)
        return -1;
    int kind = node->getKind();
    switch (kind)
    {
    case 'x':
        return s.x;
    case 'c':
        return s.c;
    case 'y':
        return s.y;
    case 'X':
        return s.resX;
    case 'Y':
        return s.resY;
    case 'Z':
        return s.white;
    case 'C':
        return s.chans;
    case Tok::SCALE_X:
        return s.scaleX;
    case Tok::SCALE_Y:
        return s.scaleY;
    case Tok::INTEGER:
        return genInteger(node, b);
    case Tok::FLOAT:
        return genFloat(node, b);
    case Tok::PRM:
        return genVariable(node, s);
    case Tok::ADD:
    case Tok::OR:
    case Tok::SUBTRACT:
    case '*':
    case Tok::AND:
    case '/':
    case '%':
    case '<':
    case '>':
    case Tok::EQ:
    case Tok::NE:
    case Tok::GE:
    case Tok::LE:
        return genOperator(node, s, b);
    // This kind is the unary minus; subtraction arrives as SUBTRACT.
    case '-':
        return genNegate(node, s, b);
    case Tok::IF:
        return genConditional(node, s, b);
    case Tok::ABS:
    case Tok::SIGN:
    case Tok::ATAN:
    case Tok::COS:
    case Tok::LOG:
    case Tok::SIN:
    case Tok::SQRT:
    case Tok::TAN:
    case Tok::ASIN:
    case Tok::ACOS:
    case Tok::DEG:
    case Tok::RAD:
    case Tok::MAX:
    case Tok::MIN:
    case Tok::HYPOT:
    case Tok::POWER:
    case Tok::ATAN2:
    case Tok::CLAMP:
    case Tok::WRAP:
    case Tok::BETWEEN:
    case Tok::CONTAINS:
    case Tok::ANGLE:
    case Tok::RADIUS:
        return genCall(node, s, b);
    case Tok::PIXEL:
        return genRead(node, s, b);
    case Tok::ASSIGN:
        return genAssign(node, s, b);
    // A pair has no single value; genRead and genAssign take its two children directly.
    case Tok::COORDS:
    case Tok::FCOORDS:
        return -1;
    default:
        return genUnknown(kind);
    }
}

// Given -1, this still returns a valid new local: the failure shows only in the builder's mark,
// set by the refused MOVE.
int
IM_PixmathCodeGen::toInt(IM_PixmathCodeBuilder &b, int operand)
{
    if (b.getType(operand) == Val::INT32)
        return operand;
    int local = b.addLocal(Val::INT32, "toInt");
    b.addInstruction(Ins::MOVE, operand, local, -1);
    return local;
}

int
IM_PixmathCodeGen::toFloat(IM_PixmathCodeBuilder &b, int operand)
{
    if (b.getType(operand) == Val::FLOAT)
        return operand;
    int local = b.addLocal(Val::FLOAT, "toFloat");
    b.addInstruction(Ins::MOVE, operand, local, -1);
    return local;
}

// Works one way only: a FLOAT a beside an INT32 other is left alone, so a caller that needs equal
// types calls again with the two swapped.
int
IM_PixmathCodeGen::promote(IM_PixmathCodeBuilder &b, int a, int other)
{
    if (b.getType(other) == Val::FLOAT && b.getType(a) != Val::FLOAT)
        return toFloat(b, a);
    return a;
}
