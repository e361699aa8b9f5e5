#ifndef TL_State_h
#define TL_State_h

#include "MSG_Address.h"
#include "SI_State.h"

#include <vector>

class COPUI_Environment;
class COPUI_Notify;
class OP_Node;
class OP_NotifyTarget;
class UI_Event;
class UI_Value;

// The one state shared by the views of a clip editor: the project's clip
// nodes (nodes with a sample-remap parameter, found through every group)
// each with a strip value that mirrors the node's timeline flag, the
// geometry of the columns, the view values the work area hands over, the
// thumbnail switch, and the node being dragged.
//
// The state follows the project through the environment and the nodes'
// notifications. Switching a strip value posts "nodetimelinestripon" or
// "nodetimelinestripoff" to its node; the node's "displaychanged" brings the
// change back as "state_changed". Nodes are held by pointer only while the
// state listens to them; drag lists hold message addresses, so a node that
// went resolves to nothing.
//
// Saved with the window layout: "view_offset", "view_scale_x" and
// "thumbnail_display", each only when it differs from its default.
class TL_State : public SI_State
{
public:
    struct Entry
    {
        OP_Node *node;
        MSG_Address address;
        UI_Value *strip;  // owned by the state
    };

    // The cell and thumbnail sizes start as the project's thumbnail size.
    // Listens to the environment and scans its project.
    explicit TL_State(COPUI_Environment *environment);
    ~TL_State() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool saveState(int level, OS_Stream &os) override;
    // "view_offset" (two floats), "view_offset_x", "view_offset_y" and
    // "view_scale_x" set; "thumbnail_display" toggled.
    void addValueHolders(UI_ValueHolders &holders) override;

    // Null after "environment_close".
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

    // The view values are the work area's; 0, 0 and 1 while missing.
    float getViewOffsetX() const;
    float getViewOffsetY() const;
    float getViewScaleX() const;
    void setViewOffsetXValue(UI_Value *value) { myOffsetX = value; }
    void setViewOffsetYValue(UI_Value *value) { myOffsetY = value; }
    void setViewScaleValue(UI_Value *value) { myScale = value; }
    UI_Value *getViewOffsetXValue() const { return myOffsetX; }
    UI_Value *getViewOffsetYValue() const { return myOffsetY; }
    UI_Value *getViewScaleValue() const { return myScale; }

    void getCellSize(int &width, int &height) const
    {
        width = myCellWidth;
        height = myCellHeight;
    }
    void setCellSize(int width, int height)
    {
        myCellWidth = width;
        myCellHeight = height;
    }
    int getGap() const { return myGap; }
    void setGap(int gap) { myGap = gap; }
    // The cell width plus the gap, at least 1.
    int getPitch() const;
    void getThumbnailSize(int &width, int &height) const
    {
        width = myThumbWidth;
        height = myThumbHeight;
    }
    void setThumbnailSize(int width, int height)
    {
        myThumbWidth = width;
        myThumbHeight = height;
    }
    bool getThumbnailDisplay() const { return myThumbnailDisplay; }
    // Notifies "state_changed" when the switch changed.
    void setThumbnailDisplay(bool on);

    // The current project's thumbnail size; false without a project.
    bool getProjectThumbnailSize(int &width, int &height) const;
    // The cells, gap and thumbnail size for the view scale (see
    // TL_Geometry::fromScale); "state_changed" when any changed. Nothing
    // without a project.
    void updateGeometry();

    const std::vector<Entry> &getNodeEntries() const { return myEntries; }
    // The entry's strip value; null for a node that is no entry.
    UI_Value *getStripValue(const MSG_Address &node) const;
    // Not null, with a sample-remap parameter, and an entry.
    bool isClipNode(const OP_Node *node) const;

    // The drag list: the node(s) whose strips the canvas drags.
    void setDragNode(const MSG_Address &node);
    void clearDragNodes() { myDragNodes.clear(); }
    // True with the first node only while a drag is active with a list.
    bool getFirstDragNode(MSG_Address &node) const;
    const std::vector<MSG_Address> &getDragNodes() const { return myDragNodes; }
    void setDragActive(bool on) { myDragActive = on; }
    bool isDragActive() const { return myDragActive; }

    // Node tracking: the scan of the project's top network (nothing
    // without a project), a network's scan (depth first), adding and
    // removing one node, and dropping everything.
    void rescan();
    void scanNetwork(OP_Node *network);
    bool addNode(OP_Node *node);
    bool removeNode(const MSG_Address &node);
    void clearNodes();

private:
    void stripChanged(UI_Event *event);
    int findEntry(const MSG_Address &node) const;
    void listenTo(OP_Node *network);
    // Stops listening to the network and below, dropping the entries of
    // the nodes inside it; true when an entry went.
    bool dropNetwork(const MSG_Address &network);
    bool setViewValue(UI_Value *value, float v);

    // The rows of the names set_value sets (theValues).
    void onViewOffset(const UI_ActionSetValue &action);
    void onViewOffsetX(const UI_ActionSetValue &action);
    void onViewOffsetY(const UI_ActionSetValue &action);
    void onViewScaleX(const UI_ActionSetValue &action);
    void onThumbnailDisplay(const UI_ActionToggleValue &action);

    static const MSG_Handlers<TL_State> theHandlers;
    static const MSG_Handlers<TL_State> theValues;
    void onEnvironmentChange(const COPUI_Notify &note);
    void onEnvironmentClose(const COPUI_Notify &note);
    void onGone(const OP_NotifyTarget &note);
    void onAdded(const OP_NotifyTarget &note);
    void onDisplayChanged(const OP_NotifyTarget &note);

    COPUI_Environment *myEnvironment;
    UI_Value *myOffsetX = nullptr;
    UI_Value *myOffsetY = nullptr;
    UI_Value *myScale = nullptr;
    int myCellWidth = 60;
    int myCellHeight = 45;
    int myGap = 0;
    int myThumbWidth = 60;
    int myThumbHeight = 45;
    bool myThumbnailDisplay = false;
    std::vector<Entry> myEntries;
    // The networks listened to, by address, in scan order.
    std::vector<MSG_Address> myNetworks;
    bool myDragActive = false;
    std::vector<MSG_Address> myDragNodes;
};

#endif
