#ifndef CIV_TextObject_h
#define CIV_TextObject_h

#include "CIV_TransformObject.h"

// The transform handles of a "text" node, on the block of text the node
// renders as it lies in the viewer (the viewer image when the size cannot
// be had). The node overlay type "Text" / "text" has one.
class CIV_TextObject : public CIV_TransformObject
{
public:
    explicit CIV_TextObject(IV_State *state);
    ~CIV_TextObject() override;

    static bool registerOverlay();
    static void unregisterOverlay();
    static IV_OverlayCreator *getOverlayCreator();
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);

protected:
    bool imageSize(int &width, int &height) override;
};

#endif
