// Per-pixel expression programs as x86-64 machine code: the encodings of
// the frame, memory operands, calls, float arithmetic and jumps; results
// equal to the interpreter's bit for bit, by table and by random
// programs; stack alignment at calls; the protection of the mapped pages;
// the fallback to the interpreter; and the code object's maps and values.

#include "IMTestUtil.h"
#include "IM_Pixmath.h"
#include "IM_PixmathCode.h"
#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathEmitter.h"
#include "IM_PixmathImages.h"
#include "IM_PixmathInterp.h"
#include "IM_PixmathRuntime.h"
#include "OS_ExecMemory.h"

#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Builds small programs through the code builder, links the same builder into machine code and
// into the interpreter, runs both and compares what they write and return. A few tests instead pin
// exact code bytes, page permissions or the cases that linking refuses. Programs write their
// results through an output pointer, and those buffers are what gets compared. The last fixture
// goes a level higher and compiles expression texts into image operations, once with the emitter
// on and once off. The emitter switch and the forced mapping failures are process-wide, so every
// test that changes them has to put them back before the next one runs.
typedef IM_PixmathInstruction Ins;
typedef IM_PixmathOperand Opd;
typedef IM_PixmathValue Val;

// (RSP + 8) mod 16 on entry: 0 when the caller had RSP 16-byte aligned at
// its call.
extern "C" int vonkStackProbe();
// Written in assembly so that no compiler-made prologue moves RSP before it is read. The call
// itself pushed 8 bytes, so RSP + 8 is the caller's value just before the call.
asm(".text\n"
    ".globl vonkStackProbe\n"
    ".type vonkStackProbe, @function\n"
    "vonkStackProbe:\n"
    "    lea 8(%rsp), %rax\n"
    "    and $15, %eax\n"
    "    ret\n"
    ".size vonkStackProbe, .-vonkStackProbe\n");

// Calls fn(arg) with known values in RBX and R12-R15 and answers a bit
// for each of them that the call did not give back unchanged.
extern "C" int vonkCalleeSavedProbe(void (*fn)(void *), void *arg);
// The five pushes also align the stack: entry leaves RSP 8 past a multiple of 16, and 40 more
// bytes bring it back to one, as the call to fn needs. fn moves to RAX because RDI must carry arg.
// The answer has bit 1 for RBX, 2 for R12, 4 for R13, 8 for R14 and 16 for R15. The pops must
// mirror the pushes, or the probe would itself damage its caller's registers.
asm(".text\n"
    ".globl vonkCalleeSavedProbe\n"
    ".type vonkCalleeSavedProbe, @function\n"
    "vonkCalleeSavedProbe:\n"
    "    push %rbx\n"
    "    push %r12\n"
    "    push %r13\n"
    "    push %r14\n"
    "    push %r15\n"
    "    movabs $0x1111111111111111, %rbx\n"
    "    movabs $0x1212121212121212, %r12\n"
    "    movabs $0x1313131313131313, %r13\n"
    "    movabs $0x1414141414141414, %r14\n"
    "    movabs $0x1515151515151515, %r15\n"
    "    mov %rdi, %rax\n"
    "    mov %rsi, %rdi\n"
    "    call *%rax\n"
    "    xor %eax, %eax\n"
    "    movabs $0x1111111111111111, %rcx\n"
    "    cmp %rcx, %rbx\n"
    "    je 1f\n"
    "    or $1, %eax\n"
    "1:  movabs $0x1212121212121212, %rcx\n"
    "    cmp %rcx, %r12\n"
    "    je 2f\n"
    "    or $2, %eax\n"
    "2:  movabs $0x1313131313131313, %rcx\n"
    "    cmp %rcx, %r13\n"
    "    je 3f\n"
    "    or $4, %eax\n"
    "3:  movabs $0x1414141414141414, %rcx\n"
    "    cmp %rcx, %r14\n"
    "    je 4f\n"
    "    or $8, %eax\n"
    "4:  movabs $0x1515151515151515, %rcx\n"
    "    cmp %rcx, %r15\n"
    "    je 5f\n"
    "    or $16, %eax\n"
    "5:  pop %r15\n"
    "    pop %r14\n"
    "    pop %r13\n"
    "    pop %r12\n"
    "    pop %rbx\n"
    "    ret\n"
    ".size vonkCalleeSavedProbe, .-vonkCalleeSavedProbe\n");

