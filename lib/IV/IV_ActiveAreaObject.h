#ifndef IV_ActiveAreaObject_h
#define IV_ActiveAreaObject_h

#include "IV_OverlayObject.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// Frames the data window of buffer 0's image, one pixel outside it on
// every side: black under a dashed line of the overlay palette.
class IV_ActiveAreaObject : public IV_OverlayObject
{
public:
    explicit IV_ActiveAreaObject(IV_State *state);
    ~IV_ActiveAreaObject() override;

    void draw(RE_Render &r) override;
    void handleChanged() override;
    void viewChanged() override;

    // The framed box in image pixels, {-1, 1, 1, -1} without an image.
    void getBox(int &x1, int &y1, int &x2, int &y2) const;

    // The box of image pixels (x1, y1)-(x2, y2) in window pixels, drawn
    // when it is not empty: in the palette entry, dashed over black with
    // outlined set.
    static void drawImageBox(RE_Render &r, const IV_State *state, int x1, int y1, int x2, int y2,
                             int colorIndex, bool outlined);

    static bool registerType();
    static IV_OverlayCreator *getCreator();
    static void removeType();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

private:
    int myX1 = -1;
    int myX2 = 1;
    int myY2 = 1;
    int myY1 = -1;
};

#endif
