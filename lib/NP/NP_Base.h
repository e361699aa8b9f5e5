#ifndef NP_Base_h
#define NP_Base_h

#include <string>

#include "MSG_Address.h"
#include "PRM_Id.h"
#include "UI_Object.h"
#include "UT_CharString.h"

template <class Owner>
class MSG_Handlers;
class MSG_UndoBlock;
class COPUI_Action;
class FC_Expression;
class IM_ImgDesc;
class NP_AlignedContainer;
class NP_AnimateControls;
class NP_State;
class OP_Node;
class OP_Notify;
class OP_NotifyParmFlag;
class OP_NotifyParmOneItem;
class OP_NotifyParmTwoIndices;
class PRM_Base;
class PRM_Decl;
class UI_Action;
class UI_ActionSelectMenu;
class UI_ActionToggleValue;
class UI_Container;
class UI_Event;
class UI_Feel;
class UI_Value;
class UT_Frame;

// The base of every parameter widget of the node panel. A widget is no
// feel: it owns the tree of feels of its row (its top feel), which the
// node dialog or a list places, keeps them showing the parameter's value,
// and turns the user's edits into node requests posted from its own
// address to the node (through COPUI_Request), bracketed by undo blocs.
// The node answers with notices, which the dialog hands to the widget
// (update, refresh, outOfDate); no widget changes a parameter itself.
//
// Order of use: create (which calls initialize), createFeels, placement of
// the top feel by the caller, then the notices. Deleting the widget
// deletes its feels.
class NP_Base : public UI_Object
{
public:
    NP_Base(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_Base() override;

    // --- Virtual operations -------------------------------------------------

    virtual void initialize();
    // Builds the row and returns its top feel (none for a widget without
    // feels). column is the label column; owner (a list, or none) answers
    // the label width; flat asks for the bare row without a tree level;
    // noAligned for no aligned container.
    virtual UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned);
    virtual void setOwner(OP_Node *owner);
    // This widget when it shows the parameter; lists search their entries.
    virtual NP_Base *findWidget(const PRM_Id &parm);
    // Takes another node or parameter, then updates without a notice.
    virtual void setParm(OP_Node *node, PRM_Base *parm);
    // The parameter changed (the notice, or none): the row's enabled state,
    // the animate controls and a redraw.
    virtual void update(const OP_Notify *note);
    // "flag_changed": what the widget shows of the flags the notice names
    // (showFlags), then update with the notice.
    void flagChanged(const OP_NotifyParmFlag &note);
    // What the widget shows of the changed flags of a notice: nothing here;
    // a list hands the notice on to the widgets of its entries.
    virtual void showFlags(const OP_NotifyParmFlag &note);
    // An entry of the parameter's list added, removed or moved: update with
    // the notice here; a variable list follows its entries instead.
    virtual void itemAdded(const OP_NotifyParmOneItem &note);
    virtual void itemRemoved(const OP_NotifyParmOneItem &note);
    virtual void itemMoved(const OP_NotifyParmTwoIndices &note);
    virtual void outOfDate();
    // update with a made-up "changed" notice.
    virtual void refresh();
    virtual bool isAnimated() const;
    virtual bool isKeyAtCurrentTime() const;
    virtual bool hasCurrentSegment() const;
    virtual bool isInError() const;
    virtual bool isCurrentSegmentExpression() const;
    virtual bool isAtDefault() const;
    virtual bool canScaleAsFloat() const;
    virtual bool isScaledAsFloat() const;
    virtual void setScaledAsFloat(bool on);
    virtual void addKey();
    virtual void deleteKey();
    virtual void deleteAllKeys();
    // Gives the segment that holds the current time the interpolation of
    // the code; nothing before the first key, on one key, or when it has
    // that code already.
    virtual void setSegmentType(int code);
    // Makes the parameter's curve one expression segment over the
    // project's frame range; true when the request went.
    virtual bool convertToExpression();
    // An expression typed into the value's field, set as the expression
    // editor would: a parameter without keys becomes one expression
    // segment over every frame, and on an expression segment the
    // segment's text changes. The typed text is checked; the stored one
    // (the typed text in the parameter's own unit) is what the segment
    // holds. False, with the reason, when the parameter takes no
    // expression there or the text does not parse.
    bool setTypedExpression(const std::string &typed, const std::string &stored,
                            std::string &why);
    // Why the expression text cannot be evaluated for the node at the
    // current time (the evaluation's messages); empty when it can.
    std::string evaluationError(const std::string &stored) const;
    // The expression segment that holds the current time, or none.
    const FC_Expression *getCurrentExpression() const;
    // Whether the parameter is one expression over every frame, as typing
    // an expression into its field makes it (its only keys at the first
    // and the last frame a curve holds, and an expression between them).
    bool holdsTypedExpression() const;
    virtual void editExpression();
    virtual void expressionEditorClosed(UI_Event *event);
    // "select_menu": the interpolation of the menu entry's name, the row of
    // theSegmentKinds; false for any other name.
    virtual bool handleSelectMenu(const UI_ActionSelectMenu &action);
    // "move_item": false here (a variable list takes it).
    virtual bool handleMoveItem(const UI_Action &action);
    // The parameter's factory default, posted to the node.
    void factoryDefault();
    // Exports the parameter to the group around the node (imports it
    // there), or takes the export back; nothing without a group.
    void exportToGroup(bool on);
    // The shared label width of the column: another widget's answer when
    // one is given, else the state's value of the column.
    virtual UI_Value *getLabelWidth(int column, NP_Base *widget);
    virtual void setEnabled(bool on);
    // "toggle_value" named "scaled_as_float_mode" (any case), the row of
    // theValues; false for any other name.
    virtual bool handleToggleAction(const UI_ActionToggleValue &action);
    // The widget class, as the creator chose it.
    virtual const char *getClassName() const;

