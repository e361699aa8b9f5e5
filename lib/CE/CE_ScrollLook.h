#ifndef CE_ScrollLook_h
#define CE_ScrollLook_h

#include "LO_Look.h"

class CE_Viewport;

// The curve editor's value axis (vertical) or time axis: a dark strip with
// a label and a tick at every step of the viewport, and an edge line
// towards the canvas. Its size fits the widest label; making it raises the
// viewport's least tick spacing to the label's size.
class CE_ScrollLook : public LO_Look
{
public:
    CE_ScrollLook(bool vertical, CE_Viewport *viewport);
    ~CE_ScrollLook() override;

    // Label width + 12, text height + 16; the value axis is wider where
    // the labels of the viewport's value range need it, so that no digit
    // of a large value is cut off.
    void getNaturalSize(int &width, int &height) override;
    // The width of the widest value label of the viewport's range; 0 for
    // the time axis or without a font.
    int getValueLabelsWidth() const;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    bool isVertical() const { return myVertical; }

private:
    bool myVertical;
    CE_Viewport *myViewport;
    int myNaturalWidth = 12;
    int myNaturalHeight = 16;
};

#endif
