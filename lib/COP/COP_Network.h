#ifndef COP_Network_h
#define COP_Network_h

#include "COP_Node.h"
#include "OP_ChildTable.h"
#include "OP_PortExports.h"
#include "UT_CharString.h"

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

class OS_Stream;
class COP_ActionNode;
class COP_QuerySelection;
class OP_ActionExport;
class OP_ActionInputOutput;
class OP_ActionInputSet;
class OP_ActionTarget;
class OP_ActionUndo;
class OP_CreatorTable;
class OP_NotifyInputOutput;
class OP_NotifySampleRange;
class OP_NotifyTarget;
class OP_QueryClone;
class OP_QueryCreate;
class OP_QueryInputOutput;
class OP_QueryInputSet;
class OP_QueryReplace;
template <class Owner>
class MSG_Handlers;
class COP_NodeLayoutHorizontal;
class OP_ActionSetUnderlay;
class OP_Operator;
class OP_QueryAddUnderlay;
class OP_Underlay;
class OP_Selection;

// The image node that holds other nodes: the "group" node type, also every
// project's top network. It owns its children under unique names,
// publishes the children's exported inputs and outputs as its own inputs
// and outputs (entry k of each list stands behind the group's port k),
// passes evaluation requests through to the child behind a port, and
// writes its children, its exported ports and its worksheet entry.
class COP_Network : public COP_Node
{
public:
    COP_Network(const char *name, OP_Node *parent, OP_Operator *op);
    // Removes and destroys the children one by one, with undo disabled.
    ~COP_Network() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Evaluation through the exported ports.
    OP_Connections *getExportedInput(const OP_Connections *child,
                                     unsigned index) const override;
    const OP_NodeList *getExportedOutputList(const OP_Connections *child,
                                             unsigned index) const override;
    const char *getInputLabel(unsigned index) const override;
    const char *getOutputLabel(unsigned index) const override;
    bool moveInput(unsigned from, unsigned to) override;
    bool moveOutput(unsigned from, unsigned to) override;
    void getViewerDefault(int &index, int &kind) const override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    bool computeInfo(IM_ImgDesc &desc, const IM_Context &context) override;
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

    // Children.
    bool isNetwork() const override { return true; }
    bool isGroup() const override { return true; }
    OP_Node *createChild(const char *typeName, const char *nodeName) override;
    // The flags are accepted and not used.
    OP_Node *createChild(const char *typeName, const char *nodeName, unsigned flags);
    // Also moves the new node to (x, y) by a "nodemove" action.
    OP_Node *createChild(const char *typeName, const char *nodeName, unsigned flags, float x,
                         float y);
    void addChild(OP_Node *node) override;
    void removeChild(OP_Node *node) override;
    int getNumChildren() const override { return int(myChildren.size()); }
    // In name order (a child renamed since the last walk takes its place).
    OP_NodeChildren::iterator beginChildren() override;
    OP_NodeChildren::iterator endChildren() override { return myChildren.end(); }
    OP_NodeChildren::const_iterator beginChildren() const override;
    OP_NodeChildren::const_iterator endChildren() const override { return myChildren.end(); }
    bool makeUniqueChildName(const char *keep, UT_CharString &name) override;
    OP_Node *findChild(const char *name) const override;
    bool saveBlockTail(int indent, OS_Stream &os) override;
    // The underlay lines, lowest first, then the children's entries; in
    // braces unless this is the top network.
    bool saveChildrenGUI(int indent, OS_Stream &os) override;

    // Underlays, index 0 the lowest. A stacking index beyond the count
    // puts the new one on top. Each change records its inverse in one undo
    // block and notifies; an address that names none of this group's
    // underlays, or a move past either end, changes and records nothing.
    OP_Underlay *addUnderlay(const OP_QueryAddUnderlay &query);
    bool removeUnderlay(const MSG_Address &address);
    bool setUnderlay(const OP_ActionSetUnderlay &action);
    bool lowerUnderlay(const MSG_Address &address);
    bool raiseUnderlay(const MSG_Address &address);
    int getNumUnderlays() const { return int(myUnderlays.size()); }
    // Null beyond the count.
    OP_Underlay *getUnderlay(int k) const;
    OP_Underlay *findUnderlay(const char *name) const;
    // "group/underlay" below this network.
    OP_Underlay *findUnderlayByPath(const char *path) const;

