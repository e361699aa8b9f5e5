#ifndef CE_State_h
#define CE_State_h

#include "CE_Viewport.h"
#include "MSG_Address.h"
#include "SI_State.h"

#include <map>
#include <vector>

class CE_AbsCurve;
class CE_AbsCurves;
class COPUI_Environment;
class FC_Curve;
class OP_Node;
class OS_Stream;
class PJ_Project;
class SI_Hierarchy;
class UI_Value;

// The view state of one curve editor, shared by its canvas, axes, curve
// feels, browser and keypoint viewer: the nodes the editor is assigned to,
// the curves it shows, the window onto curve space, the copied curve of
// copy and paste, and its modes.
//
// Saved with the window layout as "follow_selection_mode" (when off) and
// "viewport" (time start, value bottom, width and height, when not the
// default window); "assigned_nodes" (the node paths below the project's top
// network) only into project files and only while the editor does not
// follow the selection. Nodes and curves are kept by their message
// addresses, which are handed out in creation order, so the maps visit
// them in a stable order and never hold on to a deleted node.
class CE_State : public SI_State
{
public:
    // Node address -> the node's item in the curve browser, or none.
    typedef std::map<MSG_Address, SI_Hierarchy *> AssignedMap;
    // Curve feel address -> the feel (not owned).
    typedef std::map<MSG_Address, CE_AbsCurve *> CurveMap;

    explicit CE_State(COPUI_Environment *environment);
    ~CE_State() override;

    // The lines for the file being written: a project file while the
    // project flag is set (the dock sets it around its writing), else a
    // layout. saveLines says which.
    bool saveState(int level, OS_Stream &os) override;
    bool saveLines(int level, OS_Stream &os, bool project);
    void setWritingProject(bool on) { myWritingProject = on; }
    // "viewport" and "assigned_nodes" set; "follow_selection_mode"
    // toggled.
    void addValueHolders(UI_ValueHolders &holders) override;

    bool isAutoKey() const { return myAutoKey; }
    void setAutoKey(bool on) { myAutoKey = on; }
    bool isParmMode() const { return myParmMode; }
    void setParmMode(bool on) { myParmMode = on; }
    bool isFollowingSelection() const { return myFollowSelection; }
    void setFollowingSelection(bool on) { myFollowSelection = on; }

    CE_AbsCurves *getCanvas() const { return myCanvas; }
    void setCanvas(CE_AbsCurves *canvas) { myCanvas = canvas; }
    CE_Viewport &getViewport() { return myViewport; }
    const CE_Viewport &getViewport() const { return myViewport; }
    UI_Value *getColorIndexValue() const { return myColorIndex; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    // The environment's project, or none.
    PJ_Project *getProject() const;

    // The held copy, or none; setting deletes the old copy and keeps a
    // copy of the curve given (none stays none).
    FC_Curve *getCopiedCurve() const { return myCopiedCurve; }
    void setCopiedCurve(const FC_Curve *curve);

    // No notification from these: the caller notifies once it is done.
    bool assignNode(OP_Node *node, SI_Hierarchy *item);
    bool unassignNode(OP_Node *node);
    SI_Hierarchy *getAssignedItem(OP_Node *node) const;
    const AssignedMap &getAssignedNodes() const { return myAssigned; }
    // The assigned nodes that still exist, in map order.
    std::vector<OP_Node *> getAssignedNodeList() const;
    void clearAssignedNodes() { myAssigned.clear(); }

    // Both notify the listeners whether or not the set changed.
    bool addCurve(CE_AbsCurve *curve);
    bool removeCurve(CE_AbsCurve *curve);
    const CurveMap &getCurves() const { return myCurves; }
    bool hasCurve(const CE_AbsCurve *curve) const;
    void clearCurves() { myCurves.clear(); }

private:
    // The assigned nodes' paths below the project's top network.
    std::vector<UT_Value> assignedPaths() const;
    // The rows of the names set_value sets (theValues).
    void onViewport(const UI_ActionSetValue &action);
    void onAssignedNodes(const UI_ActionSetValue &action);
    void onFollowSelectionMode(const UI_ActionToggleValue &action);
    static const MSG_Handlers<CE_State> theValues;
    void notifyChanged();

    CE_AbsCurves *myCanvas = nullptr;
    FC_Curve *myCopiedCurve = nullptr;
    CE_Viewport myViewport;
    UI_Value *myColorIndex;
    bool myParmMode = true;
    bool myFollowSelection = true;
    bool myAutoKey = false;
    bool myWritingProject = false;
    AssignedMap myAssigned;
    CurveMap myCurves;
    COPUI_Environment *myEnvironment;
};

#endif
