#ifndef CIV_FigureOverlay_h
#define CIV_FigureOverlay_h

#include "CIV_BezierObject.h"
#include "CIV_CopOverlay.h"
#include "CIV_CrossObject.h"

class CIV_Notify;
class IV_Notify;
class OP_NotifyParmFlag;
class OP_NotifyParmOneItem;
class PRM_Base;
class PRM_List;
class PRM_Shape;

// The base of the overlays that edit a node's list of shapes on the image:
// one Bezier handle object per visible shape, the figure mode (kept in the
// viewer's value table as "figure_mode"), drawing a new shape point by
// point or as an ellipse or rectangle, box selection, rotate and scale
// about a pivot, deleting and nudging the selected points, and following
// the node's list as entries come and go, hide, show, lock or select.
// Which parameters hold the shapes is the subclass's.
//
// Modes: 0 spline, 1 ellipse, 2 rectangle, 3 points, 4 broken tangents,
// 5 rotate, 6 scale, 7 and 8 the morph overlay's.
class CIV_FigureOverlay : public CIV_CopOverlay
{
public:
    CIV_FigureOverlay(IV_State *state, const IV_OverlayCreator *creator, bool closingAllowed,
                      bool openAllowed);
    ~CIV_FigureOverlay() override;

    virtual const char *getShapeListName() const = 0;
    virtual int getNumShapes() const = 0;
    virtual bool getShapeList(PRM_List *&list) const = 0;
    virtual bool getShape(int index, PRM_List *&entry, PRM_Shape *&shape, bool &visible) const = 0;
    // The shape whose list entry or spline has the address, as getShape
    // gives it. Without a list the outputs are left as they are; without a
    // match they are cleared.
    bool findShape(const PRM_Id &address, PRM_List *&entry, PRM_Shape *&shape,
                   bool &visible) const;
    // Adds the shape being drawn to the node and takes it into the shapes.
    virtual bool addCreatedShape() = 0;
    virtual CIV_BezierObject *createShapeObject(IV_State *state, CIV_BezierObject::List *shapes,
                                                CIV_CrossObject *pivot, bool closed,
                                                PRM_List *entry) = 0;
    virtual void setFigureMode(int mode);
    virtual void selectPointsInBox(bool extend, float xmin, float xmax, float ymin, float ymax);

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;
    void mouseMove(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void nudge(float dx, float dy) override;
    void nodeChanged() override;

    void finishCreation(bool closed);
    void addShapeObject(const PRM_Id &address);
    void shapeFlagChanged(unsigned flag, PRM_List *entry, PRM_Shape *shape, bool visible);
    // Delete: the last point of the shape being drawn in mode 0, else the
    // selected points of every shape.
    void deleteSelection();

    int getFigureMode() const { return myMode; }
    const CIV_BezierObject::List &getShapes() const { return myShapes; }
    CIV_BezierObject *getCreating() const { return myCreating; }
    CIV_CrossObject &getPivot() { return myPivot; }
    bool isPivotShown() const;

protected:
    // Sets the mode without the mode-change steps, in the table too, and
    // tells the viewer.
    void switchMode(int mode);
    void setTableValue(const char *key, int value);
    bool getTableValue(const char *key, int &value) const;
    void postValuesChanged();
    // The shape being drawn becomes one of the shapes.
    void takeCreated();

private:
    void discardCreating();
    void removeObject(CIV_BezierObject *object);
    void drawShapes(RE_Render &r);
    void onValuesChanged(const IV_Notify &note);
    void onAutoKey(const CIV_Notify &note);
    bool onDelete(const UI_Action &action);
    void onItemRemoved(const OP_NotifyParmOneItem &note);
    void onItemAdded(const OP_NotifyParmOneItem &note);
    bool onFlag(const OP_NotifyParmFlag &note);
    static const MSG_Handlers<CIV_FigureOverlay> theHandlers;

    CIV_BezierObject::List myShapes;
    CIV_BezierObject *myCreating = nullptr;
    // The shape being drawn while it is parked in the shapes (modes other
    // than 0), found again by identity.
    CIV_BezierObject *myParked = nullptr;
    int myMode = 0;
    CIV_CrossObject myPivot;
    float myStartX = 0, myStartY = 0, myEndX = 0, myEndY = 0;
    int myPressPx = 0, myPressPy = 0;
    int myBandX = 0, myBandY = 0, myBandW = 0, myBandH = 0;
    bool myBanding = false;
    bool myClosingAllowed;
    bool myOpenAllowed;
    bool myDragStarted = false;
};

#endif
