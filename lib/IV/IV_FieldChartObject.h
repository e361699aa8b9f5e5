#ifndef IV_FieldChartObject_h
#define IV_FieldChartObject_h

#include "IV_OverlayObject.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// A field chart over the displayed image: the camera, projector, 1.66,
// 16x9, 1.85 and 2.35 frame lines about the centre, the centre lines and
// scales numbered 2 to 12 along both axes, in white. Chart coordinates
// have their origin at the frame's centre and the frame width as unit on
// both axes.
class IV_FieldChartObject : public IV_OverlayObject
{
public:
    explicit IV_FieldChartObject(IV_State *state);
    ~IV_FieldChartObject() override;

    void draw(RE_Render &r) override;

    // The displayed frame's width over its height, with the image's pixel
    // aspect while the viewer does not correct it.
    float frameAspect() const;

    static bool registerType();
    static IV_OverlayCreator *getCreator();
    static void removeType();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);
};

#endif
