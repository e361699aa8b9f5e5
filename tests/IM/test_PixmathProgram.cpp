// The program form of per-pixel expressions: the builder's operand tests
// and the interpreter's meaning of every instruction, including the cases
// where the processor would trap; and the runtime functions.

#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathInterp.h"
#include "IM_PixmathRuntime.h"

#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Builds small programs with the code builder, links them into the interpreter and compares the
// raw bits that come back; the runtime functions are called directly. The builder hands out
// operand numbers, and the same numbers later name functions, globals and constants to the
// interpreter. A wrong operand does not throw but marks the builder as failed, and link() refuses
// such a program. Parts of the checks read the recorded instruction list itself, so they depend on
// its layout: a call or pixel instruction followed by one ARGUMENT entry per argument.
typedef IM_PixmathInstruction Ins;
typedef IM_PixmathOperand Opd;
typedef IM_PixmathValue Val;

TEST(IMPixmathBuilder, OperandTests)
{
    // The same operands, with the same numbers, in every builder.
    auto make = [](IM_PixmathCodeBuilder &t) {
        // Operands are numbered in the order they are made. The function comes first and takes 0,
        // so the constants start at 1; adding anything in between shifts the numbers used by the
        // test.
        int fn = t.declareFunction("f");
        t.addConstant(Val::int32(1), "1");
        t.addConstant(Val::int32(2), "2");
        t.addConstant(Val::float32(1), "1.0");
        t.addConstant(Val::pointer(nullptr), "p");
        t.addConstant(Val::uint8(3), "3");
        t.addLabel("l");
        return fn;
    };
    IM_PixmathCodeBuilder b;
    int f = make(b);
    // These repeat the order in make(): two ints, a float, a pointer, a byte and the label.
    const int i1 = 1, i2 = 2, f1 = 3, p = 4, u8 = 5, label = 6;

    // A label placed outside a function fails the program.
    {
        IM_PixmathCodeBuilder early;
        early.placeLabel(early.addLabel("l"));
        EXPECT_TRUE(early.hasFailed());
    }

    b.beginFunction(f);
    // A result of -1 asks the builder for a new local of the matching type, and its number is
    // returned.
    int t1 = b.addInstruction(Ins::ADD, i1, i2, -1);
    int t2 = b.addInstruction(Ins::ADD, i1, i2, -1);
    // Equal additions still get separate results, so writing to one cannot change the other.
    EXPECT_NE(t1, t2);
    EXPECT_EQ(b.getOperands()[size_t(t1)].myClass, Opd::LOCAL);
    EXPECT_EQ(b.getType(t1), Val::INT32);
    // A pointer may take an INT32 offset and stays a pointer; the table below shows that a byte
    // offset is refused.
    int pp = b.addInstruction(Ins::ADD, p, i1, -1);
    EXPECT_EQ(b.getType(pp), Val::POINTER);
    // MOVE names its target in the second operand, unlike ADD, and converts from float to each of
    // these types.
    for (int type : {Val::UINT8, Val::UINT16, Val::UINT32, Val::INT8, Val::INT16, Val::INT32, Val::FLOAT})
        EXPECT_GE(b.addInstruction(Ins::MOVE, f1, b.addLocal(type, "l"), -1), 0);
    // A return without a value is legal. It yields no operand, so -1 here is not a failure, as
    // hasFailed() confirms further down.
    EXPECT_EQ(b.addInstruction(Ins::RETURN, -1, -1, -1), -1);
    EXPECT_EQ(b.getInstructions().back().myOpcode, Ins::RETURN);
    EXPECT_EQ(b.getInstructions().back().myC, -1);
    b.placeLabel(label);
    b.placeLabel(label);
    size_t places = 0;
    for (const auto &ins : b.getInstructions())
        places += ins.myOpcode == Ins::PLACE;
    // Placing a label twice records both places; a jump then goes to the last one, which the
    // layout test relies on.
    EXPECT_EQ(places, 2u);
    EXPECT_FALSE(b.hasFailed());

    // Each of these fails the program and records nothing.
    const struct { int opcode, a, b, c; } failing[] = {
        {Ins::ADD, p, u8, -1},          // a pointer plus a byte
        {Ins::MOD, f1, f1, -1},         // a float remainder
        {Ins::ADD, i1, f1, -1},         // two types
        {Ins::MOVE, i1, i2, -1},        // into a constant
        {Ins::MUL, p, p, -1},           // a pointer product
        {Ins::JUMP, i1, -1, -1},        // a jump to a value
        {Ins::ADD, -1, i1, -1},         // a missing value
    };
    for (const auto &c : failing)
    {
        // A fresh builder per row, so that a failure can only come from that row's instruction.
        IM_PixmathCodeBuilder t;
        // make() runs as the argument, so the function and the operands exist before the function
        // is opened.
        t.beginFunction(make(t));
        // Counted after beginFunction(), which records an entry of its own.
        size_t before = t.getInstructions().size();
        EXPECT_EQ(t.addInstruction(c.opcode, c.a, c.b, c.c), -1) << c.opcode;
        EXPECT_EQ(t.getInstructions().size(), before) << c.opcode;
        EXPECT_TRUE(t.hasFailed()) << c.opcode;
    }
}

