/*
 * Keeps a malloc'd copy of a caller's bytes and moves it to and from one line of 6-bit text.
 * setBinary() and load() replace the block, getBinary() lends it out and clone() duplicates it
 * through the copying constructor. save() packs flag, size and data in the order load() reads
 * them, so the two must change together. A null myData is the empty state.
 */
#include "PRM_Binary.h"

#include "FRD_Value.h"
#include "OS_Stream.h"
#include "OS_SysInfo.h"
#include "UT_AsciiStream.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_String.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes of the record before the data: the flag and the size.
const int64_t theRecordHead = 5;

} // namespace

PRM_Binary::PRM_Binary(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_Base(owners, parent, decl), myLittleEndian(0), mySize(0), myData(nullptr)
{
}

PRM_Binary::PRM_Binary(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Binary &source)
    : PRM_Base(owners, parent, source), myLittleEndian(source.myLittleEndian), mySize(0),
      myData(nullptr)
{
    // The size is taken over only once the copy exists, so an empty source or a failed allocation
    // leaves a null block with size 0.
    if (source.myData && source.mySize)
    {
        myData = static_cast<unsigned char *>(std::malloc(source.mySize));
        if (myData)
        {
            std::memcpy(myData, source.myData, source.mySize);
            mySize = source.mySize;
        }
    }
}

PRM_Binary::~PRM_Binary()
{
    freeData();
}

// Leaves mySize as it was; setBinary() and load() set it themselves right after the call.
void
PRM_Binary::freeData()
{
    std::free(myData);
    myData = nullptr;
}

bool
PRM_Binary::getBinary(const void *&data, uint32_t &size, unsigned char &flag) const
{
    if (!myData)
        return false;
    data = myData;
    size = mySize;
    flag = myLittleEndian;
    return true;
}

bool
PRM_Binary::setBinary(const void *data, uint32_t size, unsigned char flag)
{
    // A caller may hand back the pointer it got from getBinary(); freeing first would destroy the
    // bytes about to be copied.
    if (data != myData)
    {
        freeData();
        mySize = 0;
        // A null block stores nothing, whatever size came with it.
        if (data && size)
        {
            myData = static_cast<unsigned char *>(std::malloc(size));
            if (myData)
            {
                std::memcpy(myData, data, size);
                mySize = size;
            }
        }
        myLittleEndian = flag;
    }
    notifyChanged(VALUE_CHANGED, 2, UTfullFrameRange);
    setFlag(FLAG_USER_SET, true);
    return true;
}

bool
PRM_Binary::isAtDefault() const
{
    return myData == nullptr;
}

bool
PRM_Binary::isAnimated() const
{
    return false;
}

bool
PRM_Binary::hasExpression() const
{
    return false;
}

void
PRM_Binary::revertToDefault()
{
}

bool
PRM_Binary::save(int indent, OS_Stream &stream, const PRM_Base *root, bool,
                 const char *prefix)
{
    UT_AsciiStream ascii;
    ascii.write(&myLittleEndian, 1);
    ascii.write(&mySize, 4);
    // An empty parameter writes just the 5 header bytes, and load() turns a size of 0 back into a
    // null block.
    if (myData && mySize)
        ascii.write(myData, mySize);
    ascii.flush();

    UT_CharString name(prefix);
    getPath(name, root);
    UT_CharString quoted;
    UTquoteString(quoted, ascii.getText());
    stream.indent(indent) << name << ": " << quoted << ";\n";
    return true;
}

PRM_Base *
PRM_Binary::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_Binary(owners, parent, *this);
}

bool
PRM_Binary::load(const FRD_Value &item, PRM_LoadFixups *)
{
    const FRD_Value &node = item.getNumChildren() > 0 ? item.getChild(0) : item;
    const char *text = node.getCText();
    UT_AsciiStream ascii;
    if (!ascii.setText(text))
        return false;

    unsigned char flag;
    uint32_t size;
    if (ascii.read(&flag, 1) != 1)
        return false;
    myLittleEndian = flag;
    if (ascii.read(&size, 4) != 4)
        return false;
    // The size bytes follow the writer's order and are swapped when the flag and this machine
    // differ: 00 00 00 0A from a big-endian writer reads as 0x0A000000 on a little-endian machine
    // and becomes 10.
    if ((flag != 0) != OSisLittleEndian())
        size = __builtin_bswap32(size);

    // The size must be backed by the text before it sizes the block: the
    // bytes the header announces and the bytes the text can hold.
    int64_t textBytes = 3 * ((int64_t(std::strlen(text)) - 12) / 4);
    // Four characters carry three bytes: a text of 32 characters gives 3 * (20 / 4) = 15, and
    // taking off the 5 header bytes leaves 10, so a size of 11 is refused. Signed arithmetic lets
    // a very short text go negative instead of wrapping to a huge allowance.
    int64_t available = std::min(ascii.getLength(), textBytes) - theRecordHead;
    if (int64_t(size) > available)
    {
        UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(
            "Binary parameter data is shorter than its size");
        return false;
    }

    // The old block is freed only after the new size has passed the check, so the held bytes
    // survive a refused size.
    freeData();
    mySize = size;
    if (size == 0)
        return true;
    myData = static_cast<unsigned char *>(std::malloc(size));
    if (!myData)
    {
        mySize = 0;
        return false;
    }
    return ascii.read(myData, size) == int64_t(size);
}
