#ifndef OP_Parameters_h
#define OP_Parameters_h

#include "OP_Action.h"
#include "OP_Connections.h"
#include "OP_ParmMessage.h"
#include "OP_ParmOwner.h"
#include "PRM_Base.h"
#include "PRM_Id.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_FrameRange.h"

#include <vector>

class PRM_AnimCurve;
class PRM_Base;
class PRM_Decl;
class PRM_List;
class PRM_Parm;
class PRM_ParmFinder;
class PRM_SampleRemap;
class PRM_Shape;
class PRM_Tree;
class OP_ActionBloc;
class OP_ActionCreateSpare;
class OP_ActionImport;
class OP_ActionKeyShape;
class OP_ActionModifySpare;
class OP_ActionMoveItem;
class OP_ActionParm;
class OP_ActionParmFlag;
class OP_ActionParmOneItem;
class OP_ActionParmRename;
class OP_ActionParmSample;
class OP_ActionParmSet;
class OP_ActionParmTwoIndices;
class OP_ActionRename;
class OP_ActionRenameExtra;
class OP_ActionSetAnimCurve;
class OP_ActionSetCurve;
class OP_ActionSetShape;
class OP_ActionShapePoints;
class OP_ActionTarget;
class OP_Notify;
class OP_NotifySampleRange;
class OP_NotifyTarget;
class OP_ParmGroup;
class OP_QueryParm;
class OP_QueryParmAdd;
class OP_QueryParmSample;
class UT_Value;
class XPR_EvalContext;
template <class Owner>
class MSG_Handlers;

// The parameter layer of every node: the parameter group made from the
// operator's templates (possibly shared with other nodes of the type),
// lookup and evaluation of parameters, their changes, list operations,
// sharing and extra parameters, and what a node does when its parameters
// change: notify, count, gather changes of a bloc into one undo step and
// one out-of-date pass, and record the undo of every change.
//
// A node may be left without a group (it took over the group of a node
// that had none); it then behaves as a node without parameters.
class OP_Parameters : public OP_Connections
{
public:
    // Builds the group from the operator's templates and reverts it to its
    // defaults. The expression context, when given, is the node's.
    OP_Parameters(const char *name, OP_Node *parent, OP_Operator *op,
                  XPR_EvalContext *context = nullptr);
    ~OP_Parameters() override;

    // Blocs of types "parm" and "continuous" open on every sharer.
    void beginBloc(int type, const char *label) override;
    void endBloc(int type) override;
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void blocBegun(int type) override;
    void blocEnded(int type) override;
    void setOutOfDate(const UT_FrameRange &range, uint64_t stamp) override;

    // Null here.
    virtual PRM_SampleRemap *getSampleRemap();
    // The three below are the node class's to give; here they answer null
    // or false, since the constructor's revert may already ask for them.
    // A new finder for references by name; the caller deletes it.
    virtual PRM_ParmFinder *createParmFinder();
    virtual void revertToDefaults();
    virtual bool saveParms(const OP_SavedNodes &written, int indent, OS_Stream &os, bool force,
                           bool copy);
    virtual bool saveSelectedParms(int indent, OS_Stream &os);
    virtual bool reloadFromText(const char *text);
    virtual bool deleteSelectedParms();
    // A new context that the node owns.
    virtual XPR_EvalContext *createExprContext();
    virtual void updateInputDependentParms();
    virtual void updateParmFlags();
    // A change upstream leaves the flags stale rather than refreshing them
    // on every node it reaches: they are brought up to date here, when a
    // panel shows them or a cook or a save asks, the stale nodes upstream
    // first. A node whose flags are fresh has fresh flags upstream too.
    // Values that follow the inputs are kept by updateInputDependentParms,
    // which every change still reaches.
    void refreshParmFlags();
    bool areParmFlagsStale() const { return myParmFlagsStale; }
    // True when the node has been out of date for (at least) the range and
    // nothing read its results since; false here.
    virtual bool isUnreadSinceOutOfDate(const UT_FrameRange &range) const;

    OP_ParmGroup *getParmGroup() { return myGroup; }
    const OP_ParmGroup *getParmGroup() const { return myGroup; }
    OP_ParmOwner *getParmOwner() { return &myOwner; }
    void refreshMainParms();
    bool isParmGroupShared() const;
    XPR_EvalContext *getExprContext();
    int getChangeCount() const { return myChangeCount; }
    // Counts every change heard from the node's parameters (values, flags,
    // list entries) and every swap of its parameter group. A node that
    // keeps something worked out from its parameters compares it to tell
    // that nothing of them changed since.
    uint64_t getParmEditCount() const { return myParmEditCount; }
    void setAutoKey(bool on);
    bool getAutoKey() const { return myAutoKey; }