TEST(IMPixmathBuilder, CallsAndFunctions)
{
    IM_PixmathCodeBuilder b;
    int routine = b.addExternal(reinterpret_cast<const void *>(&XprMaxI), "XprMaxI");
    int f = b.declareFunction("f");
    int i1 = b.addConstant(Val::int32(1), "1");
    int label = b.addLabel("l");
    b.beginFunction(f);
    int r = b.addLocal(Val::INT32, "r");
    // The label is no value and fails the program, yet the call still returns its result operand,
    // so the returned number alone does not show success.
    EXPECT_EQ(b.addCall(routine, {i1, label}, r), r);
    EXPECT_TRUE(b.hasFailed());
    const auto &code = b.getInstructions();
    // The entry that opens the function, the CALL, and one ARGUMENT for i1; the label left no
    // entry.
    ASSERT_EQ(code.size(), 3u);
    EXPECT_EQ(code[1].myOpcode, Ins::CALL);
    // The count is that of the arguments passed, 2, although only one was recorded.
    EXPECT_EQ(code[1].myB, 2);
    EXPECT_EQ(code[2].myOpcode, Ins::ARGUMENT);
    EXPECT_EQ(code[2].myC, i1);

    // A failed program is never linked.
    IM_PixmathInterp interp;
    EXPECT_FALSE(interp.link(b));

    IM_PixmathCodeBuilder c;
    int g = c.declareFunction("g");
    c.addCall(g, {}, -1); // an own function cannot be called
    EXPECT_TRUE(c.hasFailed());
    IM_PixmathCodeBuilder d;
    // Ending a function when none is open is a failure, as is opening one inside another below.
    d.endFunction();
    EXPECT_TRUE(d.hasFailed());
    IM_PixmathCodeBuilder e;
    int h = e.declareFunction("h");
    e.beginFunction(h);
    e.beginFunction(h);
    EXPECT_TRUE(e.hasFailed());
}

