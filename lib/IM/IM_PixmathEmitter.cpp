#include "IM_PixmathEmitter.h"

#include "IM_PixmathCode.h"
#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathImages.h"
#include "IM_PixmathInstruction.h"

#include <atomic>
#include <cstddef>
#include <cstring>

typedef IM_PixmathInstruction Ins;
typedef IM_PixmathOperand Opd;
typedef IM_PixmathTemplate Tpl;
typedef IM_PixmathValue Val;

namespace {

std::atomic<bool> theEnabled{true};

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

// The template table, filled before the program's own code runs and only
// read afterwards.
const std::map<int, Tpl> &
templates()
{
    static const std::map<int, Tpl> theTemplates = [] {
        auto t = [](int form, int opcode, int second, int digit) {
            Tpl x;
            x.myForm = form;
            x.myOpcode = uint8_t(opcode);
            x.mySecond = uint8_t(second);
            x.myDigit = uint8_t(digit);
            return x;
        };
        std::map<int, Tpl> m;
        m[T_ADD] = t(Tpl::ALU, 0x00, 0, 0);
        m[T_SUB] = t(Tpl::ALU, 0x28, 0, 0);
        m[T_XOR] = t(Tpl::ALU, 0x30, 0, 0);
        m[T_OR] = t(Tpl::ALU, 0x08, 0, 0);
        m[T_AND] = t(Tpl::ALU, 0x20, 0, 0);
        m[T_MOV] = t(Tpl::ALU, 0x88, 0, 0);
        m[T_CMP] = t(Tpl::ALU, 0x38, 0, 0);
        m[7] = t(Tpl::ALU, 0x10, 0, 0); // adc
        m[T_MUL] = t(Tpl::GROUP, 0xF6, 0, 4);
        m[T_DIV] = t(Tpl::GROUP, 0xF6, 0, 6);
        m[T_XCHG] = t(Tpl::EXCHANGE, 0x86, 0, 0);
        m[T_NEG] = t(Tpl::GROUP, 0xF6, 0, 3);
        m[T_NOT] = t(Tpl::GROUP, 0xF6, 0, 2);
        m[T_IMUL] = t(Tpl::GROUP, 0xF6, 0, 5);
        m[T_IDIV] = t(Tpl::GROUP, 0xF6, 0, 7);
        m[T_SHL] = t(Tpl::GROUP, 0xD2, 0, 4);
        m[T_SHR] = t(Tpl::GROUP, 0xD2, 0, 5);
        m[T_SAR] = t(Tpl::GROUP, 0xD2, 0, 7);
        m[T_JMP] = t(Tpl::BRANCH, 0xE9, 0, 0);
        m[T_JB] = t(Tpl::BRANCH, 0x82, 0, 0);
        m[T_JAE] = t(Tpl::BRANCH, 0x83, 0, 0);
        m[T_JE] = t(Tpl::BRANCH, 0x84, 0, 0);
        m[T_JNE] = t(Tpl::BRANCH, 0x85, 0, 0);
        m[T_JL] = t(Tpl::BRANCH, 0x8C, 0, 0);
        m[T_JGE] = t(Tpl::BRANCH, 0x8D, 0, 0);
        m[T_JLE] = t(Tpl::BRANCH, 0x8E, 0, 0);
        m[T_JG] = t(Tpl::BRANCH, 0x8F, 0, 0);
        m[T_JP] = t(Tpl::BRANCH, 0x8A, 0, 0);
        m[T_JA] = t(Tpl::BRANCH, 0x87, 0, 0);
        m[27] = t(Tpl::GROUP, 0xFE, 0, 6); // push
        m[T_CALL] = t(Tpl::GROUP, 0xFE, 0, 2); // call through a 64-bit address
        m[T_CBW] = t(Tpl::PLAIN, 0x98, 0, 0);
        m[T_CWD] = t(Tpl::PLAIN, 0x99, 0, 0);
        m[T_CDQ] = t(Tpl::PLAIN, 0x99, 0, 0);
        m[T_CWDE] = t(Tpl::PLAIN, 0x98, 0, 0);
        m[34] = t(Tpl::PLAIN, 0x9E, 0, 0); // sahf
        m[T_MOVSS_LOAD] = t(Tpl::SSE, 0x10, 0xF3, 0);
        m[T_MOVSS_STORE] = t(Tpl::SSE, 0x11, 0xF3, 0);
        m[T_ADDSS] = t(Tpl::SSE, 0x58, 0xF3, 0);
        m[T_SUBSS] = t(Tpl::SSE, 0x5C, 0xF3, 0);
        m[T_MULSS] = t(Tpl::SSE, 0x59, 0xF3, 0);
        m[T_DIVSS] = t(Tpl::SSE, 0x5E, 0xF3, 0);
        m[T_CVTSI2SS] = t(Tpl::SSE, 0x2A, 0xF3, 0);
        m[T_CVTSS2SI] = t(Tpl::SSE, 0x2D, 0xF3, 0);
        m[T_UCOMISS] = t(Tpl::SSE, 0x2E, 0x00, 0);
        m[T_MOVZX8] = t(Tpl::EXTEND, 0xB6, 0, 0);
        m[T_MOVZX16] = t(Tpl::EXTEND, 0xB7, 0, 0);
        m[T_MOVSX8] = t(Tpl::EXTEND, 0xBE, 0, 0);
        m[T_MOVSX16] = t(Tpl::EXTEND, 0xBF, 0, 0);
        return m;
    }();
    return theTemplates;
}

// Filled by static initialisation, before any thread starts.
const std::map<int, Tpl> &theTemplateTable = templates();

bool isSignedType(int type) { return type == Val::INT8 || type == Val::INT16 || type == Val::INT32; }

void
put32(unsigned char *p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

} // namespace

void
IM_PixmathEmitter::setEnabled(bool enabled)
{
    theEnabled.store(enabled);
}

bool
IM_PixmathEmitter::isEnabled()
{
    return theEnabled.load();
}

const IM_PixmathTemplate *
IM_PixmathEmitter::lookup(int id, int form)
{
    auto it = theTemplateTable.find(id);
    if (it == theTemplateTable.end() || it->second.myForm != form)
        return nullptr;
    return &it->second;
}

int
IM_PixmathEmitter::typeOf(int operand) const
{
    return myOperands[size_t(operand)].myValue.getType();
}

int
IM_PixmathEmitter::widthOf(int operand) const
{
    return Val::widthOf(typeOf(operand));
}

int32_t
IM_PixmathEmitter::frameDisplacement(int operand) const
{
    const Opd &o = myOperands[size_t(operand)];
    int index = o.mySlot;
    if (o.myClass == Opd::LOCAL)
        index += myFunctions.at(myOwners[size_t(operand)]).parameters;
    return -8 - 8 * index;
}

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

void
IM_PixmathEmitter::addFixup(int operand)
{
    myFixups[operand].push_back(myCode->getCodeSize());
    myCode->emitWords(0, 1);
}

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

void
IM_PixmathEmitter::emitFrameSlot(int reg, int32_t displacement)
{
    byte(uint8_t(((reg & 7) << 3) | 0x85));
    myCode->emitWords(uint32_t(displacement), 1);
}

// The prefixes of a width: 66 for 16 bits, then REX (W for 64 bits, R for
// registers 8 to 15).
static void
prefixes(IM_PixmathCode *code, int width, int reg)
{
    if (width == 2)
        code->emitBytes(0x66, 1);
    uint8_t rex = uint8_t(0x40 | (width == 8 ? 8 : 0) | (reg >= 8 ? 4 : 0));
    if (rex != 0x40)
        code->emitBytes(rex, 1);
}

void
IM_PixmathEmitter::emitLoad(int id, int operand, int reg)
{
    const Tpl *t = lookup(id, Tpl::ALU);
    if (!t)
        return;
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
    forget(operand);
    int width = widthOf(operand);
    prefixes(myCode, width, reg);
    byte(uint8_t(t->myOpcode + (width == 1 ? 0 : 1)));
    emitMemory(reg, operand);
    if (int pin = pinOf(operand); pin >= 0)
    {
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
    if (id == T_CBW || id == T_CWD)
        byte(0x66);
    byte(t->myOpcode);
    if (t->mySecond)
        byte(t->mySecond);
}

void
IM_PixmathEmitter::emitRegisters(int id, int r1, int r2)
{
    const Tpl *t = lookup(id, Tpl::ALU);
    if (!t)
        return;
    bytes({uint8_t(t->myOpcode + 1), uint8_t(0xC0 + (r1 << 3) + r2)});
}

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
    default: // a result not yet stored
        setXmm(xmm, -1);
        break;
    }
}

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

