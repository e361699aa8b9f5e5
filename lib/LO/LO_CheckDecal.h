#ifndef LO_CheckDecal_h
#define LO_CheckDecal_h

#include "LO_Look.h"

// The check mark of a toggle: a tick of four-pixel strokes, drawn while the
// selected state differs from the pressed one (a toggle shows its future
// state while the button is down). The frame never shows the selection.
class LO_CheckDecal : public LO_Look
{
public:
    LO_CheckDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_CheckDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
