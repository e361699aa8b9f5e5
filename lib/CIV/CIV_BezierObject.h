#ifndef CIV_BezierObject_h
#define CIV_BezierObject_h

#include "CIV_OverlayObject.h"
#include "CIV_ShapeValues.h"
#include "PRM_Id.h"
#include "UT_Color.h"

#include <cstdint>
#include <functional>
#include <vector>

class CIV_CrossObject;
class PRM_Shape;
class UT_Matrix3;

// The on-image handles of one Bezier shape that a node keeps in a shape
// parameter: the control values at the viewer's current time, drawn as a
// curve with its points and the tangents of the selected points, edited by
// the pointer and written back to the node as a key at the current frame
// or as the unanimated shape, inside named undo blocs.
//
// The objects of one overlay share a list (the siblings): selection and
// drags act on all of them. The owning overlay draws them all, pass by
// pass, through the drawing operations below; the object's own draw does
// nothing. Handles: kind 1 tangents (2i in, 2i + 1 out), 2 points, 3 the
// curve.
class CIV_BezierObject : public CIV_OverlayObject
{
public:
    typedef std::vector<CIV_BezierObject *> List;

    CIV_BezierObject(IV_State *state, List *siblings, CIV_CrossObject *pivot, bool closed);
    ~CIV_BezierObject() override;

    // Re-reads the values at the current time; nothing while drawn.
    virtual void loadFromNode();
    // Writes the values when modified: sent or posted, "shape created" or
    // "shape change".
    virtual void commitToNode(bool send, bool created);
    virtual bool isEditable() const;
    // The drawing colour: 0 normal, 1 highlighted.
    virtual UT_Color getColor(int variant) const = 0;

    void draw(RE_Render &) override {}
    void pickDraw(RE_Render &) override {}
    void viewChanged() override;

    // Value-layout edits (see CIV_ShapeValues).
    void addPoint(float x, float y);
    void moveLastPoint(float x, float y);
    void dragLastTangent(float x, float y);
    bool removeLastPoint();
    bool finishShape(bool closed);
    void parkCreation(bool park);
    void savePoints() { mySaved = myPoints; }
    void clearSavedPoints() { mySaved.clear(); }
    void moveSelected(float dx, float dy);
    void transformSelected(const UT_Matrix3 &matrix);
    void selectAll(bool flag);
    void selectInBox(float xmin, float xmax, float ymin, float ymax);
    void setLocked(bool flag);
    bool deleteSelected();
    void insertPointAt(float x, float y);
    bool canChangeNow() const;
    bool isAnimated() const;

    int getNumValues() const { return int(myPoints.size()); }
    int getNumPoints() const { return CIVshapeNumPoints(getNumValues(), myClosed); }
    void getValue(int i, float &x, float &y) const { CIVshapeGet(myPoints, myClosed, i, x, y); }
    void setValue(int i, float x, float y) { CIVshapeSet(myPoints, myClosed, i, x, y); }
    const CIV_ShapePoints &getPoints() const { return myPoints; }
    void setPoints(const CIV_ShapePoints &points, const CIV_ShapeSelection &selection);
    const CIV_ShapeSelection &getSelection() const { return mySelection; }
    bool isSelected(int point) const;

    void setShapeParm(const PRM_Id &id) { myShapeParm = id.getValue(); }
    PRM_Id getShapeParm() const { return PRM_Id(myShapeParm); }
    bool hasShapeParm() const { return myShapeParm != 0; }
    void setClosedParm(const PRM_Id &id) { myClosedParm = id.getValue(); }
    void setRotateMode(bool on) { myRotateMode = on; }
    void setScaleMode(bool on) { myScaleMode = on; }
    void setClosed(bool on) { myClosed = on; }
    void setBrokenTangents(bool on) { myBrokenTangents = on; }
    void setModified(bool on) { myModified = on; }
    bool isCreating() const { return myCreating; }
    bool isModified() const { return myModified; }
    bool isClosed() const { return myClosed; }
    bool isLocked() const { return myLocked; }
    int getHoverKind() const { return myHoverKind; }

    // The drawing passes, in image units inside the viewer's drawing frame.
    void drawCurve(RE_Render &r, bool pickable, bool highlight);
    void drawPoints(RE_Render &r, bool all);
    void drawSelectedPoints(RE_Render &r);
    void drawTangentLines(RE_Render &r);
    void drawTangentHandles(RE_Render &r);

    // Whether Shift or Ctrl was held for the event.
    static bool shiftHeld(const RE_Event &event);
    static bool ctrlHeld(const RE_Event &event);
    // The pointer of an event in image units.
    void toImage(const RE_Event &event, float &x, float &y) const;

protected:
    PRM_Shape *findShapeParm() const;

private:
    void tangentPress(RE_Event &event);
    void tangentDrag(RE_Event &event);
    void tangentRelease(RE_Event &event);
    void pointPress(RE_Event &event);
    void pointDrag(RE_Event &event);
    void pointRelease(RE_Event &event);
    void curvePress(RE_Event &event);
    void hoverEnter(RE_Event &event);
    void hoverLeave(RE_Event &event);
    void deselectSiblings();
    // Calls fn for each drawn tangent of the selected points: its handle
    // index, its point and itself.
    void eachShownTangent(
        const std::function<void(int handle, float px, float py, float tx, float ty)> &fn) const;
    void handleSize(float &w, float &h) const;
    void displaySize(float &w, float &h) const;

    bool myCreating : 1;
    bool myRotateMode : 1;
    bool myScaleMode : 1;
    bool myLocked : 1;
    bool myModified : 1;
    bool myBrokenTangents : 1;
    bool myClosed : 1;
    CIV_ShapePoints myPoints;
    CIV_ShapePoints mySaved;
    CIV_ShapeSelection mySelection;
    float myPressX = 0.0f, myPressY = 0.0f;
    int myPressedTangent = 0;
    int myHoverKind = 0, myHoverIndex = 0;
    uint32_t myShapeParm = 0;
    uint32_t myClosedParm = 0;
    List *mySiblings;
    CIV_CrossObject *myPivot;
};

#endif
