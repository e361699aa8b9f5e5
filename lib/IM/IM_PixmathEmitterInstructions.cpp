#include "IM_PixmathEmitter.h"

#include "IM_PixmathCode.h"
#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathEmitterPrivate.h"
#include "IM_PixmathImages.h"
#include "IM_PixmathInstruction.h"

#include <cstring>

bool
IM_PixmathEmitter::emitInstruction(const Ins &ins, size_t index, const Function &)
{
    int a = ins.myA, b = ins.myB, c = ins.myC;
    int n = int(myOperands.size());
    auto valid = [n](int x) { return x >= 0 && x < n; };
    switch (ins.myOpcode)
    {
    case Ins::NOP:
    case Ins::ARGUMENT:
    case Ins::BEGIN:
        return true;
    case Ins::PLACE:
        myOperands[size_t(c)].mySlot = int(myCode->getCodeSize());
        forgetRegisters(); // reached by jumps too
        return true;
    case Ins::JUMP:
        emitOperand(T_JMP, c);
        return true;
    case Ins::CALL:
        return emitCall(ins, index);
    case Ins::GET_PIXEL:
    case Ins::BILINEAR:
    case Ins::SET_PIXEL:
        return emitPixel(ins, index);
    case Ins::RETURN:
        if (c == -1)
            emitRegisters(T_XOR, RAX, RAX);
        else if (!valid(c))
            return false;
        else if (widthOf(c) == 8)
            emitLoad(T_MOV, c, RAX);
        else
            emitWiden(c, RAX, false), (void)0;
        if (c != -1 && widthOf(c) < 4 && isSignedType(typeOf(c)))
        {
            // The result's own bits, not its sign: zero above its width.
            if (widthOf(c) == 1)
                bytes({0x0F, 0xB6, 0xC0}); // movzx eax, al
            else
                bytes({0x0F, 0xB7, 0xC0}); // movzx eax, ax
        }
        bytes({0x48, 0x89});
        emitFrameSlot(RAX, myReturnSlot);
        return true;
    default:
        break;
    }

    if (!valid(a) || !valid(c))
        return false;
    int type = typeOf(c);
    switch (ins.myOpcode)
    {
    case Ins::MOVE:
        return emitMove(a, c);
    case Ins::SHIFT_LEFT:
    case Ins::SHIFT_RIGHT:
        if (!valid(b))
            return false;
        emitWiden(a, RAX);
        emitLoad(T_MOV, b, RCX); // the count into CL
        bytes({0xD3, uint8_t(ins.myOpcode == Ins::SHIFT_LEFT ? 0xE0
                             : isSignedType(typeOf(a)) ? 0xF8 : 0xE8)});
        emitStore(T_MOV, RAX, c);
        return true;
    case Ins::AND:
    case Ins::OR:
    case Ins::XOR:
        if (!valid(b))
            return false;
        emitLoad(T_MOV, a, RAX);
        emitLoad(ins.myOpcode == Ins::AND ? T_AND : ins.myOpcode == Ins::OR ? T_OR : T_XOR, b, RAX);
        emitStoreEax(c);
        return true;
    case Ins::NOT:
    case Ins::NEGATE:
        if (type == Val::FLOAT)
        {
            // Change of sign: the sign bit flipped, NaN included.
            emitLoad(T_MOV, a, RAX);
            bytes({0x35, 0x00, 0x00, 0x00, 0x80}); // xor eax, 0x80000000
            emitStore(T_MOV, RAX, c);
            return true;
        }
        emitLoad(T_MOV, a, RAX);
        emitStore(T_MOV, RAX, c);
        emitOperand(ins.myOpcode == Ins::NOT ? T_NOT : T_NEG, c);
        return true;
    case Ins::ADD:
    case Ins::SUB:
    case Ins::MUL:
        if (!valid(b))
            return false;
        if (type == Val::FLOAT)
        {
            int r = resultXmm(a, b);
            emitSse(T_MOVSS_LOAD, r, a);
            emitSse(ins.myOpcode == Ins::ADD ? T_ADDSS : ins.myOpcode == Ins::SUB ? T_SUBSS : T_MULSS, r, b);
            emitSse(T_MOVSS_STORE, r, c);
            return true;
        }
        if (type == Val::POINTER)
        {
            // A pointer moved by a signed 32-bit count of bytes.
            if (ins.myOpcode == Ins::MUL)
                return false;
            emitLoad(T_MOV, a, RAX);
            bytes({0x48, 0x63}); // movsxd rcx, [b]
            emitMemory(RCX, b);
            bytes({0x48, uint8_t(ins.myOpcode == Ins::ADD ? 0x01 : 0x29), 0xC8});
            emitStore(T_MOV, RAX, c);
            keepPointer(c);
            return true;
        }
        emitLoad(T_MOV, a, RAX);
        if (ins.myOpcode == Ins::MUL)
            emitOperand(T_IMUL, b); // the low half is the same for mul
        else
            emitLoad(ins.myOpcode == Ins::ADD ? T_ADD : T_SUB, b, RAX);
        emitStoreEax(c);
        return true;
    case Ins::DIV:
    case Ins::MOD:
        if (!valid(b))
            return false;
        if (type == Val::FLOAT)
        {
            if (ins.myOpcode == Ins::MOD)
                return false;
            int r = resultXmm(a, b);
            emitSse(T_MOVSS_LOAD, r, a);
            emitSse(T_DIVSS, r, b);
            emitSse(T_MOVSS_STORE, r, c);
            return true;
        }
        if (type == Val::POINTER)
            return false;
        emitDivide(ins.myOpcode, a, b, c);
        return true;
    case Ins::LOAD:
    {
        emitLoad(T_MOV, a, RAX); // the pointer
        int width = widthOf(c);
        if (width == 2)
            byte(0x66);
        if (width == 8)
            byte(0x48);
        bytes({uint8_t(width == 1 ? 0x8A : 0x8B), 0x00});
        emitStore(T_MOV, RAX, c);
        return true;
    }
    case Ins::STORE:
    {
        if (typeOf(a) == Val::FLOAT)
        {
            int r = floatInRegister(a);
            emitLoad(T_MOV, c, RAX);                       // the pointer
            bytes({0xF3, 0x0F, 0x11, uint8_t(r << 3)}); // movss [rax], xmm
            forgetRegisters(); // it may have written any slot
            keepPointer(c);
            return true;
        }
        emitLoad(T_MOV, a, RCX); // the value
        emitLoad(T_MOV, c, RAX); // the pointer
        int width = widthOf(a);
        if (width == 2)
            byte(0x66);
        if (width == 8)
            byte(0x48);
        bytes({uint8_t(width == 1 ? 0x88 : 0x89), 0x08});
        forgetRegisters();
        keepPointer(c);
        return true;
    }
    case Ins::JUMP_EQ:
    case Ins::JUMP_NE:
    case Ins::JUMP_GE:
    case Ins::JUMP_GT:
    case Ins::JUMP_LE:
    case Ins::JUMP_LT:
        if (!valid(b))
            return false;
        emitCompare(ins.myOpcode, a, b, c);
        return true;
    default:
        return false;
    }
}

