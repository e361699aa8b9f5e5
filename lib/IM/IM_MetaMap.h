#ifndef IM_MetaMap_h
#define IM_MetaMap_h

#include "UT_CharString.h"
#include "vonk_plugin_ops.h"

#include <map>
#include <vector>

class IM_Op;
class UT_Color;
class UT_Matrix3;

// Makes a new argument record with its defaults, or null when the
// operation takes none.
typedef void *(*IM_MetaArgsMaker)(const char *name);
// Releases a record made by the maker of the same entry.
typedef bool (*IM_MetaArgsRelease)(const char *name, void *record);
// Makes the operation (reference count 1) from a record, which it takes
// over and releases; null when it cannot.
typedef IM_Op *(*IM_MetaOpMaker)(const char *name, void *record);

struct IM_MetaMapEntry
{
    IM_MetaArgsMaker makeArgs = nullptr;
    IM_MetaArgsRelease releaseArgs = nullptr;
    IM_MetaOpMaker makeOp = nullptr;
};

// The registry through which plug-ins make image operations by name: the
// built-in operations, whose argument records are declared in
// vonk_plugin_ops.h, and the operations of image-operation plug-ins, whose
// record is the plug-in's private data. Entries are added on the main
// thread at start-up and never removed while the registry lives; lookups
// and makers run on any thread and only read the map.
//
// Every lookup of a name that is not registered reports IM error 25
// ("IM name: <name>", "plugin") on the calling thread's list.
class IM_MetaMap
{
public:
    IM_MetaMap() = default;
    virtual ~IM_MetaMap();

    IM_MetaMap(const IM_MetaMap &) = delete;
    IM_MetaMap &operator=(const IM_MetaMap &) = delete;

    // Creates the process's registry with the built-in entries; false when
    // it already exists.
    static bool start();
    static void stop();
    static IM_MetaMap *get();

    // False, nothing changed, when the name is already registered.
    bool addOp(const char *name, IM_MetaArgsMaker makeArgs, IM_MetaArgsRelease releaseArgs,
               IM_MetaOpMaker makeOp);
    // A new record with defaults; null for an unknown name and for an
    // operation without arguments.
    void *createArgs(const char *name);
    // The operation from the record, which is taken over: the caller must
    // not use or release it afterwards. Null for an unknown name, for a
    // null record of an operation that has arguments, and when the
    // operation cannot be made.
    IM_Op *createOp(const char *name, void *record);
    // False for an unknown name; true for an entry without a release.
    bool destroyArgs(const char *name, void *record);
    bool contains(const char *name) const;

    // The translations of the built-in makers, from a record to the
    // settings of the operation.
    //
    // Channel-swap entries, kind << 16 | channel (kinds: 1 black, 2 white,
    // 3 luminance of the first input, 4 of the second, 5 channel of the
    // first input, 6 of the second); false for a count outside 0-10.
    enum
    {
        SWAP_BLACK = 1,
        SWAP_WHITE = 2,
        SWAP_LUMINANCE_A = 3,
        SWAP_LUMINANCE_B = 4,
        SWAP_CHANNEL_A = 5,
        SWAP_CHANNEL_B = 6
    };
    static bool getChannelSwapSpec(const CPI_OpChannelSwapArgs &args, std::vector<int> &spec);
    // The mirror value of "fliph" and "flipv"; false when it does not fit
    // an int.
    static bool getMirrorValue(int a, int &mirror);
    // Reciprocal gammas, 10000 for a gamma below 0.0001.
    static void getGammaValues(const float gamma[5], float values[5]);
    // Bit-depth code of 8, 16 or 32 bits: -1 (for "color") or 3 (for
    // "bitdepth", which then keeps the source's depth) for any other.
    static int getColorBitDepth(int bits);
    static int getOutputBitDepth(int bits);
    static void getRotateMatrix(const CPI_OpRotateArgs &args, UT_Matrix3 &matrix);
    static void getTransformMatrix(const CPI_OpTransformArgs &args, UT_Matrix3 &matrix);
    // HSL colours: range minimum, range maximum and softness.
    static void getChromaKeyColors(const CPI_OpChromaKeyArgs &args, UT_Color &minimum,
                                   UT_Color &maximum, UT_Color &softness);
    static void getHueAdjustColor(const CPI_OpHueAdjustArgs &args, UT_Color &color);

private:
    struct Less
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const
        {
            return a.compare(b) < 0;
        }
    };

    const IM_MetaMapEntry *find(const char *name) const;

    std::map<UT_CharString, IM_MetaMapEntry, Less> myEntries;
};

#endif
