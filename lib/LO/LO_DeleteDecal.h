#ifndef LO_DeleteDecal_h
#define LO_DeleteDecal_h

#include "LO_Look.h"

// The cross of a delete button, two pixels wide.
class LO_DeleteDecal : public LO_Look
{
public:
    LO_DeleteDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_DeleteDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