    // Lookup: the main list first, then the extra parameters.
    PRM_Base *findParm(const PRM_Id &id) const;
    PRM_Base *findParm(const char *name) const;
    PRM_Parm *getParm(const PRM_Id &id) const;
    PRM_Parm *getParm(const char *name) const;
    PRM_List *getParmList(const PRM_Id &id) const;
    PRM_List *getParmList(const char *name) const;
    PRM_Shape *getParmShape(const PRM_Id &id) const;
    PRM_Shape *getParmShape(const char *name) const;
    PRM_Tree *getParmTree(const PRM_Id &id) const;
    PRM_Tree *getParmTree(const char *name) const;
    PRM_AnimCurve *getParmAnimCurve(const PRM_Id &id) const;
    PRM_AnimCurve *getParmAnimCurve(const char *name) const;
    bool getParmAddress(const char *name, PRM_Id &out) const;
    unsigned getListSize(const char *name) const;
    unsigned getListSize(const PRM_Id &id) const;
    // The member of the list entry at the index; null at any missing step.
    PRM_Base *getListMember(const char *list, unsigned index, const char *member) const;
    PRM_Base *getListMember(const PRM_Id &list, unsigned index, const char *member) const;

    // Evaluation at a frame; false leaves the output untouched.
    bool evalInt(const char *name, int &out, const UT_Frame &frame) const;
    bool evalInt(const PRM_Id &id, int &out, const UT_Frame &frame) const;
    bool evalFloat(const char *name, float &out, const UT_Frame &frame) const;
    bool evalFloat(const PRM_Id &id, float &out, const UT_Frame &frame) const;
    bool evalString(const char *name, UT_CharString &out, const UT_Frame &frame) const;
    bool evalString(const PRM_Id &id, UT_CharString &out, const UT_Frame &frame) const;
    bool evalValue(const char *name, UT_Value &out, const UT_Frame &frame) const;
    bool evalValue(const PRM_Id &id, UT_Value &out, const UT_Frame &frame) const;
    bool evalList(const char *name, std::vector<UT_Value> &out, const UT_Frame &frame) const;
    bool evalList(const PRM_Id &id, std::vector<UT_Value> &out, const UT_Frame &frame) const;
    // Member forms: a member of a list parameter, by name.
    bool evalInt(PRM_List *list, const char *member, int &out, const UT_Frame &frame) const;
    bool evalFloat(PRM_List *list, const char *member, float &out, const UT_Frame &frame) const;
    bool evalString(PRM_List *list, const char *member, UT_CharString &out,
                    const UT_Frame &frame) const;
    bool evalValue(PRM_List *list, const char *member, UT_Value &out,
                   const UT_Frame &frame) const;
    bool evalList(PRM_List *list, const char *member, std::vector<UT_Value> &out,
                  const UT_Frame &frame) const;

    // Adds the error "Parameter '<path>' of node '<name>' <problem>": for a
    // value a cook refuses.
    void reportParmValue(const PRM_Base *parm, const char *problem) const;
    void reportParmValue(const char *parm, const char *problem) const;
    // How many reads failed because a float was not finite: a cook that
    // went on past such a failure is failed by the cooking layer.
    unsigned getNotFiniteReads() const { return myNotFiniteReads; }
    // The path of the parameter the last of those reads refused.
    const char *getNotFiniteParm() const { return myNotFiniteParm.buffer(); }
    // Adds "Out of memory in node '<name>'": for memory that ran out, or a
    // size no allocation could hold, while the node cooked.
    void reportOutOfMemory() const;

    bool setParmValue(const PRM_Id &id, const UT_Value &value, const UT_Frame &frame,
                      bool userSet);
    // The request a value edit of the parameter at the time makes, by the
    // auto-key rule every editor follows: "setparm" for a parameter that
    // cannot be animated; with auto key on, "addkeyparm" where the parameter
    // has no key at the time and "setparm" where it has one; with auto key
    // off, "setparm" unless the parameter is animated without a key at the
    // time, where the edit is refused (EDIT_REFUSED).
    enum
    {
        EDIT_REFUSED = -1
    };
    static int valueEditAction(const PRM_Parm &parm, bool autoKey, const UT_Frame &time);
    bool setParmFlag(const char *name, unsigned flag, bool on);
    bool setParmFlag(const PRM_Id &id, unsigned flag, bool on);
    bool setParmFlag(PRM_List *list, const char *member, unsigned flag, bool on);
    bool setListFlags(const char *list, unsigned flag, unsigned count, bool first, bool rest);
    bool setListFlags(const PRM_Id &list, unsigned flag, unsigned count, bool first, bool rest);
    bool setListFlags(PRM_List *list, unsigned index, unsigned flag, unsigned count, bool first,
                      bool rest);