    // Places new children; queued while a "location" bloc is open.
    COP_NodeLayoutHorizontal &getLayout() { return *myLayout; }
    // Places the queued children when a "location" bloc ends.
    void blocEnded(int type) override;

    // Reads the preset file "<type>/Default.preset" of the node-preset
    // search path into the node; its read errors are dropped. False when
    // there is no such file or it did not read.
    static bool applyDefaultPreset(OP_Node *node);

    // True when the node is a child (a renamed child is still found).
    bool isChild(const OP_Node *node) const;
    // Bracket the reading of project text: while any reader is at work,
    // children made are placed only when the last one is done, and only
    // when the text gave them no place.
    static void beginReading();
    static void endReading();
    // Whether project text is being read: children without a place in it
    // have none yet.
    static bool isReading();
    // Runs the call once the last reader is done and every child has its
    // place (at once when no text is being read).
    static void afterReading(std::function<void()> call);
    // The children, each after every child that it feeds.
    std::vector<OP_Node *> consumersFirst() const;
    // A child by its message address; null when none.
    COP_Node *findChildByAddress(const MSG_Address &address) const;
    // Inserts under the current name and listens; nothing else.
    void adoptChild(OP_Node *node);
    // Stops listening and forgets the child; true also when it was none.
    bool releaseChild(OP_Node *node);

    // False when k is beyond the list.
    bool getExportedInputEntry(unsigned k, OP_Node *&child, unsigned &index) const;
    bool getExportedOutputEntry(unsigned k, OP_Node *&child, unsigned &index) const;
    unsigned getNumExportedInputs() const { return unsigned(myPorts.getInputs().size()); }
    unsigned getNumExportedOutputs() const { return unsigned(myPorts.getOutputs().size()); }
    bool findExportedOutput(const OP_Node *child, unsigned index, unsigned &position) const;
    // Bring the entry lists in line with the child's exported flags.
    void updateExportedInput(OP_Node *child, unsigned index);
    void updateExportedOutput(OP_Node *child, unsigned index);
    // "child - label", or "Input k+1" ("Output k+1") without a child.
    static void makeInputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                               unsigned index);
    static void makeOutputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                                unsigned index);

    // Editing: the consumers of old are fed from the new source instead
    // (false at the first failing connection); the inputs of old are given
    // to the new node.
    bool transferOutputs(OP_Node *old, OP_Node *source);
    bool transferInputs(OP_Node *old, OP_Node *node);

    // Grouping: false when grouping the selected nodes would make a loop
    // (an outside node fed by the selection feeds the selection); true for
    // none. groupNodes moves the selected children of the parent into this
    // new group, with ports for the connections that cross its border;
    // ungroupNodes moves every child into the parent. False without a
    // parent network. Grouping records the ungrouping as its undo;
    // ungrouping records the group as it was (its name, parameters,
    // ports, place and children) and brings it back on undo.
    static bool canGroupSelection(const OP_Selection *selection);
    bool groupNodes(const OP_Selection &selection);
    bool ungroupNodes();

    // The type's operator, made once and owned by the image node table.
    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    // Adds the "group" creator to the image node table.
    static void registerType();

