/*
 * Runs one function of a laid-out expression program and returns its result as raw 64 bits. Each
 * call builds its own memory block, copies the program's data and then the arguments into it, and
 * steps through the operation array until the end operation leaves. Operations name their operands
 * by byte offset into that block, and the small read and write helpers move values in and out by
 * type. Outside routines and pixel functions get their arguments through a separate list of
 * offsets.
 */
#include "IM_PixmathInterp.h"

#include "IM_PixmathImages.h"
#include "IM_PixmathInterpPrivate.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

bool isSigned(int type) { return type == Val::INT8 || type == Val::INT16 || type == Val::INT32; }

// The integer at p of the type, extended to 64 bits by its signedness.
int64_t readInt(const unsigned char *p, int type)
{
    switch (type)
    {
    case Val::UINT8: return *p;
    case Val::INT8: return int8_t(*p);
    case Val::UINT16: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case Val::INT16: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case Val::UINT32: { uint32_t v; std::memcpy(&v, p, 4); return v; }
    case Val::INT32: { int32_t v; std::memcpy(&v, p, 4); return v; }
    default: { uint64_t v; std::memcpy(&v, p, 8); return int64_t(v); }
    }
}

// The integer at p, sign-extended from the type's width: integer
// comparisons are signed whatever the type.
int64_t readSigned(const unsigned char *p, int type)
{
    // Only the width matters here: UINT32 4294967295 comes out as -1 and compares below 0, where
    // readInt would give 4294967295.
    switch (Val::widthOf(type))
    {
    case 1: return int8_t(*p);
    case 2: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case 4: { int32_t v; std::memcpy(&v, p, 4); return v; }
    default: { int64_t v; std::memcpy(&v, p, 8); return v; }
    }
}

// The low bytes of v, at the type's width.
void writeInt(unsigned char *p, int type, int64_t v)
{
    // The first bytes of u are its low bytes on a little-endian machine, which this copy relies
    // on. Higher bits are dropped, so 300 written as UINT8 leaves 44.
    uint64_t u = uint64_t(v);
    std::memcpy(p, &u, size_t(Val::widthOf(type)));
}

inline float readF(const unsigned char *p) { float v; std::memcpy(&v, p, 4); return v; }
inline int32_t readI(const unsigned char *p) { int32_t v; std::memcpy(&v, p, 4); return v; }
inline void writeF(unsigned char *p, float v) { std::memcpy(p, &v, 4); }
inline void writeI(unsigned char *p, int32_t v) { std::memcpy(p, &v, 4); }

// Float to 32-bit int as the processor converts: to the nearest, ties to
// even; out of range and NaN give the most negative int.
inline int32_t floatToInt32(float v)
{
    // 2147483648.0f is the first float past the int range, and NaN fails both tests. In the
    // default rounding mode 2.5 gives 2 and 3.5 gives 4.
    if (v >= -2147483648.0f && v < 2147483648.0f)
        return int32_t(std::nearbyint(v));
    return INT32_MIN;
}

inline int16_t floatToInt16(float v)
{
    // The bounds differ because ties go to even: -32768.5 rounds to -32768 and fits, while 32767.5
    // would round to 32768.
    if (v >= -32768.5f && v < 32767.5f)
    {
        float r = std::nearbyint(v);
        if (r >= -32768.0f && r <= 32767.0f)
            return int16_t(r);
    }
    return INT16_MIN;
}

// The integer quotient or remainder of the type, defined where the
// processor would trap.
int64_t divide(int64_t a, int64_t b, bool remainder)
{
    if (b == 0)
        return 0;
    // The lowest 64-bit value divided by -1 overflows, so the quotient is a wrapping unsigned
    // negation. For 32-bit operands INT32_MIN / -1 becomes 2147483648 here, and the caller's cast
    // brings it back to INT32_MIN.
    if (b == -1)
        return remainder ? 0 : int64_t(0ull - uint64_t(a));
    return remainder ? a % b : a / b;
}