bool
IM_PixmathEmitter::emitMove(int a, int c)
{
    int ta = typeOf(a), tc = typeOf(c);
    if (ta == Val::ADDRESS || tc == Val::ADDRESS)
        return false;
    if (ta == tc || (ta != Val::FLOAT && tc != Val::FLOAT && ta != Val::POINTER &&
                     tc != Val::POINTER && widthOf(c) <= widthOf(a)))
    {
        // A bit copy at the destination's width (a float through an XMM
        // register, which then holds the copy).
        if (ta == Val::FLOAT)
        {
            emitSse(T_MOVSS_STORE, floatInRegister(a), c);
            return true;
        }
        if (ta == tc)
            emitLoad(T_MOV, a, RAX);
        else
            emitWiden(a, RAX);
        emitStore(T_MOV, RAX, c);
        return true;
    }
    if (ta == Val::FLOAT)
    {
        emitSse(T_CVTSS2SI, RAX, a);
        if (tc == Val::INT16)
        {
            // Out of the 16-bit range gives -32768.
            bytes({0x0F, 0xBF, 0xC8});                   // movsx ecx, ax
            bytes({0x39, 0xC1});                         // cmp ecx, eax
            bytes({0x74, 0x05});                         // je +5
            bytes({0xB8, 0x00, 0x80, 0xFF, 0xFF});       // mov eax, -32768
        }
        if (tc == Val::POINTER)
            bytes({0x48, 0x63, 0xC0}); // movsxd rax, eax
        emitStore(T_MOV, RAX, c);
        return true;
    }
    if (tc == Val::FLOAT)
    {
        // The low 32 bits of the integer, as a signed int.
        if (ta == Val::POINTER)
        {
            byte(0x8B);
            emitMemory(RAX, a);
        }
        else
            emitWiden(a, RAX);
        // The conversion writes only the low lane of its register: cleared
        // first, it does not wait for the instruction that wrote it last.
        int r = pickXmm();
        bytes({0x0F, 0x57, uint8_t(0xC0 | (r << 3) | r)}); // xorps xmm, xmm
        bytes({0xF3, 0x0F, 0x2A, uint8_t(0xC0 | (r << 3))}); // cvtsi2ss xmm, eax
        setXmm(r, -1);
        emitSse(T_MOVSS_STORE, r, c);
        return true;
    }
    // Integer to integer or pointer: extended by the source's signedness.
    if (ta == Val::POINTER)
        emitLoad(T_MOV, a, RAX);
    else
    {
        emitWiden(a, RAX);
        if (tc == Val::POINTER && isSignedType(ta))
            bytes({0x48, 0x63, 0xC0}); // movsxd rax, eax
    }
    emitStore(T_MOV, RAX, c);
    return true;
}

