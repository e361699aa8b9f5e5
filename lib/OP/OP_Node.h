#ifndef OP_Node_h
#define OP_Node_h

#include "MSG_WordList.h"
#include "OP_Exec.h"
#include "OP_KeptText.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class OP_Action;
class OP_ActionSaveLoad;
class OP_ActionUndo;
class OP_ActionXY;
class OP_ConstEvalContext;
class OP_Selection;
class OP_SetEvalContext;
class XPR_NodeParm;
template <class Owner>
class MSG_Handlers;

// Child nodes of a network, in the network's order; not owned.
typedef std::vector<OP_Node *> OP_NodeChildren;

// The node class: the top of a node's layers. It adds the node's place in
// the worksheet (position, tile size, display flags), the count of viewers
// showing it, unique names with references rewritten on a rename, the
// operations through which networks hold children, the contexts through
// which expressions and plug-ins reach the node, and the node's text.
// Main thread only.
class OP_Node : public OP_Exec
{
public:
    // The expression context is a new OP_ExprContext for this node.
    OP_Node(const char *name, OP_Node *parent, OP_Operator *op);
    // Removes the aliases that lead to the node's address.
    ~OP_Node() override;

    // The node behind an address, or null.
    static OP_Node *lookup(const MSG_Address &address);

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // False for a null or empty text. The name is made valid and, inside a
    // network, unique among the siblings; references to the node follow
    // and its consumers are told.
    bool setName(const char *text) override;
    bool saveTree(OP_SavedNodes &saved, int indent, OS_Stream &os, bool flag) override;
    // A line end.
    bool saveEnd(int indent, OS_Stream &os) override;
    // References to the node follow a change of its path.
    void setParent(OP_Node *parent) override;
    PRM_ParmFinder *createParmFinder() override;
    // Node types read their parameters back from text.
    bool reloadFromText(const char *text) override = 0;
    XPR_EvalContext *createExprContext() override;

    // What a load could not take of this node (and, for a network, the
    // blocks of children it could not make), written back by every save;
    // null when nothing was kept.
    const OP_KeptText *getKeptText() const { return myKeptText.get(); }
    OP_KeptText &keepText();
    // One line per part kept in this node's tree ("node 'blue'",
    // "parameter 'wobble' of node 'turned'"), in save order.
    void describeKeptText(std::vector<std::string> &out) const;
    // One line per part of this tree that a save cannot keep and that was
    // not agreed to: text a load skipped, the wire to a kept block whose
    // source is gone, a kept block whose name another node now has.
    void describeKeptLosses(std::vector<std::string> &out) const;
    // The parts describeKeptLosses gives now are not asked about again.
    void agreeKeptLosses();

    // A file the node reads when it cooks: the text of its file parameter
    // at a frame (frame variables such as "$F4" not yet expanded) and the
    // file manager that names it.
    struct ReadFile
    {
        UT_CharString id;
        UT_CharString manager;
    };
    // Appends every file the node reads: by default the value at the frame
    // of each file parameter of its type (a file path, an image input's
    // file, a project file; the members of groups included). A node that
    // reads other files adds them.
    virtual void getReadFiles(const UT_Frame &frame, std::vector<ReadFile> &files) const;

