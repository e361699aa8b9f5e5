#ifndef LO_ScrollBarThumb_h
#define LO_ScrollBarThumb_h

#include "LO_Look.h"

// The handle of a scroll bar: shadow lines across its two ends and, when
// its interior is at least 7 by 10 (10 by 7 across), an engraved grip of
// three lines in its middle.
class LO_ScrollBarThumb : public LO_Look
{
public:
    LO_ScrollBarThumb(bool vertical, LO_Attributes *attributes, unsigned kind);
    ~LO_ScrollBarThumb() override;

    bool isVertical() const { return myVertical; }

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

private:
    bool myVertical;
};

#endif
