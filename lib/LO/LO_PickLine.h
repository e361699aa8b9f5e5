#ifndef LO_PickLine_h
#define LO_PickLine_h

#include "LO_PickBase.h"

// A rubber-band line from (x1, y1) to (x2, y2), given as draw's four
// numbers, in its own line style and width; the same rules as the
// rectangle of LO_PickBox.
class LO_PickLine : public LO_PickBase
{
public:
    LO_PickLine(LO_Attributes *attributes, unsigned kind, int lineStyle, int lineWidth);
    ~LO_PickLine() override;

    // x, y, width, height are the two ends: (x, y) and (width, height).
    void draw(RE_Render *r, int x1, int y1, int x2, int y2, void *data) override;
    void erasePick(RE_Render *r) override;
    // Moves the second end only.
    void movePick(RE_Render *r, int dx, int dy, void *data) override;

    void setLineStyle(int style) { myLineStyle = style; }
    int getLineStyle() const { return myLineStyle; }
    void setLineWidth(int width) { myLineWidth = width; }
    int getLineWidth() const { return myLineWidth; }

private:
    void drawLine(RE_Render *r, int x1, int y1, int x2, int y2);

    int myX1 = -1, myY1 = -1, myX2 = -1, myY2 = -1;
    int myLineStyle;
    int myLineWidth;
};

#endif
