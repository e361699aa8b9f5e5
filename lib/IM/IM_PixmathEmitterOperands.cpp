/*
 * Encodes x86-64 instructions from templates and appends them to the code buffer, with operands
 * addressed in memory, through a pinned register or through an XMM register. A store writes the
 * operand's slot and then updates its pin, so the slot stays current and can be read directly.
 * Records of what EAX and the XMM registers hold let later loads be shortened or dropped; they
 * stay true because writes to an operand first forget the old copies. An operand that cannot be
 * encoded sets myRefused while emission carries on.
 */
#include "IM_PixmathEmitter.h"

#include "IM_PixmathCode.h"
#include "IM_PixmathEmitterPrivate.h"
#include "IM_PixmathInstruction.h"

#include <cstring>

void
IM_PixmathEmitter::byte(uint8_t b)
{
    myCode->emitBytes(b, 1);
}

void
IM_PixmathEmitter::bytes(std::initializer_list<uint8_t> list)
{
    for (uint8_t b : list)
        myCode->emitBytes(b, 1);
}

// Notes the position before writing the zero word, so the recorded offset is that of the 32-bit
// field to be filled in for this operand.
void
IM_PixmathEmitter::addFixup(int operand)
{
    myFixups[operand].push_back(myCode->getCodeSize());
    myCode->emitWords(0, 1);
}

// Writes the ModRM byte and a 32-bit displacement, and nothing before them: prefixes and opcode
// must already be out. The low bits 0x05 address relative to RIP, 0x85 relative to RBP. For RCX
// (1) that gives 0x0D for a global and 0x8D for a local. Only the low three bits of reg fit here;
// the fourth belongs in the REX prefix.
void
IM_PixmathEmitter::emitMemory(int reg, int operand)
{
    const Opd &o = myOperands[size_t(operand)];
    switch (o.myClass)
    {
    case Opd::GLOBAL:
    case Opd::CONSTANT:
    case Opd::FUNCTION: // an outside routine's address datum
        if (o.myClass == Opd::FUNCTION && o.myValue.getType() != Val::ADDRESS)
            myRefused = true;
        byte(uint8_t(((reg & 7) << 3) | 0x05));
        addFixup(operand);
        break;
    case Opd::LOCAL:
    case Opd::PARAMETER:
        if (myOwners[size_t(operand)] != myFunction)
            myRefused = true; // a slot of another function's frame
        byte(uint8_t(((reg & 7) << 3) | 0x85));
        addFixup(operand);
        break;
    default:
        myRefused = true; // labels and own functions have no memory
        break;
    }
}

// Like the frame case of emitMemory, but with the displacement already known, so no fixup is
// recorded.
void
IM_PixmathEmitter::emitFrameSlot(int reg, int32_t displacement)
{
    byte(uint8_t(((reg & 7) << 3) | 0x85));
    myCode->emitWords(uint32_t(displacement), 1);
}


void
IM_PixmathEmitter::emitLoad(int id, int operand, int reg)
{
    const Tpl *t = lookup(id, Tpl::ALU);
    if (!t)
        return;
    // Only a plain move can be dropped; any other operation still has to combine the operand with
    // the register.
    if (id == T_MOV && reg == RAX && holdsEax(operand))
        return;
    int width = widthOf(operand);
    if (int pin = pinOf(operand); pin >= 0)
    {
        emitFromPin(uint8_t(t->myOpcode + 3), reg, pin, width);
        return;
    }
    prefixes(myCode, width, reg);
    byte(uint8_t(t->myOpcode + (width == 1 ? 2 : 3)));
    emitMemory(reg, operand);
}

int
IM_PixmathEmitter::pinOf(int operand) const
{
    if (operand < 0)
        return -1;
    if (operand == myPins[0])
        return RBX;
    if (operand == myPins[1])
        return R13;
    return -1;
}

// REX.R extends reg and REX.B extends pin. For a 64-bit mov rax, r13 the bytes are 49 8B C5: 0x40
// + 8 + 1, the opcode, then 0xC0 with 13 & 7 = 5.
void
IM_PixmathEmitter::emitFromPin(uint8_t opcode, int reg, int pin, int width)
{
    // "op reg, pin" in the direction of a load (reg is the destination).
    uint8_t rex = uint8_t(0x40 | (width == 8 ? 8 : 0) | (reg >= 8 ? 4 : 0) | (pin >= 8 ? 1 : 0));
    if (rex != 0x40)
        byte(rex);
    bytes({opcode, uint8_t(0xC0 | ((reg & 7) << 3) | (pin & 7))});
}