// The pixel instructions take the records' pointer, a channel type and
// four arguments of the types of their kind; anything else fails the
// program and records nothing.
TEST(IMPixmathBuilder, PixelInstructions)
{
    // These are indexes into made[], so their order must match the order of the entries there.
    enum { I, F, P, K }; // INT32 local, FLOAT local, POINTER constant, INT32 constant
    const struct
    {
        int opcode, type;
        // Indexes into made[], not operand numbers; they are translated for each builder. The
        // first is the row's first argument, not the records' pointer, which is passed separately.
        std::vector<int> args;
        int result; // -1: none
        bool ok;
    } cases[] = {
        {Ins::GET_PIXEL, Val::FLOAT, {K, I, I, K}, F, true},
        {Ins::GET_PIXEL, Val::UINT8, {K, I, I, K}, I, true},
        {Ins::GET_PIXEL, Val::UINT16, {I, I, I, I}, I, true},
        {Ins::BILINEAR, Val::UINT8, {K, F, F, K}, F, true},
        {Ins::SET_PIXEL, Val::FLOAT, {I, I, I, F}, -1, true},
        {Ins::SET_PIXEL, Val::UINT16, {I, I, I, I}, -1, true},
        {Ins::GET_PIXEL, Val::UINT8, {K, I, I, K}, F, false},   // result of the wrong type
        {Ins::GET_PIXEL, Val::FLOAT, {K, I, I, K}, K, false},   // result not writable
        {Ins::GET_PIXEL, Val::FLOAT, {K, I, I}, F, false},      // three arguments
        {Ins::GET_PIXEL, Val::FLOAT, {K, F, I, K}, F, false},   // a float coordinate
        {Ins::GET_PIXEL, Val::INT32, {K, I, I, K}, I, false},   // no such channel type
        {Ins::BILINEAR, Val::FLOAT, {K, I, I, K}, F, false},    // whole coordinates
        {Ins::SET_PIXEL, Val::FLOAT, {I, I, I, I}, -1, false},  // an int value for float channels
        {Ins::SET_PIXEL, Val::UINT8, {I, I, I, I}, I, false},   // a result
        {Ins::CALL, Val::FLOAT, {K, I, I, K}, F, false},        // not a pixel instruction
        {Ins::GET_PIXEL, Val::FLOAT, {K, I, I, P}, F, false},   // a pointer channel
    };
    for (const auto &c : cases)
    {
        IM_PixmathCodeBuilder b;
        // Any address that is not null will do, because the program is never run and nothing reads
        // through it.
        int records = b.addConstant(Val::pointer(&b), "images");
        int f = b.declareFunction("f");
        b.beginFunction(f);
        // The elements of a braced list are evaluated from left to right, so the operands are made
        // in a fixed order.
        int made[] = {b.addLocal(Val::INT32, "i"), b.addLocal(Val::FLOAT, "f"), records,
                      b.addConstant(Val::int32(1), "1")};
        std::vector<int> args;
        for (int a : c.args)
            args.push_back(made[a]);
        size_t before = b.getInstructions().size();
        b.addPixel(c.opcode, records, c.type, args, c.result < 0 ? -1 : made[c.result]);
        EXPECT_EQ(b.hasFailed(), !c.ok) << c.opcode << " " << c.type;
        const auto &code = b.getInstructions();
        // One entry for the instruction and four for its arguments, or nothing at all. ASSERT
        // protects the indexing below.
        ASSERT_EQ(code.size(), before + (c.ok ? 5 : 0)) << c.opcode << " " << c.type;
        if (c.ok)
        {
            EXPECT_EQ(code[before].myOpcode, c.opcode);
            EXPECT_EQ(code[before].myA, records);
            // The second field holds the channel type, not an operand number, so code that walks
            // the operands must not look it up.
            EXPECT_EQ(code[before].myB, c.type);
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(code[before + 1 + k].myC, args[k]);
        }
    }
    // The records must be a pointer, and the instruction inside a function.
    IM_PixmathCodeBuilder b;
    int i = b.addLocal(Val::INT32, "i");
    // The types are right here; what fails is that no function is open.
    b.addPixel(Ins::SET_PIXEL, b.addConstant(Val::pointer(&b), "images"), Val::UINT8, {i, i, i, i}, -1);
    EXPECT_TRUE(b.hasFailed());
    IM_PixmathCodeBuilder d;
    int g = d.declareFunction("g");
    d.beginFunction(g);
    int j = d.addLocal(Val::INT32, "j");
    // The reverse case: a function is open, but the records are an INT32 local.
    d.addPixel(Ins::SET_PIXEL, j, Val::UINT8, {j, j, j, j}, -1);
    EXPECT_TRUE(d.hasFailed());
}

// One function that returns the value of one instruction.
struct Program
{
    IM_PixmathCodeBuilder b;
    int f;
    // Leaves the function open so that the helpers can add to it. run() closes it, which makes
    // each Program good for a single run.
    Program()
    {
        f = b.declareFunction("f");
        b.beginFunction(f);
    }
    int local(int type) { return b.addLocal(type, "l"); }
    int constant(const Val &v) { return b.addConstant(v, "k"); }
    uint64_t run(int value)
    {
        b.addInstruction(Ins::RETURN, value, -1, -1);
        b.endFunction();
        IM_PixmathInterp interp;
        EXPECT_TRUE(interp.link(b));
        bool ok = false;
        // f names the function by its operand number; no arguments are passed because none was
        // declared.
        uint64_t r = interp.run(f, nullptr, 0, &ok);
        EXPECT_TRUE(ok);
        return r;
    }
    uint64_t move(const Val &from, int type)
    {
        int to = local(type);
        b.addInstruction(Ins::MOVE, constant(from), to, -1);
        return run(to);
    }
    uint64_t op(int opcode, const Val &a, const Val &c)
    {
        return run(b.addInstruction(opcode, constant(a), constant(c), -1));
    }
    // 1 when the comparison jumps.
    uint64_t jumps(int opcode, const Val &a, const Val &c)
    {
        // Builds a branch: the comparison jumps to "yes", where r becomes 1; otherwise r becomes 0
        // and control goes on to "end".
        int r = local(Val::INT32);
        int yes = b.addLabel("yes"), end = b.addLabel("end");
        b.addInstruction(opcode, constant(a), constant(c), yes);
        b.addInstruction(Ins::MOVE, constant(Val::int32(0)), r, -1);
        // Without this jump the 0 would be overwritten at "yes", and each comparison would seem to
        // hold.
        b.addInstruction(Ins::JUMP, end, -1, -1);
        b.placeLabel(yes);
        b.addInstruction(Ins::MOVE, constant(Val::int32(1)), r, -1);
        b.placeLabel(end);
        return run(r);
    }
};

