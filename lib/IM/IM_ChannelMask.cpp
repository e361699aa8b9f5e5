/*
 * Tests channel masks, spreads them into per-channel flags and converts them to and from decimal
 * text.
 */
#include "IM_ChannelMask.h"

#include "UT_CharString.h"
#include "UT_String.h"

bool
IM_ChannelMask::isAllChannels(int mask, int channels)
{
    switch (channels)
    {
    case 1:
        return (mask & 1) == 1;
    case 2:
        return (mask & 3) == 3;
    case 3:
        return (mask & 7) == 7;
    case 4:
        return mask == 15 || mask == 31;
    default:
        // Exact match: with 5 channels, 15 fails because channel 4 is left out.
        return mask == 31;
    }
}

void
IM_ChannelMask::expand(int mask, std::vector<bool> &flags, int channels)
{
    for (int bit = 0; bit < 4; ++bit)
        flags.push_back((mask & (1 << bit)) != 0);
    // Mask 17 with 6 channels appends 1, 0, 0, 0, 1, 1; earlier flags in the vector stay.
    for (int channel = 4; channel < channels; ++channel)
        flags.push_back((mask & 16) != 0);
}

void
IM_ChannelMask::toText(int mask, UT_CharString &text)
{
    text.append(UTuintToText(unsigned(mask)));
}

bool
IM_ChannelMask::fromText(const char *text, int &mask)
{
    unsigned value;
    if (!UTparseUInt(text, &value))
        return false;
    mask = int(value);
    return true;
}