    // --- Operations for subclasses --------------------------------------------

    // A labelled row (Algorithms of the row in the class comment of the
    // creator): top, the row container and the aligned container (none
    // when not asked for).
    void buildRow(UI_Feel *&top, UI_Container *&row, NP_AlignedContainer *&aligned,
                  const char *label, int column, NP_Base *owner, bool flat, bool noAligned);
    void buildUnlabelledRow(UI_Feel *&top, UI_Container *&row, NP_AlignedContainer *&aligned,
                            bool flat, bool noAligned);
    // The key menu of the row when forced or the parameter is animatable,
    // else a spacer of its size so that rows stay aligned.
    void addAnimateControls(UI_Container *container, bool force);
    // Ends the row with its aligned part holding the key button (or its
    // spacer), at its natural size; nothing without an aligned part.
    void addKeyColumn(UI_Container *row, NP_AlignedContainer *aligned);
    // The help tag "<node type>.<parameter>".
    void setHelp(UI_Feel *feel);
    void getParmLabel(UT_CharString &out) const;
    // Open and close an undo bloc on the node, posted in order with the
    // changes posted between them.
    void beginChange(const char *label);
    void endChange();
    void beginDrag(const char *label);
    void endDrag();
    bool isLiveUpdate() const;
    // False exactly for an animated parameter without a key at the current
    // time while auto-key is off.
    bool shouldWriteKey() const;
    bool getImageDesc(IM_ImgDesc &desc) const;
    int getBitDepth() const;
    int getNumChannels() const;
    bool getFrameRange(UT_Frame &first, UT_Frame &last) const;
    // The full size (frame) of the image the parameter refers to, chosen
    // as getImageDesc chooses; false without a node or a frame.
    bool getImageFrameSize(int &width, int &height) const;
    // What an image-relative value is scaled by for the panel: the frame's
    // width (flag 0x100) or height (flag 0x200); 1 without a frame.
    float getRangeFrame() const;
    int getListIndex() const;
    bool isListType() const;
    // Posts the request from this widget to the node.
    void post(MSG_Message *msg) const;

    const PRM_Id &getParmId() const { return myParmId; }
    OP_Node *getNode() const { return myNode; }
    PRM_Base *getParm() const { return myParm; }
    const PRM_Decl *getDecl() const { return myDecl; }
    NP_State *getState() const { return myState; }
    UI_Feel *getTopFeel() const { return myTopFeel; }
    NP_AnimateControls *getAnimateControls() const { return myAnimateControls; }
    // A key button built elsewhere (a list's header) that drives this widget.
    void setAnimateControls(NP_AnimateControls *controls) { myAnimateControls = controls; }
    OP_Node *getOwnerNode() const { return myOwnerNode; }

    // The widget behind an address, none when it is gone.
    static NP_Base *lookup(const MSG_Address &address);

    // The hook through which lists make the widgets of their entries.
    typedef NP_Base *(*CreateFunction)(OP_Node *node, PRM_Base *parm, NP_State *state);
    static void setCreateFunction(CreateFunction function);
    static NP_Base *create(OP_Node *node, PRM_Base *parm, NP_State *state);

    // The size of the animate controls, which their spacer takes.
    static constexpr int theAnimateWidth = 18;
    static constexpr int theAnimateHeight = 18;

protected:
    void setTopFeel(UI_Feel *feel) { myTopFeel = feel; }
    // The current time of the state (frame 1 without one).
    UT_Frame currentTime() const;

private:
    void onScaledAsFloatMode(const UI_ActionToggleValue &action);
    static const MSG_Handlers<NP_Base> theValues;
    // The segment menu's choices, a row of the value names each
    // (theSegmentKinds), Kind the interpolation the row's name names.
    template <int Kind>
    void onSegmentKind(const UI_ActionSelectMenu &)
    {
        setSegmentType(Kind);
    }
    static const MSG_Handlers<NP_Base> theSegmentKinds;

    PRM_Id myParmId;
    OP_Node *myNode;
    PRM_Base *myParm;
    const PRM_Decl *myDecl;
    NP_State *myState;
    UI_Feel *myTopFeel = nullptr;
    NP_AnimateControls *myAnimateControls = nullptr;
    UI_Object *myExprEditor = nullptr;
    UI_Value *myEditorOpen = nullptr;
    // The undo step of the conversion made as the expression editor opened.
    const MSG_UndoBlock *myConversion = nullptr;
    OP_Node *myOwnerNode = nullptr;
    UT_CharString myHelpTag;
};

#endif