namespace {

// The C signature used to call an emitted function whose one parameter is the output pointer and
// whose result, if it has one, is ignored.
typedef void (*OutFunction)(void *);

// Copies n bytes of code out for comparison. The range is not checked against the code size, so
// callers ask only for bytes they know were emitted.
std::vector<uint8_t>
codeBytes(const IM_PixmathCode &code, size_t from, size_t n)
{
    const unsigned char *p = code.getCodeAddress(from);
    return std::vector<uint8_t>(p, p + n);
}

// Reads a 32-bit displacement from inside an instruction. It is signed, since data and labels may
// lie before the code that names them, and memcpy is used because such a field has no particular
// alignment.
int32_t
field(const IM_PixmathCode &code, size_t offset)
{
    int32_t v;
    std::memcpy(&v, code.getCodeAddress(offset), 4);
    return v;
}

// The address that a RIP-relative field at offset reaches.
const unsigned char *
target(const IM_PixmathCode &code, size_t offset)
{
    // A RIP-relative displacement counts from the end of its instruction. In the instructions
    // examined here the field comes last, so that end is offset + 4.
    return code.getCodeAddress(offset) + 4 + field(code, offset);
}

// Answers the offset of the first match at or after from, or SIZE_MAX when there is none. It
// compares at every byte and not at instruction starts, so a pattern must be distinctive enough
// not to turn up inside an operand. The loop bound keeps the whole pattern within the code.
size_t
find(const IM_PixmathCode &code, const std::vector<uint8_t> &pattern, size_t from = 0)
{
    const unsigned char *p = code.getCodeAddress(0);
    for (size_t i = from; i + pattern.size() <= code.getCodeSize(); ++i)
        if (std::memcmp(p + i, pattern.data(), pattern.size()) == 0)
            return i;
    return SIZE_MAX;
}

// Pins the exact encoding, so a change in instruction choice, slot layout or frame size shows up
// here even when results stay the same. Displacements to data depend on the layout and are
// followed to their target instead of being spelled out.
TEST(IMPixmathEmitter, GoldenBytes)
{
    // Without parameters or locals: no frame at all.
    {
        IM_PixmathCodeBuilder b;
        int f = b.declareFunction("f");
        b.beginFunction(f);
        b.endFunction();
        IM_PixmathCode code;
        ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
        // The bytes are push rbp; mov rbp, rsp; leave; ret. With no slots to reserve, the
        // subtraction from RSP is left out altogether.
        EXPECT_EQ(codeBytes(code, 0, code.getCodeSize()),
                  (std::vector<uint8_t>{0x55, 0x48, 0x89, 0xE5, 0xC9, 0xC3}));
    }
    // Two locals and a sum: the frame is rounded to 16 bytes, locals are
    // zeroed, local 1 lives at RBP-16 and the constant is RIP-relative.
    {
        IM_PixmathCodeBuilder b;
        int f = b.declareFunction("f");
        int k = b.addConstant(Val::int32(5), "5");
        b.beginFunction(f);
        b.addLocal(Val::INT32, "l0");
        int l1 = b.addLocal(Val::INT32, "l1");
        // For arithmetic the operands are first source, second source, destination. Instructions
        // with one source put the destination second and fill the third place with -1.
        b.addInstruction(Ins::ADD, l1, k, l1);
        b.endFunction();
        IM_PixmathCode code;
        ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
        // Each local takes an 8-byte slot whatever its type, so two need 0x10 bytes. F8 FF FF FF
        // is -8 and F0 FF FF FF is -16, both from RBP. The list stops after the opcode and operand
        // byte of the add, because the four bytes that follow are the displacement to the
        // constant.
        const std::vector<uint8_t> expected = {
            0x55, 0x48, 0x89, 0xE5, 0x48, 0x81, 0xEC, 0x10, 0x00, 0x00, 0x00, // frame
            0x31, 0xC0, 0x48, 0x89, 0x85, 0xF8, 0xFF, 0xFF, 0xFF,             // l0 = 0
            0x48, 0x89, 0x85, 0xF0, 0xFF, 0xFF, 0xFF,                         // l1 = 0
            0x8B, 0x85, 0xF0, 0xFF, 0xFF, 0xFF,                               // mov eax, l1
            0x03, 0x05};                                                      // add eax, [k]
        EXPECT_EQ(codeBytes(code, 0, expected.size()), expected);
        EXPECT_EQ(target(code, expected.size()), code.findData(k));
        // Skipping the 4-byte displacement leads to mov [rbp-16], eax, which stores the sum back
        // into the slot of l1, followed by leave and ret.
        EXPECT_EQ(codeBytes(code, expected.size() + 4, 8),
                  (std::vector<uint8_t>{0x89, 0x85, 0xF0, 0xFF, 0xFF, 0xFF, 0xC9, 0xC3}));
    }
    // A call through the routine's address datum, no stack adjustment
    // after it; and a float sum by SSE.
    {
        IM_PixmathCodeBuilder b;
        int r = b.addExternal(reinterpret_cast<const void *>(&vonkStackProbe), "probe");
        int f = b.declareFunction("f");
        int one = b.addConstant(Val::float32(1.0f), "1");
        b.beginFunction(f);
        int l = b.addLocal(Val::FLOAT, "l");
        b.addCall(r, {}, -1);
        b.addInstruction(Ins::ADD, l, one, l);
        b.endFunction();
        IM_PixmathCode code;
        ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
        // FF 15 is an indirect call through a RIP-relative memory operand. The address sits in the
        // data, so the routine may lie anywhere in the address space, where a direct call reaches
        // only about 2 GB either way.
        size_t call = find(code, {0xFF, 0x15});
        ASSERT_NE(call, SIZE_MAX);
        const void *address;
        std::memcpy(&address, target(code, call + 2), sizeof address);
        EXPECT_EQ(address, reinterpret_cast<const void *>(&vonkStackProbe));
        // The call takes 6 bytes, two of opcode and four of displacement, so the next instruction
        // starts at call + 6. There movss loads the local from RBP-8 in 8 bytes, and the 4 bytes
        // after it begin an addss from memory.
        EXPECT_EQ(codeBytes(code, call + 6, 12),
                  (std::vector<uint8_t>{0xF3, 0x0F, 0x10, 0x85, 0xF8, 0xFF, 0xFF, 0xFF, 0xF3, 0x0F,
                                        0x58, 0x05}));
        // 6 bytes of call, 8 of load and 4 of addss opcode put the displacement to the constant at
        // call + 18. The store back into the local then follows at call + 22.
        EXPECT_EQ(target(code, call + 18), code.findData(one));
        EXPECT_EQ(codeBytes(code, call + 22, 8),
                  (std::vector<uint8_t>{0xF3, 0x0F, 0x11, 0x85, 0xF8, 0xFF, 0xFF, 0xFF}));
    }
    // Jumps to a label placed later, and to one placed twice (its last
    // place wins).
    {
        IM_PixmathCodeBuilder b;
        int f = b.declareFunction("f");
        b.beginFunction(f);
        int later = b.addLabel("later");
        int twice = b.addLabel("twice");
        // An unconditional jump carries its label in the first operand. Both labels exist before
        // they have a place, so this displacement can only be filled in once the later code is
        // laid out.
        b.addInstruction(Ins::JUMP, later, -1, -1);
        b.placeLabel(twice);
        b.addInstruction(Ins::JUMP, twice, -1, -1);
        b.placeLabel(later);
        b.placeLabel(twice);
        b.endFunction();
        IM_PixmathCode code;
        ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
        // 55 48 89 E5, E9 rel, E9 rel, C9 C3: both land on the epilogue.
        ASSERT_EQ(code.getCodeSize(), 16u);
        EXPECT_EQ(code.getCodeAddress(4)[0], 0xE9);
        EXPECT_EQ(code.getCodeAddress(9)[0], 0xE9);
        // The first jump's field ends at offset 9 and the epilogue starts at 14, which gives 5.
        // The second ends at 14 and gives 0. Had the first place of the label counted, the second
        // jump would aim at itself, with -5.
        EXPECT_EQ(field(code, 5), 5);
        EXPECT_EQ(field(code, 10), 0);
    }
}

// Integer and float parameters draw from separate register sequences, so mixing them shows whether
// each kind is counted on its own. The output pointer takes the first integer register and the
// four INT32 parameters the next four.
TEST(IMPixmathEmitter, ParametersFromRegisters)
{
    // Integers and floats interleaved, 5 integer and all 8 float
    // registers: each is stored to the output in order.
    IM_PixmathCodeBuilder b;
    int f = b.declareFunction("f");
    b.beginFunction(f);
    int out = b.addParameter(Val::POINTER, "out");
    std::vector<int> params;
    for (int k = 0; k < 12; ++k)
        params.push_back(b.addParameter(k % 3 == 1 ? Val::INT32 : Val::FLOAT, "p"));
    // The walk goes through a local copy of the pointer, so the out parameter keeps its value
    // while p advances.
    int p = b.addLocal(Val::POINTER, "p");
    int four = b.addConstant(Val::int32(4), "4");
    b.addInstruction(Ins::MOVE, out, p, -1);
    for (int param : params)
    {
        // STORE writes the first operand through the pointer in the second. Adding the integer 4
        // moves the pointer by 4 bytes, the width of both INT32 and FLOAT, so parameter k lands in
        // element k.
        b.addInstruction(Ins::STORE, param, p, -1);
        b.addInstruction(Ins::ADD, p, four, p);
    }
    b.endFunction();
    IM_PixmathCode code;
    // The 13 parameters and the local pointer make 14 slots of 8 bytes, 112 or 0x70, which is
    // already a multiple of 16.
    ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
    // Prologue: the frame, then RDI spilled whole into the first slot and
    // XMM0 into the second.
    EXPECT_EQ(codeBytes(code, 0, 26),
              (std::vector<uint8_t>{0x55, 0x48, 0x89, 0xE5, 0x48, 0x81, 0xEC, 0x70, 0x00, 0x00, 0x00,
                                    0x48, 0x89, 0xBD, 0xF8, 0xFF, 0xFF, 0xFF, 0xF3, 0x0F, 0x11, 0x85,
                                    0xF0, 0xFF, 0xFF, 0xFF}));
    // The order must repeat the loop that declared the parameters: after the pointer, positions 1,
    // 4, 7 and 10 are int and the others float.
    typedef void (*Fn)(void *, float, int, float, float, int, float, float, int, float, float, int,
                       float);
    float r[12] = {0};
    reinterpret_cast<Fn>(code.getFunction(f))(r, 0.5f, 1, 2.5f, 3.5f, 4, 5.5f, 6.5f, 7, 8.5f, 9.5f, 10,
                                              11.5f);
    for (int k = 0; k < 12; ++k)
    {
        // The integer parameters were stored as raw 32-bit integers in a float array. Their bits
        // are copied out, because reading them as floats would give unrelated values.
        if (k % 3 == 1)
        {
            int32_t v;
            std::memcpy(&v, &r[k], 4);
            EXPECT_EQ(v, k) << k;
        }
        else
            EXPECT_EQ(r[k], float(k) + 0.5f) << k;
    }
    // One float more than the registers hold.
    IM_PixmathCodeBuilder more;
    // The calling convention passes eight floats in XMM0 to XMM7 and further ones on the stack.
    // The emitter takes parameters from registers only, so a ninth float makes the link fail.
    int g = more.declareFunction("g");
    more.beginFunction(g);
    for (int k = 0; k < 9; ++k)
        more.addParameter(Val::FLOAT, "p");
    more.endFunction();
    IM_PixmathCode none;
    EXPECT_FALSE(IM_PixmathEmitter().link(more, none));
}

// A program of one function with a pointer parameter, built by body, run
// both as machine code and in the interpreter on zeroed 16-byte buffers.
template <typename Body>
void
runBoth(Body body, std::vector<uint8_t> &emitted, std::vector<uint8_t> &interpreted, bool *linked = nullptr)
{
    // One builder feeds both back ends, so any difference in the buffers comes from how the
    // program was run. The body may write at most 16 bytes through out.
    IM_PixmathCodeBuilder b;
    int f = b.declareFunction("f");
    b.beginFunction(f);
    int out = b.addParameter(Val::POINTER, "out");
    body(b, out);
    b.endFunction();
    IM_PixmathInterp interp;
    IM_PixmathCode code;
    bool ok = interp.link(b) && IM_PixmathEmitter().link(b, code);
    // Set before the assertion, because a failed ASSERT returns from this helper only and the
    // caller carries on with buffers that were never filled.
    if (linked)
        *linked = ok;
    ASSERT_TRUE(ok);
    // Starting from zeros makes the bytes a program leaves alone compare equal, and lets a narrow
    // result be read as a wider number with a clear upper part.
    emitted.assign(16, 0);
    interpreted.assign(16, 0);
    reinterpret_cast<OutFunction>(code.getFunction(f))(emitted.data());
    void *p = interpreted.data();
    // The interpreter takes its arguments as an array of 64-bit words. The pointer's bytes are
    // copied into one that starts as 0.
    uint64_t arg = 0;
    std::memcpy(&arg, &p, sizeof p);
    interp.run(f, &arg, 1);
}

// Makes a value of the given type from a double. Integers pass through int64_t first, because
// converting an out-of-range double straight to a narrow type is undefined, while narrowing from
// int64_t wraps: -1 becomes 255 as UINT8. For integer types v must therefore be finite and fit in
// 64 bits. Any type not listed becomes a float.
IM_PixmathValue
valueOf(int type, double v)
{
    switch (type)
    {
    case Val::UINT8: return Val::uint8(uint8_t(int64_t(v)));
    case Val::UINT16: return Val::uint16(uint16_t(int64_t(v)));
    case Val::UINT32: return Val::uint32(uint32_t(int64_t(v)));
    case Val::INT8: return Val::int8(int8_t(int64_t(v)));
    case Val::INT16: return Val::int16(int16_t(int64_t(v)));
    case Val::INT32: return Val::int32(int32_t(int64_t(v)));
    default: return Val::float32(float(v));
    }
}

// Checks each instruction twice: against a written expectation, and machine code against the
// interpreter. The first catches an error that both back ends share, the second any stray byte in
// the buffer.
TEST(IMPixmathEmitter, InstructionResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Float to integer rounds to nearest with ties to even and then keeps the low bits for UINT8:
    // 255.6 becomes 256 and stores 0. A value INT16 cannot hold gives 0x8000, while UINT16 keeps
    // 40000. Division and remainder by 0 give 0. A shift by 33 on INT32 acts as a shift by 1.
    // UINT32 4294967295 converts to -1.0f, since the conversion takes the bits as signed.
    const struct
    {
        int opcode;
        // The type of both inputs, except that a shift count is made UINT8 whatever is shifted.
        int typeA;
        double a;
        double b;
        // The type of the destination local. Jump cases do not use it, as their 1 or 0 goes into a
        // UINT8.
        int typeC;
        int64_t expected; // the result's bits, or 1/0 for a jump taken
    } cases[] = {
        {Ins::MOVE, Val::FLOAT, 255.4, 0, Val::UINT8, 255},
        {Ins::MOVE, Val::FLOAT, 255.6, 0, Val::UINT8, 0},
        {Ins::MOVE, Val::FLOAT, -1.0, 0, Val::UINT8, 255},
        {Ins::MOVE, Val::FLOAT, 2.5, 0, Val::UINT8, 2},
        {Ins::MOVE, Val::FLOAT, 3.5, 0, Val::UINT8, 4},
        {Ins::MOVE, Val::FLOAT, 40000.0, 0, Val::UINT16, 40000},
        {Ins::MOVE, Val::FLOAT, 65535.0, 0, Val::UINT16, 65535},
        {Ins::MOVE, Val::FLOAT, 40000.0, 0, Val::INT16, 0x8000},
        {Ins::MOVE, Val::FLOAT, 32767.5, 0, Val::INT16, 0x8000},
        {Ins::MOVE, Val::FLOAT, -32768.5, 0, Val::INT16, 0x8000},
        {Ins::MOVE, Val::FLOAT, nan, 0, Val::INT32, 0x80000000},
        {Ins::MOVE, Val::FLOAT, 3e9, 0, Val::INT32, 0x80000000},
        {Ins::MOVE, Val::FLOAT, -2.5, 0, Val::INT32, 0xFFFFFFFE},
        {Ins::MOVE, Val::INT8, -1, 0, Val::INT32, 0xFFFFFFFF},
        {Ins::MOVE, Val::UINT8, 255, 0, Val::INT32, 255},
        {Ins::MOVE, Val::UINT8, 255, 0, Val::FLOAT, 0x437F0000},
        {Ins::MOVE, Val::UINT32, 4294967295.0, 0, Val::FLOAT, 0xBF800000},
        {Ins::MOVE, Val::INT16, -2, 0, Val::UINT8, 0xFE},
        {Ins::MOD, Val::INT32, -7, 2, Val::INT32, 0xFFFFFFFF},
        {Ins::MOD, Val::INT32, 7, -2, Val::INT32, 1},
        {Ins::DIV, Val::INT32, -7, 2, Val::INT32, 0xFFFFFFFD},
        {Ins::DIV, Val::INT32, 7, 0, Val::INT32, 0},
        {Ins::MOD, Val::INT32, 7, 0, Val::INT32, 0},
        {Ins::DIV, Val::INT32, INT32_MIN, -1, Val::INT32, 0x80000000},
        {Ins::MOD, Val::INT32, INT32_MIN, -1, Val::INT32, 0},
        {Ins::DIV, Val::INT8, -128, -1, Val::INT8, 0x80},
        {Ins::DIV, Val::UINT8, 200, 0, Val::UINT8, 0},
        {Ins::MOD, Val::UINT32, 4294967295.0, 10, Val::UINT32, 5},
        {Ins::DIV, Val::UINT16, 65535, 255, Val::UINT16, 257},
        {Ins::NEGATE, Val::FLOAT, 2.5, 0, Val::FLOAT, 0xC0200000},
        {Ins::NEGATE, Val::INT16, -32768, 0, Val::INT16, 0x8000},
        {Ins::MUL, Val::UINT8, 16, 17, Val::UINT8, 16},
        {Ins::SHIFT_RIGHT, Val::INT8, -128, 3, Val::INT8, 0xF0},
        {Ins::SHIFT_RIGHT, Val::UINT8, 128, 3, Val::UINT8, 16},
        {Ins::SHIFT_LEFT, Val::INT32, 1, 33, Val::INT32, 2},
        {Ins::JUMP_EQ, Val::FLOAT, nan, nan, Val::FLOAT, 0},
        {Ins::JUMP_NE, Val::FLOAT, nan, nan, Val::FLOAT, 1},
        {Ins::JUMP_LT, Val::FLOAT, nan, 1, Val::FLOAT, 0},
        {Ins::JUMP_GT, Val::FLOAT, nan, 1, Val::FLOAT, 0},
        {Ins::JUMP_LE, Val::FLOAT, 1, nan, Val::FLOAT, 0},
        {Ins::JUMP_GE, Val::FLOAT, 1, nan, Val::FLOAT, 0},
        {Ins::JUMP_EQ, Val::FLOAT, 0.0, -0.0, Val::FLOAT, 1},
        {Ins::JUMP_LE, Val::FLOAT, 1, 1, Val::FLOAT, 1},
        {Ins::JUMP_LT, Val::FLOAT, -1, 1, Val::FLOAT, 1},
        {Ins::JUMP_LT, Val::UINT8, 200, 100, Val::UINT8, 1}, // integers compare signed
        {Ins::JUMP_GE, Val::UINT32, 4294967295.0, 0, Val::UINT32, 0},
        {Ins::JUMP_GT, Val::INT16, 5, -5, Val::INT16, 1},
    };
    for (const auto &c : cases)
    {
        std::vector<uint8_t> emitted, interpreted;
        runBoth(
            [&](IM_PixmathCodeBuilder &b, int out) {
                int a = b.addConstant(valueOf(c.typeA, c.a), "a");
                int bb = b.addConstant(valueOf(c.opcode == Ins::SHIFT_LEFT || c.opcode == Ins::SHIFT_RIGHT
                                                   ? Val::UINT8 : c.typeA, c.b), "b");
                int r;
                // Relies on the numbering: the comparison jumps in the table stand at JUMP_EQ or
                // above and its other opcodes below.
                if (c.opcode >= Ins::JUMP_EQ)
                {
                    // Locals start at 0, which is the answer for a jump not taken. In that case
                    // the plain jump to end passes over the move; a taken jump lands on the label
                    // and sets 1. For JUMP_EQ with two NaNs the first path runs and 0 is stored.
                    r = b.addLocal(Val::UINT8, "r");
                    int taken = b.addLabel("taken"), end = b.addLabel("end");
                    b.addInstruction(c.opcode, a, bb, taken);
                    b.addInstruction(Ins::JUMP, end, -1, -1);
                    b.placeLabel(taken);
                    b.addInstruction(Ins::MOVE, b.addConstant(Val::uint8(1), "1"), r, -1);
                    b.placeLabel(end);
                }
                else
                {
                    r = b.addLocal(c.typeC, "r");
                    if (c.opcode == Ins::MOVE || c.opcode == Ins::NEGATE)
                        b.addInstruction(c.opcode, a, r, -1);
                    else
                        b.addInstruction(c.opcode, a, bb, r);
                }
                // Writes only as many bytes as the type of r has, so INT32 -1 reads back below as
                // 0xFFFFFFFF and not as a 64-bit -1.
                b.addInstruction(Ins::STORE, r, out, -1);
            },
            emitted, interpreted);
        uint64_t got = 0;
        std::memcpy(&got, emitted.data(), 8);
        EXPECT_EQ(got, uint64_t(c.expected)) << "opcode " << c.opcode << " of " << c.a << ", " << c.b;
        // Compares all 16 bytes, so a store wider than its type shows even where the first 8 bytes
        // happen to match the expectation.
        EXPECT_EQ(emitted, interpreted) << "opcode " << c.opcode << " of " << c.a << ", " << c.b;
    }
}

// Random well-typed programs over every type: constants with NaN, zeros
// of both signs, ties and out-of-range values; every instruction that
// the types allow, forward jumps and calls of runtime routines; at the
// end every local is stored to the output.
struct RandomProgram
{
    // The generator's sequence for a seed is fixed by the standard, so the seed printed by a
    // failing test is enough to build the same program again.
    std::mt19937 rng;
    explicit RandomProgram(uint32_t seed) : rng(seed) {}
    // A number from 0 to n - 1; n must be above 0. A plain remainder is used because the results
    // of the library's distributions differ between implementations.
    int pick(int n) { return int(rng() % uint32_t(n)); }