void
IM_PixmathEmitter::emitDivide(int opcode, int a, int b, int c)
{
    // EAX = a, ECX = b, both widened by their type; a divisor of 0 gives 0
    // and, when signed, one of -1 gives -a with remainder 0 (where the
    // divide instruction would trap).
    bool sign = isSignedType(typeOf(c));
    bool remainder = opcode == Ins::MOD;
    emitWiden(a, RAX);
    emitWiden(b, RCX);
    std::vector<uint8_t> divide;
    if (sign)
        divide = {0x99, 0xF7, 0xF9}; // cdq; idiv ecx
    else
        divide = {0x31, 0xD2, 0xF7, 0xF1}; // xor edx, edx; div ecx
    if (remainder)
        divide.insert(divide.end(), {0x89, 0xD0}); // mov eax, edx
    std::vector<uint8_t> minusOne;
    if (sign)
        minusOne = remainder ? std::vector<uint8_t>{0x31, 0xC0}  // xor eax, eax
                             : std::vector<uint8_t>{0xF7, 0xD8}; // neg eax
    // test ecx, ecx; jz zero
    // [cmp ecx, -1; je minusOne]
    // divide; jmp done
    // [minusOne: ...; jmp done]
    // zero: xor eax, eax
    // done:
    int afterDivide = int(divide.size()) + 2 + (sign ? int(minusOne.size()) + 2 : 0);
    bytes({0x85, 0xC9, 0x74, uint8_t(sign ? 5 + afterDivide : afterDivide)});
    if (sign)
        bytes({0x83, 0xF9, 0xFF, 0x74, uint8_t(divide.size() + 2)});
    for (uint8_t x : divide)
        byte(x);
    bytes({0xEB, uint8_t(sign ? int(minusOne.size()) + 2 + 2 : 2)});
    if (sign)
    {
        for (uint8_t x : minusOne)
            byte(x);
        bytes({0xEB, 0x02});
    }
    bytes({0x31, 0xC0});
    emitStore(T_MOV, RAX, c);
}

