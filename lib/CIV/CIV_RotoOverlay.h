#ifndef CIV_RotoOverlay_h
#define CIV_RotoOverlay_h

#include "CIV_FigureOverlay.h"

class IV_OverlayCreator;
class UI_Object;

// The figure overlay of the roto node: its shapes are the entries of the
// "splines" list, each with a "spline" shape and an outline colour index.
// New shapes are closed and take the "Figure Edit" strip's current colour
// ("figure_curcolor"), which advances round the outline palette after each
// new shape while "figure_colorinc" is on.
class CIV_RotoOverlay : public CIV_FigureOverlay
{
public:
    // Hands the "Roto" node overlay type to the viewer (before its start)
    // and takes it back.
    static void start();
    static void stop();
    static IV_OverlayCreator *getCreator();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

    CIV_RotoOverlay(IV_State *state, const IV_OverlayCreator *creator);
    ~CIV_RotoOverlay() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    const char *getShapeListName() const override { return "splines"; }
    int getNumShapes() const override;
    bool getShapeList(PRM_List *&list) const override;
    bool getShape(int index, PRM_List *&entry, PRM_Shape *&shape, bool &visible) const override;
    bool addCreatedShape() override;
    CIV_BezierObject *createShapeObject(IV_State *state, CIV_BezierObject::List *shapes,
                                        CIV_CrossObject *pivot, bool closed,
                                        PRM_List *entry) override;

private:
    void onValuesChanged(const IV_Notify &note);
    static const MSG_Handlers<CIV_RotoOverlay> theHandlers;
};

#endif