void
IM_PixmathEmitter::keepPointer(int operand)
{
    // RAX holds the pointer just used or stored. A frame slot only: no
    // pointer reaches the frame, so a store through one cannot change it.
    int cls = myOperands[size_t(operand)].myClass;
    if (typeOf(operand) != Val::POINTER || (cls != Opd::LOCAL && cls != Opd::PARAMETER))
        return;
    myEaxOperand = operand;
    myEaxAt = myCode->getCodeSize();
}

// The size comparison makes the record good for the very next instruction only: one emitted byte
// of any kind ends it, so code that changes RAX need not clear it.
bool
IM_PixmathEmitter::holdsEax(int operand) const
{
    return operand == myEaxOperand && myCode->getCodeSize() == myEaxAt;
}

void
IM_PixmathEmitter::emitStoreEax(int operand)
{
    emitStore(T_MOV, RAX, operand);
    // Only a 32-bit result: its instruction cleared the upper half of RAX,
    // as loading it again would.
    if (typeOf(operand) == Val::INT32)
    {
        myEaxOperand = operand;
        myEaxAt = myCode->getCodeSize();
    }
}

void
IM_PixmathEmitter::emitStore(int id, int reg, int operand)
{
    const Tpl *t = lookup(id, Tpl::ALU);
    if (!t)
        t = lookup(id, Tpl::EXCHANGE);
    if (!t)
        return;
    // Cached copies are dropped before the slot changes, or a later read would find the old value
    // in a register.
    forget(operand);
    int width = widthOf(operand);
    prefixes(myCode, width, reg);
    byte(uint8_t(t->myOpcode + (width == 1 ? 0 : 1)));
    emitMemory(reg, operand);
    if (int pin = pinOf(operand); pin >= 0)
    {
        // After a move the pin equals reg. Any other operation leaves its result in memory (an
        // exchange even puts the old value in reg), so the pin has to be read back from the slot.
        if (id == T_MOV)
            emitFromPin(0x8B, pin, reg, width); // mov pin, reg
        else
            reloadPin(operand);
    }
}

void
IM_PixmathEmitter::reloadPin(int operand)
{
    int pin = pinOf(operand);
    if (pin < 0)
        return;
    prefixes(myCode, widthOf(operand), pin);
    byte(0x8B);
    emitMemory(pin, operand);
}

void
IM_PixmathEmitter::emitOperand(int id, int operand)
{
    if (const Tpl *t = lookup(id, Tpl::GROUP))
    {
        int width = widthOf(operand);
        if (id == T_CALL)
            width = 4; // FF /2 takes a 64-bit address without REX.W
        if (id == T_NOT || id == T_NEG)
            forget(operand); // changed in its slot
        prefixes(myCode, width, 0);
        byte(uint8_t(t->myOpcode + (width == 1 ? 0 : 1)));
        emitMemory(t->myDigit, operand);
        if (id == T_NOT || id == T_NEG)
            reloadPin(operand);
    }
    else if (const Tpl *b = lookup(id, Tpl::BRANCH))
    {
        // Conditional near jumps have a two-byte opcode beginning with 0F; the unconditional one
        // has a single byte.
        if (id != T_JMP)
            byte(0x0F);
        byte(b->myOpcode);
        addFixup(operand);
    }
}

void
IM_PixmathEmitter::emitPlain(int id)
{
    const Tpl *t = lookup(id, Tpl::PLAIN);
    if (!t)
        return;
    // The 66 prefix selects the 16-bit form of an opcode shared with the 32-bit conversion.
    if (id == T_CBW || id == T_CWD)
        byte(0x66);
    byte(t->myOpcode);
    if (t->mySecond)
        byte(t->mySecond);
}

// The destination is r2, in the r/m field; r1 is the source. With RCX and RAX the second byte is
// 0xC0 + 8 + 0 = 0xC8. No REX is written, so the operation is 32 bits wide and both registers must
// be below 8.
void
IM_PixmathEmitter::emitRegisters(int id, int r1, int r2)
{
    const Tpl *t = lookup(id, Tpl::ALU);
    if (!t)
        return;
    bytes({uint8_t(t->myOpcode + 1), uint8_t(0xC0 + (r1 << 3) + r2)});
}

// Pins are left alone: RBX and R13 are callee-saved and survive a call, while RAX and the XMM
// registers do not.
void
IM_PixmathEmitter::forgetRegisters()
{
    for (int &k : myXmm)
        k = -1;
    myEaxOperand = -1;
}

void
IM_PixmathEmitter::forget(int operand)
{
    // No early exit, since a register-to-register copy in emitSse can leave one operand in several
    // registers.
    for (int &k : myXmm)
        if (k == operand)
            k = -1;
    if (myEaxOperand == operand)
        myEaxOperand = -1;
}