    // Adds the body of a function already begun, with out as its pointer parameter. The routines
    // must come in the order the calls below expect: two floats to float, two INT32 to INT32,
    // three floats to float, one float to INT32.
    void build(IM_PixmathCodeBuilder &b, int out, int routines[4])
    {
        static const double specials[] = {
            0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 255.5, 256.0, -1.0, 1.0, 7.0, -7.0, 127.0, -128.0,
            32767.5, -32768.5, 65535.0, 65536.0, 2147483647.0, -2147483648.0, 3e9, -3e9, 1e30,
            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), 0.1, 1e-40};
        // The operands that later steps may pick from, indexed by type number. This depends on the
        // seven scalar types being numbered 0 to 6.
        std::vector<int> values[7];
        for (int type = 0; type < 7; ++type)
        {
            for (int k = 0; k < 3; ++k)
            {
                double v = specials[pick(int(sizeof specials / sizeof specials[0]))];
                // The negated test also catches NaN, for which every comparison is false. NaN, the
                // infinities and 1e30 would be undefined to convert to an integer and are replaced
                // by a random one. 3e9 stays and wraps: as INT32 it becomes -1294967296.
                if (type != Val::FLOAT && !(std::fabs(v) < 1e10))
                    v = double(int32_t(rng()));
                values[type].push_back(b.addConstant(valueOf(type, v), "k"));
            }
            // A local that starts at 0. It goes last in its list, which matters for the calls
            // below.
            values[type].push_back(b.addLocal(type, "l"));
        }
        // Counts go up to 39, beyond the width of every integer type, so both back ends must also
        // agree on how an oversized count is reduced.
        int count = b.addConstant(Val::uint8(uint8_t(pick(40))), "n");
        // A label is placed only after the jump that uses it, so no jump goes backwards and every
        // generated program ends.
        std::vector<int> pending; // labels to place further on
        int steps = 10 + pick(30);
        for (int s = 0; s < steps; ++s)
        {
            int type = pick(7);
            std::vector<int> &v = values[type];
            auto any = [&](const std::vector<int> &list) { return list[size_t(pick(int(list.size())))]; };
            // Each step gets a fresh destination. If a jump skips the step, or the chosen case
            // adds no instruction, the local still holds its initial 0, so no undefined value can
            // reach the output.
            int dest = b.addLocal(type, "t");
            int a = any(v), c = any(v);
            bool isFloat = type == Val::FLOAT;
            switch (pick(12))
            {
            case 0: b.addInstruction(Ins::MOVE, any(values[pick(7)]), dest, -1); break;
            case 1: b.addInstruction(Ins::ADD, a, c, dest); break;
            case 2: b.addInstruction(Ins::SUB, a, c, dest); break;
            case 3: b.addInstruction(Ins::MUL, a, c, dest); break;
            case 4: b.addInstruction(Ins::DIV, a, c, dest); break;
            // NEGATE has one source and takes its destination second, while MOD takes it third,
            // hence the swapped operands. Floats have no MOD here.
            case 5: b.addInstruction(isFloat ? Ins::NEGATE : Ins::MOD, a, isFloat ? dest : c, isFloat ? -1 : dest); break;
            case 6:
                if (!isFloat)
                    b.addInstruction(pick(2) ? Ins::SHIFT_LEFT : Ins::SHIFT_RIGHT, a, count, dest);
                break;
            case 7:
                // Counts on the three bitwise opcodes being numbered in a row from AND.
                if (!isFloat)
                    b.addInstruction(Ins::AND + pick(3), a, c, dest);
                break;
            case 8: b.addInstruction(isFloat ? Ins::NEGATE : Ins::NOT, a, dest, -1); break;
            case 9:
            {
                int label = b.addLabel("fwd");
                // Picks one of six comparison jumps, which must be numbered in a row from JUMP_EQ.
                // The steps added before the label is placed are the ones a taken jump skips.
                b.addInstruction(Ins::JUMP_EQ + pick(6), a, c, label);
                pending.push_back(label);
                break;
            }
            case 10:
                if (!pending.empty())
                {
                    b.placeLabel(pending.back());
                    pending.pop_back();
                }
                break;
            default:
            {
                const std::vector<int> &f = values[Val::FLOAT];
                const std::vector<int> &i = values[Val::INT32];
                int which = pick(4);
                // The results go into the last entry of a list. That entry is always a local,
                // since the constants are added first and only locals after them, so a call never
                // writes to a constant. It also overwrites a value that earlier steps may have
                // used.
                if (which == 0)
                    b.addCall(routines[0], {any(f), any(f)}, values[Val::FLOAT].back());
                else if (which == 1)
                    b.addCall(routines[1], {any(i), any(i)}, values[Val::INT32].back());
                else if (which == 2)
                    b.addCall(routines[2], {any(f), any(f), any(f)}, values[Val::FLOAT].back());
                else
                    b.addCall(routines[3], {any(f)}, values[Val::INT32].back());
                break;
            }
            }
            // About one destination in three joins the operands. Only those can feed later steps
            // and be stored at the end.
            if (pick(3) == 0)
                v.push_back(dest);
        }
        // Every label that was jumped to needs a place. Those left over meet here, before the
        // stores, so that the output is written whichever jumps were taken.
        for (int label : pending)
            b.placeLabel(label);
        // Everything written lands in the output, in order.
        int pointer = b.addLocal(Val::POINTER, "p");
        b.addInstruction(Ins::MOVE, out, pointer, -1);
        int four = b.addConstant(Val::int32(4), "4");
        // Each value takes 4 bytes, and a narrower one leaves the rest of its 4 at zero. At most
        // 28 initial values and 39 destinations make 268 bytes, well within the 4096 that the
        // caller provides.
        for (int type = 0; type < 7; ++type)
            for (int operand : values[type])
            {
                b.addInstruction(Ins::STORE, operand, pointer, -1);
                b.addInstruction(Ins::ADD, pointer, four, pointer);
            }
        // Returns a narrow signed value, so the comparison of the full 64-bit results also covers
        // how the upper bits are filled.
        int r = b.addLocal(Val::INT16, "r");
        b.addInstruction(Ins::MOVE, values[Val::INT16].back(), r, -1);
        b.addInstruction(Ins::RETURN, r, -1, -1);
    }
};

