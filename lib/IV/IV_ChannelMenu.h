#ifndef IV_ChannelMenu_h
#define IV_ChannelMenu_h

#include "SI_DynMenuList.h"

#include <string>

// The channel menu of a viewer buffer: "<No Image>" without channels, else
// "RGB", "Luminance" and one item per channel ("Red", "Green", "Blue",
// "Alpha", then "Channel <n>"). The item of a view channel is the channel
// plus 2.
class IV_ChannelMenu : public SI_DynMenuList
{
public:
    IV_ChannelMenu() = default;
    ~IV_ChannelMenu() override;

    void setNumChannels(int count) { myNumChannels = count; }
    int getNumChannels() const { return myNumChannels; }

    int getNumItems() override;
    // Null past the items.
    const char *getItemLabel(int index) override;

    // The item that shows the view channel of an image of count channels:
    // the channel plus 2, or 0 ("RGB") when there are no channels or the
    // channel is past them.
    static int itemForChannel(int channel, int count);
    // The view channel a chosen item gives: -2 for "RGB", -1 for
    // "Luminance", else the channel, or -2 when the image has no such
    // channel.
    static int channelForItem(int item, int count);

private:
    int myNumChannels = 0;
    std::string myLabel;
};

#endif