// Results come back in 64 bits with the upper part zero. These helpers go through unsigned types
// of the result's width, so that -1 becomes 0xFFFFFFFF and not 64 set bits. The overload follows
// the argument: bits(-2) gives an integer's bits, bits(2.5f) a float's.
uint64_t bits(float v) { uint32_t u; std::memcpy(&u, &v, 4); return u; }
uint64_t bits(int32_t v) { return uint32_t(v); }
uint64_t bits16(int v) { return uint16_t(v); }
uint64_t bits8(int v) { return uint8_t(v); }

TEST(IMPixmathInterp, Conversions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Float to integer rounds to the nearest value and then keeps the low bits: 255.6 becomes 256,
    // whose low byte is 0. Beyond the int range the result is INT_MIN, and its low byte gives 0
    // for 3e9 to UINT8. INT16 saturates instead, so 40000 becomes -32768. A narrow signed source
    // is widened with its sign: INT8 -1 becomes 0xFFFF as UINT16. UINT32 to float reads the bits
    // as signed, so 0xFFFFFFFF becomes -1.0.
    const struct
    {
        Val from;
        int to;
        uint64_t expected;
    } cases[] = {
        {Val::float32(255.4f), Val::UINT8, 255},
        {Val::float32(255.6f), Val::UINT8, 0},  // 256 wraps
        {Val::float32(-1.0f), Val::UINT8, 255},
        {Val::float32(2.5f), Val::UINT8, 2},    // ties to even
        {Val::float32(3.5f), Val::UINT8, 4},
        {Val::float32(40000.0f), Val::UINT16, 40000},
        {Val::float32(65535.0f), Val::UINT16, 65535},
        {Val::float32(40000.0f), Val::INT16, bits16(-32768)},
        {Val::float32(-2.5f), Val::INT32, bits(-2)},
        {Val::float32(3e9f), Val::INT32, bits(INT_MIN)},
        {Val::float32(nan), Val::INT32, bits(INT_MIN)},
        {Val::float32(3e9f), Val::UINT8, 0},
        {Val::int8(-1), Val::INT32, bits(-1)},
        {Val::int8(-1), Val::UINT16, 0xFFFF},
        {Val::uint8(255), Val::INT32, 255},
        {Val::uint8(255), Val::FLOAT, bits(255.0f)},
        {Val::int16(-3), Val::FLOAT, bits(-3.0f)},
        {Val::int32(300), Val::UINT8, 44},
        {Val::int32(-1), Val::UINT16, 0xFFFF},
        {Val::int32(7), Val::FLOAT, bits(7.0f)},
        {Val::uint32(0xFFFFFFFFu), Val::FLOAT, bits(-1.0f)},
        {Val::uint16(0xFFFF), Val::INT8, 0xFF},
        {Val::float32(1.5f), Val::FLOAT, bits(1.5f)},
    };
    for (const auto &c : cases)
    {
        Program p;
        EXPECT_EQ(p.move(c.from, c.to), c.expected) << c.from.getType() << " to " << c.to;
    }
}