    // List parameters.
    bool addListItem(const PRM_Id &list, const char *name, PRM_Id &out);
    bool insertListItemBefore(const PRM_Id &list, const PRM_Id &before, const char *name,
                              PRM_Id &out);
    bool insertListItemAt(const PRM_Id &list, unsigned index, const char *name, PRM_Id &out);
    bool moveListItem(const PRM_Id &list, unsigned from, unsigned to);
    bool removeListItem(const PRM_Id &list, const PRM_Id &entry);
    bool renameNamedListItem(const PRM_Id &list, const PRM_Id &entry, const char *name,
                             bool userSet);
    bool renameNamedListItem(const PRM_Id &list, unsigned index, const char *name,
                             bool userSet);
    unsigned getTreeSize(const PRM_Id &tree) const;
    bool removeTreeNode(const PRM_Id &node);

    // Over all parameters.
    bool isParmDefault(const char *name) const;
    bool isParmDefault(const PRM_Id &id) const;
    // Member form: a member of a list parameter, by name.
    bool isParmDefault(PRM_List *list, const char *member) const;
    bool hasAnimatedParms() const;
    // The nearest key before or after the frame over all parameters; the
    // frame itself when there is none, or when that key lies at an end of
    // the frame line.
    UT_Frame getPrevKeyFrame(const UT_Frame &frame) const;
    UT_Frame getNextKeyFrame(const UT_Frame &frame) const;
    void collectFromParms(PRM_KeyTimeSet &times) const;

    // Sharing and extra parameters.
    bool shareParms(OP_Parameters *other);
    bool unshareParms();
    bool importParm(OP_Parameters *source, const PRM_Id &id, const char *name);
    bool addSpareParm(const PRM_Decl &decl, const char *name);
    bool modifySpareParm(const PRM_Id &id, const PRM_Decl &decl);
    bool removeExtraParm(const PRM_Id &id);
    bool renameExtraParm(const PRM_Id &id, const char *name);
    bool moveExtraParm(unsigned from, unsigned to);
    void removeImportsFrom(const MSG_Address &node);
    // Removes, with undo, every import of a parameter of the nodes given
    // made by a node that is not among them: before those nodes go away.
    static void removeImportersOutside(const std::vector<OP_Parameters *> &inside);

    // What the owner hands on (see the class comment).
    void parmChanged(PRM_Base *parm, int kind, int flags, const UT_FrameRange &range);
    void listChanged(PRM_Base *parm, int kind, unsigned entry, unsigned a, unsigned b);
    void saveFlagUndo(PRM_Base *parm, unsigned flag, bool state);
    void saveValueUndo(PRM_Base *parm, int kind, const UT_Frame &frame);
    void saveListUndo(PRM_Base *parm, int kind, unsigned entry, unsigned a, unsigned b);

private:
    // The evaluation helpers: a value read that is not a finite float is
    // reported and fails the read.
    template <class T>
    bool evalChecked(const PRM_Parm *parm, T &out, const UT_Frame &frame,
                     bool (PRM_Parm::*get)(T &, const UT_Frame &) const) const;
    bool evalCheckedValue(const PRM_Parm *parm, UT_Value &out, const UT_Frame &frame) const;
    bool evalCheckedList(const PRM_List *list, std::vector<UT_Value> &out,
                         const UT_Frame &frame) const;
    void reportNotFinite(const PRM_Base *parm) const;

    // The parameter named by id, or by name when the id is 0.
    PRM_Base *resolveParm(const PRM_Id &id, const char *name) const;
    // Adds a counted change of the range to the open bloc; false when no
    // bloc is open (the change counts now).
    bool gatherChange(const UT_FrameRange &range);
    // One applied set tells its node out of date once, however many of its
    // parameters it changes (a master and the deltas that follow it): each
    // telling walks the consumers and reaches the viewers as a new change.
    // The changes of the set's parameters are gathered between beginSet
    // and endSet, the outermost endSet telling them.
    void beginSet();
    void endSet();
    void gatherSetChange(const UT_FrameRange &range);
    void deliverChange(MSG_Message *note, bool sendNow);
    void parmNameOf(const PRM_Base *parm, UT_CharString &out) const;
    // The undo record of each list and extra parameter edit saveListUndo
    // is told of: the edit that takes it back.
    void undoListItemAdded(PRM_Base *parm, unsigned entry);
    void undoListItemRemoved(PRM_Base *parm, unsigned entry, unsigned index);
    void undoListItemMoved(PRM_Base *parm, unsigned i, unsigned j);
    void undoListItemRenamed(PRM_Base *parm, unsigned entry, unsigned index);
    void undoImportAdded(PRM_Base *parm);
    void undoImportRemoved(PRM_Base *parm, unsigned index);
    void undoSpareRemoved(unsigned index);
    void undoSpareAdded(PRM_Base *parm);
    void undoSpareChanged(PRM_Base *parm, unsigned index);
    void undoExtraRenamed(PRM_Base *parm, unsigned index);
    void undoExtraMoved(unsigned i, unsigned j);
    // Before an extra entry removed at index comes back at the end: its
    // move back to its place.
    void undoExtraMovedBack(unsigned index);
    // The id of the parameter an action names (0 when not found).
    PRM_Id resolveId(const OP_ParmMessage<OP_Action> &action) const;

