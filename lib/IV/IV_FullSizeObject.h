#ifndef IV_FullSizeObject_h
#define IV_FullSizeObject_h

#include "IV_OverlayObject.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// Frames the full-size frame of buffer 0's image (the viewer's default
// size without one), one pixel outside it, in a palette colour.
class IV_FullSizeObject : public IV_OverlayObject
{
public:
    explicit IV_FullSizeObject(IV_State *state);
    ~IV_FullSizeObject() override;

    void draw(RE_Render &r) override;
    void handleChanged() override;
    void sizeChanged() override;
    void viewChanged() override;

    void getBox(int &x1, int &y1, int &x2, int &y2) const;

    static bool registerType();
    static IV_OverlayCreator *getCreator();
    static void removeType();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

private:
    void readSize();

    int myX1 = -1;
    int myX2 = 1;
    int myY2 = 1;
    int myY1 = -1;
};

#endif