TEST(IMPixmathInterp, Arithmetic)
{
    // Division truncates toward zero and the remainder takes the sign of the dividend: -7 / 2 is
    // -3 with remainder -1. Narrow results drop the high bits: 200 + 100 is 300, and 300 - 256
    // leaves 44. The type of the left operand picks the kind of right shift, so INT8 -128 >> 3 is
    // -16, while UINT8 128 >> 3 is 16. Shifting 3 left by 7 gives 0x180, of which 0x80 remains.
    const struct
    {
        int opcode;
        Val a, b;
        uint64_t expected;
    } cases[] = {
        {Ins::MOD, Val::int32(-7), Val::int32(2), bits(-1)},
        {Ins::MOD, Val::int32(7), Val::int32(-2), bits(1)},
        {Ins::DIV, Val::int32(-7), Val::int32(2), bits(-3)},
        // Where the processor traps, the result is defined.
        {Ins::DIV, Val::int32(7), Val::int32(0), 0},
        {Ins::MOD, Val::int32(7), Val::int32(0), 0},
        {Ins::DIV, Val::int32(INT_MIN), Val::int32(-1), bits(INT_MIN)},
        {Ins::MOD, Val::int32(INT_MIN), Val::int32(-1), 0},
        {Ins::DIV, Val::int8(-128), Val::int8(-1), 0x80},
        {Ins::MOD, Val::uint8(200), Val::uint8(0), 0},
        {Ins::DIV, Val::uint8(200), Val::uint8(7), 28},
        {Ins::DIV, Val::float32(7), Val::float32(2), bits(3.5f)},
        // Narrow widths wrap.
        {Ins::ADD, Val::int16(32767), Val::int16(1), bits16(-32768)},
        {Ins::ADD, Val::uint8(200), Val::uint8(100), 44},
        {Ins::MUL, Val::uint16(300), Val::uint16(300), (300 * 300) & 0xFFFF},
        {Ins::ADD, Val::int32(INT_MAX), Val::int32(1), bits(INT_MIN)},
        {Ins::SUB, Val::uint32(0), Val::uint32(1), 0xFFFFFFFFu},
        {Ins::AND, Val::int32(6), Val::int32(3), 2},
        {Ins::OR, Val::int32(1), Val::int32(1), 1},
        {Ins::XOR, Val::int32(6), Val::int32(3), 5},
        {Ins::SHIFT_RIGHT, Val::int8(-128), Val::uint8(3), bits8(-16)},
        {Ins::SHIFT_RIGHT, Val::uint8(128), Val::uint8(3), 16},
        {Ins::SHIFT_LEFT, Val::uint8(3), Val::uint8(7), 0x80},
        {Ins::SHIFT_LEFT, Val::int32(1), Val::uint8(33), 2}, // counts modulo 32
    };
    for (const auto &c : cases)
    {
        Program p;
        EXPECT_EQ(p.op(c.opcode, c.a, c.b), c.expected) << c.opcode << " " << c.a.getType();
    }
    Program neg;
    int v = neg.constant(Val::float32(2.5f));
    // NEGATE and NOT take one operand and leave the second at -1, so op() cannot build them.
    EXPECT_EQ(neg.run(neg.b.addInstruction(Ins::NEGATE, v, -1, -1)), bits(-2.5f));
    Program negInt;
    int w = negInt.constant(Val::int8(-128));
    // +128 does not fit into INT8, so the negation wraps back to the same byte.
    EXPECT_EQ(negInt.run(negInt.b.addInstruction(Ins::NEGATE, w, -1, -1)), 0x80u);
    Program notInt;
    int n = notInt.constant(Val::uint16(1));
    // The complement stays within 16 bits; the upper bits of the result remain zero.
    EXPECT_EQ(notInt.run(notInt.b.addInstruction(Ins::NOT, n, -1, -1)), 0xFFFEu);
}

TEST(IMPixmathInterp, Comparisons)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Unsigned operands are read as signed: UINT8 200 counts as -56 and is less than 100, and
    // 0xFFFFFFFF counts as -1 and is not greater than 0. With a NaN, each of these jumps except
    // JUMP_NE falls through, so a jump may not be replaced by the opposite one with its targets
    // swapped.
    const struct
    {
        int opcode;
        Val a, b;
        uint64_t expected;
    } cases[] = {
        {Ins::JUMP_LT, Val::int32(-1), Val::int32(0), 1},
        {Ins::JUMP_GE, Val::int32(3), Val::int32(3), 1},
        {Ins::JUMP_GT, Val::int32(3), Val::int32(3), 0},
        {Ins::JUMP_LE, Val::int32(3), Val::int32(3), 1},
        {Ins::JUMP_EQ, Val::int32(3), Val::int32(4), 0},
        {Ins::JUMP_NE, Val::int32(3), Val::int32(4), 1},
        // Every integer type compares signed at its width.
        {Ins::JUMP_LT, Val::uint8(200), Val::uint8(100), 1},
        {Ins::JUMP_GT, Val::uint32(0xFFFFFFFFu), Val::uint32(0), 0},
        {Ins::JUMP_LT, Val::float32(-0.5f), Val::float32(0.25f), 1},
        {Ins::JUMP_EQ, Val::float32(-0.0f), Val::float32(0.0f), 1},
        // A NaN only ever differs.
        {Ins::JUMP_EQ, Val::float32(nan), Val::float32(1), 0},
        {Ins::JUMP_LT, Val::float32(nan), Val::float32(1), 0},
        {Ins::JUMP_GT, Val::float32(nan), Val::float32(1), 0},
        {Ins::JUMP_LE, Val::float32(1), Val::float32(nan), 0},
        {Ins::JUMP_GE, Val::float32(nan), Val::float32(nan), 0},
        {Ins::JUMP_NE, Val::float32(nan), Val::float32(nan), 1},
    };
    for (const auto &c : cases)
    {
        Program p;
        EXPECT_EQ(p.jumps(c.opcode, c.a, c.b), c.expected) << c.opcode << " " << c.a.getType();
    }
}

