#ifndef NP_State_h
#define NP_State_h

#include "SI_State.h"

#include <vector>

class COPUI_Environment;
class NP_NodeDialog;
class OP_Node;
class OS_Stream;
class PJ_Project;
class UI_Value;
class UT_Frame;

// The view state of one node panel, shared by its dock, its dialog and
// every parameter widget of the dialog: the node shown, whether the panel
// follows the node selection, the auto-key mode, the name, type and
// pass-through values the strips show, and the shared widths that line up
// the labels and value columns of the parameter rows.
//
// Saved with the window layout: "follow_selection_mode: false;" only while
// the panel is pinned. The node a pinned panel shows is written as
// "assigned_node" only into project files (saveAssignedNode). The state
// owns its values.
class NP_State : public SI_State
{
public:
    explicit NP_State(COPUI_Environment *environment);
    ~NP_State() override;

    bool saveState(int level, OS_Stream &os) override;
    // "assigned_node" on a pinned panel: the node at that path below the
    // project's top network is shown (none when it is not there).
    // "follow_selection_mode" and "auto_key_mode" toggle their flags (a
    // change notifies the listeners); "node_pass_thru" asks a shown node
    // with inputs to disable or enable itself, and the node's notice
    // brings the change back.
    void addValueHolders(UI_ValueHolders &holders) override;

    // The "assigned_node" line of a pinned panel that shows a node, with
    // the node's path below the project's top network; nothing otherwise.
    bool saveAssignedNode(int level, OS_Stream &os) const;

    bool getFollowSelection() const { return myFollowSelection; }
    void setFollowSelection(bool on) { myFollowSelection = on; }
    bool getAutoKey() const { return myAutoKey; }
    void setAutoKey(bool on) { myAutoKey = on; }
    bool hasScrollArea() const { return myScrollArea; }
    void setScrollArea(bool on) { myScrollArea = on; }
    bool isValueDrag() const { return myValueDrag; }
    void setValueDrag(bool on) { myValueDrag = on; }
    bool isEmbedded() const { return myEmbedded; }
    void setEmbedded(bool on) { myEmbedded = on; }

    OP_Node *getNode() const { return myNode; }
    // A different node is stored; the name value takes its name (empty
    // without a node) and tells its listeners, the auto-key flag the
    // node's own.
    void setNode(OP_Node *node);

    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    // The environment's project, or none.
    PJ_Project *getProject() const;
    // The project's current sample (frame 1 without a project); setting it
    // goes through the project.
    UT_Frame getCurrentTime() const;
    void setCurrentTime(const UT_Frame &time);

    UI_Value *getNameValue() const { return myNameValue; }
    UI_Value *getTypeValue() const { return myTypeValue; }
    UI_Value *getPassThroughValue() const { return myPassThroughValue; }

    NP_NodeDialog *getDialog() const { return myDialog; }
    void setDialog(NP_NodeDialog *dialog) { myDialog = dialog; }

    // The shared width of label column i, made (with 80, as every column
    // before it) on first use.
    UI_Value *getLabelWidth(int column);
    int getNumColumns() const { return int(myColumnWidths.size()); }
    // The list widgets' shared label width and the aligned containers'
    // shared width, made with 0 on first use.
    UI_Value *getListAlignValue();
    UI_Value *getAlignValue();
    // Deletes the column widths and both alignment values (every rebuild).
    void resetColumns();

    // The width a label column starts at.
    static constexpr int theLabelWidth = 80;

private:
    // The row of the name set_value sets (theValues).
    void onAssignedNode(const UI_ActionSetValue &action);
    void onFollowSelectionMode(const UI_ActionToggleValue &action);
    void onAutoKeyMode(const UI_ActionToggleValue &action);
    void onNodePassThru(const UI_ActionToggleValue &action);
    void toggleFlag(const UI_ActionToggleValue &action, bool &flag);
    static const MSG_Handlers<NP_State> theValues;

private:
    bool myFollowSelection = true;
    bool myAutoKey = false;
    bool myScrollArea = true;
    bool myValueDrag = false;
    bool myEmbedded = false;
    OP_Node *myNode = nullptr;
    COPUI_Environment *myEnvironment;
    UI_Value *myNameValue;
    UI_Value *myTypeValue;
    UI_Value *myPassThroughValue;
    NP_NodeDialog *myDialog = nullptr;
    std::vector<UI_Value *> myColumnWidths;
    UI_Value *myListAlignValue = nullptr;
    UI_Value *myAlignValue = nullptr;
};

#endif
