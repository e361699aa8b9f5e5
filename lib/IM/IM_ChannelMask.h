#ifndef IM_ChannelMask_h
#define IM_ChannelMask_h

#include <vector>

class UT_CharString;

// The channels an operation touches, as a 32-bit mask: bits 0 to 3 select
// channels 0 to 3 (red, green, blue, alpha), bit 4 every channel from 4 on.
// ALL (31) selects every channel and is the default of every masked
// operation. Higher bits mean nothing.
class IM_ChannelMask
{
public:
    enum
    {
        ALL = 31
    };

    // Whether the mask selects every channel of an image with that many:
    // for 1 to 3 channels the low bits are tested, for 4 the mask must be
    // 15 or 31, for any other count exactly 31.
    static bool isAllChannels(int mask, int channels);
    // Appends the flags of bits 0 to 3 (always four), then the flag of bit
    // 4 once for every channel from 4 up to channels - 1.
    static void expand(int mask, std::vector<bool> &flags, int channels);
    // Appends the mask as unsigned decimal text.
    static void toText(int mask, UT_CharString &text);
    // Reads unsigned decimal text; false (mask unchanged) when it is none.
    static bool fromText(const char *text, int &mask);
};

#endif