bool compare(int opcode, int64_t a, int64_t b)
{
    switch (opcode)
    {
    case Ins::JUMP_EQ: return a == b;
    case Ins::JUMP_NE: return a != b;
    case Ins::JUMP_GE: return a >= b;
    case Ins::JUMP_GT: return a > b;
    case Ins::JUMP_LE: return a <= b;
    default: return a < b;
    }
}

bool compareF(int opcode, float a, float b)
{
    // With a NaN on either side JUMP_NE holds and the other comparisons fail, so a jump cannot be
    // replaced by the negation of its opposite.
    switch (opcode)
    {
    case Ins::JUMP_EQ: return a == b;
    case Ins::JUMP_NE: return a != b;
    case Ins::JUMP_GE: return a >= b;
    case Ins::JUMP_GT: return a > b;
    case Ins::JUMP_LE: return a <= b;
    default: return a < b;
    }
}

} // namespace

uint64_t
IM_PixmathInterp::run(int function, const uint64_t *args, int count, bool *ok) const
{
    // A null args is accepted when the function takes no parameters. The failure value 0 can also
    // be a true result, so a caller tells the two apart by ok.
    auto fit = myFunctions.find(function);
    if (fit == myFunctions.end() || count != fit->second.parameters || (count && !args))
    {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    const Function &f = fit->second;

    // A frame of its own for every call: zeroed slots, then the data.
    std::vector<uint64_t> words((myArenaSize + 7) / 8 + 1, 0);
    // Words instead of bytes give the block 8-byte alignment, and the extra word keeps it
    // non-empty at size 0: an arena of 20 bytes gets 3 + 1 words.
    unsigned char *m = reinterpret_cast<unsigned char *>(words.data());
    if (!myData.empty())
        std::memcpy(m + myDataBase, myData.data(), myData.size());
    // An argument takes a full 8-byte slot whatever its type, so the third one lies at frameOffset
    // + 16.
    for (int i = 0; i < count; ++i)
        std::memcpy(m + f.frameOffset + 8 * size_t(i), &args[i], 8);

    uint64_t returned = 0;
    const Op *ops = myOps.data();
    const uint32_t *argOffsets = myArgs.data();
    void (*const *routines)() = myRoutines.data();
    const Op *op = ops + f.firstOp;

    // Threaded dispatch: every operation ends with a jump of its own to the
    // next one, which the processor predicts far better than one shared
    // jump.
    static const void *const theTargets[] = {
        &&L_END,     &&L_COPY,    &&L_COPY4,   &&L_I32_TO_F, &&L_F_TO_I32, &&L_F_TO_U8,
        &&L_F_TO_U16, &&L_CONVERT, &&L_ADD_I32, &&L_SUB_I32, &&L_MUL_I32, &&L_DIV_I32,
        &&L_MOD_I32, &&L_AND_I32, &&L_OR_I32,  &&L_XOR_I32,  &&L_ADD_F,   &&L_SUB_F,
        &&L_MUL_F,   &&L_DIV_F,   &&L_NEG_F,   &&L_ADD_P,    &&L_SUB_P,   &&L_INT,
        &&L_LOAD,    &&L_STORE,   &&L_JUMP,    &&L_JLT_I32,  &&L_JLE_I32, &&L_JNE_I32,
        &&L_JCMP_I,  &&L_JCMP_F,  &&L_CALL,    &&L_RETURN,   &&L_STORE1,  &&L_STORE2,
        &&L_STORE4,  &&L_PIXEL,
    };
    // The table is indexed by operation code, so its order has to follow the OP_ enumeration; this
    // check covers the count and cannot notice two swapped entries.
    static_assert(sizeof(theTargets) / sizeof(theTargets[0]) == OP_PIXEL + 1, "every operation");
// op moves on before the jump, so inside an operation's code the current one is op[-1], as the
// macros below assume. Locals in those blocks should stay trivially destructible, since a computed
// goto is no dependable way to run destructors.
#define IMPX_NEXT() goto *theTargets[(op++)->code]
// extra is the target's index in the whole operation array, not a distance: with extra 12 a taken
// jump continues at ops[12].
#define IMPX_JUMP(cond) do { if (cond) op = ops + op[-1].extra; IMPX_NEXT(); } while (0)
#define A (m + op[-1].a)
#define B (m + op[-1].b)
#define C (m + op[-1].c)
#define O (op[-1])

    IMPX_NEXT();

L_END:
    return returned;
L_COPY:
    std::memcpy(C, A, size_t(Val::widthOf(O.typeC)));
    IMPX_NEXT();
L_COPY4:
    std::memcpy(C, A, 4);
    IMPX_NEXT();
L_I32_TO_F:
    writeF(C, float(readI(A)));
    IMPX_NEXT();
L_F_TO_I32:
    writeI(C, floatToInt32(readF(A)));
    IMPX_NEXT();
L_F_TO_U8:
    *C = uint8_t(floatToInt32(readF(A)));
    IMPX_NEXT();
L_F_TO_U16:
{
    uint16_t v = uint16_t(floatToInt32(readF(A)));
    std::memcpy(C, &v, 2);
    IMPX_NEXT();
}
L_CONVERT:
    if (O.typeA == Val::FLOAT)
    {
        float v = readF(A);
        // INT16 has its own range check: 40000.0 gives -32768, while the low half of the 32-bit
        // result would be -25536.
        if (O.typeC == Val::INT16)
            writeInt(C, O.typeC, floatToInt16(v));
        else
            writeInt(C, O.typeC, floatToInt32(v));
    }
    else
    {
        int64_t v = readInt(A, O.typeA);
        if (O.typeC == Val::FLOAT)
            writeF(C, float(int32_t(uint32_t(uint64_t(v)))));
        else
            writeInt(C, O.typeC, v);
    }
    IMPX_NEXT();
// Add, subtract and multiply work on unsigned values because signed overflow is undefined:
// 2147483647 + 1 wraps to -2147483648.
L_ADD_I32:
    writeI(C, int32_t(uint32_t(readI(A)) + uint32_t(readI(B))));
    IMPX_NEXT();
L_SUB_I32:
    writeI(C, int32_t(uint32_t(readI(A)) - uint32_t(readI(B))));
    IMPX_NEXT();
L_MUL_I32:
    writeI(C, int32_t(uint32_t(readI(A)) * uint32_t(readI(B))));
    IMPX_NEXT();
L_DIV_I32:
    writeI(C, int32_t(divide(readI(A), readI(B), false)));
    IMPX_NEXT();
L_MOD_I32:
    writeI(C, int32_t(divide(readI(A), readI(B), true)));
    IMPX_NEXT();
L_AND_I32:
    writeI(C, readI(A) & readI(B));
    IMPX_NEXT();
L_OR_I32:
    writeI(C, readI(A) | readI(B));
    IMPX_NEXT();
L_XOR_I32:
    writeI(C, readI(A) ^ readI(B));
    IMPX_NEXT();
L_ADD_F:
    writeF(C, readF(A) + readF(B));
    IMPX_NEXT();
L_SUB_F:
    writeF(C, readF(A) - readF(B));
    IMPX_NEXT();
L_MUL_F:
    writeF(C, readF(A) * readF(B));
    IMPX_NEXT();
L_DIV_F:
    writeF(C, readF(A) / readF(B));
    IMPX_NEXT();
L_NEG_F:
    writeF(C, -readF(A));
    IMPX_NEXT();
// One body serves both codes. The 32-bit offset is sign-extended and counts bytes, so adding -4
// moves the address back by 4.
L_ADD_P:
L_SUB_P:
{
    uint64_t p;
    std::memcpy(&p, A, 8);
    uint64_t d = uint64_t(int64_t(readI(B)));
    p = O.code == OP_ADD_P ? p + d : p - d;
    std::memcpy(C, &p, 8);
    IMPX_NEXT();
}
L_INT:
{
    int64_t a = readInt(A, O.typeA);
    int64_t r = 0;
    switch (O.sub)
    {
    case Ins::NOT: r = ~a; break;
    case Ins::NEGATE: r = int64_t(0ull - uint64_t(a)); break;
    case Ins::SHIFT_LEFT:
    case Ins::SHIFT_RIGHT:
    {
        // The count is taken modulo 32, as the processor does.
        int count2 = *B & 31;
        // Right shifts copy the sign bit for signed types and bring in zeros for the others: by 1,
        // INT8 -8 gives -4 and UINT8 200 gives 100.
        if (O.sub == Ins::SHIFT_LEFT)
            r = int64_t(uint64_t(a) << count2);
        else if (isSigned(O.typeA))
            r = readSigned(A, O.typeA) >> count2;
        else
            r = int64_t(uint64_t(a) >> count2);
        break;
    }
    default:
    {
        // The second operand is read as typeC, the result's type, so its slot must hold a value of
        // that type.
        int64_t b = readInt(B, O.typeC);
        switch (O.sub)
        {
        case Ins::ADD: r = int64_t(uint64_t(a) + uint64_t(b)); break;
        case Ins::SUB: r = int64_t(uint64_t(a) - uint64_t(b)); break;
        case Ins::MUL: r = int64_t(uint64_t(a) * uint64_t(b)); break;
        case Ins::DIV: r = divide(a, b, false); break;
        case Ins::MOD: r = divide(a, b, true); break;
        case Ins::AND: r = a & b; break;
        case Ins::OR: r = a | b; break;
        default: r = a ^ b; break;
        }
    }
    }
    writeInt(C, O.typeC, r);
    IMPX_NEXT();
}
L_LOAD:
{
    unsigned char *p;
    std::memcpy(&p, A, sizeof p);
    std::memcpy(C, p, size_t(Val::widthOf(O.typeC)));
    IMPX_NEXT();
}
// Slot C is an input here: it holds the address to write to, while A supplies the value and the
// width. STORE1, STORE2 and STORE4 do the same with a fixed width.
L_STORE:
{
    unsigned char *p;
    std::memcpy(&p, C, sizeof p);
    std::memcpy(p, A, size_t(Val::widthOf(O.typeA)));
    IMPX_NEXT();
}
L_STORE1:
{
    unsigned char *p;
    std::memcpy(&p, C, sizeof p);
    *p = *A;
    IMPX_NEXT();
}
L_STORE2:
{
    unsigned char *p;
    std::memcpy(&p, C, sizeof p);
    std::memcpy(p, A, 2);
    IMPX_NEXT();
}
L_STORE4:
{
    unsigned char *p;
    std::memcpy(&p, C, sizeof p);
    std::memcpy(p, A, 4);
    IMPX_NEXT();
}
L_JUMP:
    IMPX_JUMP(true);
L_JLT_I32:
    IMPX_JUMP(readI(A) < readI(B));
L_JLE_I32:
    IMPX_JUMP(readI(A) <= readI(B));
L_JNE_I32:
    IMPX_JUMP(readI(A) != readI(B));
L_JCMP_I:
    IMPX_JUMP(compare(O.sub, readSigned(A, O.typeA), readSigned(B, O.typeA)));
L_JCMP_F:
    IMPX_JUMP(compareF(O.sub, readF(A), readF(B)));
L_CALL:
{
    const Op &call = O;
    // extra is where this call's argument offsets start in the shared list; b is an index into the
    // routine table, not an offset into the block.
    const uint32_t *arg = argOffsets + call.extra;
    auto F = [&](int k) { return readF(m + arg[k]); };
    auto I = [&](int k) { return readI(m + arg[k]); };
    auto P = [&](int k) { void *p; std::memcpy(&p, m + arg[k], sizeof p); return p; };
    auto storeI = [&](int32_t v) { writeInt(m + call.c, call.typeC, v); };
    auto storeF = [&](float v) { writeF(m + call.c, v); };
    // Routines are kept under one plain function pointer type. sub selects the signature to cast
    // back to, which must be the routine's own, as a call through another type is undefined.
    void (*fn)() = routines[call.b];
    switch (call.sub)
    {
    case SH_F_F: storeF(reinterpret_cast<float (*)(float)>(fn)(F(0))); break;
    case SH_I_I: storeI(reinterpret_cast<int (*)(int)>(fn)(I(0))); break;
    case SH_F_I: storeI(reinterpret_cast<int (*)(float)>(fn)(F(0))); break;
    case SH_FF_F: storeF(reinterpret_cast<float (*)(float, float)>(fn)(F(0), F(1))); break;
    case SH_II_I: storeI(reinterpret_cast<int (*)(int, int)>(fn)(I(0), I(1))); break;
    case SH_FFF_F:
        storeF(reinterpret_cast<float (*)(float, float, float)>(fn)(F(0), F(1), F(2)));
        break;
    case SH_III_I:
        storeI(reinterpret_cast<int (*)(int, int, int)>(fn)(I(0), I(1), I(2)));
        break;
    case SH_FFF_I:
        storeI(reinterpret_cast<int (*)(float, float, float)>(fn)(F(0), F(1), F(2)));
        break;
    case SH_FFFF_F:
        storeF(reinterpret_cast<float (*)(float, float, float, float)>(fn)(F(0), F(1), F(2), F(3)));
        break;
    case SH_PIIII_I:
        storeI(reinterpret_cast<int (*)(void *, int, int, int, int)>(fn)(P(0), I(1), I(2), I(3), I(4)));
        break;
    case SH_PIIII_F:
        storeF(reinterpret_cast<float (*)(void *, int, int, int, int)>(fn)(P(0), I(1), I(2), I(3), I(4)));
        break;
    case SH_PIFFI_F:
        storeF(reinterpret_cast<float (*)(void *, int, float, float, int)>(fn)(P(0), I(1), F(2), F(3), I(4)));
        break;
    case SH_PIIII_V:
        reinterpret_cast<void (*)(void *, int, int, int, int)>(fn)(P(0), I(1), I(2), I(3), I(4));
        break;
    case SH_PIIIF_V:
        reinterpret_cast<void (*)(void *, int, int, int, float)>(fn)(P(0), I(1), I(2), I(3), F(4));
        break;
    default:
        break;
    }
    IMPX_NEXT();
}
L_PIXEL:
{
    const Op &pixel = O;
    const uint32_t *arg = argOffsets + pixel.extra;
    const IM_PixmathImages *images;
    std::memcpy(&images, A, sizeof images);
    auto F = [&](int k) { return readF(m + arg[k]); };
    auto I = [&](int k) { return readI(m + arg[k]); };
    unsigned char *r = m + pixel.c;
    switch (pixel.sub)
    {
    // Integer pixels are fetched as ints, but bilinear samples are floats for all three storage
    // types. The setters take the new value as their fourth argument and leave the result slot
    // untouched.
    case PX_GET8: writeI(r, IMpixmathGetPix<uint8_t>(images, I(0), I(1), I(2), I(3))); break;
    case PX_GET16: writeI(r, IMpixmathGetPix<uint16_t>(images, I(0), I(1), I(2), I(3))); break;
    case PX_GETF: writeF(r, IMpixmathGetPix<float>(images, I(0), I(1), I(2), I(3))); break;
    case PX_BILINEAR8: writeF(r, IMpixmathBilinear<uint8_t>(images, I(0), F(1), F(2), I(3))); break;
    case PX_BILINEAR16: writeF(r, IMpixmathBilinear<uint16_t>(images, I(0), F(1), F(2), I(3))); break;
    case PX_BILINEARF: writeF(r, IMpixmathBilinear<float>(images, I(0), F(1), F(2), I(3))); break;
    case PX_SET8: IMpixmathSetPix<uint8_t>(images, I(0), I(1), I(2), I(3)); break;
    case PX_SET16: IMpixmathSetPix<uint16_t>(images, I(0), I(1), I(2), I(3)); break;
    default: IMpixmathSetPix<float>(images, I(0), I(1), I(2), F(3)); break;
    }
    IMPX_NEXT();
}
L_RETURN:
    // A sub other than 0 marks a return without a value, which yields 0. Unused high bytes stay
    // zero, so an INT32 of -1 comes back as 4294967295. Execution then runs on to the next
    // operation; END is what leaves.
    returned = 0;
    if (O.sub == 0)
        std::memcpy(&returned, C, size_t(Val::widthOf(O.typeC)));
    IMPX_NEXT();

#undef IMPX_NEXT
#undef IMPX_JUMP
#undef A
#undef B
#undef C
#undef O
}
