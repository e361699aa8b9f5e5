#ifndef IM_PixmathEmitterPrivate_h
#define IM_PixmathEmitterPrivate_h

// The names the pixel expression code emitter's source files share: the
// registers, the argument conventions, the template ids and the encoding
// helpers.

#include "IM_PixmathCode.h"
#include "IM_PixmathInstruction.h"
#include "IM_PixmathTemplate.h"

#include <cstdint>
#include <cstring>

typedef IM_PixmathInstruction Ins;
typedef IM_PixmathOperand Opd;
typedef IM_PixmathTemplate Tpl;
typedef IM_PixmathValue Val;

namespace {

enum Register
{
    RAX = 0,
    RCX = 1,
    RDX = 2,
    RBX = 3,
    AH = 4, // 8-bit, without a REX prefix
    RSI = 6,
    RDI = 7,
    R8 = 8,
    R9 = 9,
    R12 = 12,
    R13 = 13
};

// The callee-saved registers a function may use, saved by its prologue:
// RBX and R13 for the operands it keeps there, R12, R14 and R15 for the
// window of a pixel read.
const int theSavedRegisters[] = {3, 12, 13, 14, 15};
const int SAVED_REGISTERS = 5;

// The 64-bit C convention's argument registers, in order.
const int theIntegerArguments[] = {RDI, RSI, RDX, RCX, R8, R9};
const int MAX_INTEGER_ARGUMENTS = 6;
const int MAX_FLOAT_ARGUMENTS = 8;
// The largest frame the code may take on the calling thread's stack; a
// program that needs more runs in the interpreter, whose frames are on the
// heap.
const int MAX_FRAME_SLOTS = (1 << 20) / 8;

// Template ids.
enum Id
{
    T_ADD = 0, T_SUB = 1, T_XOR = 2, T_OR = 3, T_AND = 4, T_MOV = 5, T_CMP = 6,
    T_MUL = 8, T_DIV = 9, T_XCHG = 10, T_NEG = 11, T_NOT = 12, T_IMUL = 13, T_IDIV = 14,
    T_SHL = 15, T_SHR = 16, T_SAR = 17,
    T_JMP = 18, T_JB = 19, T_JAE = 20, T_JE = 21, T_JNE = 22, T_JL = 23, T_JGE = 24,
    T_JLE = 25, T_JG = 26, T_CALL = 29,
    T_CBW = 30, T_CWD = 31, T_CDQ = 32, T_CWDE = 33,
    T_MOVSS_LOAD = 50, T_MOVSS_STORE = 51, T_ADDSS = 52, T_SUBSS = 53, T_MULSS = 54,
    T_DIVSS = 55, T_CVTSI2SS = 56, T_CVTSS2SI = 57, T_UCOMISS = 58, T_JP = 59, T_JA = 60,
    T_MOVZX8 = 61, T_MOVZX16 = 62, T_MOVSX8 = 63, T_MOVSX16 = 64
};

inline bool isSignedType(int type) { return type == Val::INT8 || type == Val::INT16 || type == Val::INT32; }

inline void
put32(unsigned char *p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

// The prefixes of a width: 66 for 16 bits, then REX (W for 64 bits, R for
// registers 8 to 15).
static inline void
prefixes(IM_PixmathCode *code, int width, int reg)
{
    if (width == 2)
        code->emitBytes(0x66, 1);
    uint8_t rex = uint8_t(0x40 | (width == 8 ? 8 : 0) | (reg >= 8 ? 4 : 0));
    if (rex != 0x40)
        code->emitBytes(rex, 1);
}

} // namespace

#endif
