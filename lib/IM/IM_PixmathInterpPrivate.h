#ifndef IM_PixmathInterpPrivate_h
#define IM_PixmathInterpPrivate_h

// The names the pixel expression interpreter's source files share: the
// linked operation codes, the pixel instructions, the call shapes and the
// linked operation itself.

#include "IM_PixmathInstruction.h"
#include "IM_PixmathInterp.h"
#include "IM_PixmathOperand.h"
#include "IM_PixmathValue.h"

#include <cstdint>

typedef IM_PixmathInstruction Ins;
typedef IM_PixmathOperand Opd;
typedef IM_PixmathValue Val;

namespace {

enum Code : uint16_t
{
    OP_END,
    OP_COPY,      // bit copy of the destination's width (same type, or narrowing)
    OP_COPY4,
    OP_I32_TO_F,
    OP_F_TO_I32,
    OP_F_TO_U8,
    OP_F_TO_U16,
    OP_CONVERT,   // any other conversion
    OP_ADD_I32,
    OP_SUB_I32,
    OP_MUL_I32,
    OP_DIV_I32,
    OP_MOD_I32,
    OP_AND_I32,
    OP_OR_I32,
    OP_XOR_I32,
    OP_ADD_F,
    OP_SUB_F,
    OP_MUL_F,
    OP_DIV_F,
    OP_NEG_F,
    OP_ADD_P,
    OP_SUB_P,
    OP_INT,       // any other integer operation (sub-opcode in op)
    OP_LOAD,
    OP_STORE,
    OP_JUMP,
    OP_JLT_I32,
    OP_JLE_I32,
    OP_JNE_I32,
    OP_JCMP_I,    // integer comparison at the type's width (sub-opcode in op)
    OP_JCMP_F,
    OP_CALL,
    OP_RETURN,
    OP_STORE1,
    OP_STORE2,
    OP_STORE4,
    OP_PIXEL      // a pixel instruction (which one and its type in sub)
};

// The pixel instructions by opcode and channel type.
enum Pixel : int32_t
{
    PX_GET8, PX_GET16, PX_GETF,
    PX_BILINEAR8, PX_BILINEAR16, PX_BILINEARF,
    PX_SET8, PX_SET16, PX_SETF
};

enum Shape : uint16_t
{
    SH_F_F,
    SH_I_I,
    SH_F_I,
    SH_FF_F,
    SH_II_I,
    SH_FFF_F,
    SH_III_I,
    SH_FFF_I,
    SH_FFFF_F,
    SH_PIIII_I,
    SH_PIIII_F,
    SH_PIFFI_F,
    SH_PIIII_V,
    SH_PIIIF_V
};

} // namespace

struct IM_PixmathInterp::Op
{
    uint16_t code = OP_END;
    uint8_t typeA = 0;
    uint8_t typeC = 0;
    int32_t sub = 0;     // opcode of generic operations, shape of calls
    uint32_t a = 0;      // arena offsets
    uint32_t b = 0;      // (the routine's index for a call)
    uint32_t c = 0;
    uint32_t extra = 0;  // jump target, first argument of a call or pixel instruction
};

#endif
