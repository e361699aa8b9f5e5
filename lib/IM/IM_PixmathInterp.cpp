/*
 * Turns a code builder's program into a flat list of operations whose operands are byte offsets
 * into one arena, function frames first and data bytes behind them. link works in order: it gives
 * operands their slots and data, turns those into arena offsets, then decodes each begun function
 * and fills in its jump targets. The other methods look up or overwrite what link left in the
 * tables, so link comes first. When link returns false, the tables may be partly filled.
 */
#include "IM_PixmathInterp.h"

#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathInterpPrivate.h"

#include <cstring>
#include <string>

namespace {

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

} // namespace

// Defined here because Op is complete only with the private header; the vector of Op cannot be
// built or destroyed from the forward declaration in the public one.
IM_PixmathInterp::IM_PixmathInterp() = default;
IM_PixmathInterp::~IM_PixmathInterp() = default;

bool
IM_PixmathInterp::link(const IM_PixmathCodeBuilder &builder)
{
    // Emptied before the failure test, so nothing of an earlier program survives when the builder
    // has failed.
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
            // Data is packed without alignment: a 1-byte constant followed by a float puts the
            // float at offset 1, so the bytes have to be copied, as setValue does.
            myDataOffsets[i] = int(myData.size());
            myDataWidths[i] = width;
            myData.insert(myData.end(), o.myValue.bytes(), o.myValue.bytes() + width);
            break;
        }
        case Opd::FUNCTION:
            // An outside routine has type ADDRESS and leaves current alone, so slots made after it
            // still go to the own function before it.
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
            // Parameters and locals are numbered apart because they may be made in any mix; locals
            // find their place behind the parameters once the counts are final.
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
    // Frames and rounded data are both multiples of 8, so an accepted arena has at most 4294967288
    // bytes and no offset can equal the none marker below.
    if (myArenaSize > UINT32_MAX)
        return false;

    // Arena offsets by operand (the arena is below 4 GB); none for labels
    // and functions.
    const uint32_t none = UINT32_MAX;
    std::vector<uint32_t> offsets(n, none);
    // In a function with 2 parameters, the local in slot 1 lies 8 * (2 + 1) = 24 bytes into the
    // frame.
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
    // False for -1, a number out of range, a label or a function, so an instruction naming one
    // ends the link.
    auto at = [&](int operand, uint32_t &out) {
        if (operand < 0 || size_t(operand) >= n || offsets[size_t(operand)] == none)
            return false;
        out = offsets[size_t(operand)];
        return true;
    };
    // Does no range check, so at has to accept the operand first.
    auto type = [&](int operand) { return operands[size_t(operand)].myValue.getType(); };

    for (const auto &f : counts)
    {
        // The function operand's value is the index of its BEGIN instruction, or -1 while it has
        // none.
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
        // Operation index and label operand of each jump, resolved after the loop since a label
        // may be placed later than the jump to it.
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
            // ARGUMENTs are read ahead by the call or pixel instruction before them. The continue
            // skips the push below, so these cases yield no operation.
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
                // The label stands for the next operation to be pushed. Instruction indices would
                // not do, as some instructions yield no operation.
                places[size_t(ins.myC)] = int32_t(myOps.size());
                continue;
            case Ins::JUMP:
                op.code = OP_JUMP;
                // This operation is pushed only below, so the present size is the index it will
                // get.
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
                // Equal types and integer narrowing are plain bit copies: INT32 300 into UINT8
                // keeps the low byte, 44. Widening, such as UINT8 to INT32, has to fill the upper
                // bytes and goes to OP_CONVERT, as does a conversion from another type to a
                // pointer.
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
                // Float takes only the four arithmetic opcodes and a pointer only ADD and SUB;
                // anything else on them ends the link.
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
                    // XOR is the one opcode left at the end of the chain, since the case labels
                    // admit no other. INT32 shifts go to OP_INT with the remaining integer types.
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
                    // The width is that of operand a; one other than 1, 2 or 4, such as a
                    // pointer's, keeps OP_STORE.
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
                // LT, LE and NE on INT32 have codes of their own. The other integer comparisons
                // share OP_JCMP_I and are told apart by sub and typeA.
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
                // Only an outside routine, a FUNCTION of type ADDRESS, can be called; the
                // program's own functions are refused.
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
                    // No listed signature contains '?', so a UINT8 argument, for instance, makes
                    // the lookup fail.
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
                    // Refused here because the letter chosen next would pass a pointer off as an
                    // integer.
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
                // Required types of the four arguments, then of the result, as GET_PIXEL has them.
                // The match is strict: UINT32 is refused where a call would accept it.
                int types[5] = {Val::INT32, Val::INT32, Val::INT32, Val::INT32, sample};
                int row = 0;
                if (ins.myOpcode == Ins::BILINEAR)
                {
                    types[1] = types[2] = types[4] = Val::FLOAT;
                    row = 1;
                }
                else if (ins.myOpcode == Ins::SET_PIXEL)
                {
                    // The fourth argument of SET_PIXEL is the value, not the channel, and -1
                    // stands for no result.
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
                // Follows the order of the enum Pixel: BILINEAR on UINT16 gives 3 * 1 + 1 = 4,
                // PX_BILINEAR16. Reordering the enum alone would pick the wrong routine.
                op.sub = 3 * row + column;
                op.code = OP_PIXEL;
                break;
            }
            case Ins::RETURN:
                op.code = OP_RETURN;
                // sub tells a RETURN without a value (-1) from one with a value (0); c cannot,
                // since 0 is a valid arena offset.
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
            // Targets are indices into the whole of myOps, not relative to the function's firstOp.
            myOps[jump.first].extra = uint32_t(places[size_t(jump.second)]);
        }
        // Entered only once its jumps are resolved. A function never begun stays out, so
        // hasFunction is false for it.
        myFunctions[f.first] = function;
    }
    return true;
}

bool
IM_PixmathInterp::hasFunction(int function) const
{
    return myFunctions.count(function) != 0;
}

// The offset counts from the start of myData; in the arena the bytes lie myDataBase further on.
int
IM_PixmathInterp::getDataOffset(int operand) const
{
    if (operand < 0 || size_t(operand) >= myDataOffsets.size())
        return -1;
    return myDataOffsets[size_t(operand)];
}

// Changes the bytes in myData, so another link replaces them with the builder's value. The width
// has to match exactly, and constants are accepted like globals. Since it writes to the linked
// program, it must not overlap a run on another thread.
bool
IM_PixmathInterp::setValue(int operand, const void *bytes, int width)
{
    int offset = getDataOffset(operand);
    if (offset < 0 || myDataWidths[size_t(operand)] != width)
        return false;
    std::memcpy(&myData[size_t(offset)], bytes, size_t(width));
    return true;
}
