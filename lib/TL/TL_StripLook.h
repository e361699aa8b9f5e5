#ifndef TL_StripLook_h
#define TL_StripLook_h

#include "SI_ThumbnailLook.h"

class TL_Strip;
class UT_Color;

// The look of a clip strip: one horizontal row of thumbnails, one per
// frame of the clip, in the strip colours. Its display mode is 0 while
// thumbnails show and 2 while they do not. The strip draws its cells,
// gaps and labels itself and asks the look for the thumbnails of the
// cells it draws.
class TL_StripLook : public SI_ThumbnailLook
{
public:
    explicit TL_StripLook(TL_Strip *strip);
    ~TL_StripLook() override;

    // One font line over the cell height.
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // Set 1 of the clip editor's attributes, which strips are drawn in;
    // null before the attributes start.
    static LO_Attributes *stripAttributes();

    // The ready thumbnails of the visible frames into the strip image.
    void prepareThumbnails(int screen);
    // Frame index's thumbnail at (x, y), w x h; its frame number with the
    // flag.
    void drawThumbnail(RE_Render &r, const UT_Color &foreground, const UT_Color &background,
                       int index, int x, int y, int w, int h, bool label);

private:
    TL_Strip *myStrip;
};

#endif