bool
IM_PixmathEmitter::link(const IM_PixmathCodeBuilder &builder, IM_PixmathCode &code)
{
    if (builder.hasFailed() || !isEnabled())
        return false;
    myBuilder = &builder;
    myCode = &code;
    myOperands = builder.getOperands();
    forgetRegisters();
    // The routine of every pixel instruction, called through an address
    // datum of its own like an outside routine.
    myPixelRoutines.clear();
    for (const Ins &ins : builder.getInstructions())
    {
        if (ins.myOpcode != Ins::GET_PIXEL && ins.myOpcode != Ins::BILINEAR &&
            ins.myOpcode != Ins::SET_PIXEL)
            continue;
        const void *address = IMpixmathPixelRoutine(ins.myOpcode, ins.myB);
        int key = ins.myOpcode * 256 + ins.myB;
        if (!address || myPixelRoutines.count(key))
            continue;
        Opd routine;
        routine.myClass = Opd::FUNCTION;
        routine.myValue = Val::address(address);
        myPixelRoutines[key] = int(myOperands.size());
        myOperands.push_back(routine);
    }
    myOwners.assign(myOperands.size(), -1);
    myLabelFunction.assign(myOperands.size(), -1);
    myFunctions.clear();
    myFixups.clear();
    myRefused = false;

    bool ok = true;
    // Layout pass. The data the code only reads comes first and is sealed
    // with the code: the constants and the addresses it calls through.
    for (size_t i = 0; i < myOperands.size(); ++i)
    {
        Opd &o = myOperands[i];
        if (o.myClass == Opd::CONSTANT ||
            (o.myClass == Opd::FUNCTION && o.myValue.getType() == Val::ADDRESS))
            code.allocateData(int(i), o);
    }
    code.markReadOnlyData();
    std::vector<int> order;
    int current = -1;
    for (size_t i = 0; i < myOperands.size() && ok; ++i)
    {
        Opd &o = myOperands[i];
        switch (o.myClass)
        {
        case Opd::GLOBAL:
            code.allocateData(int(i), o);
            break;
        case Opd::CONSTANT:
            break;
        case Opd::FUNCTION:
            if (o.myValue.getType() == Val::ADDRESS)
                break; // the address the code calls through: placed above
            else
            {
                current = int(i);
                myFunctions[current].number = current;
                order.push_back(current);
            }
            break;
        case Opd::LOCAL:
        case Opd::PARAMETER:
            if (current < 0)
            {
                ok = false; // a frame slot of no function
                break;
            }
            myOwners[i] = current;
            o.mySlot = o.myClass == Opd::LOCAL ? myFunctions[current].locals++
                                              : myFunctions[current].parameters++;
            break;
        default:
            break;
        }
    }

    // Code pass.
    for (size_t k = 0; k < order.size() && ok; ++k)
    {
        Function &f = myFunctions[order[k]];
        Opd &fo = myOperands[size_t(f.number)];
        code.setFunctionOffset(f.number, fo);
        myFunction = f.number;
        ok = emitFunction(f) && !myRefused;
    }
    myFunction = -1;

    // Fixup pass, at the addresses where code and data will run.
    if (ok)
        ok = code.place();
    for (auto it = myFixups.begin(); ok && it != myFixups.end(); ++it)
    {
        const Opd &o = myOperands[size_t(it->first)];
        for (size_t p : it->second)
        {
            unsigned char *field = code.getCodeAddress(p);
            intptr_t target = 0;
            switch (o.myClass)
            {
            case Opd::LOCAL:
            case Opd::PARAMETER:
                put32(field, frameDisplacement(it->first));
                continue;
            case Opd::LABEL:
                target = intptr_t(code.getCodeAddress(size_t(o.mySlot)));
                break;
            default: // globals, constants, routine addresses: data
                target = intptr_t(code.getDataAddress(size_t(o.mySlot)));
                break;
            }
            put32(field, int32_t(target - (intptr_t(field) + 4)));
        }
    }
    if (ok)
        ok = code.seal();
    if (!ok)
        code.clear();

    myFixups.clear();
    myPixelRoutines.clear();
    myOperands.clear();
    myOwners.clear();
    myLabelFunction.clear();
    myFunctions.clear();
    myBuilder = nullptr;
    myCode = nullptr;
    return ok;
}