private:
    typedef OP_PortExports::Entry Entry;
    static int findEntry(const std::vector<Entry> &entries, const OP_Node *child, unsigned index)
    {
        return OP_PortExports::find(entries, child, index);
    }
    // The entry child's image layer, or null.
    static OP_Exec *entryNode(const Entry &entry);
    // Brings the entries of one kind of port in line with the child's
    // flag: the entry of a port no longer exported goes with the group's
    // port (remove). True when the port is exported and had no entry: one
    // is appended and the caller adds the group's port.
    bool syncExportEntry(std::vector<Entry> &entries, OP_Node *child, unsigned index,
                         bool exported, bool (OP_Connections::*remove)(unsigned));
    // Makes the child without placing it.
    OP_Node *makeChild(const char *typeName, const char *nodeName);
    // At once, or queued while a "location" bloc is open.
    void placeChild(OP_Node *node);
    // addChild, placing the node with the layout only when asked.
    void takeChild(OP_Node *node, bool place);
    void placePending();
    // The child that a message names; null when gone or not a child.
    OP_Node *messageChild(const MSG_Address &address) const;
    void deleteNode(OP_Node *node);
    OP_Node *groupSelection(const OP_Selection &selection);
    void explodeGroup(const MSG_Address &address);
    // Records, into the open undo block, the restore of this group from
    // its text once the moved children have been taken out again.
    void recordUngroupUndo(const char *text, const OP_Selection &moved);
    OP_Node *createNode(const OP_QueryCreate &query);
    OP_Node *replaceNode(const OP_QueryReplace &query);
    OP_Node *cloneNode(const OP_QueryClone &query);
    // The answer naming a node made; null when none was.
    MSG_Message *madeReply(OP_Node *made) const;

    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Network> theHandlers;
    void onExplodeSubnet(const COP_ActionNode &action);
    MSG_Message *onCreateSubnet(const COP_QuerySelection &query);
    void onDelete(const OP_ActionTarget &action);
    void onDeleteUndo(const OP_ActionUndo &action);
    void onSetUnderlay(const OP_ActionSetUnderlay &action) { setUnderlay(action); }
    void onRemoveUnderlay(const OP_ActionTarget &action);
    void onLowerUnderlay(const OP_ActionTarget &action);
    void onRaiseUnderlay(const OP_ActionTarget &action);
    void onConnect(const OP_ActionInputSet &action);
    void onRemoveInput(const OP_ActionInputOutput &action);
    void onRemoveOutput(const OP_ActionInputOutput &action);
    void onExportInput(const OP_ActionExport &action);
    void onExportOutput(const OP_ActionExport &action);
    MSG_Message *onCreate(const OP_QueryCreate &query);
    MSG_Message *onReplace(const OP_QueryReplace &query);
    MSG_Message *onClone(const OP_QueryClone &query);
    MSG_Message *onAddInput(const OP_QueryInputSet &query);
    MSG_Message *onAddUnderlay(const OP_QueryAddUnderlay &query);
    MSG_Message *onAddOutput(const OP_QueryInputOutput &query);
    void onInputExported(const OP_NotifyInputOutput &note);
    void onOutputExported(const OP_NotifyInputOutput &note);
    void onInputRemoved(const OP_NotifyInputOutput &note);
    void onNameChanged(const OP_NotifyTarget &note);
    void onOutOfDate(const OP_NotifySampleRange &note);
    void onInputChanged(const OP_NotifyInputOutput &note);
    // Re-feeds every input of every consumer that this group feeds through
    // output k from (source, index).
    bool refeedOutside(unsigned k, OP_Connections *source, unsigned index);

    // The children: by name, by address and for membership questions.
    OP_ChildTable myChildren;
    // Children waiting to be placed until the text being read is done.
    std::vector<MSG_Address> myPendingPlacement;
    // The children's ports behind the group's inputs and outputs.
    OP_PortExports myPorts;
    mutable UT_CharString myLabel;
    std::vector<std::unique_ptr<OP_Underlay>> myUnderlays;
    std::unique_ptr<COP_NodeLayoutHorizontal> myLayout;
    // The position of the underlay of that address; -1 when none.
    int underlayIndex(const MSG_Address &address) const;
    void notifyUnderlay(int code, const MSG_Address &address);
};

#endif
