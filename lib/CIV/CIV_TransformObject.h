#ifndef CIV_TransformObject_h
#define CIV_TransformObject_h

#include "CIV_TransformBase.h"
#include "IV_ViewInfo.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// The transform handles of a "transform" node, on the node's first input
// image as it lies in the viewer: the pivot is a fraction of the input,
// the offset a fraction of the viewer image. The node overlay type
// "Transform" / "transform" has one.
class CIV_TransformObject : public CIV_TransformBase
{
public:
    explicit CIV_TransformObject(IV_State *state);
    ~CIV_TransformObject() override;

    void handleChanged() override;
    void sizeChanged() override;
    void viewChanged() override;
    const IV_ViewInfo &getRect() const override { return myRect; }

    // Where the input lies, and the offset scale that follows from it.
    void updateRect();

    static bool registerOverlay();
    static void unregisterOverlay();
    static IV_OverlayCreator *getOverlayCreator();
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);

    // The parameter names of a transform, in the order of the bindings.
    static const char *const theParmNames[NUM_BINDINGS];

protected:
    // The size of the image the handles lie on; false for the viewer's
    // default image size.
    virtual bool imageSize(int &width, int &height);
    // The rectangle and offset scale of an image of the size.
    void setRectFor(int width, int height);

private:
    IV_ViewInfo myRect;
};

#endif