bool
IM_PixmathEmitter::emitFunction(const Function &function)
{
    const std::vector<Ins> &code = myBuilder->getInstructions();
    uint32_t begin = uint32_t(myOperands[size_t(function.number)].myValue.getInt32());
    if (begin == 0xFFFFFFFFu)
        return true; // declared, never begun: no code
    if (begin >= code.size() || code[begin].myOpcode != Ins::BEGIN)
        return false;

    Function f = function;
    myStubs.clear();
    forgetRegisters();
    std::vector<int> jumps;
    size_t end = begin + 1;
    for (; end < code.size() && code[end].myOpcode != Ins::END; ++end)
    {
        const Ins &ins = code[end];
        if (ins.myOpcode == Ins::RETURN)
            f.returns = true;
        if (ins.myOpcode >= Ins::JUMP && ins.myOpcode <= Ins::JUMP_LT)
            jumps.push_back(ins.myC);
        if (ins.myOpcode == Ins::PLACE)
        {
            int label = ins.myC;
            if (label < 0 || size_t(label) >= myOperands.size())
                return false;
            if (myLabelFunction[size_t(label)] >= 0 && myLabelFunction[size_t(label)] != f.number)
                return false; // one label placed in two functions
            myLabelFunction[size_t(label)] = f.number;
        }
    }
    if (end >= code.size())
        return false; // never ended
    for (int label : jumps)
        if (label < 0 || size_t(label) >= myOperands.size() ||
            myLabelFunction[size_t(label)] != f.number)
            return false; // a jump to a label not placed in this function

    // Prologue: frame of 8-byte slots (parameters, locals, then the result
    // when the function returns one), rounded so that RSP stays 16-byte
    // aligned at every call.
    int slots = f.parameters + f.locals + (f.returns ? 1 : 0);
    // Then five slots for each hoisted pixel read: its row's address, the
    // window's left edge and width, the channel count and whether they
    // were filled.
    myHoists.clear();
    std::vector<bool> written(myOperands.size(), false);
    myReads.assign(myOperands.size(), 0);
    for (size_t i = begin + 1; i < end; ++i)
    {
        const Ins &ins = code[i];
        // Sources (more, never fewer: some b fields are counts or types).
        bool readsC = ins.myOpcode == Ins::ARGUMENT || ins.myOpcode == Ins::STORE ||
                      ins.myOpcode == Ins::RETURN;
        for (int x : {ins.myA, ins.myB, readsC ? ins.myC : -1})
            if (x >= 0 && size_t(x) < myReads.size())
                ++myReads[size_t(x)];
        bool reads = ins.myOpcode == Ins::ARGUMENT || ins.myOpcode == Ins::STORE ||
                     ins.myOpcode == Ins::RETURN || ins.myOpcode == Ins::SET_PIXEL ||
                     (ins.myOpcode >= Ins::PLACE && ins.myOpcode <= Ins::JUMP_LT);
        if (!reads && ins.myC >= 0 && size_t(ins.myC) < written.size())
            written[size_t(ins.myC)] = true;
    }
    for (size_t i = begin + 1; i < end; ++i)
    {
        const Ins &ins = code[i];
        if (ins.myOpcode != Ins::GET_PIXEL || i + 4 >= end)
            continue;
        int records = ins.myA, image = code[i + 1].myC, row = code[i + 3].myC;
        auto constant = [&](int x) {
            return x >= 0 && size_t(x) < myOperands.size() && myOperands[size_t(x)].myClass == Opd::CONSTANT;
        };
        bool invariant = constant(row) ||
                         (row >= 0 && size_t(row) < myOperands.size() &&
                          myOperands[size_t(row)].myClass == Opd::PARAMETER &&
                          myOwners[size_t(row)] == f.number && !written[size_t(row)]);
        if (!constant(records) || !constant(image) || !invariant)
            continue;
        bool known = false;
        for (const Hoist &h : myHoists)
            known = known || (h.records == records && h.image == image && h.row == row && h.type == ins.myB);
        if (known)
            continue;
        Hoist h;
        h.records = records;
        h.image = image;
        h.row = row;
        h.type = ins.myB;
        h.slots = -8 - 8 * slots;
        slots += 5;
        // The first one keeps its row, width and channel count in R12, R14
        // and R15 instead, saved by the prologue.
        h.inRegisters = myHoists.empty();
        myHoists.push_back(h);
        if (slots > MAX_FRAME_SLOTS)
            return false;
    }
    // In a function with a loop, the first two integer or pointer frame
    // slots that step themselves (v = v + ...) also live in RBX and R13:
    // every store to them writes the register too, so that reading them
    // does not wait for the store of the step before.
    myPins[0] = myPins[1] = -1;
    {
        bool loops = false;
        std::vector<bool> placed(myOperands.size(), false);
        int pins = 0;
        for (size_t i = begin + 1; i < end; ++i)
        {
            const Ins &ins = code[i];
            if (ins.myOpcode == Ins::PLACE && ins.myC >= 0 && size_t(ins.myC) < placed.size())
                placed[size_t(ins.myC)] = true;
            if (ins.myOpcode >= Ins::JUMP && ins.myOpcode <= Ins::JUMP_LT && ins.myC >= 0 &&
                size_t(ins.myC) < placed.size() && placed[size_t(ins.myC)])
                loops = true;
        }
        for (size_t i = begin + 1; i < end && loops && pins < 2; ++i)
        {
            const Ins &ins = code[i];
            int v = ins.myC;
            if (ins.myOpcode != Ins::ADD || ins.myA != v || v < 0 || size_t(v) >= myOperands.size() ||
                myOwners[size_t(v)] != f.number || v == myPins[0])
                continue;
            int type = typeOf(v);
            if (type == Val::INT32 || type == Val::POINTER)
                myPins[pins++] = v;
        }
    }
    mySaveSlots = -8 - 8 * slots;
    const bool saves = !myHoists.empty() || myPins[0] >= 0;
    if (saves)
        slots += SAVED_REGISTERS;
    if (slots > MAX_FRAME_SLOTS)
        return false;
    uint32_t frame = uint32_t((8 * slots + 15) & ~15);
    myReturnSlot = -8 - 8 * (f.parameters + f.locals);
    bytes({0x55, 0x48, 0x89, 0xE5});
    if (frame)
    {
        bytes({0x48, 0x81, 0xEC});
        myCode->emitWords(frame, 1);
    }
    // Spill the parameters from their registers.
    int integers = 0, floats = 0;
    for (size_t i = 0; i < myOperands.size(); ++i)
    {
        if (myOperands[i].myClass != Opd::PARAMETER || myOwners[i] != f.number)
            continue;
        if (myOperands[i].myValue.getType() == Val::FLOAT)
        {
            if (floats >= MAX_FLOAT_ARGUMENTS)
                return false;
            emitSse(T_MOVSS_STORE, floats++, int(i));
        }
        else
        {
            if (integers >= MAX_INTEGER_ARGUMENTS)
                return false;
            int reg = theIntegerArguments[integers++];
            prefixes(myCode, 8, reg);
            byte(0x89);
            emitMemory(reg, int(i));
        }
    }
    // Locals (the result and the hoisted reads' slots) start at zero.
    if (f.locals || f.returns || !myHoists.empty())
    {
        emitRegisters(T_XOR, RAX, RAX);
        for (size_t i = 0; i < myOperands.size(); ++i)
        {
            if (myOperands[i].myClass != Opd::LOCAL || myOwners[i] != f.number)
                continue;
            bytes({0x48, 0x89});
            emitMemory(RAX, int(i));
        }
        if (f.returns)
        {
            bytes({0x48, 0x89});
            emitFrameSlot(RAX, myReturnSlot);
        }
        for (const Hoist &h : myHoists)
            for (int k = 0; k < 5; ++k)
            {
                bytes({0x48, 0x89});
                emitFrameSlot(RAX, h.slots - 8 * k);
            }
    }
    if (saves)
    {
        for (int k = 0; k < SAVED_REGISTERS; ++k)
        {
            int reg = theSavedRegisters[k];
            bytes({uint8_t(reg >= 8 ? 0x4C : 0x48), 0x89}); // mov [save], reg
            emitFrameSlot(reg, mySaveSlots - 8 * k);
        }
        // No width and no channels: the first read fills them.
        bytes({0x45, 0x31, 0xF6}); // xor r14d, r14d
        bytes({0x45, 0x31, 0xFF}); // xor r15d, r15d
        for (int pin : myPins)
            reloadPin(pin);
    }

    for (size_t i = begin + 1; i < end; ++i)
        if (!emitInstruction(code[i], i, f))
            return false;

    // Epilogue.
    if (saves)
        for (int k = 0; k < SAVED_REGISTERS; ++k)
        {
            int reg = theSavedRegisters[k];
            bytes({uint8_t(reg >= 8 ? 0x4C : 0x48), 0x8B}); // mov reg, [save]
            emitFrameSlot(reg, mySaveSlots - 8 * k);
        }
    myPins[0] = myPins[1] = -1;
    if (f.returns)
    {
        bytes({0x48, 0x8B});
        emitFrameSlot(RAX, myReturnSlot);
        bytes({0x66, 0x48, 0x0F, 0x6E, 0xC0}); // movq xmm0, rax
    }
    bytes({0xC9, 0xC3});

    // The calls of the pixel reads that their code does not do itself:
    // RSI still holds the records unless the read is hoisted, the four
    // arguments are integers. A hoisted read first fills its slots, once
    // per call, and tries its inline code again.
    myEaxOperand = -1;
    for (const Stub &stub : myStubs)
    {
        for (size_t field : stub.jumps)
            patchJump(field);
        if (stub.hoist >= 0)
        {
            const Hoist &h = myHoists[size_t(stub.hoist)];
            bytes({0x83, 0xBD});
            myCode->emitWords(uint32_t(h.slots - 32), 1);
            byte(0x00);                        // cmp dword [filled], 0
            size_t filled = emitForwardJump(0x85); // jne
            emitHoistFill(stub.hoist);
            byte(0xE9); // jmp to the inline code
            myCode->emitWords(uint32_t(int32_t(stub.retry) - int32_t(myCode->getCodeSize() + 4)), 1);
            patchJump(filled);
            emitLoad(T_MOV, h.records, RDI);
        }
        else
            bytes({0x48, 0x89, 0xF7}); // mov rdi, rsi
        for (int k = 0; k < 4; ++k)
            emitWiden(stub.args[k], theIntegerArguments[k + 1]);
        emitOperand(T_CALL, stub.routine);
        if (stub.result > 0)
            bytes({0x0F, 0x28, uint8_t(0xC0 | (stub.result << 3))}); // movaps xmm, xmm0
        // The registers the code after the read still counts on.
        for (const std::pair<int, int> &r : stub.reload)
        {
            bytes({0xF3, 0x0F, 0x10});
            emitMemory(r.first, r.second);
        }
        byte(0xE9); // jmp back
        myCode->emitWords(uint32_t(int32_t(stub.back) - int32_t(myCode->getCodeSize() + 4)), 1);
    }
    myStubs.clear();
    return true;
}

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

