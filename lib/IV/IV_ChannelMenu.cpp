/*
 * Lays out the channel menu and maps both ways between items and view channels, an item being its
 * channel plus 2: channel -2 is item 0, channel 3 is item 5.
 */
#include "IV_ChannelMenu.h"

IV_ChannelMenu::~IV_ChannelMenu() = default;

int
IV_ChannelMenu::getNumItems()
{
    return myNumChannels > 0 ? myNumChannels + 2 : 1;
}

const char *
IV_ChannelMenu::getItemLabel(int index)
{
    static const char *const theNames[] = {"RGB", "Luminance", "Red", "Green", "Blue", "Alpha"};
    if (myNumChannels <= 0)
        return index == 0 ? "<No Image>" : nullptr;
    if (index < 0 || index >= getNumItems())
        return nullptr;
    if (index < 6)
        return theNames[index];
    // Item 6 is channel 4 counted from 0 and reads "Channel 5". The returned pointer holds only
    // until the next such label replaces the text.
    myLabel = "Channel " + std::to_string(index - 1);
    return myLabel.c_str();
}

int
IV_ChannelMenu::itemForChannel(int channel, int count)
{
    const int item = channel + 2;
    if (count <= 0 || item < 0 || item >= count + 2)
        return 0;
    return item;
}

int
IV_ChannelMenu::channelForItem(int item, int count)
{
    if (item <= 0)
        return -2;
    if (item == 1)
        return -1;
    const int channel = item - 2;
    return channel >= count ? -2 : channel;
}