void
IM_PixmathEmitter::emitCompare(int opcode, int a, int b, int label)
{
    if (typeOf(a) == Val::FLOAT)
    {
        // ucomiss sets ZF, PF and CF all for an unordered pair, so "above"
        // and "above or equal" are false with a NaN, and equality tests
        // the parity flag too.
        bool swap = opcode == Ins::JUMP_LT || opcode == Ins::JUMP_LE;
        emitSse(T_UCOMISS, floatInRegister(swap ? b : a), swap ? a : b);
        switch (opcode)
        {
        case Ins::JUMP_EQ:
            bytes({0x7A, 0x06}); // jp over the je
            emitOperand(T_JE, label);
            break;
        case Ins::JUMP_NE:
            emitOperand(T_JP, label);
            emitOperand(T_JNE, label);
            break;
        case Ins::JUMP_GT:
        case Ins::JUMP_LT:
            emitOperand(T_JA, label);
            break;
        default:
            emitOperand(T_JAE, label);
            break;
        }
        return;
    }
    // Integers compare signed at their width.
    emitWiden(a, RAX, true);
    if (widthOf(b) == 4 && pinOf(b) >= 0)
        emitFromPin(0x3B, RAX, pinOf(b), 4); // cmp eax, pin
    else if (widthOf(b) == 4)
    {
        byte(0x3B); // cmp eax, [b]
        emitMemory(RAX, b);
    }
    else
    {
        emitWiden(b, RCX, true);
        bytes({0x39, 0xC8}); // cmp eax, ecx
    }
    int id = opcode == Ins::JUMP_EQ ? T_JE : opcode == Ins::JUMP_NE ? T_JNE
           : opcode == Ins::JUMP_GE ? T_JGE : opcode == Ins::JUMP_GT ? T_JG
           : opcode == Ins::JUMP_LE ? T_JLE : T_JL;
    emitOperand(id, label);
}

bool
IM_PixmathEmitter::emitCall(const Ins &ins, size_t index)
{
    const std::vector<Ins> &code = myBuilder->getInstructions();
    int n = int(myOperands.size());
    int routine = ins.myA;
    if (routine < 0 || routine >= n || myOperands[size_t(routine)].myClass != Opd::FUNCTION ||
        typeOf(routine) != Val::ADDRESS || ins.myB < 0)
        return false;
    int integers = 0, floats = 0;
    for (int k = 0; k < ins.myB; ++k)
    {
        size_t j = index + 1 + size_t(k);
        if (j >= code.size() || code[j].myOpcode != Ins::ARGUMENT)
            return false;
        int arg = code[j].myC;
        if (arg < 0 || arg >= n)
            return false;
        int cls = myOperands[size_t(arg)].myClass;
        if (cls == Opd::LABEL || cls == Opd::FUNCTION)
            return false;
        if (typeOf(arg) == Val::FLOAT)
        {
            if (floats >= MAX_FLOAT_ARGUMENTS)
                return false;
            emitSse(T_MOVSS_LOAD, floats++, arg);
        }
        else
        {
            if (integers >= MAX_INTEGER_ARGUMENTS)
                return false;
            emitWiden(arg, theIntegerArguments[integers++]);
        }
    }
    emitOperand(T_CALL, routine);
    forgetRegisters(); // the routine may change every caller-saved register
    int c = ins.myC;
    if (c != -1)
    {
        if (c < 0 || c >= n)
            return false;
        if (typeOf(c) == Val::FLOAT)
            emitSse(T_MOVSS_STORE, 0, c);
        else
            emitStore(T_MOV, RAX, c);
    }
    return true;
}

size_t
IM_PixmathEmitter::emitForwardJump(uint8_t cc)
{
    if (cc)
        bytes({0x0F, cc});
    else
        byte(0xE9);
    size_t field = myCode->getCodeSize();
    myCode->emitWords(0, 1);
    return field;
}

void
IM_PixmathEmitter::patchJump(size_t field)
{
    put32(myCode->getCodeAddress(field), int32_t(myCode->getCodeSize() - (field + 4)));
}
