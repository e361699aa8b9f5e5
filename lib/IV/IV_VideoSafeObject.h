#ifndef IV_VideoSafeObject_h
#define IV_VideoSafeObject_h

#include "IV_OverlayObject.h"

class IV_Overlay;
class IV_OverlayCreator;
class RE_Font;
class UI_Object;

// The action-safe (5 % in from each edge) and title-safe (10 % in) frames
// of the displayed image, labelled at their bottom edges, with centre
// marks, in white.
class IV_VideoSafeObject : public IV_OverlayObject
{
public:
    explicit IV_VideoSafeObject(IV_State *state);
    ~IV_VideoSafeObject() override;

    void draw(RE_Render &r) override;

    // The font of the look attributes, or the server's fixed font.
    static RE_Font *overlayFont();

    static bool registerType();
    static IV_OverlayCreator *getCreator();
    static void removeType();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);
};

#endif