    // The handled messages (tests/OP/data/handlers.txt), in
    // OP_ParametersMessages.cpp.
    static const MSG_Handlers<OP_Parameters> theHandlers;
    void onBeginBloc(const OP_ActionBloc &bloc);
    void onEndBloc(const OP_ActionBloc &bloc);
    void onRename(const OP_ActionRename &rename);
    void onNodeShareParms(const OP_ActionTarget &target);
    void onNodeUnshareParms(const OP_Action &);
    void onNodeImportParm(const OP_ActionImport &import);
    void onNodeUnimportParm(const OP_ActionParm &action);
    void onNodeCreateSpareParm(const OP_ActionCreateSpare &spare);
    void onNodeModifySpareParm(const OP_ActionModifySpare &spare);
    void onNodeDeleteSpareParm(const OP_ActionParm &action);
    void onNodeRenameExtraParm(const OP_ActionRenameExtra &rename);
    void onNodeMoveExtraParm(const OP_ActionMoveItem &move);
    void onRevertToDefaults(const OP_Action &);
    void onAutoKeyOn(const OP_Action &);
    void onAutoKeyOff(const OP_Action &);
    void onSetParm(const OP_ActionParmSet &set);
    void onAddKeyParm(const OP_ActionParmSet &set);
    void onSetShape(const OP_ActionSetShape &set);
    void onShapePoints(const OP_ActionShapePoints &points);
    void onAddKeyShape(const OP_ActionKeyShape &key);
    void onDeleteKey(const OP_ActionParmSample &sample);
    void onDeleteAllKeys(const OP_ActionParmSample &sample);
    void onMoveListPrm(const OP_ActionParmTwoIndices &move);
    void onDelListParm(const OP_ActionParmOneItem &item);
    void onRenameListParm(const OP_ActionParmRename &rename);
    void onSetParmCurve(const OP_ActionSetCurve &set);
    void onSetParmAnimCurve(const OP_ActionSetAnimCurve &set);
    void onSetFlag(const OP_ActionParmFlag &flag);
    void onFactoryDefault(const OP_ActionParm &action);
    void onListClear(const OP_ActionParm &action);
    MSG_Message *onAddListPrm(const OP_QueryParmAdd &add);
    MSG_Message *onGetParmId(const OP_QueryParm &query);
    MSG_Message *onGetParmVal(const OP_QueryParmSample &query);
    MSG_Message *onGetParmCurve(const OP_QueryParm &query);
    // True for a notification the node sent itself: it ends here.
    bool onOwnNotify(const OP_Notify &note);
    bool onDeleted(const OP_NotifyTarget &note);
    bool onRemoved(const OP_NotifyTarget &note);
    void onOutOfDate(const OP_NotifySampleRange &range);
    // What the handlers share.
    void removeNamedExtraParm(const OP_ActionParm &action);
    void applyParmSet(const OP_ActionParmSet &set, bool key);
    void deleteKeys(const OP_ActionParmSample &sample, bool all);
    void reportMissingNode(const MSG_Address &address) const;
    // For an action whose parameter is not found.
    void reportMissingParm(const OP_ParmMessage<OP_Action> &action) const;

    OP_ParmGroup *myGroup = nullptr;
    int myChangeCount = 0;
    uint64_t myParmEditCount = 0;
    // Set while a notice from upstream makes the node out of date: its
    // flags are then left stale.
    bool myNoticeFromUpstream = false;
    bool myParmFlagsStale = false;
    OP_ParmOwner myOwner;
    bool myPendingChange = false;
    UT_FrameRange myChangedRange;
    int mySetDepth = 0;
    bool mySetPending = false;
    UT_FrameRange mySetRange;
    // The "endbloc" record of the open parameter bloc while it is the last
    // record of an enclosing undo block; null otherwise.
    const MSG_Message *myBlocRecord = nullptr;
    bool myAutoKey = false;
    mutable unsigned myNotFiniteReads = 0;
    mutable UT_CharString myNotFiniteParm;
    XPR_EvalContext *myExprContext;
    // Per bloc type, per open bloc begun on this node: the sharers it
    // opened the bloc on.
    std::vector<std::vector<MSG_Address>> myBlocSharers[3];
};

#endif