TEST(IMPixmathInterp, LayoutLabelsAndValues)
{
    IM_PixmathCodeBuilder b;
    int k = b.addConstant(Val::int32(5), "k");
    int g = b.addGlobal(Val::uint8(7), "g");
    int fl = b.addConstant(Val::float32(1.5f), "f");
    int p = b.addConstant(Val::pointer(&b), "p");
    int after = b.addConstant(Val::int16(1), "after");
    // Frame slots belong to the function made last before them.
    int never = b.declareFunction("never");
    // Declared after "never" on purpose: otherwise the parameter and the locals below would belong
    // to that function.
    int f = b.declareFunction("f");
    int twice = b.addLabel("twice");
    b.beginFunction(f);
    int param = b.addParameter(Val::INT32, "a");
    int r = b.addLocal(Val::INT32, "r");
    int g32 = b.addLocal(Val::INT32, "g32");
    b.addInstruction(Ins::MOVE, k, r, -1);
    // Landing on the first place instead would add the parameter too and return 5 + 100 + 7 = 112
    // rather than 12.
    b.addInstruction(Ins::JUMP, twice, -1, -1);          // forward, to the last place
    b.placeLabel(twice);
    b.addInstruction(Ins::ADD, r, param, r);             // skipped
    b.placeLabel(twice);
    // ADD needs two operands of one type, so the UINT8 global is widened to INT32 first.
    b.addInstruction(Ins::MOVE, g, g32, -1);
    b.addInstruction(Ins::ADD, r, g32, r);
    b.addInstruction(Ins::RETURN, r, -1, -1);
    b.endFunction();
    IM_PixmathInterp interp;
    ASSERT_TRUE(interp.link(b));

    // Data stays packed; addresses take eight bytes.
    EXPECT_EQ(interp.getDataOffset(k), 0);
    // No padding: the float starts at 5 and the pointer at 9, so neither is aligned and the code
    // that reads them must allow for that. The pointer's eight bytes put the last value at 17.
    EXPECT_EQ(interp.getDataOffset(g), 4);
    EXPECT_EQ(interp.getDataOffset(fl), 5);
    EXPECT_EQ(interp.getDataOffset(p), 9);
    EXPECT_EQ(interp.getDataOffset(after), 17);
    // A function has no place in the data, which -1 tells.
    EXPECT_EQ(interp.getDataOffset(f), -1);

    uint64_t arg = 100;
    // The constant 5 plus the global 7.
    EXPECT_EQ(interp.run(f, &arg, 1), 12u);
    uint8_t nine = 9;
    // Changes the global in the linked program, with no new link(): the next run returns 5 + 9 =
    // 14.
    EXPECT_TRUE(interp.setValue(g, &nine, 1));
    EXPECT_EQ(interp.run(f, &arg, 1), 14u);
    // The size must equal that of the global's type; four bytes for a UINT8 are refused.
    EXPECT_FALSE(interp.setValue(g, &arg, 4));

    // Starts as true, so the false checked next must have been written by run().
    bool ok = true;
    // Declared but given no body, so there is nothing to run.
    interp.run(never, nullptr, 0, &ok);
    EXPECT_FALSE(ok);
    interp.run(f, nullptr, 0, &ok); // wrong argument count
    EXPECT_FALSE(ok);
    EXPECT_FALSE(interp.hasFunction(k));

    // A jump to a label placed nowhere does not link.
    IM_PixmathCodeBuilder c;
    int h = c.declareFunction("h");
    int nowhere = c.addLabel("nowhere");
    c.beginFunction(h);
    // The builder accepts this jump, as a label may be placed after it is used; that it has no
    // place is found by link().
    c.addInstruction(Ins::JUMP, nowhere, -1, -1);
    c.endFunction();
    EXPECT_FALSE(interp.link(c));
}

