#include "IM_PixmathEmitter.h"

#include "IM_PixmathCode.h"
#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathImages.h"
#include "IM_PixmathInstruction.h"
#include "IM_PixmathEmitterPrivate.h"

#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

std::atomic<bool> theEnabled{true};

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