int
IM_PixmathEmitter::hoistedRead(const Ins &ins, size_t index) const
{
    const std::vector<Ins> &code = myBuilder->getInstructions();
    if (index + 3 >= code.size())
        return -1;
    for (size_t h = 0; h < myHoists.size(); ++h)
        if (myHoists[h].records == ins.myA && myHoists[h].image == code[index + 1].myC &&
            myHoists[h].row == code[index + 3].myC && myHoists[h].type == ins.myB)
            return int(h);
    return -1;
}

void
IM_PixmathEmitter::emitHoistFill(int key)
{
    // Marked filled first: an image that is not copied into the records,
    // or a row outside its window, leaves the width 0, so that every read
    // of this call goes to the routine.
    typedef IM_PixmathImage R;
    typedef IM_PixmathImages Rs;
    auto at = [](size_t field) { return uint8_t(offsetof(Rs, first) + field); };
    const Hoist &h = myHoists[size_t(key)];
    const int column = h.type == Val::UINT8 ? 0 : h.type == Val::UINT16 ? 1 : 2;
    bytes({0xC7, 0x85});                                // mov dword [filled], 1
    myCode->emitWords(uint32_t(h.slots - 32), 1);
    myCode->emitWords(1, 1);
    emitLoad(T_MOV, h.records, RSI);
    emitWiden(h.image, RAX);
    bytes({0x83, 0xE8, 0x01});                          // sub eax, 1
    bytes({0x3B, 0x46, uint8_t(offsetof(Rs, near))});   // cmp eax, [rsi+near]
    size_t far = emitForwardJump(0x83);                 // jae
    bytes({0xC1, 0xE0, 0x06});                          // shl eax, 6 (the record size)
    bytes({0x48, 0x01, 0xF0});                          // add rax, rsi
    bytes({0x8B, 0x78, at(offsetof(R, topY))});         // mov edi, [topY]
    byte(0x2B);                                         // sub edi, [y]
    emitMemory(RDI, h.row);
    bytes({0x3B, 0x78, at(offsetof(R, height))});       // cmp edi, [height]
    size_t outside = emitForwardJump(0x83);             // jae
    bytes({0x48, 0x0F, 0xAF, 0x78, at(offsetof(R, rowBytes))}); // imul rdi, [rowBytes]
    bytes({0x48, 0x03, 0x78, at(offsetof(R, top))});    // add rdi, [top]
    if (h.inRegisters)
    {
        bytes({0x49, 0x89, 0xFC});                      // mov r12, rdi
        bytes({0x8B, 0x48, at(offsetof(R, x))});        // mov ecx, [x]
        bytes({0x89, 0x8D});                            // mov [left], ecx
        myCode->emitWords(uint32_t(h.slots - 8), 1);
        bytes({0x44, 0x8B, 0x70, at(offsetof(R, width))}); // mov r14d, [width]
        bytes({0x44, 0x8B, 0x78, at(offsetof(R, channelsOf) + 4 * size_t(column))}); // mov r15d, [channelsOf]
        patchJump(far);
        patchJump(outside);
        return;
    }
    bytes({0x48, 0x89, 0xBD});                          // mov [row], rdi
    myCode->emitWords(uint32_t(h.slots), 1);
    bytes({0x8B, 0x48, at(offsetof(R, x))});            // mov ecx, [x]
    bytes({0x89, 0x8D});                                // mov [left], ecx
    myCode->emitWords(uint32_t(h.slots - 8), 1);
    bytes({0x8B, 0x48, at(offsetof(R, width))});        // mov ecx, [width]
    bytes({0x89, 0x8D});                                // mov [width], ecx
    myCode->emitWords(uint32_t(h.slots - 16), 1);
    bytes({0x8B, 0x48, at(offsetof(R, channelsOf) + 4 * size_t(column))}); // mov ecx, [channelsOf]
    bytes({0x48, 0x89, 0x8D});                          // mov [channels], rcx
    myCode->emitWords(uint32_t(h.slots - 24), 1);
    patchJump(far);
    patchJump(outside);
}

