#ifndef CIV_MorphOverlay_h
#define CIV_MorphOverlay_h

#include "CIV_FigureOverlay.h"
#include "CIV_MorphConObject.h"

#include <string>

class CIV_MorphBezierObject;
class IV_OverlayCreator;
class PRM_NamedVarList;
class UI_Object;

// The figure overlay of the morph node: its shapes are the entries of the
// "splines" list, each with a role ("spline_type": source, target or
// boundary); its connections, the entries of "connections", tie positions
// along two shapes together and have handles of their own.
//
// Two modes come with it: connect (7), where a shape is clicked and then a
// second one of the same kind (both closed or both open) to make a new
// connection, the same shape twice making it a boundary; and edit
// connections (8), where the connection ends are picked, dragged along
// their shapes, box-selected and deleted. "morph_view_mode" in the
// viewer's value table says what is shown: 1 source, 2 target, 4 boundary
// shapes, 8 connections.
class CIV_MorphOverlay : public CIV_FigureOverlay
{
public:
    // The "Morph" node overlay type, opened with the "Morph Edit" strip.
    static bool createCreator();
    static IV_OverlayCreator *getCreator();
    static void destroyCreator();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

    CIV_MorphOverlay(IV_State *state, const IV_OverlayCreator *creator);
    ~CIV_MorphOverlay() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void nodeChanged() override;

    const char *getShapeListName() const override { return "splines"; }
    int getNumShapes() const override;
    bool getShapeList(PRM_List *&list) const override;
    bool getShape(int index, PRM_List *&entry, PRM_Shape *&shape, bool &visible) const override;
    bool addCreatedShape() override;
    CIV_BezierObject *createShapeObject(IV_State *state, CIV_BezierObject::List *shapes,
                                        CIV_CrossObject *pivot, bool closed,
                                        PRM_List *entry) override;
    void setFigureMode(int mode) override;
    void selectPointsInBox(bool extend, float xmin, float xmax, float ymin, float ymax) override;

    // The shown roles and the visible flag.
    bool isShapeVisible(PRM_List *entry) const;

    int getNumConnections() const;
    bool getConnectionEntry(int index, PRM_List *&entry, PRM_Shape *&points) const;
    bool findConnectionEntry(const PRM_Id &address, PRM_List *&entry, PRM_Shape *&points) const;
    bool getConnectionReferences(PRM_List *entry, std::string &source,
                                 std::string &destination) const;
    // The "splines" entries the two references name, by the name after
    // their ":"; null for a name that is not there.
    void findConnectionSplines(PRM_List *entry, PRM_List *&source, PRM_List *&destination) const;
    // The name the node gives the "splines" entry whose "spline" is the
    // shape; empty for none.
    std::string getSplineName(const PRM_Id &shape) const;

    void addConnectionObject(const PRM_Id &address);
    // Shapes that already belong to a connection cannot be picked in
    // connect mode.
    void updateConnectPickable();
    // Removes the points with a selected end of every connection, and the
    // connections left without one.
    void deleteConnectionPoints();

    const CIV_MorphConObject::List &getConnections() const { return myConnections; }
    int getViewMode() const { return myViewMode; }
    // The picks as indexes into the shapes; -1 for none, or for a shape no
    // longer there.
    int getFirstShape() const { return indexOfShape(myFirstShape); }
    int getSecondShape() const { return indexOfShape(mySecondShape); }
    int getHoverShape() const { return myHoverShape; }
    bool isPickingFirst() const { return myPickingFirst; }
    // Whether shape i can be picked in connect mode now: not connected
    // already, and of the first pick's kind once there is one.
    bool canPickShape(int index) const;

    // The pick value of shape i in connect mode.
    static uint32_t shapePick(int i) { return 0x8000u + uint32_t(i); }

private:
    PRM_NamedVarList *namedList(const char *name) const;
    CIV_MorphConObject *createConnectionObject(PRM_List *entry);
    void removeConnection(CIV_MorphConObject *object);
    void clearConnections();
    CIV_MorphBezierObject *morphShape(int index) const;
    int indexOfShape(uint32_t shape) const;
    uint32_t shapeAt(int index) const;
    void createConnection();
    void fillNewConnection(PRM_List *entry);
    void setSplineTypeAndDirection(const CIV_MorphBezierObject &shape, int type, bool reversed);
    // The shape index a pick value names in connect mode; -1 for none.
    static int pickedShape(const RE_Event &event);
    void drawConnectMode(RE_Render &r);
    void drawEditMode(RE_Render &r);
    // Modes 7 and 8 in the viewer's drawing frame.
    void drawMorphMode(RE_Render &r);

    void onValuesChanged(const IV_Notify &note);
    bool onItemRemoved(const OP_NotifyParmOneItem &note);
    bool onItemAdded(const OP_NotifyParmOneItem &note);
    bool onFlag(const OP_NotifyParmFlag &note);
    bool onDelete(const UI_Action &action);
    static const MSG_Handlers<CIV_MorphOverlay> theHandlers;

    // The picks of connect mode are held by their shapes' "spline"
    // addresses, so that they name the same shapes while the list changes
    // between two clicks; 0 is none.
    uint32_t myPressedShape = 0;
    uint32_t myFirstShape = 0;
    uint32_t mySecondShape = 0;
    int myHoverShape = -1;
    int myViewMode = 255;
    bool myPickingFirst = true;
    CIV_MorphConObject::List myConnections;
    // The box of a box selection of connection ends, in viewer pixels.
    bool myBanding = false;
    int myPressPx = 0, myPressPy = 0;
    int myBandX = 0, myBandY = 0, myBandW = 0, myBandH = 0;
};

#endif
