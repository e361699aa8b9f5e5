#ifndef IM_PixmathCode_h
#define IM_PixmathCode_h

#include "OS_ExecMemory.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class IM_PixmathOperand;

// The machine code of a compiled per-pixel expression and the data bytes of
// its globals, constants and outside-routine addresses, with maps from
// operand numbers to function entries and data offsets.
//
// The emitter fills the byte arrays, then place() copies them into one
// executable mapping (code pages, then data pages); from then on the
// addresses returned here are those of the mapping and never move. The
// code pages are made read and execute once the emitter has written its
// final addresses into them. The data the emitter allocates before
// markReadOnlyData() (constants and the addresses the code calls through)
// is made read only with them; the rest stays read and write.
class IM_PixmathCode
{
public:
    IM_PixmathCode() = default;
    IM_PixmathCode(const IM_PixmathCode &) = delete;
    IM_PixmathCode &operator=(const IM_PixmathCode &) = delete;

    void setGranule(int granule) { myGranule = granule > 0 ? granule : 1; }

    // Data bytes for the operand's initial value at the end of the data;
    // the operand's slot becomes their offset.
    void allocateData(int number, IM_PixmathOperand &operand);
    // The operand's slot and the entry of own function number = the
    // current code size.
    void setFunctionOffset(int number, IM_PixmathOperand &operand);
    // The data allocated so far becomes read only when the code is sealed.
    void markReadOnlyData() { myReadOnlyBytes = myDataBytes.size(); }

    // Entry address of an own function, null for any other number.
    void *getFunction(int number) const;
    // Address of an operand's data bytes, null when it has none.
    void *findData(int number) const;

    // Write or read an operand's data bytes at the value's width; false
    // (and nothing written) when the operand has no data of that width.
    bool setValue(int number, uint8_t value) { return put(number, &value, 1); }
    bool setValue(int number, uint16_t value) { return put(number, &value, 2); }
    bool setValue(int number, uint32_t value) { return put(number, &value, 4); }
    bool setValue(int number, int8_t value) { return put(number, &value, 1); }
    bool setValue(int number, int16_t value) { return put(number, &value, 2); }
    bool setValue(int number, int32_t value) { return put(number, &value, 4); }
    bool setValue(int number, float value) { return put(number, &value, 4); }
    bool setValue(int number, void *value) { return put(number, &value, sizeof value); }
    bool getValue(int number, uint8_t &out) const { return get(number, &out, 1); }
    bool getValue(int number, uint16_t &out) const { return get(number, &out, 2); }
    bool getValue(int number, uint32_t &out) const { return get(number, &out, 4); }
    bool getValue(int number, int8_t &out) const { return get(number, &out, 1); }
    bool getValue(int number, int16_t &out) const { return get(number, &out, 2); }
    bool getValue(int number, int32_t &out) const { return get(number, &out, 4); }
    bool getValue(int number, float &out) const { return get(number, &out, 4); }
    bool getValue(int number, void *&out) const { return get(number, &out, sizeof out); }

    // Appends n copies of the byte, or of the 32-bit word (little-endian).
    void emitBytes(uint8_t byte, int n);
    void emitWords(uint32_t word, int n);
    // Appends zero data bytes in steps of the granule, at least n of them.
    void growData(int n);

    size_t getCodeSize() const { return myCodeBytes.size(); }
    size_t getDataSize() const { return myDataBytes.size(); }
    // Address of that offset in the code or the data: in the mapping once
    // placed, in the arrays before.
    unsigned char *getCodeAddress(size_t offset);
    unsigned char *getDataAddress(size_t offset);
    const unsigned char *getCodeAddress(size_t offset) const;
    const unsigned char *getDataAddress(size_t offset) const;
    // The code as emitted (before fixups are applied in the mapping).
    const std::vector<uint8_t> &getCodeBytes() const { return myCodeBytes; }

    // Copies code and data into a new read-write mapping; false when the
    // system refuses it.
    bool place();
    // Makes the placed code read and execute; false when refused.
    bool seal();
    // Back to empty, as made (a refused link leaves nothing runnable).
    void clear();
    bool isSealed() const { return myMemory.isSealed(); }
    const OS_ExecMemory &getMemory() const { return myMemory; }

private:
    bool put(int number, const void *bytes, int width);
    bool get(int number, void *bytes, int width) const;

    int myGranule = 1;
    std::vector<uint8_t> myCodeBytes;
    std::vector<uint8_t> myDataBytes;
    size_t myReadOnlyBytes = 0;
    std::map<int, size_t> myDataOffsets;
    std::map<int, int> myDataWidths;
    std::map<int, size_t> myFunctionOffsets;
    OS_ExecMemory myMemory;
};

#endif