bool
IM_PixmathEmitter::emitPixel(const Ins &ins, size_t index)
{
    const std::vector<Ins> &code = myBuilder->getInstructions();
    const int n = int(myOperands.size());
    const int type = ins.myB;
    if (type != Val::UINT8 && type != Val::UINT16 && type != Val::FLOAT)
        return false;
    auto routine = myPixelRoutines.find(ins.myOpcode * 256 + type);
    if (ins.myA < 0 || ins.myA >= n || typeOf(ins.myA) != Val::POINTER ||
        routine == myPixelRoutines.end())
        return false;
    // The types of the four arguments and of the result (-1 for none).
    const int sample = type == Val::FLOAT ? Val::FLOAT : Val::INT32;
    int types[5] = {Val::INT32, Val::INT32, Val::INT32, Val::INT32, sample};
    if (ins.myOpcode == Ins::BILINEAR)
        types[1] = types[2] = types[4] = Val::FLOAT;
    else if (ins.myOpcode == Ins::SET_PIXEL)
    {
        types[3] = sample;
        types[4] = -1;
    }
    int args[4];
    for (int k = 0; k < 4; ++k)
    {
        size_t j = index + 1 + size_t(k);
        if (j >= code.size() || code[j].myOpcode != Ins::ARGUMENT)
            return false;
        args[k] = code[j].myC;
        if (args[k] < 0 || args[k] >= n || typeOf(args[k]) != types[k])
            return false;
        int cls = myOperands[size_t(args[k])].myClass;
        if (cls == Opd::LABEL || cls == Opd::FUNCTION)
            return false;
    }
    const int c = ins.myC;
    if (types[4] < 0 ? c != -1 : c < 0 || c >= n || typeOf(c) != types[4])
        return false;

    typedef IM_PixmathImage R;
    typedef IM_PixmathImages Rs;
    // Displacements from the image's slot in the records' copies (RAX
    // below), each 8 bits.
    auto at = [](size_t field) { return uint8_t(offsetof(Rs, first) + field); };
    static_assert(offsetof(Rs, first) + sizeof(R) < 128 && sizeof(R) < 128, "8-bit displacements");

    const int hoist = ins.myOpcode == Ins::GET_PIXEL ? hoistedRead(ins, index) : -1;
    if (hoist < 0)
        emitLoad(T_MOV, ins.myA, RSI); // the records
    if (ins.myOpcode == Ins::GET_PIXEL)
    {
        Stub stub;
        // The routine changes every XMM register: after it, those that
        // hold a value the code counts on load it again (the result's
        // register excepted).
        // A float goes to a free register where there is one.
        int target = 0;
        if (type == Val::FLOAT)
        {
            target = pickXmm();
            setXmm(target, -1);
            stub.result = target;
        }
        for (int k = 0; k < 8; ++k)
            if (myXmm[k] >= 0)
                stub.reload.emplace_back(k, myXmm[k]);
        std::vector<size_t> other;
        if (hoist >= 0 && myHoists[size_t(hoist)].inRegisters)
        {
            // Likewise from R12 (row), R14 (width) and R15 (channels).
            stub.hoist = hoist;
            stub.retry = myCode->getCodeSize();
            emitWiden(args[3], RCX);
            bytes({0x44, 0x39, 0xF9});                      // cmp ecx, r15d
            other.push_back(emitForwardJump(0x83));         // jae
            emitWiden(args[1], RDX);
            bytes({0x2B, 0x95});                            // sub edx, [left]
            myCode->emitWords(uint32_t(myHoists[size_t(hoist)].slots - 8), 1);
            bytes({0x44, 0x39, 0xF2});                      // cmp edx, r14d
            other.push_back(emitForwardJump(0x83));         // jae
            bytes({0x49, 0x0F, 0xAF, 0xD7});                // imul rdx, r15
            bytes({0x48, 0x01, 0xCA});                      // add rdx, rcx
            if (type == Val::FLOAT)
                bytes({0xF3, 0x41, 0x0F, 0x10, uint8_t(0x04 | (target << 3)), 0x94}); // movss xmm, [r12+rdx*4]
            else if (type == Val::UINT16)
                bytes({0x41, 0x0F, 0xB7, 0x04, 0x54}); // movzx eax, word [r12+rdx*2]
            else
                bytes({0x41, 0x0F, 0xB6, 0x04, 0x14}); // movzx eax, byte [r12+rdx]
        }
        else if (hoist >= 0)
        {
            // The row, window and channel count from the frame: inside
            // the window and a channel it has, the channel read directly.
            const int32_t slots = myHoists[size_t(hoist)].slots;
            stub.hoist = hoist;
            stub.retry = myCode->getCodeSize();
            emitWiden(args[3], RCX);
            bytes({0x3B, 0x8D});                            // cmp ecx, [channels]
            myCode->emitWords(uint32_t(slots - 24), 1);
            other.push_back(emitForwardJump(0x83));         // jae
            emitWiden(args[1], RDX);
            bytes({0x2B, 0x95});                            // sub edx, [left]
            myCode->emitWords(uint32_t(slots - 8), 1);
            bytes({0x3B, 0x95});                            // cmp edx, [width]
            myCode->emitWords(uint32_t(slots - 16), 1);
            other.push_back(emitForwardJump(0x83));         // jae
            bytes({0x48, 0x0F, 0xAF, 0x95});                // imul rdx, [channels]
            myCode->emitWords(uint32_t(slots - 24), 1);
            bytes({0x48, 0x01, 0xCA});                      // add rdx, rcx
            bytes({0x48, 0x8B, 0xBD});                      // mov rdi, [row]
            myCode->emitWords(uint32_t(slots), 1);
        }
        else
        {
            // One of the inputs copied into the records, of the type, a
            // channel it has and a position inside its window: the
            // channel read directly; anything else goes to the routine.
            const int column = type == Val::UINT8 ? 0 : type == Val::UINT16 ? 1 : 2;
            emitWiden(args[0], RAX);
            bytes({0x83, 0xE8, 0x01});                          // sub eax, 1
            bytes({0x3B, 0x46, uint8_t(offsetof(Rs, near))});   // cmp eax, [rsi+near]
            other.push_back(emitForwardJump(0x83));             // jae
            static_assert(sizeof(R) == 64, "a record is 64 bytes");
            bytes({0xC1, 0xE0, 0x06});                          // shl eax, 6 (the record size)
            bytes({0x48, 0x01, 0xF0});                          // add rax, rsi
            emitWiden(args[3], RCX);
            bytes({0x44, 0x8B, 0x48, at(offsetof(R, channelsOf) + 4 * size_t(column))}); // mov r9d, [channelsOf]
            bytes({0x44, 0x39, 0xC9});                          // cmp ecx, r9d
            other.push_back(emitForwardJump(0x83));             // jae
            emitWiden(args[1], RDX);
            bytes({0x2B, 0x50, at(offsetof(R, x))});            // sub edx, [x]
            bytes({0x3B, 0x50, at(offsetof(R, width))});        // cmp edx, [width]
            other.push_back(emitForwardJump(0x83));             // jae
            bytes({0x8B, 0x78, at(offsetof(R, topY))});         // mov edi, [topY]
            byte(0x2B);                                         // sub edi, [y]
            emitMemory(RDI, args[2]);
            bytes({0x3B, 0x78, at(offsetof(R, height))});       // cmp edi, [height]
            other.push_back(emitForwardJump(0x83));             // jae
            bytes({0x48, 0x0F, 0xAF, 0x78, at(offsetof(R, rowBytes))}); // imul rdi, [rowBytes]
            bytes({0x48, 0x03, 0x78, at(offsetof(R, top))});    // add rdi, [top]
            bytes({0x49, 0x0F, 0xAF, 0xD1});                    // imul rdx, r9
            bytes({0x48, 0x01, 0xCA});                          // add rdx, rcx
        }
        if (hoist < 0 || !myHoists[size_t(hoist)].inRegisters)
        {
            if (type == Val::FLOAT)
                bytes({0xF3, 0x0F, 0x10, uint8_t(0x04 | (target << 3)), 0x97}); // movss xmm, [rdi+rdx*4]
            else if (type == Val::UINT16)
                bytes({0x0F, 0xB7, 0x04, 0x57}); // movzx eax, word [rdi+rdx*2]
            else
                bytes({0x0F, 0xB6, 0x04, 0x17}); // movzx eax, byte [rdi+rdx]
        }
        // The other cases call the routine after the function's code,
        // which comes back to the store.
        stub.jumps = other;
        stub.back = myCode->getCodeSize();
        stub.routine = routine->second;
        for (int k = 0; k < 4; ++k)
            stub.args[k] = args[k];
        myStubs.push_back(stub);
    }
    else
    {
        // The routine: the records, then the four arguments.
        bytes({0x48, 0x89, 0xF7}); // mov rdi, rsi
        int integers = 1, floats = 0;
        for (int k = 0; k < 4; ++k)
        {
            if (types[k] == Val::FLOAT)
                emitSse(T_MOVSS_LOAD, floats++, args[k]);
            else
                emitWiden(args[k], theIntegerArguments[integers++]);
        }
        emitOperand(T_CALL, routine->second);
        forgetRegisters();
    }
    if (c != -1)
    {
        if (types[4] == Val::FLOAT)
            emitSse(T_MOVSS_STORE, ins.myOpcode == Ins::GET_PIXEL ? myStubs.back().result : 0, c);
        else
            emitStore(T_MOV, RAX, c);
    }
    return true;
}