TEST(IMPixmathEmitter, RandomProgramsMatchTheInterpreter)
{
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        IM_PixmathCodeBuilder b;
        int routines[4] = {b.addExternal(reinterpret_cast<const void *>(&XprMaxF), "max"),
                           b.addExternal(reinterpret_cast<const void *>(&XprMinI), "min"),
                           b.addExternal(reinterpret_cast<const void *>(&XprClampF), "clamp"),
                           b.addExternal(reinterpret_cast<const void *>(&XprRoundF), "round")};
        int f = b.declareFunction("f");
        b.beginFunction(f);
        int out = b.addParameter(Val::POINTER, "out");
        RandomProgram(seed).build(b, out, routines);
        b.endFunction();
        ASSERT_FALSE(b.hasFailed()) << seed;
        IM_PixmathInterp interp;
        IM_PixmathCode code;
        ASSERT_TRUE(interp.link(b)) << seed;
        ASSERT_TRUE(IM_PixmathEmitter().link(b, code)) << seed;
        std::vector<uint8_t> emitted(4096, 0), interpreted(4096, 0);
        // Called as returning uint64_t to see the whole result register and not just the 16 bits
        // of the returned type.
        uint64_t e = reinterpret_cast<uint64_t (*)(void *)>(code.getFunction(f))(emitted.data());
        void *p = interpreted.data();
        uint64_t arg = 0;
        std::memcpy(&arg, &p, sizeof p);
        uint64_t i = interp.run(f, &arg, 1);
        ASSERT_EQ(emitted, interpreted) << "seed " << seed;
        ASSERT_EQ(e, i) << "seed " << seed;
    }
}

