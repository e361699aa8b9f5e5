#ifndef IM_PixmathInterp_h
#define IM_PixmathInterp_h

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class IM_PixmathCodeBuilder;

// Runs the program of a code builder without generating machine code. The
// program is laid out once: globals and constants packed into data bytes in
// operand order (1, 2, 4 or 8 bytes each), every parameter and local in an
// 8-byte slot of its function's frame; each instruction is decoded into an
// operation on those addresses, specialised by its types.
//
// The meaning of every instruction is the processor's: integer results
// wrap at their width, integer comparisons are signed, a float becomes an
// integer by rounding to the nearest (ties to even) with out-of-range
// values giving the most negative int before narrowing (-32768 for INT16),
// and remainders take the dividend's sign. Where the processor would trap
// the result is defined instead: an integer division or remainder by 0
// gives 0, and the most negative value divided by -1 gives itself with
// remainder 0. A float comparison with a NaN holds only for "not equal".
//
// Outside routines are called through a table of the argument and result
// shapes that compiled expressions use; a call of any other shape fails the
// layout. The pixel instructions run the image-record routines of
// IM_PixmathImages directly. A laid-out program is only read: several threads may run it at
// once, each call on a frame of its own.
class IM_PixmathInterp
{
public:
    IM_PixmathInterp();
    ~IM_PixmathInterp();
    IM_PixmathInterp(const IM_PixmathInterp &) = delete;
    IM_PixmathInterp &operator=(const IM_PixmathInterp &) = delete;

    // Lays out and decodes the builder's program; false when the builder
    // failed or the program holds something this interpreter cannot run
    // (a jump to a label never placed in its function, a call of an
    // unknown shape, a frame slot that belongs to no function).
    bool link(const IM_PixmathCodeBuilder &builder);

    // Runs the own function with operand number function; args holds one
    // value per parameter, in the order they were made, each in the low
    // bytes of its 8-byte word (pointers whole, floats as their bits).
    // Returns the value of the last RETURN with a value (its bits), or 0;
    // false in ok when the function is unknown or the argument count wrong.
    uint64_t run(int function, const uint64_t *args, int count, bool *ok = nullptr) const;

    bool hasFunction(int function) const;
    // The offset of a global's or constant's bytes in the data, -1 when it
    // has none.
    int getDataOffset(int operand) const;
    // The data bytes as laid out (initial values).
    const std::vector<unsigned char> &getData() const { return myData; }
    // Overwrites a global's initial value; the next run sees it.
    bool setValue(int operand, const void *bytes, int width);

    struct Op;

private:
    struct Function
    {
        size_t firstOp = 0;
        int parameters = 0;
        size_t frameOffset = 0; // arena offset of the first parameter
    };

    std::vector<Op> myOps;
    std::vector<uint32_t> myArgs; // arena offsets of call arguments
    std::vector<void (*)()> myRoutines; // called routines, cast to each call's shape
    std::vector<unsigned char> myData;
    std::vector<int> myDataOffsets; // by operand: data offset, or -1
    std::vector<int> myDataWidths;  // by operand: data width
    std::map<int, Function> myFunctions;
    size_t myDataBase = 0; // arena offset of the data bytes
    size_t myArenaSize = 0;
};

#endif
