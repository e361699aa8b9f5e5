#ifndef IM_PixmathEmitter_h
#define IM_PixmathEmitter_h

#include "IM_PixmathOperand.h"
#include "IM_PixmathTemplate.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class IM_PixmathCode;
class IM_PixmathCodeBuilder;
class IM_PixmathInstruction;

// Turns the program of a code builder into x86-64 machine code and data in
// a code object. Three passes: a layout of the data values and the frame
// slots, the code of every own function (a fixed short instruction
// sequence per intermediate instruction, encoded through a table of
// instruction templates), and one fixup pass that writes every address
// once the code and data lie where they will run.
//
// The code is memory to memory: each intermediate instruction loads its
// sources into EAX, ECX (EDX where division needs it) or an XMM register,
// computes, and stores its result to its slot; memory always holds every
// value. Along a straight run of code (no label placed, no call, no store
// through a pointer) the emitter remembers which of XMM0-XMM7 still holds
// the value of which float operand, and reads the register instead of the
// slot; likewise an INT32 result stored from EAX is not loaded again by the
// next instruction. The pixel
// instructions are expanded inline for a read inside the window of an
// image of the program's channel type, and call the same routine as the
// interpreter for every other case (outside the window, a missing image or
// channel, bilinear reads and writes). A read of a constant image number
// on a row that does not change within the function (a constant, or a
// parameter the function never writes) takes the image's row, window and
// channel count from frame slots filled by its first read of each call
// (the first such read of a function: row, width and channel count in
// R12, R14 and R15); the records of a run do not change while the
// function runs. In a function with a loop, the first two INT32 or
// pointer slots that step themselves (v = v + ...) are also kept in RBX
// and R13, written with every store to the slot. The prologue saves the
// callee-saved registers it uses, the epilogue restores them. Every
// parameter and local takes an 8-byte slot below RBP,
// parameters first; locals start at zero. Globals, constants and the
// addresses of outside routines are data reached RIP-relative, so code,
// data and routines may lie at any distance from the caller. Functions and
// calls follow the 64-bit C convention, with RSP 16-byte aligned at every
// call; floats are scalar SSE under the process's MXCSR, which the code
// never changes.
//
// Results equal the interpreter's bit for bit: an integer division or
// remainder by 0 gives 0, the most negative value divided by -1 gives
// itself with remainder 0, a float comparison with NaN holds only for
// "not equal", and a float becomes an integer by rounding to the nearest
// with out-of-range values giving the most negative int (-32768 for INT16)
// before narrowing.
//
// link() refuses (returns false, leaving no runnable code) a failed
// builder, a program it cannot encode (a call or function with more than 6
// integer or 8 float arguments, a frame above 1 MB of stack, a jump to a label not placed in its
// function, a frame slot that belongs to no function or to another
// function than the one using it), a host that will
// not map executable pages, and every program while the process-wide
// switch is off.
class IM_PixmathEmitter
{
public:
    IM_PixmathEmitter() = default;
    IM_PixmathEmitter(const IM_PixmathEmitter &) = delete;
    IM_PixmathEmitter &operator=(const IM_PixmathEmitter &) = delete;

    bool link(const IM_PixmathCodeBuilder &builder, IM_PixmathCode &code);

    // Process-wide: while disabled every link() refuses (tests, benchmarks).
    static void setEnabled(bool enabled);
    static bool isEnabled();

private:
    struct Function
    {
        int number = -1;
        int parameters = 0;
        int locals = 0;
        bool returns = false;
    };

    bool emitFunction(const Function &function);
    bool emitInstruction(const IM_PixmathInstruction &ins, size_t index, const Function &function);
    bool emitCall(const IM_PixmathInstruction &ins, size_t index);
    bool emitPixel(const IM_PixmathInstruction &ins, size_t index);
    // The frame slots of a hoisted pixel read (see above), -1 for a read
    // that computes its address from the records at every sample.
    int hoistedRead(const IM_PixmathInstruction &ins, size_t index) const;
    void emitHoistFill(int key);
    // A forward 32-bit jump (0F cc, or E9 for cc 0) to be patched by
    // patchJump once its target is the current code size.
    size_t emitForwardJump(uint8_t cc);
    void patchJump(size_t field);
    bool emitMove(int a, int c);
    void emitDivide(int opcode, int a, int b, int c);
    void emitCompare(int opcode, int a, int b, int label);