    // Networks answer these; the child operations below stop the program
    // on a plain node, so callers test isNetwork() first.
    virtual bool isNetwork() const;
    virtual bool isGroup() const;
    virtual OP_Node *createChild(const char *typeName, const char *nodeName);
    virtual void addChild(OP_Node *node);
    virtual void removeChild(OP_Node *node);
    virtual int getNumChildren() const;
    virtual OP_NodeChildren::iterator beginChildren();
    virtual OP_NodeChildren::iterator endChildren();
    virtual OP_NodeChildren::const_iterator beginChildren() const;
    virtual OP_NodeChildren::const_iterator endChildren() const;
    // Changes name (by a numeric suffix) until no child but the one named
    // oldName has it.
    virtual bool makeUniqueChildName(const char *oldName, UT_CharString &name);
    virtual OP_Node *findChild(const char *name) const;
    // The node below this network that the names lead to, child by child
    // through findChild ("a/b", empty parts skipped); null for no names, a
    // name not found, a plain node on the way or an item that is no text.
    virtual OP_Node *findNodeByPath(const char *path) const;
    virtual OP_Node *findNodeByNames(const std::vector<UT_CharString> &names) const;
    virtual OP_Node *findNodeByPathItems(const std::vector<UT_Value> &items) const;
    // The names of a path ("a/b"), empty parts skipped.
    static std::vector<UT_CharString> splitPath(const char *path);
    // The address of the node the names lead to below this one (this
    // node's own for no names).
    virtual bool findAddress(const MSG_WordList &names, MSG_Address &out) const;

    // Node text. The saved set holds the nodes already written.
    virtual bool saveNodeBlock(OP_SavedNodes &saved, int indent, OS_Stream &os, bool flag);
    virtual bool saveChildren(OP_SavedNodes &saved, int indent, OS_Stream &os);
    virtual bool saveGUI(int indent, OS_Stream &os);
    virtual bool saveBlockTail(int indent, OS_Stream &os);
    // Records, for the parent, the undo of the node's deletion: the node's
    // full text and every address that reaches it. False at the top.
    virtual bool saveDeleteUndo(const char *label);
    // A record that makes the node again from text, aimed at every address
    // that reaches it now (its text still to be written).
    OP_ActionUndo *newRestoreRecord() const;
    // The node's full text as such a record holds it: its definition,
    // children, parameters and outputs, then its place in the worksheet.
    void writeRestoreText(OS_Stream &os);
    virtual bool saveGUIEntry(int indent, OS_Stream &os);
    virtual bool saveChildrenGUI(int indent, OS_Stream &os);
    // The display entries of the kept blocks of children, after the
    // children's own.
    bool saveKeptDisplay(int indent, OS_Stream &os) const;
    // Asks for the memory of the children written a few steps after the
    // one at it: a walk by name jumps about in memory, and each child
    // would wait for its memory in turn.
    static void prefetchChildren(OP_NodeChildren::iterator it, OP_NodeChildren::iterator end);
    // Ask for the memory that deleting this node reads, for a network that
    // deletes many children in turn: first the blocks the node object
    // points to (asked for a node ahead), then what its parameter group
    // points to (asked for just before the node goes).
    void prefetchForDelete() const;
    void prefetchParmsForDelete();

    // Writes the node's parameters (and a group's children) as a preset
    // file: a new file renamed over the old one only when it was written
    // whole. A failure keeps the old file and reports UT_COMMON_CREATE_FILE_FAILED.
    bool savePreset(const char *path);
    // The selected nodes, each after the selected nodes feeding it, in
    // increasing address order otherwise; unselected nodes are left out.
    static bool saveSelection(const OP_Selection &selection, int indent, OS_Stream &os,
                              bool flag);
    static bool saveSelectionGUI(const OP_Selection &selection, int indent, OS_Stream &os);

    float getX() const { return myX; }
    float getY() const { return myY; }
    float getWidth() const { return myWidth; }
    float getHeight() const { return myHeight; }
    bool hasPosition() const { return myPositionSet; }
    bool isThumbnail() const { return myThumbnail; }
    bool isIcon() const { return myIcon; }
    bool isTimeline() const { return myTimeline; }
    bool isInViewer() const { return myViewerCount > 0; }

    // Non-finite numbers are refused (false), leaving the old ones: the
    // project text could not be read back with them.
    bool setXY(float x, float y);
    bool setSize(float width, float height);
    void setThumbnail(bool on);
    void setIcon(bool on);
    void setTimeline(bool on);
    void addViewer();
    void removeViewer();

