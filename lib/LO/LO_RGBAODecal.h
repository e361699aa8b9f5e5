#ifndef LO_RGBAODecal_h
#define LO_RGBAODecal_h

#include "LO_Look.h"

// The toggle of one colour channel: its letter ("R", "G", "B", "A", "O"
// for channels 0 to 4, "RGBAO" for any other code) over an indicator bar
// filled in the channel's colour while the channel is on.
class LO_RGBAODecal : public LO_Look
{
public:
    LO_RGBAODecal(int channel, LO_Attributes *attributes, unsigned kind);
    ~LO_RGBAODecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    int getChannel() const { return myChannel; }

private:
    int myChannel;
};

#endif