    // Primitives: each looks its template up by id; width and addressing
    // are those of the operand named.
    void emitLoad(int id, int operand, int reg);
    // Stores EAX to an operand at the end of a 32-bit integer operation,
    // so that the next instruction may find an INT32 result there.
    void emitStoreEax(int operand);
    bool holdsEax(int operand) const;
    void emitStore(int id, int reg, int operand);
    void emitOperand(int id, int operand);
    void emitPlain(int id);
    void emitRegisters(int id, int r1, int r2);
    void emitSse(int id, int xmm, int operand);
    // The register cache of float values.
    void forgetRegisters();
    void forget(int operand);
    int xmmHolding(int operand) const;
    int pickXmm(int avoid = -1);
    void setXmm(int xmm, int operand);
    // An XMM register holding the operand's value, loaded when none does.
    int floatInRegister(int operand);
    // The register a float operation of sources a and b computes in.
    int resultXmm(int a, int b);
    // RAX holds this pointer operand's value at the current code size.
    void keepPointer(int operand);
    // The register that also holds an operand's value (RBX, R13), -1 for
    // none; "opcode reg, pin" in the direction of a load; the register
    // loaded again from its slot.
    int pinOf(int operand) const;
    void emitFromPin(uint8_t opcode, int reg, int pin, int width);
    void reloadPin(int operand);
    // reg (32-bit) = the operand widened by its own signedness, or by sign
    // when signedAlways; 64-bit for POINTER.
    void emitWiden(int operand, int reg, bool signedAlways = false);
    void emitMemory(int reg, int operand);
    void emitFrameSlot(int reg, int32_t displacement);
    void addFixup(int operand);
    void bytes(std::initializer_list<uint8_t> list);
    void byte(uint8_t b);

    int typeOf(int operand) const;
    int widthOf(int operand) const;
    int32_t frameDisplacement(int operand) const;

    static const IM_PixmathTemplate *lookup(int id, int form);

    const IM_PixmathCodeBuilder *myBuilder = nullptr;
    IM_PixmathCode *myCode = nullptr;
    std::vector<IM_PixmathOperand> myOperands;
    std::vector<int> myOwners;  // by operand: own function of a frame slot
    std::vector<int> myLabelFunction; // by label: the function that places it
    std::map<int, Function> myFunctions;
    std::map<int, std::vector<size_t>> myFixups;
    // The operand of the routine address datum of each pixel instruction
    // (opcode * 256 + channel type) the program holds.
    std::map<int, int> myPixelRoutines;
    // The call of a pixel read for the cases its inline code leaves: the
    // jumps to it, where it returns to, the routine and the arguments, the
    // XMM registers to load again from their slots after the call, and
    // for a hoisted read its slots and where its inline code starts.
    struct Stub
    {
        std::vector<size_t> jumps;
        size_t back = 0;
        int routine = -1;
        int args[4] = {-1, -1, -1, -1};
        std::vector<std::pair<int, int>> reload; // (xmm, operand)
        int hoist = -1;
        size_t retry = 0;
        int result = 0; // the XMM register of a float result

    };
    std::vector<Stub> myStubs; // of the function being emitted
    // The hoisted reads of the function being emitted: records, image
    // number, row and channel type of each, and the frame displacement of
    // its first slot.
    struct Hoist
    {
        int records = -1;
        int image = -1;
        int row = -1;
        int type = -1;
        int32_t slots = 0;
        bool inRegisters = false;
    };
    std::vector<Hoist> myHoists;
    // By operand: how many instructions of the function name it.
    std::vector<int> myReads;
    // By XMM register: the operand whose value it holds (-1 for none) and
    // when it was last used.
    int myXmm[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    unsigned myXmmUse[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    unsigned myXmmClock = 0;
    // EAX (all of RAX) holds the INT32 value of this operand when the code
    // size is still myEaxAt.
    int myEaxOperand = -1;
    size_t myEaxAt = 0;
    int32_t mySaveSlots = 0; // where the prologue saves RBX and R12-R15
    int myPins[2] = {-1, -1}; // the operands RBX and R13 hold
    int myReturnSlot = 0; // displacement of the open function's result slot
    int myFunction = -1;  // the function being emitted
    bool myRefused = false; // an operand that cannot be addressed was met
};

#endif