// A loop whose counter and a second value step themselves (and so are
// kept in registers as well as in their slots), the second also changed
// by every other kind of instruction on each turn; every turn stores it.
TEST(IMPixmathEmitter, LoopValuesChangedEveryWayMatchTheInterpreter)
{
    static int32_t loaded = 40;
    // Each way inserts a different instruction that changes v between its step and its use. If the
    // register and the slot of v drifted apart, a later read would give a stale value.
    for (int way = 0; way < 12; ++way)
    {
        IM_PixmathCodeBuilder b;
        int minI = b.addExternal(reinterpret_cast<const void *>(&XprMinI), "min");
        int f = b.declareFunction("f");
        int zero = b.addConstant(Val::int32(0), "0");
        int one = b.addConstant(Val::int32(1), "1");
        int three = b.addConstant(Val::int32(-3), "-3");
        int seven = b.addConstant(Val::int32(7), "7");
        int ten = b.addConstant(Val::int32(10), "10");
        int four = b.addConstant(Val::int32(4), "4");
        int count = b.addConstant(Val::uint8(2), "2");
        int source = b.addConstant(Val::pointer(&loaded), "loaded");
        b.beginFunction(f);
        int out = b.addParameter(Val::POINTER, "out");
        int i = b.addLocal(Val::INT32, "i");
        int v = b.addLocal(Val::INT32, "v");
        int t = b.addLocal(Val::INT32, "t");
        int top = b.addLabel("top");
        b.placeLabel(top);
        // Both values step by an instruction whose destination is also a source. The locals start
        // at 0, so the first turn has i = 1 and v = -3, which way 2 turns into -21 and way 0 into
        // 2.
        b.addInstruction(Ins::ADD, i, one, i);
        b.addInstruction(Ins::ADD, v, three, v);
        switch (way)
        {
        case 0: b.addInstruction(Ins::NOT, v, v, -1); break;
        case 1: b.addInstruction(Ins::NEGATE, v, v, -1); break;
        case 2: b.addInstruction(Ins::MUL, v, seven, v); break;
        case 3: b.addInstruction(Ins::DIV, v, seven, v); break;
        case 4: b.addInstruction(Ins::MOD, v, seven, v); break;
        case 5: b.addInstruction(Ins::SHIFT_LEFT, v, count, v); break;
        // The call has v both as an argument and as its result, so the value has to reach the
        // argument register before the call and be taken back from the result after it.
        case 6: b.addCall(minI, {v, seven}, v); break;
        case 7: b.addInstruction(Ins::MOVE, seven, v, -1); break;
        case 8: b.addInstruction(Ins::LOAD, source, v, -1); break;
        case 9: b.addInstruction(Ins::SUB, i, v, v); break;
        // The destination is the second source of a subtraction, where order matters: v becomes i
        // - v, on the first turn 1 - (-3) = 4. Writing v before reading it would lose the operand.
        case 10: b.addInstruction(Ins::XOR, v, i, v); break;
        // On the first turn i is 1 and v is -3, so neither jump is taken and v is set to 1. The
        // ADD between the two jumps uses i again, so both comparisons must still find the right
        // values after other work.
        default: // a comparison of the two, both ways round
        {
            int skip = b.addLabel("skip");
            b.addInstruction(Ins::JUMP_LT, i, v, skip);
            b.addInstruction(Ins::ADD, i, zero, t);
            b.addInstruction(Ins::JUMP_GT, v, i, skip);
            b.addInstruction(Ins::MOVE, one, v, -1);
            b.placeLabel(skip);
            break;
        }
        }
        b.addInstruction(Ins::MOVE, v, t, -1);
        b.addInstruction(Ins::STORE, v, out, -1);
        b.addInstruction(Ins::ADD, out, four, out);
        b.addInstruction(Ins::STORE, i, out, -1);
        b.addInstruction(Ins::ADD, out, four, out);
        // The backward jump closes the loop while i is below 10, which makes ten turns.
        b.addInstruction(Ins::JUMP_LT, i, ten, top);
        b.addInstruction(Ins::RETURN, v, -1, -1);
        b.endFunction();
        ASSERT_FALSE(b.hasFailed()) << way;
        IM_PixmathInterp interp;
        IM_PixmathCode code;
        ASSERT_TRUE(interp.link(b)) << way;
        ASSERT_TRUE(IM_PixmathEmitter().link(b, code)) << way;
        // Ten turns store two integers each, filling 20 of the 24. The last four must stay -1 in
        // both buffers, which shows a store past the end.
        std::vector<int32_t> emitted(24, -1), interpreted(24, -1);
        uint64_t e = reinterpret_cast<uint64_t (*)(void *)>(code.getFunction(f))(emitted.data());
        void *p = interpreted.data();
        uint64_t arg = 0;
        std::memcpy(&arg, &p, sizeof p);
        uint64_t r = interp.run(f, &arg, 1);
        EXPECT_EQ(emitted, interpreted) << "way " << way;
        EXPECT_EQ(e, r) << "way " << way;
    }
}

// The frame holds the out parameter and at least one local, so 2 to 10 slots are tried. Odd counts
// need padding: 3 slots are 24 bytes and must become 32 for RSP to be aligned at the call.
TEST(IMPixmathEmitter, StackAlignedAtEveryCall)
{
    for (int locals = 0; locals <= 9; ++locals)
        for (int arguments = 0; arguments <= 5; ++arguments)
        {
            IM_PixmathCodeBuilder b;
            int probe = b.addExternal(reinterpret_cast<const void *>(&vonkStackProbe), "probe");
            int f = b.declareFunction("f");
            int seven = b.addConstant(Val::int32(7), "7");
            b.beginFunction(f);
            int out = b.addParameter(Val::POINTER, "out");
            int r = b.addLocal(Val::INT32, "r");
            for (int k = 1; k < locals; ++k)
                b.addLocal(Val::INT32, "l");
            // Presets r to 7, so a call result that never arrives is not taken for the 0 that
            // means aligned.
            b.addInstruction(Ins::MOVE, seven, r, -1);
            b.addCall(probe, std::vector<int>(size_t(arguments), seven), r);
            b.addInstruction(Ins::STORE, r, out, -1);
            b.endFunction();
            IM_PixmathCode code;
            ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
            int32_t result = -1;
            reinterpret_cast<OutFunction>(code.getFunction(f))(&result);
            EXPECT_EQ(result, 0) << locals << " locals, " << arguments << " arguments";
        }
}

// The permissions of the mapping that holds address, or "" when none does.
std::string
permissions(const void *address)
{
    // The list is read anew at each call, because the mappings change as code objects come and go.
    // Ranges include their start and exclude their end. The field has four characters, such as
    // r-xp, and callers compare the first three.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    uintptr_t a = uintptr_t(address);
    while (std::getline(maps, line))
    {
        unsigned long lo, hi;
        char perms[8] = {0};
        if (std::sscanf(line.c_str(), "%lx-%lx %7s", &lo, &hi, perms) == 3 && a >= lo && a < hi)
            return perms;
    }
    return "";
}

// Looks through every mapping of the process, not just those of the code object, so a writable and
// executable page from any other source would also make it true.
bool
anyWritableExecutable()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        unsigned long lo, hi;
        char perms[8] = {0};
        if (std::sscanf(line.c_str(), "%lx-%lx %7s", &lo, &hi, perms) == 3 && perms[1] == 'w' &&
            perms[2] == 'x')
            return true;
    }
    return false;
}