    OP_Node *getInputNode(unsigned index) const;
    OP_Node *getInputNode(unsigned index, unsigned &output) const;
    unsigned getNumOutputConnections(unsigned output) const;
    OP_Node *getOutputNode(unsigned output, unsigned position) const;
    unsigned getNumExportedOutputConnections(unsigned output) const;
    OP_Node *getExportedOutputNode(unsigned output, unsigned position) const;
    OP_Node *getParentNode() const { return getParent(); }

    // Tell the listeners at once that the node is deleted, or replaced by
    // the node at the address.
    void notifyDeleted();
    void notifyReplaced(const MSG_Address &other);

    // Reference rewrites in the parameters that refer to this node.
    void renamePathRefs(const char *oldPath, const char *newPath);
    // Every parameter that reads a parameter of a node below this one.
    void collectChildReaders(std::vector<PRM_Base *> &out);
    void renameParmRef(const char *path, const char *oldName, const char *newName);
    void renameRefsInParms(const std::vector<PRM_Id> &parms, const char *path,
                           const char *oldName, const char *newName);

    void markParmsDirty() { myParmsDirty = true; }
    // A network's children first; then, when marked, the parameters.
    void refreshParms();
    // Children (searched depth first into networks that fail the test)
    // that pass the test, in child order.
    void findChildren(const std::function<bool(OP_Node *)> &test,
                      std::vector<OP_Node *> &out);

    // New contexts for plug-ins; the caller owns them.
    OP_SetEvalContext *createSetEvalContext(bool keyFlag);
    OP_ConstEvalContext *createConstEvalContext();

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<OP_Node> theHandlers;
    void onSavePreset(const OP_ActionSaveLoad &action);
    void onNodeMove(const OP_ActionXY &action);
    void onThumbnailOn(const OP_Action &) { setThumbnail(true); }
    void onThumbnailOff(const OP_Action &) { setThumbnail(false); }
    void onIconOn(const OP_Action &) { setIcon(true); }
    void onIconOff(const OP_Action &) { setIcon(false); }
    void onTimelineStripOn(const OP_Action &) { setTimeline(true); }
    void onTimelineStripOff(const OP_Action &) { setTimeline(false); }
    void onViewerAdd(const OP_Action &) { addViewer(); }
    void onViewerRemove(const OP_Action &) { removeViewer(); }

    // Hands "displaychanged" to the node and then to its listeners.
    void notifyDisplay();
    [[noreturn]] void noChildren(const char *reason, int line) const;
    bool writePresetText(OS_Stream &os);
    // The kept blocks of children not yet written in this save, only the
    // one of that name when given; each after its own sources, and
    // followed by the kept blocks that stood after it.
    bool saveKeptNodes(OP_SavedNodes &saved, int indent, OS_Stream &os,
                       const std::string *only);
    // The kept blocks that stood right after the named one (after "" the
    // ones that came first).
    bool saveKeptAfter(OP_SavedNodes &saved, int indent, OS_Stream &os,
                       const std::string &name);
    // The kept parameter statements, after the node's own.
    bool saveKeptParms(int indent, OS_Stream &os);
    // A kept value the node could not read is replaced once the parameter
    // has been given a value of its own.
    bool isKeptParmReplaced(const OP_KeptText::Parm &parm) const;
    // The name of a kept part of this network in reports: a child's name at
    // the top, "group/name" below.
    std::string keptName(const std::string &name) const;
    void collectKeptLosses(std::vector<std::string> &out) const;

    float myX = 0.0f;
    float myY = 0.0f;
    float myWidth = 1.0f;
    float myHeight = 1.0f;
    bool myPositionSet = false;
    bool myThumbnail = false;
    bool myIcon = false;
    bool myTimeline = false;
    int myViewerCount = 0;
    bool myParmsDirty = false;
    std::unique_ptr<OP_KeptText> myKeptText;
};

#endif
