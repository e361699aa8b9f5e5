#include "IM_PixmathEmitter.h"

#include "IM_PixmathCode.h"
#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathEmitterPrivate.h"
#include "IM_PixmathImages.h"
#include "IM_PixmathInstruction.h"

#include <cstring>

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