TEST(IMPixmathInterp, CallsAndMemory)
{
    IM_PixmathCodeBuilder b;
    // The routine is stored as a plain address, so the types of the arguments passed in addCall()
    // have to fit its real signature.
    int pow = b.addExternal(reinterpret_cast<const void *>(&XprPowF), "XprPowF");
    int clamp = b.addExternal(reinterpret_cast<const void *>(&XprClampI), "XprClampI");
    int f = b.declareFunction("f");
    int two = b.addConstant(Val::float32(2), "2");
    int ten = b.addConstant(Val::float32(10), "10");
    int i3 = b.addConstant(Val::int32(3), "3"), i5 = b.addConstant(Val::int32(5), "5"),
        i1 = b.addConstant(Val::int32(1), "1");
    b.beginFunction(f);
    int ptr = b.addParameter(Val::POINTER, "ptr");
    int pf = b.addLocal(Val::FLOAT, "pf");
    int ci = b.addLocal(Val::INT32, "ci");
    int u16 = b.addLocal(Val::UINT16, "u16");
    b.addCall(pow, {two, ten}, pf);
    // The bounds are reversed, low 5 and high 1, and the low one wins: the result is 5.
    b.addCall(clamp, {i3, i5, i1}, ci);
    // STORE takes the value first and the address second; LOAD below takes the address first and
    // the target second.
    b.addInstruction(Ins::STORE, pf, ptr, -1);
    // Pointer addition counts bytes, not elements, so 4 steps over the float just stored.
    b.addInstruction(Ins::ADD, ptr, b.addConstant(Val::int32(4), "4"), ptr);
    b.addInstruction(Ins::STORE, ci, ptr, -1);
    b.addInstruction(Ins::ADD, ptr, b.addConstant(Val::int32(4), "4"), ptr);
    // The type of the target sets the width of the read: two bytes here.
    b.addInstruction(Ins::LOAD, ptr, u16, -1);
    b.addInstruction(Ins::RETURN, u16, -1, -1);
    b.endFunction();
    IM_PixmathInterp interp;
    ASSERT_TRUE(interp.link(b));
    // Bytes 0 to 3 receive the float and 4 to 7 the int. Bytes 8 and 9 hold 0x1234 with the low
    // byte first. The two 0xFF behind them would show in the result if the read were wider than 16
    // bits.
    unsigned char memory[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12, 0xFF, 0xFF};
    void *address = memory;
    uint64_t arg;
    // Arguments travel as raw 64-bit values, so the address is copied as its eight bytes.
    std::memcpy(&arg, &address, 8);
    EXPECT_EQ(interp.run(f, &arg, 1), 0x1234u);
    float stored;
    int storedInt;
    std::memcpy(&stored, memory, 4);
    std::memcpy(&storedInt, memory + 4, 4);
    EXPECT_EQ(stored, 1024.0f);
    EXPECT_EQ(storedInt, 5);

    // A call of a shape compiled expressions never make does not link.
    IM_PixmathCodeBuilder c;
    int routine = c.addExternal(reinterpret_cast<const void *>(&XprPowF), "XprPowF");
    int g = c.declareFunction("g");
    int byte = c.addConstant(Val::uint8(1), "b");
    c.beginFunction(g);
    // A byte argument passes the builder, whose failure flag stays down; link() is what refuses
    // the call.
    c.addCall(routine, {byte}, c.addLocal(Val::FLOAT, "r"));
    c.endFunction();
    EXPECT_FALSE(c.hasFailed());
    EXPECT_FALSE(interp.link(c));
}

