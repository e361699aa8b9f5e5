#ifndef CIV_MorphConObject_h
#define CIV_MorphConObject_h

#include "CIV_MorphMath.h"
#include "CIV_OverlayObject.h"
#include "PRM_Id.h"
#include "UT_Color.h"

#include <cstdint>
#include <string>
#include <vector>

class PRM_Shape;

// The handles of one connection of a morph node: each connection point
// ties a parameter on the source shape to one on the target shape, shown
// as a line between the two positions with a square handle at each end.
// Ends are selected by a click, Shift-click, a box or a click on the lines
// (all of this connection's ends), dragged along their curves and deleted;
// changes go to the connection's "connection_points" as a key at the
// current frame or as its frame-1 value.
//
// The objects of one overlay share a list (the siblings): selection, drags
// and commits act on all of them. The overlay draws them through the
// drawing passes below; the object's own draw does nothing. Shapes are
// named by reference texts and found again on every load; an end whose
// shape is missing (or has no segment) is neither drawn nor picked nor
// dragged until its shape is there again. Handles: kind 1 source ends,
// 2 target ends (index the connection point), 3 the lines.
class CIV_MorphConObject : public CIV_OverlayObject
{
public:
    typedef std::vector<CIV_MorphConObject *> List;

    CIV_MorphConObject(IV_State *state, List *siblings);
    ~CIV_MorphConObject() override;

    void draw(RE_Render &) override {}
    void pickDraw(RE_Render &) override {}
    void viewChanged() override;

    void setSourceRefParm(const PRM_Id &id) { mySourceRefParm = id.getValue(); }
    void setDestRefParm(const PRM_Id &id) { myDestRefParm = id.getValue(); }
    void setPointsParm(const PRM_Id &id) { myPointsParm = id.getValue(); }
    void setSubsamplesParm(const PRM_Id &id) { mySubsamplesParm = id.getValue(); }
    PRM_Id getPointsParm() const { return PRM_Id(myPointsParm); }
    void setLocked(bool flag);
    bool isLocked() const { return myFlags & LOCKED; }

    // Re-reads both shapes and the points at the current time.
    void loadFromNode();
    // Writes the points when modified: sent or posted, inside "morph
    // connection change".
    void commitToNode(bool send);
    bool isAnimated() const;
    bool canChangeNow() const;

    void selectInBox(float xmin, float xmax, float ymin, float ymax);
    void clearSelection();
    // Removes the points with a selected end; true when none is left.
    bool deleteSelected();

    // The drawing passes, in image units inside the viewer's drawing frame.
    void drawLines(RE_Render &r);
    void drawEnds(RE_Render &r);
    void drawSelectedEnds(RE_Render &r);

    void saveConnectionPoints() { mySavedPoints = myPoints; }
    void clearSavedPoints() { mySavedPoints.clear(); }

    const CIV_MorphValues &getPoints() const { return myPoints; }
    void setPoints(const CIV_MorphValues &points);
    const CIV_MorphValues &getSourceCurve() const { return mySourceCurve; }
    const CIV_MorphValues &getTargetCurve() const { return myTargetCurve; }
    const CIV_MorphSelection &getSourceSelection() const { return mySourceSelection; }
    const CIV_MorphSelection &getTargetSelection() const { return myTargetSelection; }
    void selectEnd(int kind, int index, bool on);
    bool isSameShape() const { return myFlags & SAME_SHAPE; }
    bool isModified() const { return myFlags & MODIFIED; }
    int getSubsamples() const { return mySubsamples; }
    // Where an end is drawn: false when its curve cannot place it.
    bool endPosition(int kind, int index, float &x, float &y) const;

    // The colour of the lines and ends, and the same with its hue turned by
    // 90 degrees for the handle under the pointer.
    static UT_Color lineColor();
    static UT_Color hoverColor();

private:
    enum
    {
        LOCKED = 1,
        SOURCE_CLOSED = 2,
        TARGET_CLOSED = 4,
        SOURCE_REVERSED = 8,
        TARGET_REVERSED = 16,
        MODIFIED = 32,
        SAME_SHAPE = 64,
        GRABBED_SOURCE = 128
    };

    void setFlag(unsigned flag, bool on);
    bool hasFlag(unsigned flag) const { return (myFlags & flag) != 0; }
    PRM_Shape *findPointsParm() const;
    // Reads the shape the reference names into the curve; false (the curve
    // emptied) when the reference names nothing that is a shape. name gets
    // the entry name the text names.
    bool readShape(uint32_t refParm, CIV_MorphValues &curve, bool &closed, bool &reversed,
                   std::string &name);
    void endPress(RE_Event &event);
    void endDrag(RE_Event &event);
    void endRelease(RE_Event &event);
    void linesPress(RE_Event &event);
    void hoverEnter(RE_Event &event);
    void hoverLeave(RE_Event &event);
    void deselectAllSiblings();
    const List &all() const;
    void handleSize(float &w, float &h) const;
    // The unselected or the selected end handles.
    void drawEndSquares(RE_Render &r, bool selected);
    void moveSelected(float travel);

    List *mySiblings;
    CIV_MorphValues mySourceCurve;
    CIV_MorphValues myTargetCurve;
    CIV_MorphValues myPoints;
    CIV_MorphValues mySavedPoints;
    CIV_MorphSelection mySourceSelection;
    CIV_MorphSelection myTargetSelection;
    int mySubsamples = 0;
    uint32_t mySourceRefParm = 0, myDestRefParm = 0;
    uint32_t myPointsParm = 0;
    uint32_t mySubsamplesParm = 0;
    unsigned char myFlags = 0;
    int myHoverKind = 0, myHoverIndex = 0;
    float myDragStart = 0.0f;
    List mySelf;
};

#endif