TEST(IMPixmathEmitter, CodePagesNeverWritable)
{
    // These outlive the code object on purpose. After the block they serve only as addresses to
    // look up in the list of mappings and are never read through.
    const void *entry = nullptr;
    const void *data = nullptr;
    {
        IM_PixmathCodeBuilder b;
        int f = b.declareFunction("f");
        // A global has to be changeable at run time, so it brings a writable data page into being
        // beside the executable one.
        int g = b.addGlobal(Val::int32(3), "g");
        b.beginFunction(f);
        b.endFunction();
        IM_PixmathCode code;
        ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
        entry = code.getFunction(f);
        data = code.findData(g);
        EXPECT_EQ(permissions(entry).substr(0, 3), "r-x");
        EXPECT_EQ(permissions(data).substr(0, 3), "rw-");
        EXPECT_FALSE(anyWritableExecutable());
    }
    // Destroying the code object must unmap both its code and its data, so no mapping holds the
    // addresses any more.
    EXPECT_EQ(permissions(entry), "");
    EXPECT_EQ(permissions(data), "");
}

TEST(IMPixmathEmitter, Refusals)
{
    // More arguments than registers.
    for (int type : {Val::INT32, Val::FLOAT})
    {
        IM_PixmathCodeBuilder b;
        int r = b.addExternal(reinterpret_cast<const void *>(&vonkStackProbe), "r");
        int f = b.declareFunction("f");
        int k = b.addConstant(valueOf(type, 1), "k");
        b.beginFunction(f);
        // One argument more than the registers take: six for integers and eight for floats.
        b.addCall(r, std::vector<int>(type == Val::FLOAT ? 9 : 7, k), -1);
        b.endFunction();
        IM_PixmathCode code;
        EXPECT_FALSE(IM_PixmathEmitter().link(b, code));
        // After a failed link no entry point is given out, so a caller that tests the pointer
        // cannot run a partial program.
        EXPECT_EQ(code.getFunction(f), nullptr);
    }
    // A local of another function's frame.
    {
        IM_PixmathCodeBuilder b;
        int f1 = b.declareFunction("f1");
        // Added while f1 is the function declared last. The builder accepts its use in f2, so it
        // is the emitter that has to notice that the slot lies in another frame.
        int l1 = b.addLocal(Val::INT32, "l1");
        int f2 = b.declareFunction("f2");
        b.beginFunction(f1);
        b.endFunction();
        b.beginFunction(f2);
        b.addInstruction(Ins::ADD, l1, l1, l1);
        b.endFunction();
        ASSERT_FALSE(b.hasFailed());
        IM_PixmathCode code;
        EXPECT_FALSE(IM_PixmathEmitter().link(b, code));
    }
    // A frame too large for a thread's stack.
    {
        IM_PixmathCodeBuilder b;
        int f = b.declareFunction("f");
        b.beginFunction(f);
        // At 8 bytes a slot, 131073 locals need 1048584 bytes, one slot more than 1 MiB.
        for (int k = 0; k < (1 << 17) + 1; ++k)
            b.addLocal(Val::INT32, "l");
        b.endFunction();
        IM_PixmathCode code;
        EXPECT_FALSE(IM_PixmathEmitter().link(b, code));
    }
    // A failed builder, and the process-wide switch.
    IM_PixmathCodeBuilder failed;
    // Ending a function that was never begun puts the builder into its failed state.
    failed.endFunction();
    IM_PixmathCode none;
    EXPECT_FALSE(IM_PixmathEmitter().link(failed, none));
    EXPECT_EQ(none.getCodeSize(), 0u);

    // A valid program that is linked again under each condition below, so the refusals come from
    // the switch or the forced failure and not from the program.
    IM_PixmathCodeBuilder b;
    int f = b.declareFunction("f");
    b.beginFunction(f);
    b.endFunction();
    IM_PixmathEmitter::setEnabled(false);
    IM_PixmathCode off;
    EXPECT_FALSE(IM_PixmathEmitter().link(b, off));
    IM_PixmathEmitter::setEnabled(true);
    // Makes each system step fail in turn, mapping the pages and then changing their protection.
    // The link has to answer false for both, which lets callers fall back to the interpreter. The
    // forced failure is cleared each time, as it would otherwise hit later links.
    for (auto failure : {OS_ExecMemory::FAIL_MAP, OS_ExecMemory::FAIL_PROTECT})
    {
        OS_ExecMemory::setForcedFailure(failure);
        IM_PixmathCode code;
        EXPECT_FALSE(IM_PixmathEmitter().link(b, code));
        OS_ExecMemory::setForcedFailure(OS_ExecMemory::FAIL_NONE);
    }
}

namespace {

// The protection of the mapping that holds the address, as the system
// lists it ("r-x", "rw-", ...); empty when none holds it.
std::string
protection(const void *address)
{
    std::ifstream maps("/proc/self/maps");
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    for (std::string line; std::getline(maps, line);)
    {
        unsigned long long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%llx-%llx %4s", &from, &to, perms) == 3 && at >= from &&
            at < to)
            return std::string(perms, 3);
    }
    return "";
}

} // namespace

// The operand numbers handed out by the builder stay the keys into the linked code: findData,
// setValue and getValue take those of data, getFunction those of functions.
TEST(IMPixmathCode, DataFunctionsAndValues)
{
    IM_PixmathCodeBuilder b;
    int k = b.addConstant(Val::int32(5), "k");
    int g = b.addGlobal(Val::uint8(2), "g");
    int fl = b.addConstant(Val::float32(1.5f), "f");
    int r = b.addExternal(reinterpret_cast<const void *>(&XprMaxF), "max");
    int f = b.declareFunction("f");
    b.beginFunction(f);
    int out = b.addParameter(Val::POINTER, "out");
    b.addInstruction(Ins::STORE, g, out, -1);
    b.endFunction();
    IM_PixmathCode code;
    ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
    // The constants and the call table lie together on read-only pages;
    // the global on writable pages of its own after them.
    const unsigned char *base = static_cast<const unsigned char *>(code.findData(k));
    // k fills bytes 0 to 3, the float 4 to 7 and the routine's address starts at 8, aligned to its
    // size. g was added between k and the float yet takes no room here, because globals are laid
    // out apart.
    EXPECT_EQ(static_cast<const unsigned char *>(code.findData(fl)) - base, 4);
    EXPECT_EQ(static_cast<const unsigned char *>(code.findData(r)) - base, 8);
    EXPECT_EQ(protection(code.getFunction(f)), "r-x");
    EXPECT_EQ(protection(code.findData(k)), "r--");
    EXPECT_EQ(protection(code.findData(r)), "r--");
    EXPECT_EQ(protection(code.findData(g)), "rw-");
    // Constants lie on read-only pages, so the call has to refuse; an attempted write would fault.
    EXPECT_FALSE(code.setValue(k, int32_t(6)));
    EXPECT_EQ(code.getFunction(g), nullptr);
    EXPECT_EQ(code.getFunction(r), nullptr);
    EXPECT_NE(code.getFunction(f), nullptr);
    EXPECT_EQ(code.findData(f), nullptr);

    // The emitted function reads g from memory each time it runs. A value set after linking is
    // therefore what it stores: 9, not the initial 2.
    EXPECT_TRUE(code.setValue(g, uint8_t(9)));
    uint8_t v = 0;
    EXPECT_TRUE(code.getValue(g, v));
    EXPECT_EQ(v, 9);
    uint8_t seen = 0;
    reinterpret_cast<OutFunction>(code.getFunction(f))(&seen);
    EXPECT_EQ(seen, 9);
    // No data, or data of another width: false, nothing written.
    int32_t untouched = 77;
    EXPECT_FALSE(code.setValue(f, int32_t(1)));
    EXPECT_FALSE(code.getValue(f, untouched));
    // The global is one byte wide, and a 4-byte write would spill into whatever follows it.
    EXPECT_FALSE(code.setValue(g, int32_t(1)));
    EXPECT_EQ(untouched, 77);

    // Growing by 3 bytes with a granule of 8 gives 8. The second argument of the emit calls is a
    // repeat count, and words go out lowest byte first, so 0x01020304 appears as 4, 3, 2, 1,
    // twice.
    IM_PixmathCode grown;
    grown.setGranule(8);
    grown.growData(3);
    EXPECT_EQ(grown.getDataSize(), 8u);
    grown.emitWords(0x01020304, 2);
    grown.emitBytes(0xC3, 2);
    EXPECT_EQ(grown.getCodeBytes(), (std::vector<uint8_t>{4, 3, 2, 1, 4, 3, 2, 1, 0xC3, 0xC3}));
}

using IMTest::ImgPtr;