TEST(IMPixmathRuntime, Values)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each function's value and the expected one (NaN: any NaN); a
    // tolerance of 0 asks for the exact value.
    const struct
    {
        const char *call;
        // A double holds each int32 and each float exactly, so one column serves both kinds and
        // exact comparison stays meaningful.
        double value;
        double expected;
        double tolerance;
    } cases[] = {
        {"BetweenI(5, 5, 10)", double(XprBetweenI(5, 5, 10)), 0, 0},
        {"ContainsI(5, 5, 10)", double(XprContainsI(5, 5, 10)), 1, 0},
        {"ContainsF(10, 5, 10)", double(XprContainsF(10, 5, 10)), 1, 0},
        {"BetweenF(0.5, 0, 1)", double(XprBetweenF(0.5f, 0, 1)), 1, 0},
        {"BetweenF(NaN, 0, 1)", double(XprBetweenF(nan, 0, 1)), 0, 0},
        {"ContainsF(0, NaN, 1)", double(XprContainsF(0, nan, 1)), 0, 0},
        {"ClampI(3, 5, 1)", double(XprClampI(3, 5, 1)), 5, 0},
        {"ClampF(3, 5, 1)", double(XprClampF(3, 5, 1)), 5, 0},
        {"PowF(2, 10)", double(XprPowF(2, 10)), 1024, 0},
        {"PowF(2, -2)", double(XprPowF(2, -2)), 0.25, 0},
        {"PowF(0, 3)", double(XprPowF(0, 3)), 0, 0},
        {"PowF(0, 0)", double(XprPowF(0, 0)), 1, 0},
        {"PowF(-8, 1/3)", double(XprPowF(-8, 1.0f / 3)), nan, 0},
        {"PowF(-2, 3)", double(XprPowF(-2, 3)), -8, 0},
        {"PowF(0, -2)", double(XprPowF(0, -2)), inf, 0},
        {"PowF(2, 0.5)", double(XprPowF(2, 0.5f)), 1.41421356, 1e-6},
        {"PowF(10, 2.5)", double(XprPowF(10, 2.5f)), 316.227766, 1e-3},
        // One rounding at the end of long double products.
        {"PowF(3, 20)", double(XprPowF(3, 20)), float(3486784401.0), 0},
        {"PowF(1.5, 1e30)", double(XprPowF(1.5f, 1e30f)), inf, 0},
        {"AngleF(0, 0, 1, 0)", double(XprAngleF(0, 0, 1, 0)), 90, 0},
        {"AngleF(0, 0, 0, 1)", double(XprAngleF(0, 0, 0, 1)), 0, 0},
        {"Atan2F(1, 0)", double(XprAtan2F(1, 0)), 90, 0},
        {"SignF(0)", double(XprSignF(0)), 1, 0},
        {"SignF(NaN)", double(XprSignF(nan)), 1, 0},
        {"SignI(0)", double(XprSignI(0)), 1, 0},
        {"SignI(-4)", double(XprSignI(-4)), -1, 0},
        {"RoundF(-0.5)", double(XprRoundF(-0.5f)), 0, 0},
        {"RoundF(0.5)", double(XprRoundF(0.5f)), 1, 0},
        {"RoundF(2.5)", double(XprRoundF(2.5f)), 3, 0},
        {"RoundF(-2.5)", double(XprRoundF(-2.5f)), -2, 0},
        {"RoundF(3e9)", double(XprRoundF(3e9f)), INT_MIN, 0},
        {"MaxF(NaN, 3)", double(XprMaxF(nan, 3)), 3, 0},
        {"MinF(3, NaN)", double(XprMinF(3, nan)), nan, 0},
        {"MaxI(2, 7)", double(XprMaxI(2, 7)), 7, 0},
        {"MinI(2, 7)", double(XprMinI(2, 7)), 2, 0},
        {"OddI(-3)", double(XprOddI(-3)), 1, 0},
        {"EvenI(-3)", double(XprEvenI(-3)), 0, 0},
        {"EvenI(4)", double(XprEvenI(4)), 1, 0},
        {"WrapI(17, 0, 10)", double(XprWrapI(17, 0, 10)), 17, 0},
        {"WrapF(1.5, 0, 1)", double(XprWrapF(1.5f, 0, 1)), 1.5, 0},
        {"RandF(0.25)", double(XprRandF(0.25f)), 0.25, 0},
        {"AbsI(INT_MIN)", double(XprAbsI(INT_MIN)), INT_MIN, 0},
        {"AbsI(-3)", double(XprAbsI(-3)), 3, 0},
        {"AtanF(1)", double(XprAtanF(1)), 45, 1e-5},
        {"AsinF(0.5)", double(XprAsinF(0.5f)), 30, 1e-4},
        {"ACosF(0.5)", double(XprACosF(0.5f)), 60, 1e-4},
        {"AsinF(2)", double(XprAsinF(2)), nan, 0},
        {"SinF(30)", double(XprSinF(30)), 0.5, 1e-6},
        {"CosF(60)", double(XprCosF(60)), 0.5, 1e-6},
        {"TanF(45)", double(XprTanF(45)), 1, 1e-6},
        {"DegF(pi)", double(XprDegF(3.14159265f)), 180, 1e-4},
        {"RadF(180)", double(XprRadF(180)), 3.14159265, 1e-6},
        {"HypotF(3, 4)", double(XprHypotF(3, 4)), 5, 0},
        {"RadiusF(1, 1, 4, 5)", double(XprRadiusF(1, 1, 4, 5)), 5, 0},
        {"LogF(e)", double(XprLogF(2.718281828f)), 1, 1e-6},
        {"LogF(0)", double(XprLogF(0)), -inf, 0},
        {"LogF(-1)", double(XprLogF(-1)), nan, 0},
        {"SqrtF(-1)", double(XprSqrtF(-1)), nan, 0},
    };
    for (const auto &c : cases)
    {
        // NaN is tested first because it equals nothing, itself included. The infinities have
        // tolerance 0 and so take the exact comparison; a difference of two infinities would be
        // NaN.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(c.value)) << c.call;
        else if (c.tolerance == 0)
            EXPECT_EQ(c.value, c.expected) << c.call;
        else
            EXPECT_NEAR(c.value, c.expected, c.tolerance) << c.call;
    }
    // XprAbsF leaves the sign of negative zero. Since -0.0 equals 0.0, a row in the table could
    // not show this, so the sign bit is read.
    EXPECT_TRUE(std::signbit(XprAbsF(-0.0f)));
}

} // namespace
