#include "IM_PixmathInterp.h"

#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathImages.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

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

const struct
{
    const char *signature;
    Shape shape;
} theShapes[] = {
    {"F>F", SH_F_F},         {"I>I", SH_I_I},         {"F>I", SH_F_I},
    {"FF>F", SH_FF_F},       {"II>I", SH_II_I},       {"FFF>F", SH_FFF_F},
    {"III>I", SH_III_I},     {"FFF>I", SH_FFF_I},     {"FFFF>F", SH_FFFF_F},
    {"PIIII>I", SH_PIIII_I}, {"PIIII>F", SH_PIIII_F}, {"PIFFI>F", SH_PIFFI_F},
    {"PIIII>", SH_PIIII_V},  {"PIIIF>", SH_PIIIF_V},
};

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
    if (v >= -2147483648.0f && v < 2147483648.0f)
        return int32_t(std::nearbyint(v));
    return INT32_MIN;
}

inline int16_t floatToInt16(float v)
{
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

IM_PixmathInterp::IM_PixmathInterp() = default;
IM_PixmathInterp::~IM_PixmathInterp() = default;

bool
IM_PixmathInterp::link(const IM_PixmathCodeBuilder &builder)
{
    myOps.clear();
    myArgs.clear();
    myRoutines.clear();
    myData.clear();
    myDataOffsets.clear();
    myDataWidths.clear();
    myFunctions.clear();
    if (builder.hasFailed())
        return false;

    const std::vector<IM_PixmathOperand> &operands = builder.getOperands();
    const std::vector<IM_PixmathInstruction> &code = builder.getInstructions();
    size_t n = operands.size();
    myDataOffsets.assign(n, -1);
    myDataWidths.assign(n, 0);
    myOps.reserve(code.size());

    // Layout: data bytes, and the slot of every parameter and local in the
    // frame of the own function made last before it.
    std::vector<int> owner(n, -1), slot(n, -1);
    std::map<int, std::pair<int, int>> counts; // function -> parameters, locals
    int current = -1;
    for (size_t i = 0; i < n; ++i)
    {
        const IM_PixmathOperand &o = operands[i];
        switch (o.myClass)
        {
        case Opd::GLOBAL:
        case Opd::CONSTANT:
        {
            int width = o.myValue.getWidth();
            myDataOffsets[i] = int(myData.size());
            myDataWidths[i] = width;
            myData.insert(myData.end(), o.myValue.bytes(), o.myValue.bytes() + width);
            break;
        }
        case Opd::FUNCTION:
            if (o.myValue.getType() != Val::ADDRESS)
            {
                current = int(i);
                counts[current] = {0, 0};
            }
            break;
        case Opd::PARAMETER:
        case Opd::LOCAL:
            // A frame slot made before any function belongs to none.
            if (current < 0)
                return false;
            owner[i] = current;
            slot[i] = o.myClass == Opd::PARAMETER ? counts[current].first++ : counts[current].second++;
            break;
        default:
            break;
        }
    }
    std::map<int, size_t> frames;
    size_t arena = 0;
    for (const auto &f : counts)
    {
        frames[f.first] = arena;
        arena += 8 * size_t(f.second.first + f.second.second);
    }
    myDataBase = arena;
    myArenaSize = arena + ((myData.size() + 7) & ~size_t(7));
    if (myArenaSize > UINT32_MAX)
        return false;

    // Arena offsets by operand (the arena is below 4 GB); none for labels
    // and functions.
    const uint32_t none = UINT32_MAX;
    std::vector<uint32_t> offsets(n, none);
    for (size_t i = 0; i < n; ++i)
    {
        const IM_PixmathOperand &o = operands[i];
        if (o.myClass == Opd::GLOBAL || o.myClass == Opd::CONSTANT)
            offsets[i] = uint32_t(myDataBase + size_t(myDataOffsets[i]));
        else if (o.myClass == Opd::PARAMETER)
            offsets[i] = uint32_t(frames[owner[i]] + 8 * size_t(slot[i]));
        else if (o.myClass == Opd::LOCAL)
            offsets[i] = uint32_t(frames[owner[i]] + 8 * size_t(counts[owner[i]].first + slot[i]));
    }
    auto at = [&](int operand, uint32_t &out) {
        if (operand < 0 || size_t(operand) >= n || offsets[size_t(operand)] == none)
            return false;
        out = offsets[size_t(operand)];
        return true;
    };
    auto type = [&](int operand) { return operands[size_t(operand)].myValue.getType(); };

    for (const auto &f : counts)
    {
        uint32_t begin = uint32_t(operands[size_t(f.first)].myValue.getInt32());
        if (begin == 0xFFFFFFFFu)
            continue; // declared, never begun: no code
        if (begin >= code.size() || code[begin].myOpcode != Ins::BEGIN)
            return false;
        Function function;
        function.firstOp = myOps.size();
        function.parameters = f.second.first;
        function.frameOffset = frames[f.first];

        // The last place of every label in this function, by operand.
        std::vector<int32_t> places(n, -1);
        std::vector<std::pair<size_t, int>> jumps;
        size_t i = begin + 1;
        bool ended = false;
        for (; i < code.size() && !ended; ++i)
        {
            const IM_PixmathInstruction &ins = code[i];
            Op op;
            switch (ins.myOpcode)
            {
            case Ins::NOP:
            case Ins::ARGUMENT:
            case Ins::BEGIN:
                continue;
            case Ins::END:
                op.code = OP_END;
                ended = true;
                break;
            case Ins::PLACE:
                if (ins.myC < 0 || size_t(ins.myC) >= n)
                    return false;
                places[size_t(ins.myC)] = int32_t(myOps.size());
                continue;
            case Ins::JUMP:
                op.code = OP_JUMP;
                jumps.emplace_back(myOps.size(), ins.myC);
                break;
            case Ins::MOVE:
            {
                if (!at(ins.myA, op.a) || !at(ins.myC, op.c))
                    return false;
                int ta = type(ins.myA), tc = type(ins.myC);
                op.typeA = uint8_t(ta);
                op.typeC = uint8_t(tc);
                bool intA = ta != Val::FLOAT, intC = tc != Val::FLOAT;
                if (ta == tc)
                    op.code = Val::widthOf(tc) == 4 ? OP_COPY4 : OP_COPY;
                else if (ta == Val::INT32 && tc == Val::FLOAT)
                    op.code = OP_I32_TO_F;
                else if (ta == Val::FLOAT && tc == Val::INT32)
                    op.code = OP_F_TO_I32;
                else if (ta == Val::FLOAT && tc == Val::UINT8)
                    op.code = OP_F_TO_U8;
                else if (ta == Val::FLOAT && tc == Val::UINT16)
                    op.code = OP_F_TO_U16;
                else if (intA && intC && tc != Val::POINTER && Val::widthOf(tc) <= Val::widthOf(ta))
                    op.code = OP_COPY;
                else
                    op.code = OP_CONVERT;
                break;
            }
            case Ins::ADD:
            case Ins::SUB:
            case Ins::MUL:
            case Ins::DIV:
            case Ins::MOD:
            case Ins::AND:
            case Ins::OR:
            case Ins::XOR:
            case Ins::SHIFT_LEFT:
            case Ins::SHIFT_RIGHT:
            {
                if (!at(ins.myA, op.a) || !at(ins.myB, op.b) || !at(ins.myC, op.c))
                    return false;
                int t = type(ins.myC);
                op.typeA = uint8_t(type(ins.myA));
                op.typeC = uint8_t(t);
                op.sub = ins.myOpcode;
                int o = ins.myOpcode;
                if (t == Val::FLOAT)
                {
                    if (o == Ins::ADD) op.code = OP_ADD_F;
                    else if (o == Ins::SUB) op.code = OP_SUB_F;
                    else if (o == Ins::MUL) op.code = OP_MUL_F;
                    else if (o == Ins::DIV) op.code = OP_DIV_F;
                    else return false;
                }
                else if (t == Val::POINTER)
                {
                    if (o == Ins::ADD) op.code = OP_ADD_P;
                    else if (o == Ins::SUB) op.code = OP_SUB_P;
                    else return false;
                }
                else if (t == Val::INT32 && o != Ins::SHIFT_LEFT && o != Ins::SHIFT_RIGHT)
                {
                    op.code = o == Ins::ADD ? OP_ADD_I32 : o == Ins::SUB ? OP_SUB_I32
                            : o == Ins::MUL ? OP_MUL_I32 : o == Ins::DIV ? OP_DIV_I32
                            : o == Ins::MOD ? OP_MOD_I32 : o == Ins::AND ? OP_AND_I32
                            : o == Ins::OR ? OP_OR_I32 : OP_XOR_I32;
                }
                else
                    op.code = OP_INT;
                break;
            }
            case Ins::NOT:
            case Ins::NEGATE:
                if (!at(ins.myA, op.a) || !at(ins.myC, op.c))
                    return false;
                op.typeA = uint8_t(type(ins.myA));
                op.typeC = uint8_t(type(ins.myC));
                op.sub = ins.myOpcode;
                op.code = op.typeC == Val::FLOAT ? OP_NEG_F : OP_INT;
                if (op.typeC == Val::FLOAT && ins.myOpcode != Ins::NEGATE)
                    return false;
                break;
            case Ins::LOAD:
            case Ins::STORE:
                if (!at(ins.myA, op.a) || !at(ins.myC, op.c))
                    return false;
                op.typeA = uint8_t(type(ins.myA));
                op.typeC = uint8_t(type(ins.myC));
                op.code = ins.myOpcode == Ins::LOAD ? OP_LOAD : OP_STORE;
                if (op.code == OP_STORE)
                {
                    // Stores of one pixel's channel, by width.
                    int width = Val::widthOf(op.typeA);
                    op.code = width == 1 ? OP_STORE1 : width == 2 ? OP_STORE2
                            : width == 4 ? OP_STORE4 : OP_STORE;
                }
                break;
            case Ins::JUMP_EQ:
            case Ins::JUMP_NE:
            case Ins::JUMP_GE:
            case Ins::JUMP_GT:
            case Ins::JUMP_LE:
            case Ins::JUMP_LT:
            {
                if (!at(ins.myA, op.a) || !at(ins.myB, op.b))
                    return false;
                int t = type(ins.myA);
                op.typeA = uint8_t(t);
                op.sub = ins.myOpcode;
                if (t == Val::FLOAT)
                    op.code = OP_JCMP_F;
                else if (t == Val::INT32 && ins.myOpcode == Ins::JUMP_LT)
                    op.code = OP_JLT_I32;
                else if (t == Val::INT32 && ins.myOpcode == Ins::JUMP_LE)
                    op.code = OP_JLE_I32;
                else if (t == Val::INT32 && ins.myOpcode == Ins::JUMP_NE)
                    op.code = OP_JNE_I32;
                else
                    op.code = OP_JCMP_I;
                jumps.emplace_back(myOps.size(), ins.myC);
                break;
            }
            case Ins::CALL:
            {
                int routine = ins.myA;
                if (routine < 0 || size_t(routine) >= n ||
                    operands[size_t(routine)].myClass != Opd::FUNCTION ||
                    operands[size_t(routine)].myValue.getType() != Val::ADDRESS)
                    return false;
                op.b = uint32_t(myRoutines.size());
                myRoutines.push_back(
                    reinterpret_cast<void (*)()>(operands[size_t(routine)].myValue.getPointer()));
                op.extra = uint32_t(myArgs.size());
                std::string signature;
                for (int k = 0; k < ins.myB; ++k)
                {
                    size_t j = i + 1 + size_t(k);
                    if (j >= code.size() || code[j].myOpcode != Ins::ARGUMENT)
                        return false;
                    uint32_t offset;
                    if (!at(code[j].myC, offset))
                        return false;
                    myArgs.push_back(offset);
                    int t = type(code[j].myC);
                    signature += t == Val::FLOAT ? 'F' : t == Val::POINTER ? 'P'
                               : (t == Val::INT32 || t == Val::UINT32) ? 'I' : '?';
                }
                signature += '>';
                if (ins.myC != -1)
                {
                    if (!at(ins.myC, op.c))
                        return false;
                    int t = type(ins.myC);
                    op.typeC = uint8_t(t);
                    if (t == Val::POINTER)
                        return false;
                    signature += t == Val::FLOAT ? 'F' : 'I';
                }
                bool found = false;
                for (const auto &s : theShapes)
                {
                    if (signature == s.signature)
                    {
                        op.sub = s.shape;
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return false;
                op.code = OP_CALL;
                break;
            }
            case Ins::GET_PIXEL:
            case Ins::BILINEAR:
            case Ins::SET_PIXEL:
            {
                // The records' pointer in a, the four arguments, the result.
                if (!at(ins.myA, op.a) || type(ins.myA) != Val::POINTER)
                    return false;
                int t = ins.myB;
                int column = t == Val::UINT8 ? 0 : t == Val::UINT16 ? 1 : t == Val::FLOAT ? 2 : -1;
                if (column < 0)
                    return false;
                int sample = t == Val::FLOAT ? Val::FLOAT : Val::INT32;
                int types[5] = {Val::INT32, Val::INT32, Val::INT32, Val::INT32, sample};
                int row = 0;
                if (ins.myOpcode == Ins::BILINEAR)
                {
                    types[1] = types[2] = types[4] = Val::FLOAT;
                    row = 1;
                }
                else if (ins.myOpcode == Ins::SET_PIXEL)
                {
                    types[3] = sample;
                    types[4] = -1;
                    row = 2;
                }
                op.extra = uint32_t(myArgs.size());
                for (size_t k = 0; k < 4; ++k)
                {
                    size_t j = i + 1 + k;
                    uint32_t offset;
                    if (j >= code.size() || code[j].myOpcode != Ins::ARGUMENT ||
                        !at(code[j].myC, offset) || type(code[j].myC) != types[k])
                        return false;
                    myArgs.push_back(offset);
                }
                if (types[4] < 0 ? ins.myC != -1 : !at(ins.myC, op.c) || type(ins.myC) != types[4])
                    return false;
                op.sub = 3 * row + column;
                op.code = OP_PIXEL;
                break;
            }
            case Ins::RETURN:
                op.code = OP_RETURN;
                op.sub = -1;
                if (ins.myC != -1)
                {
                    if (!at(ins.myC, op.c))
                        return false;
                    op.typeC = uint8_t(type(ins.myC));
                    op.sub = 0;
                }
                break;
            default:
                return false;
            }
            myOps.push_back(op);
        }
        if (!ended)
            return false;
        for (const auto &jump : jumps)
        {
            if (jump.second < 0 || size_t(jump.second) >= n || places[size_t(jump.second)] < 0)
                return false; // a label never placed in this function
            myOps[jump.first].extra = uint32_t(places[size_t(jump.second)]);
        }
        myFunctions[f.first] = function;
    }
    return true;
}

bool
IM_PixmathInterp::hasFunction(int function) const
{
    return myFunctions.count(function) != 0;
}

int
IM_PixmathInterp::getDataOffset(int operand) const
{
    if (operand < 0 || size_t(operand) >= myDataOffsets.size())
        return -1;
    return myDataOffsets[size_t(operand)];
}

bool
IM_PixmathInterp::setValue(int operand, const void *bytes, int width)
{
    int offset = getDataOffset(operand);
    if (offset < 0 || myDataWidths[size_t(operand)] != width)
        return false;
    std::memcpy(&myData[size_t(offset)], bytes, size_t(width));
    return true;
}

uint64_t
IM_PixmathInterp::run(int function, const uint64_t *args, int count, bool *ok) const
{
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
    unsigned char *m = reinterpret_cast<unsigned char *>(words.data());
    if (!myData.empty())
        std::memcpy(m + myDataBase, myData.data(), myData.size());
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
    static_assert(sizeof(theTargets) / sizeof(theTargets[0]) == OP_PIXEL + 1, "every operation");
#define IMPX_NEXT() goto *theTargets[(op++)->code]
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
    const uint32_t *arg = argOffsets + call.extra;
    auto F = [&](int k) { return readF(m + arg[k]); };
    auto I = [&](int k) { return readI(m + arg[k]); };
    auto P = [&](int k) { void *p; std::memcpy(&p, m + arg[k], sizeof p); return p; };
    auto storeI = [&](int32_t v) { writeInt(m + call.c, call.typeC, v); };
    auto storeF = [&](float v) { writeF(m + call.c, v); };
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
