#ifndef LO_ComplexWidget_h
#define LO_ComplexWidget_h

#include "LO_Look.h"

class LO_CompositeSource;

// The look of a container laid out in rows or columns: its background, an
// engraved separator between neighbouring children and between the rows
// (or columns), and its bevel.
class LO_ComplexWidget : public LO_Look
{
public:
    LO_ComplexWidget(LO_Attributes *attributes, unsigned kind);
    ~LO_ComplexWidget() override;

    // data: the container as an LO_CompositeSource *; without one only
    // the background and the bevel.
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
    bool drawsComposite() const override { return true; }

private:
    void drawRows(RE_Render *r, LO_CompositeSource &source, int x, int y, int w, int lines,
                  int perLine, int spacing);
    void drawColumns(RE_Render *r, LO_CompositeSource &source, int x, int h, int lines,
                     int perLine, int spacing);
};

#endif
