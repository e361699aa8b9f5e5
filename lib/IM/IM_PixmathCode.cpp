/*
 * Gathers a program's code and data in growing byte arrays and records places as offsets, since
 * final addresses are unknown until place(). Address lookups use the mapping once it exists and
 * the arrays before, so a pointer taken earlier does not follow the bytes and may dangle when an
 * array grows. The order is to allocate and emit, place(), write the final addresses, then seal().
 */
#include "IM_PixmathCode.h"

#include "IM_PixmathOperand.h"

#include <algorithm>
#include <cstring>

void
IM_PixmathCode::allocateData(int number, IM_PixmathOperand &operand)
{
    // Taken before the insert: a 4-byte value added after 8 bytes gets offset 8 and leaves the
    // size at 12. No alignment padding is added.
    size_t offset = myDataBytes.size();
    int width = operand.myValue.getWidth();
    myDataOffsets[number] = offset;
    myDataWidths[number] = width;
    operand.mySlot = int(offset);
    myDataBytes.insert(myDataBytes.end(), operand.myValue.bytes(), operand.myValue.bytes() + width);
}

void
IM_PixmathCode::setFunctionOffset(int number, IM_PixmathOperand &operand)
{
    // Has to run before the function's first byte is emitted, as the entry is wherever the code
    // ends now.
    operand.mySlot = int(myCodeBytes.size());
    myFunctionOffsets[number] = myCodeBytes.size();
}

void *
IM_PixmathCode::getFunction(int number) const
{
    auto it = myFunctionOffsets.find(number);
    if (it == myFunctionOffsets.end())
        return nullptr;
    return const_cast<unsigned char *>(getCodeAddress(it->second));
}

void *
IM_PixmathCode::findData(int number) const
{
    auto it = myDataOffsets.find(number);
    if (it == myDataOffsets.end())
        return nullptr;
    return const_cast<unsigned char *>(getDataAddress(it->second));
}

bool
IM_PixmathCode::put(int number, const void *bytes, int width)
{
    // Only the width is compared, not the type, so a float can be written to a 4-byte integer's
    // data.
    auto it = myDataWidths.find(number);
    if (it == myDataWidths.end() || it->second != width)
        return false;
    // Sealed read-only data cannot change.
    if (isSealed() && myDataOffsets[number] < myReadOnlyBytes)
        return false;
    std::memcpy(findData(number), bytes, size_t(width));
    return true;
}

bool
IM_PixmathCode::get(int number, void *bytes, int width) const
{
    auto it = myDataWidths.find(number);
    if (it == myDataWidths.end() || it->second != width)
        return false;
    std::memcpy(bytes, findData(number), size_t(width));
    return true;
}

void
IM_PixmathCode::emitBytes(uint8_t byte, int n)
{
    // A negative count would turn into a huge size_t.
    if (n > 0)
        myCodeBytes.insert(myCodeBytes.end(), size_t(n), byte);
}

void
IM_PixmathCode::emitWords(uint32_t word, int n)
{
    // Shifting gives the same bytes on any host: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            myCodeBytes.push_back(uint8_t(word >> (8 * k)));
}

void
IM_PixmathCode::growData(int n)
{
    // With a granule of 16, asking for 20 bytes adds 32; asking for 0 adds none.
    for (int added = 0; added < n; added += myGranule)
        myDataBytes.insert(myDataBytes.end(), size_t(myGranule), uint8_t(0));
}

unsigned char *
IM_PixmathCode::getCodeAddress(size_t offset)
{
    return myMemory.getCode() ? myMemory.getCode() + offset : myCodeBytes.data() + offset;
}

unsigned char *
IM_PixmathCode::getDataAddress(size_t offset)
{
    // Shares the const version, so the read-only split is worked out in one place.
    return const_cast<unsigned char *>(
        static_cast<const IM_PixmathCode *>(this)->getDataAddress(offset));
}

const unsigned char *
IM_PixmathCode::getCodeAddress(size_t offset) const
{
    return myMemory.getCode() ? myMemory.getCode() + offset : myCodeBytes.data() + offset;
}

const unsigned char *
IM_PixmathCode::getDataAddress(size_t offset) const
{
    if (!myMemory.getData())
        return myDataBytes.data() + offset;
    // The read-only part has pages of its own before the writable part.
    return offset < myReadOnlyBytes ? myMemory.getReadOnlyData() + offset
                                    : myMemory.getData() + (offset - myReadOnlyBytes);
}

bool
IM_PixmathCode::place()
{
    // The writable size below is a subtraction that must not wrap below zero.
    const size_t readOnly = std::min(myReadOnlyBytes, myDataBytes.size());
    if (!myMemory.allocate(myCodeBytes.size(), myDataBytes.size() - readOnly, readOnly))
        return false;
    if (!myCodeBytes.empty())
        std::memcpy(myMemory.getCode(), myCodeBytes.data(), myCodeBytes.size());
    if (readOnly)
        std::memcpy(myMemory.getReadOnlyData(), myDataBytes.data(), readOnly);
    if (myDataBytes.size() > readOnly)
        std::memcpy(myMemory.getData(), myDataBytes.data() + readOnly,
                    myDataBytes.size() - readOnly);
    return true;
}

bool
IM_PixmathCode::seal()
{
    return myMemory.sealCode();
}

void
IM_PixmathCode::clear()
{
    // The granule is kept. Addresses handed out earlier are invalid after this.
    myCodeBytes.clear();
    myDataBytes.clear();
    myReadOnlyBytes = 0;
    myDataOffsets.clear();
    myDataWidths.clear();
    myFunctionOffsets.clear();
    myMemory.release();
}