// Runs whole expressions on 9x5 images of three channels, once as machine code and once
// interpreted, on top of the module set-up of its base.
class IMPixmathEmit : public IMTest::ModuleTest
{
protected:
    // Runs even when an ASSERT left the test early, between switching something off and restoring
    // it. Without it, one failure would change what later tests run.
    void TearDown() override
    {
        IM_PixmathEmitter::setEnabled(true);
        OS_ExecMemory::setForcedFailure(OS_ExecMemory::FAIL_NONE);
        IMTest::ModuleTest::TearDown();
    }

    // The expression over an image of the depth, and whether it ran as
    // machine code; null when it does not compile.
    ImgPtr run(const std::string &text, int depth, const IM_Img *input, bool *emitted)
    {
        // The operation is reference counted, so it is given up by decRef at the end and not
        // deleted.
        IM_Pixmath *op = new IM_Pixmath;
        op->setBitDepth(depth);
        op->setResolution(9, 5);
        op->setInputRegions({IM_Region(9, 5)});
        ImgPtr result;
        // The emitted flag is written only when the text compiles; otherwise the caller's value
        // stays as it was.
        if (op->compile(text.c_str()))
        {
            *emitted = op->isEmitted();
            // The image has the same depth as the operation, which execute requires. If the run
            // fails the pointer is reset, so null stands for both a failed compile and a failed
            // run.
            result = ImgPtr(new IM_Img(IM_ImgDesc(IM_Region(9, 5), depth, 3), "r"));
            if (!op->execute(result.get(), {const_cast<IM_Img *>(input)}))
                result.reset();
        }
        IM_Op::decRef(op);
        return result;
    }

    static ImgPtr input(int depth)
    {
        ImgPtr in(new IM_Img(IM_ImgDesc(IM_Region(9, 5), depth, 3), "in"));
        unsigned char *bytes = static_cast<unsigned char *>(in->getData());
        // Fills the raw bytes with a repeatable pattern. For floats every fourth byte, the highest
        // on this platform, is 0x3F, which keeps each sample from 0.5 to just below 2 and rules
        // out NaN and infinity in the input.
        for (size_t i = 0, n = size_t(in->getDataSize()); i < n; ++i)
            bytes[i] = depth == IM_BitDepth::FLOAT32 ? uint8_t(i % 4 == 3 ? 0x3F : i * 53) : uint8_t(i * 37);
        return in;
    }
};

// A random expression of the language over the pixel's coordinates, its
// inputs and the runtime functions, mixing integer and float values.
std::string
randomExpression(std::mt19937 &rng, int depth)
{
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    // The leaves include values that strain conversions and comparisons: a negative zero, 1e30,
    // the NaN of sqrt(-1) and the largest int, along with reads that fall outside the input at its
    // edges.
    static const char *leaves[] = {"x", "y", "c", "X", "Y", "Z", "0", "1", "-1", "2.5", "0.5", "-0.0",
                                   "255", "65535", "1e30", "sqrt(-1)", "7", "3", "{1, x, y, c}",
                                   "{1, x + 0.5, y - 0.5, c}", "2147483647", "[1]", "[1, x + 1, y - 1, c]"};
    static const char *binary[] = {" + ", " - ", " * ", " / ", " % ", " < ", " > ", " == ",
                                   " != ", " <= ", " >= ", " && ", " || "};
    static const char *calls[] = {"sin", "abs", "sqrt", "odd", "sign", "max", "min", "clamp",
                                  "wrap", "hypot", "pow"};
    // A leaf ends the recursion at depth 0, and one time in four before that, so the size of the
    // text stays bounded.
    if (depth <= 0 || pick(4) == 0)
        return leaves[pick(int(sizeof leaves / sizeof leaves[0]))];
    switch (pick(4))
    {
    case 0:
        return "(" + randomExpression(rng, depth - 1) + binary[pick(13)] + randomExpression(rng, depth - 1) + ")";
    case 1:
    {
        // The argument count has to match the function: three for clamp and wrap, two for max,
        // min, hypot and pow, one for the rest. A text with odd parses but does not compile, which
        // tests that both ways refuse it.
        std::string name = calls[pick(11)];
        int n = name == "clamp" || name == "wrap" ? 3 : name == "max" || name == "min" || name == "hypot" || name == "pow" ? 2 : 1;
        std::string text = name + "(";
        for (int i = 0; i < n; ++i)
            text += (i ? ", " : "") + randomExpression(rng, depth - 1);
        return text + ")";
    }
    case 2:
        // Entries 5 to 10 of the operators are the six comparisons, so the condition in front of
        // the question mark is a comparison at its top level.
        return "(" + randomExpression(rng, depth - 1) + binary[5 + pick(6)] + randomExpression(rng, depth - 1) +
               " ? " + randomExpression(rng, depth - 1) + " : " +
               randomExpression(rng, depth - 1) + ")";
    default:
        return "-" + randomExpression(rng, depth - 1);
    }
}

TEST_F(IMPixmathEmit, RandomExpressionsMatchTheInterpreter)
{
    std::mt19937 rng(77);
    int compiled = 0;
    for (int i = 0; i < 300; ++i)
    {
        std::string text = randomExpression(rng, 4);
        for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
        {
            ImgPtr in = input(depth);
            // Each flag starts at the opposite of what is expected below, so a run that did not
            // set it would be noticed.
            bool emitted = false, interpreted = true;
            ImgPtr a = run(text, depth, in.get(), &emitted);
            IM_PixmathEmitter::setEnabled(false);
            ImgPtr b = run(text, depth, in.get(), &interpreted);
            IM_PixmathEmitter::setEnabled(true);
            // Switching the emitter off must not change which texts are accepted. Those refused
            // both ways, such as a remainder of floats, are skipped.
            ASSERT_EQ(bool(a), bool(b)) << text;
            if (!a)
                continue;
            ++compiled;
            EXPECT_TRUE(emitted);
            EXPECT_FALSE(interpreted);
            ASSERT_EQ(IMTest::bytesOf(*a), IMTest::bytesOf(*b)) << text;
        }
    }
    // Of 900 attempts many do not compile. The bound guards against the test passing with hardly
    // anything compared.
    EXPECT_GT(compiled, 350);
}

// Takes the image made by machine code as the reference, then makes the emitter unusable in three
// ways: by its switch, by a failed mapping and by a failed change of protection. Compiling has to
// succeed each time and yield the same bytes, with any number of workers.
TEST_F(IMPixmathEmit, FallbackGivesTheSameImage)
{
    const char *text = "sin(x * 40) * 0.5 + {1, x + 0.25, y - 0.5, c} * 0.25 + [1, x + 1, y, c] + y % 3";
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        ImgPtr in = input(IM_BitDepth::FLOAT32);
        bool emitted = false;
        ImgPtr reference = run(text, IM_BitDepth::FLOAT32, in.get(), &emitted);
        ASSERT_TRUE(reference);
        EXPECT_TRUE(emitted);
        for (int way = 0; way < 3; ++way)
        {
            if (way == 0)
                IM_PixmathEmitter::setEnabled(false);
            else
                OS_ExecMemory::setForcedFailure(way == 1 ? OS_ExecMemory::FAIL_MAP : OS_ExecMemory::FAIL_PROTECT);
            // The flag is still true from the reference run, so the false expected below has to
            // come from this run. The switches are restored before anything is asserted, so a
            // failure cannot carry them into the next way.
            ImgPtr r = run(text, IM_BitDepth::FLOAT32, in.get(), &emitted);
            IM_PixmathEmitter::setEnabled(true);
            OS_ExecMemory::setForcedFailure(OS_ExecMemory::FAIL_NONE);
            ASSERT_TRUE(r) << way;
            EXPECT_FALSE(emitted) << way;
            EXPECT_EQ(IMTest::bytesOf(*r), IMTest::bytesOf(*reference)) << way << " with " << workers;
        }
    }
}