int
IM_PixmathEmitter::xmmHolding(int operand) const
{
    for (int k = 0; k < 8; ++k)
        if (myXmm[k] == operand)
            return k;
    return -1;
}

// Choosing does not reserve: the register counts as free until setXmm names an operand for it.
// Nothing is spilled on eviction, because a recorded operand also has its value in memory.
int
IM_PixmathEmitter::pickXmm(int avoid)
{
    // The lowest free register, else the one unused the longest.
    int best = -1;
    for (int k = 0; k < 8; ++k)
    {
        if (k == avoid)
            continue;
        if (myXmm[k] < 0)
            return k;
        if (best < 0 || myXmmUse[k] < myXmmUse[best])
            best = k;
    }
    return best;
}

void
IM_PixmathEmitter::setXmm(int xmm, int operand)
{
    if (xmm < 0 || xmm >= 8)
        return;
    myXmm[xmm] = operand;
    myXmmUse[xmm] = ++myXmmClock;
}

int
IM_PixmathEmitter::resultXmm(int a, int b)
{
    // In the register of a first source read by this instruction alone;
    // else in a register of its own, so that the sources' registers still
    // hold them.
    int held = xmmHolding(a);
    if (held >= 0 && myReads[size_t(a)] <= 1)
        return held;
    // The second source's register is avoided, as loading the first source there would destroy the
    // second before it is read.
    return pickXmm(xmmHolding(b));
}

int
IM_PixmathEmitter::floatInRegister(int operand)
{
    int k = xmmHolding(operand);
    if (k >= 0)
    {
        myXmmUse[k] = ++myXmmClock;
        return k;
    }
    k = pickXmm();
    emitSse(T_MOVSS_LOAD, k, operand);
    return k;
}

void
IM_PixmathEmitter::emitSse(int id, int xmm, int operand)
{
    const Tpl *t = lookup(id, Tpl::SSE);
    if (!t)
        return;
    // A float source some register holds is read from there; the
    // conversion to an integer names a general register in xmm.
    int held = id == T_MOVSS_STORE ? -1 : xmmHolding(operand);
    if (id == T_MOVSS_LOAD && held == xmm)
    {
        myXmmUse[xmm] = ++myXmmClock;
        return;
    }
    if (id == T_MOVSS_LOAD && held >= 0)
    {
        bytes({0x0F, 0x28, uint8_t(0xC0 | (xmm << 3) | held)}); // movaps xmm, held
        setXmm(xmm, operand);
        return;
    }
    // Other registers may still hold the value from before this store; the storing register is
    // recorded again below.
    if (id == T_MOVSS_STORE)
        forget(operand);
    if (t->mySecond)
        byte(t->mySecond);
    bytes({0x0F, t->myOpcode});
    if (held >= 0)
    {
        byte(uint8_t(0xC0 | ((xmm & 7) << 3) | held));
        myXmmUse[held] = ++myXmmClock;
    }
    else
        emitMemory(xmm, operand);
    switch (id)
    {
    case T_MOVSS_LOAD:
    case T_MOVSS_STORE:
        setXmm(xmm, operand);
        break;
    case T_UCOMISS:
    case T_CVTSS2SI:
        break;
    // The register no longer matches any operand's slot, so it is marked empty. pickXmm may then
    // hand it out, and the result must be stored before another register is picked.
    default: // a result not yet stored
        setXmm(xmm, -1);
        break;
    }
}

// Brings an operand to at least 32 bits. A UINT8 of 0xFF becomes 255, or -1 when signedAlways is
// set; operands of 4 or 8 bytes are loaded unchanged.
void
IM_PixmathEmitter::emitWiden(int operand, int reg, bool signedAlways)
{
    int width = widthOf(operand);
    bool sign = signedAlways || isSignedType(typeOf(operand));
    if (width == 4 && reg == RAX && holdsEax(operand))
        return;
    if (width >= 4)
    {
        if (int pin = pinOf(operand); pin >= 0)
        {
            emitFromPin(0x8B, reg, pin, width);
            return;
        }
        prefixes(myCode, width, reg);
        byte(0x8B);
        emitMemory(reg, operand);
        return;
    }
    int id = width == 1 ? (sign ? T_MOVSX8 : T_MOVZX8) : (sign ? T_MOVSX16 : T_MOVZX16);
    const Tpl *t = lookup(id, Tpl::EXTEND);
    prefixes(myCode, 4, reg);
    bytes({0x0F, t->myOpcode});
    emitMemory(reg, operand);
}
