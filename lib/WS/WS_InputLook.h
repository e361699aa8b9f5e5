#ifndef WS_InputLook_h
#define WS_InputLook_h

#include "WS_DragLook.h"

// The round handle of an input stub: a circle centred in the rectangle
// with a radius of half its height, filled in the look's fill colour and
// outlined in its foreground colour.
class WS_InputLook : public WS_DragLook
{
public:
    explicit WS_InputLook(LO_Attributes *attributes, unsigned kind = 7);
    ~WS_InputLook() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

protected:
    void drawCircle(RE_Render *r, int x, int y, int width, int height);
};

#endif