// Expressions whose float values stay in registers across reads that fall
// to the routine (outside the window, a missing image, a channel it does
// not have), calls, conditionals and more values than registers; reads of
// a fixed row and of a changing one. Both windows of the result, the
// input's and one shifted half outside it, at every depth.
TEST_F(IMPixmathEmit, RegistersAndFixedRowsMatchTheInterpreter)
{
    static const char *texts[] = {
        "x * 0.5 + [1] * 0.25 + y * 0.125 - x * 0.5",
        "(x * 0.5) * ([1] + [2]) - (y * 0.25) / ([1] + 1)",
        "((x + 0.5) * (y + 0.25)) + ((x * 2.5) - (y * 1.5)) * (([1] + 0.5) * ([1, x, 2, c] - 0.25)) + "
        "(((x + 1.5) * (y + 2.5)) - ((x - 3.5) * (y - 4.5))) / (((c + 0.5) * (c + 1.5)) + ((x + 0.75) * (y + 0.125)))",
        "(x > 3 ? [1] * 2 : y * 0.5 + [1]) + x * 0.25",
        "sin(x * 10) + [1] * abs(y - 2.5) + max([1], 0.25) * (x * 0.5)",
        "[1, x, y, c + 2] * 0.5 + [1, x, y, c - 1] + x * 0.5",
        "[6] + [0] + x * 0.5 + [1, x, 40, c] + [1, x, 2, c] * 0.5 + [1, x, -3, c]",
        "[1, x + 1, y - 1, c] * 0.5 + [1, x - 1, y + 1, c] + y * 0.25",
        "[1] * 0.5 + x * 0.25 + [1] * [1]",
    };
    for (const char *text : texts)
        for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
            for (int shift : {0, 1})
            {
                ImgPtr in = input(depth);
                std::vector<uint8_t> bytes[2];
                for (int way = 0; way < 2; ++way)
                {
                    IM_PixmathEmitter::setEnabled(way == 0);
                    // Whether a program is emitted is settled when it compiles, so each way needs
                    // an operation of its own, compiled after the switch is set.
                    IM_Pixmath *op = new IM_Pixmath;
                    op->setBitDepth(depth);
                    op->setResolution(9, 5);
                    // Two inputs are declared and the second is passed as null, so reads of image
                    // 2 find a number in range but nothing connected.
                    op->setInputRegions({IM_Region(9, 5), IM_Region()});
                    ASSERT_TRUE(op->compile(text)) << text;
                    EXPECT_EQ(op->isEmitted(), way == 0) << text;
                    IM_Region window(9, 5);
                    // Shifted, the result covers columns -4 to 4 and rows 3 to 7, while the input
                    // has 0 to 8 and 0 to 4. Columns 0 to 4 of rows 3 and 4 overlap, so one run
                    // has current-pixel reads both inside and outside the window.
                    window.setX(shift ? -4 : 0);
                    window.setY(shift ? 3 : 0);
                    IM_Img result(IM_ImgDesc(window, depth, 3), "r");
                    EXPECT_TRUE(op->execute(&result, {in.get(), nullptr})) << text;
                    bytes[way] = IMTest::bytesOf(result);
                    IM_Op::decRef(op);
                }
                IM_PixmathEmitter::setEnabled(true);
                EXPECT_EQ(bytes[0], bytes[1]) << text << " at depth " << depth << " shift " << shift;
            }
}

// Pixel reads of a builder program at rows that are a parameter the
// function changes between its reads, a parameter it keeps and a
// constant; a read never reached touches no records, even null ones; and
// the registers a function keeps a row's window in come back to the
// caller unchanged.
TEST_F(IMPixmathEmit, FixedRowReadsOfBuilderPrograms)
{
    IM_Img in(IM_ImgDesc(IM_Region(4, 3), IM_BitDepth::FLOAT32, 2), "in");
    // Every sample gets a value of its own, so a read from a wrong place cannot pass by chance.
    // Column 1, row 1, channel 1 holds 8 + 3 + 0.5 = 11.5.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4 * 2; ++i)
            static_cast<float *>(in.getLineAddr(row))[i] = float(row * 8 + i) + 0.5f;
    IM_PixmathImage record;
    record.set(&in);
    // The programs below hold the address of this object as a constant, so it must stay in place
    // until the last of them has run.
    IM_PixmathImages images;
    images.setInputs(&record, 1);

    // f(out, y): reads (1, y) and (2, 1), y + 1, reads (1, y) and (2, 1).
    IM_PixmathCodeBuilder b;
    int f = b.declareFunction("f");
    int records = b.addConstant(Val::pointer(&images), "images");
    int one = b.addConstant(Val::int32(1), "1");
    int two = b.addConstant(Val::int32(2), "2");
    int zero = b.addConstant(Val::int32(0), "0");
    int four = b.addConstant(Val::int32(4), "4");
    b.beginFunction(f);
    int out = b.addParameter(Val::POINTER, "out");
    int y = b.addParameter(Val::INT32, "y");
    std::vector<int> read;
    for (int k = 0; k < 4; ++k)
    {
        int p = b.addLocal(Val::FLOAT, "p");
        bool moving = k % 2 == 0;
        // The braces give image number, column, row and channel. Even turns read column 1 at the
        // row in the parameter and odd turns column 2 at the constant row 1.
        b.addPixel(Ins::GET_PIXEL, records, Val::FLOAT, {one, moving ? one : two, moving ? y : one, zero}, p);
        read.push_back(p);
        if (k == 1)
            b.addInstruction(Ins::ADD, y, one, y);
    }
    for (int p : read)
    {
        b.addInstruction(Ins::STORE, p, out, -1);
        b.addInstruction(Ins::ADD, out, four, out);
    }
    b.endFunction();
    ASSERT_FALSE(b.hasFailed());
    IM_PixmathInterp interp;
    IM_PixmathCode code;
    ASSERT_TRUE(interp.link(b));
    ASSERT_TRUE(IM_PixmathEmitter().link(b, code));
    // Each call reads row and row + 1 of an image with rows 0 to 2. At -2 and 3 both lie outside,
    // at -1 and 2 just one of them does, so both kinds of read occur in one call.
    for (int row = -2; row <= 3; ++row)
    {
        // The buffers start with different values, so a store missing from both back ends would
        // still show as a difference.
        float emitted[4] = {-1, -1, -1, -1}, interpreted[4] = {-2, -2, -2, -2};
        reinterpret_cast<void (*)(void *, int)>(code.getFunction(f))(emitted, row);
        void *p = interpreted;
        // The row travels as its 32-bit pattern in a 64-bit word, so -2 arrives with the upper
        // half clear.
        uint64_t args[2] = {0, uint32_t(row)};
        std::memcpy(&args[0], &p, sizeof p);
        interp.run(f, args, 2);
        EXPECT_EQ(0, std::memcmp(emitted, interpreted, sizeof emitted)) << "row " << row;
    }
    // The channel after the first row's changes with y: not a copy of the
    // first read.
    {
        float v[4];
        reinterpret_cast<void (*)(void *, int)>(code.getFunction(f))(v, 0);
        // From row 0 the first read gives 2.5 and the third, one row down, 10.5. The two reads at
        // the fixed row both give 12.5.
        EXPECT_NE(v[0], v[2]);
        EXPECT_EQ(v[1], v[3]);
    }

    // A read behind a jump over it, of null records; then a read whose
    // window the function keeps in registers, called with known values in
    // every register the caller counts on.
    IM_PixmathCodeBuilder g;
    int h = g.declareFunction("h");
    int nowhere = g.addConstant(Val::pointer(nullptr), "none");
    int somewhere = g.addConstant(Val::pointer(&images), "images");
    int k1 = g.addConstant(Val::int32(1), "1");
    int k0 = g.addConstant(Val::int32(0), "0");
    g.beginFunction(h);
    int dest = g.addParameter(Val::POINTER, "out");
    int skipped = g.addLocal(Val::FLOAT, "skipped");
    int taken = g.addLocal(Val::FLOAT, "taken");
    int over = g.addLabel("over");
    g.addInstruction(Ins::JUMP, over, -1, -1);
    // This read is linked but never run. Were its row's window looked up ahead of time, for
    // instance at the function's entry, the null records would be read and the call would crash.
    g.addPixel(Ins::GET_PIXEL, nowhere, Val::FLOAT, {k1, k0, k0, k0}, skipped);
    g.placeLabel(over);
    g.addPixel(Ins::GET_PIXEL, somewhere, Val::FLOAT, {k1, k1, k1, k1}, taken);
    g.addInstruction(Ins::STORE, taken, dest, -1);
    g.endFunction();
    ASSERT_FALSE(g.hasFailed());
    IM_PixmathCode gcode;
    ASSERT_TRUE(IM_PixmathEmitter().link(g, gcode));
    float got = -1;
    // A result of 0 means RBX and R12 to R15 all came back as they were. The function has to save
    // the ones it borrows for the window and restore them before it returns.
    EXPECT_EQ(vonkCalleeSavedProbe(reinterpret_cast<void (*)(void *)>(gcode.getFunction(h)), &got), 0);
    EXPECT_EQ(got, static_cast<const float *>(in.getLineAddr(1))[1 * 2 + 1]);
}

} // namespace
