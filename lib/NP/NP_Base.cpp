/*
 * Stands behind one parameter row of a panel: it answers questions about the parameter at the
 * current time and turns the user's commands into action messages. Edits are sent to the node
 * rather than made on the parameter, mostly through post(), and curve edits change a copy that is
 * sent whole. Change notices end in update(), which brings the enabled state, the animate button
 * and the row up to date. Value parameters and shape parameters keep different curve types, so
 * many methods try one and then the other. The node, parameter and state are borrowed; the row and
 * the expression editor are owned.
 */
#include "NP_Base.h"

#include "COPUI_Action.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "EE_ExprEditor.h"
#include "FC_Curve.h"
#include "FC_Expression.h"
#include "FC_Interp.h"
#include "FC_Shape.h"
#include "NP_AlignedContainer.h"
#include "NP_AnimateControls.h"
#include "NP_State.h"
#include "OP_ActionBloc.h"
#include "OP_ActionImport.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionParm.h"
#include "OP_ActionParmFlag.h"
#include "OP_ActionParmSample.h"
#include "OP_ActionParmSet.h"
#include "OP_ActionSetCurve.h"
#include "OP_ActionSetShape.h"
#include "OP_ActionUnImport.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_NotifyParm.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyParmOneItem.h"
#include "OP_NotifyParmTwoIndices.h"
#include "PJ_Project.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueName.h"
#include "UI_Event.h"
#include "MSG_Undo.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"

#include <memory>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Null until setCreateFunction() is called, and create() returns no widget until then.
NP_Base::CreateFunction theCreateFunction = nullptr;

// The text of an expression that evaluates to the value: the shortest
// "%g" form that reads back as the same float, so 0.05 stays "0.05".
std::string
expressionTextOf(const UT_Value &value)
{
    // Large enough for the longest fixed form below: a sign, 39 digits before the point, the
    // point, 12 after it and the end mark take 54 characters.
    char text[64];
    switch (value.getType())
    {
    case UT_Value::FLOAT:
    {
        const float f = value.getFloat();
        // Infinity and not-a-number have no plain numeral, so they become "0".
        if (!std::isfinite(f))
            return "0";
        // Nine significant digits are enough to bring back any float, so the last round always
        // matches. One third stops at eight digits, "0.33333334".
        for (int digits = 1; digits <= 9; ++digits)
        {
            std::snprintf(text, sizeof(text), "%.*g", digits, double(f));
            if (std::strtof(text, nullptr) == f)
                break;
        }
        // Plain digits, no exponent, for the expression language's numbers.
        if (std::strchr(text, 'e'))
        {
            // Round numbers come here too: 100 matches at one digit as "1e+02". The fixed form
            // "100.000000000000" is then trimmed to "100".
            std::snprintf(text, sizeof(text), "%.12f", double(f));
            char *end = text + std::strlen(text);
            // The decimal point stops the trimming, so zeros that belong to the whole part
            // survive.
            while (end > text && end[-1] == '0')
                *--end = '\0';
            if (end > text && end[-1] == '.')
                *--end = '\0';
        }
        return text;
    }
    case UT_Value::INT:
        std::snprintf(text, sizeof(text), "%d", value.getInt());
        return text;
    case UT_Value::BOOL:
        return value.getBool() ? "1" : "0";
    default:
        return "0";
    }
}

// The keyed curve of a value or shape parameter, or none.
template <class Curve>
unsigned
numKeys(const Curve *curve)
{
    return curve ? curve->getNumKeys() : 0;
}

// A null parameter or one of another class gives null, which lets the callers pass myParm without
// a check of their own.
const FC_Curve *
valueCurve(const PRM_Base *parm)
{
    auto *value = dynamic_cast<const PRM_Parm *>(parm);
    return value ? value->getCurve() : nullptr;
}

const FC_Shape *
shapeCurve(const PRM_Base *parm)
{
    auto *shape = dynamic_cast<const PRM_Shape *>(parm);
    return shape ? shape->getCurve() : nullptr;
}

template <class Curve>
bool
keyAt(const Curve *curve, const UT_Frame &time)
{
    // The null test sits in the loop condition, so a missing curve has no key. Only a key whose
    // time compares equal counts, not a near one.
    for (unsigned i = 0; curve && i < curve->getNumKeys(); ++i)
        if (curve->getKey(i).getTime().compare(time) == 0)
            return true;
    return false;
}

// The index of the segment that holds the time: the one starting at the
// last key at or before it; -1 when there is none.
template <class Curve>
int
currentSegment(const Curve *curve, const UT_Frame &time)
{
    // With keys at 1, 10 and 20 and the time 12, the first key after it has index 2, so segment 1,
    // which starts at 10, is the answer.
    if (numKeys(curve) < 2)
        return -1;
    const unsigned k = curve->getKeyIndexAfter(time);
    // Index 0 means that the time lies before the first key; the second test refuses a last key at
    // which no segment starts.
    if (k == 0 || k - 1 >= curve->getNumSegments())
        return -1;
    return int(k - 1);
}

} // namespace

NP_Base::NP_Base(OP_Node *node, PRM_Base *parm, NP_State *state)
    : myParmId(parm ? parm->getId() : PRM_Id(0u)),
      myNode(node),
      myParm(parm),
      myDecl(parm ? parm->getDecl() : nullptr),
      myState(state)
{
}

NP_Base::~NP_Base()
{
    // The editor goes before the value that it was given as its open state, the order used
    // wherever the two are deleted.
    delete myExprEditor;
    delete myEditorOpen;
    // The animate controls and everything else of the row belong to the
    // top feel.
    delete myTopFeel;
}

void
NP_Base::initialize()
{
}

UI_Feel *
NP_Base::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    UT_CharString label;
    getParmLabel(label);
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, noAligned);
    // The animate button is added while the aligned part is still separate, so that part enters
    // the row complete. A row built without one gets no button here.
    if (aligned)
    {
        addAnimateControls(aligned, false);
        row->addChild(aligned);
    }
    setTopFeel(top);
    return top;
}

void
NP_Base::setOwner(OP_Node *owner)
{
    myOwnerNode = owner;
}

NP_Base *
NP_Base::findWidget(const PRM_Id &parm)
{
    return parm == myParmId ? this : nullptr;
}

void
NP_Base::setParm(OP_Node *node, PRM_Base *parm)
{
    if (node != myNode || parm != myParm)
    {
        myNode = node;
        myParm = parm;
        myDecl = parm ? parm->getDecl() : nullptr;
        myParmId = parm ? parm->getId() : PRM_Id(0u);
    }
    // Runs even when node and parameter are the same, since what the row shows may still be out of
    // date.
    update(nullptr);
}

void
NP_Base::update(const OP_Notify *)
{
    // With no parameter the row is left as it looks, so clearing the parameter does not disable it
    // here.
    if (!myParm)
        return;
    if (myTopFeel)
        setEnabled(myParm->hasFlag(PRM_Base::FLAG_ENABLED));
    if (myAnimateControls)
        myAnimateControls->update();
    if (myTopFeel)
        myTopFeel->refresh(UI_REFRESH_POSTED);
}

void
NP_Base::flagChanged(const OP_NotifyParmFlag &note)
{
    // Flag displays are brought up to date first, then the common update runs with the same
    // notice.
    showFlags(note);
    update(&note);
}

void
NP_Base::showFlags(const OP_NotifyParmFlag &)
{
}

void
NP_Base::itemAdded(const OP_NotifyParmOneItem &note)
{
    update(&note);
}

void
NP_Base::itemRemoved(const OP_NotifyParmOneItem &note)
{
    update(&note);
}

void
NP_Base::itemMoved(const OP_NotifyParmTwoIndices &note)
{
    update(&note);
}

void
NP_Base::outOfDate()
{
}

void
NP_Base::refresh()
{
    // Builds the notice that a real change would bring, so an override of update() that reads its
    // argument works here as well. The base version ignores it.
    OP_NotifyParm changed(myNode ? myNode->getAddress() : MSG_Address(), OP_NOTIFY_CHANGED,
                          myParmId);
    update(&changed);
}

bool
NP_Base::isAnimated() const
{
    // One key is enough to count as animated, although a segment needs two.
    return numKeys(valueCurve(myParm)) > 0 || numKeys(shapeCurve(myParm)) > 0;
}

bool
NP_Base::isKeyAtCurrentTime() const
{
    const UT_Frame now = currentTime();
    return keyAt(valueCurve(myParm), now) || keyAt(shapeCurve(myParm), now);
}

bool
NP_Base::hasCurrentSegment() const
{
    // Needs two keys and at least one of them at or before the current time.
    const UT_Frame now = currentTime();
    if (const FC_Curve *curve = valueCurve(myParm))
        return curve->getNumKeys() >= 2 && curve->getKeyIndexAfter(now) > 0;
    if (const FC_Shape *shape = shapeCurve(myParm))
        return shape->getNumKeys() >= 2 && shape->getKeyIndexAfter(now) > 0;
    return false;
}

bool
NP_Base::isInError() const
{
    return false;
}

bool
NP_Base::isCurrentSegmentExpression() const
{
    const UT_Frame now = currentTime();
    if (const FC_Curve *curve = valueCurve(myParm))
    {
        const int s = currentSegment(curve, now);
        // A segment may have no interpolation object, so the pointer is tested before its type is
        // read.
        return s >= 0 && curve->getSegment(unsigned(s)) &&
               curve->getSegment(unsigned(s))->getType() == FC_INTERP_EXPRESSION;
    }
    if (const FC_Shape *shape = shapeCurve(myParm))
    {
        const int s = currentSegment(shape, now);
        return s >= 0 && shape->getSegment(unsigned(s)) &&
               shape->getSegment(unsigned(s))->getType() == FC_INTERP_EXPRESSION;
    }
    return false;
}

bool
NP_Base::isAtDefault() const
{
    return myParm && myParm->isAtDefault();
}

bool
NP_Base::canScaleAsFloat() const
{
    return myDecl && (myDecl->getFlags() & PRM_FLAG_SCALED) != 0;
}

bool
NP_Base::isScaledAsFloat() const
{
    return myParm && myParm->hasFlag(PRM_Base::FLAG_SCALED_AS_FLOAT);
}

void
NP_Base::setScaledAsFloat(bool on)
{
    post(new OP_ActionParmFlag(getAddress(), OP_ACTION_SET_FLAG, myParmId,
                               int(PRM_Base::FLAG_SCALED_AS_FLOAT), on));
}

void
NP_Base::addKey()
{
    const UT_Frame now = currentTime();
    if (auto *value = dynamic_cast<PRM_Parm *>(myParm))
    {
        // A value parameter takes a key only when its declaration allows animation.
        if (!myDecl || !(myDecl->getFlags() & PRM_FLAG_ANIMATE))
            return;
        UT_Value current;
        // The key gets the value that the parameter has at this time, so adding it records what is
        // there. If the evaluation fails, nothing is posted.
        if (!value->getValue(current, now))
            return;
        post(new OP_ActionParmSet(getAddress(), OP_ACTION_ADD_KEY_PARM, myParmId, now, current,
                                  true));
    }
    else if (auto *shape = dynamic_cast<PRM_Shape *>(myParm))
    {
        std::vector<UT_Value> values;
        if (!shape->getShape(values, now))
            return;
        post(new OP_ActionKeyShape(getAddress(), OP_ACTION_ADD_KEY_SHAPE, myParmId, now, values,
                                   FC_BaseStatic::SPLIT_REPLACE, true));
    }
}

void
NP_Base::deleteKey()
{
    post(new OP_ActionParmSample(getAddress(), OP_ACTION_DELETE_KEY, myParmId, currentTime()));
}

void
NP_Base::deleteAllKeys()
{
    post(new OP_ActionParmSample(getAddress(), OP_ACTION_DELETE_ALL_KEYS, myParmId,
                                 currentTime()));
}

void
NP_Base::setSegmentType(int code)
{
    const UT_Frame now = currentTime();
    if (const FC_Curve *curve = valueCurve(myParm))
    {
        const int s = currentSegment(curve, now);
        // Choosing the type already in use, or choosing one where no segment holds the current
        // time, posts nothing.
        if (s < 0 || (curve->getSegment(unsigned(s)) &&
                      curve->getSegment(unsigned(s))->getType() == code))
            return;
        // The parameter's curve is read-only here; the new segment goes into a copy, and the
        // action carries the outcome to the node.
        FC_Curve copy(*curve);
        copy.setSegment(unsigned(s), FC_Interp::create(code));
        post(new OP_ActionSetCurve(getAddress(), OP_ACTION_SET_PARM_CURVE, myParmId, copy,
                                   true));
    }
    else if (const FC_Shape *shape = shapeCurve(myParm))
    {
        const int s = currentSegment(shape, now);
        if (s < 0 || (shape->getSegment(unsigned(s)) &&
                      shape->getSegment(unsigned(s))->getType() == code))
            return;
        FC_Shape copy(*shape);
        copy.setSegment(unsigned(s), FC_Interp::create(code));
        post(new OP_ActionSetShape(getAddress(), OP_ACTION_SET_SHAPE, myParmId, &copy, true));
    }
}

bool
NP_Base::convertToExpression()
{
    PJ_Project *project = myState ? myState->getProject() : nullptr;
    if (!project || !myNode)
        return false;
    const UT_FrameRange &range = project->getSampleRange();
    // Uses send() where the other edits post, because editExpression() looks at the undo list and
    // the current segment straight after this returns.
    COPUI_Request request(getAddress());
    if (const FC_Curve *curve = valueCurve(myParm))
    {
        // A curve without keys supplies its default value as the constant to convert.
        const UT_Value value =
            curve->getNumKeys() ? curve->getKey(0).getValue() : curve->getDefaultValue();
        FC_Curve copy(*curve);
        // On an empty curve the two keys make segment 0 span the sample range: a range from 1 to
        // 240 gives keys at 1 and 240.
        copy.setKey(value, range.getStart(), FC_BaseStatic::SPLIT_REPLACE);
        copy.setKey(value, range.getLast(), FC_BaseStatic::SPLIT_REPLACE);
        // The expression starts as the plain number, so a constant 0.05 becomes "0.05" and keeps
        // its value until the user edits the text.
        auto *expression = new FC_Expression(expressionTextOf(value).c_str());
        copy.setSegment(0, expression);
        OP_ActionSetCurve set(getAddress(), OP_ACTION_SET_PARM_CURVE, myParmId, copy, true);
        request.send(set, myNode->getAddress());
        return true;
    }
    if (const FC_Shape *shape = shapeCurve(myParm))
    {
        const std::vector<UT_Value> value =
            shape->getNumKeys() ? shape->getKey(0).getValue() : shape->getDefaultValue();
        FC_Shape copy(*shape);
        copy.setKey(value, range.getLast(), FC_BaseStatic::SPLIT_REPLACE);
        copy.setSegment(0, FC_Interp::create(FC_INTERP_EXPRESSION));
        OP_ActionSetShape set(getAddress(), OP_ACTION_SET_SHAPE, myParmId, &copy, true);
        request.send(set, myNode->getAddress());
        return true;
    }
    return false;
}

void
NP_Base::editExpression()
{
    PJ_Project *project = myState ? myState->getProject() : nullptr;
    // The declaration must allow animation, since an expression is stored as a curve segment.
    if (!project || !myParm || !myNode || !myDecl || !(myDecl->getFlags() & PRM_FLAG_ANIMATE))
        return;
    // A second call replaces an editor that is still there, together with its open value.
    delete myExprEditor;
    delete myEditorOpen;
    myEditorOpen = new UI_Value(0);
    // The editor shares this value, so closing it is heard here as a change to 0.
    myEditorOpen->addInterest(this,
                              static_cast<UI_EventMethod>(&NP_Base::expressionEditorClosed));
    auto *editor = new EE_ExprEditor(-1, project);
    myExprEditor = editor;
    editor->setValue(myEditorOpen);
    // The conversion is taken back when the dialog is cancelled, as long as
    // it is still the last undo step.
    myConversion = nullptr;
    MSG_Undo *undo = MSG_Undo::get();
    if (!myParm->isAnimated())
    {
        // A full undo list drops its oldest block for the new one, so the
        // count stays: the last block tells whether the conversion made one.
        const MSG_UndoBlock *last = undo ? undo->getLastUndoBlock() : nullptr;
        if (convertToExpression() && undo && undo->getLastUndoBlock() != last)
            myConversion = undo->getLastUndoBlock();
    }
    // After a conversion the segment is the new expression one.
    editor->setTarget(myParm, myNode, currentTime());
    if (isCurrentSegmentExpression())
    {
        editor->setOpen(true);
        return;
    }
    // No expression segment holds the current time, so there is nothing to edit and the editor
    // goes without having been opened.
    delete myExprEditor;
    myExprEditor = nullptr;
    delete myEditorOpen;
    myEditorOpen = nullptr;
}

void
NP_Base::expressionEditorClosed(UI_Event *event)
{
    // Opening the editor changes the same value, but to something other than 0, and is ignored
    // here like other event reasons.
    if (!event || event->getReason() != UI_VALUE_CHANGED || !myEditorOpen ||
        myEditorOpen->getInt() != 0)
        return;
    auto *editor = dynamic_cast<EE_ExprEditor *>(myExprEditor);
    MSG_Undo *undo = MSG_Undo::get();
    // The undo must hit the conversion and nothing else: the editor was not confirmed, the
    // conversion's block is still the last one, there is nothing to redo and the undo depth is 0.
    if (editor && !editor->wasConfirmed() && myConversion && undo &&
        undo->getLastUndoBlock() == myConversion && undo->getNumRedoBlocks() == 0 &&
        undo->getDepth() == 0)
        undo->undoAndForget();
    // The block pointer is only ever compared, not followed, and is dropped so that it cannot
    // match in a later session.
    myConversion = nullptr;
    delete myExprEditor;
    myExprEditor = nullptr;
    delete myEditorOpen;
    myEditorOpen = nullptr;
}

// Each row joins a menu name to the handler instance for one interpolation code, so a new segment
// type in the menu needs a row here.
const MSG_Handlers<NP_Base> NP_Base::theSegmentKinds = {
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_CONSTANT>>(UI_ValueName::getTable(),
                                                                           UI_ValueName::SEGMENT_CONSTANT),
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_LINEAR>>(UI_ValueName::getTable(),
                                                                         UI_ValueName::SEGMENT_LINEAR),
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_EASE>>(UI_ValueName::getTable(),
                                                                       UI_ValueName::SEGMENT_EASE),
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_EASEIN>>(UI_ValueName::getTable(),
                                                                         UI_ValueName::SEGMENT_EASEIN),
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_EASEOUT>>(UI_ValueName::getTable(),
                                                                          UI_ValueName::SEGMENT_EASEOUT),
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_CUBIC>>(UI_ValueName::getTable(),
                                                                        UI_ValueName::SEGMENT_CUBIC),
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_BEZIER>>(UI_ValueName::getTable(),
                                                                         UI_ValueName::SEGMENT_BEZIER),
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_QUINTIC>>(UI_ValueName::getTable(),
                                                                          UI_ValueName::SEGMENT_QUINTIC),
    MSG_Handlers<NP_Base>::on<&NP_Base::onSegmentKind<FC_INTERP_EXPRESSION>>(UI_ValueName::getTable(),
                                                                             UI_ValueName::SEGMENT_EXPRESSION),
};

bool
NP_Base::handleSelectMenu(const UI_ActionSelectMenu &action)
{
    return UI_ValueName::handle(theSegmentKinds, *this, action);
}

bool
NP_Base::handleMoveItem(const UI_Action &)
{
    return false;
}

void
NP_Base::factoryDefault()
{
    post(new OP_ActionParm(getAddress(), OP_ACTION_FACTORY_DEFAULT, myParmId));
}

void
NP_Base::exportToGroup(bool on)
{
    // The import is kept by the parent node, so a node without one has nowhere to export to.
    OP_Node *parent = myNode ? myNode->getParentNode() : nullptr;
    if (!parent)
        return;
    MSG_Message *msg = nullptr;
    if (on)
    {
        // The name stays empty when the parameter has no declaration.
        UT_CharString name;
        if (myDecl)
            name = myDecl->getName();
        msg = new OP_ActionImport(getAddress(), OP_ACTION_IMPORT_PARM, myParmId,
                                  myNode->getAddress(), name.buffer());
    }
    else
    {
        msg = new OP_ActionUnImport(getAddress(), OP_ACTION_UNIMPORT_PARM, myParmId,
                                    myNode->getAddress());
    }
    // Sent directly because post() would address this widget's own node instead of the parent.
    COPUI_Request(getAddress()).post(msg, parent->getAddress());
}

UI_Value *
NP_Base::getLabelWidth(int column, NP_Base *widget)
{
    // The other widget is passed to itself, so in that call the test fails and its own state
    // answers; this ends the recursion.
    if (widget && widget != this)
        return widget->getLabelWidth(column, widget);
    return myState ? myState->getLabelWidth(column) : nullptr;
}

void
NP_Base::setEnabled(bool on)
{
    if (myTopFeel)
        myTopFeel->setEnabled(on);
}

const MSG_Handlers<NP_Base> NP_Base::theValues = {
    MSG_Handlers<NP_Base>::on<&NP_Base::onScaledAsFloatMode>(UI_ValueName::getTable(),
                                                             UI_ValueName::SCALED_AS_FLOAT_MODE),
};

bool
NP_Base::handleToggleAction(const UI_ActionToggleValue &action)
{
    return UI_ValueName::handle(theValues, *this, action);
}

void
NP_Base::onScaledAsFloatMode(const UI_ActionToggleValue &action)
{
    // Starts from the present flag so that applyToggle() can work out the new one; an action that
    // it does not accept posts nothing.
    bool on = isScaledAsFloat();
    if (action.applyToggle(on))
        setScaledAsFloat(on);
}

const char *
NP_Base::getClassName() const
{
    return "NP_Base";
}

// The bloc's ends are posted, as the changes inside it are: delivered in
// their order, the changes land inside the bloc. A bloc opened and closed
// at once would stay empty and leave the changes, delivered later, a step
// of their own.
void
NP_Base::beginChange(const char *label)
{
    post(new OP_ActionBloc(getAddress(), OP_ACTION_BEGIN_BLOC, OP_BlocType::PARM, label));
}

void
NP_Base::endChange()
{
    post(new OP_ActionBloc(getAddress(), OP_ACTION_END_BLOC, OP_BlocType::PARM, nullptr));
}

void
NP_Base::beginDrag(const char *label)
{
    // A drag uses its own bloc type, and endDrag() names the same one, so the two calls belong
    // together and do not mix with beginChange() and endChange().
    post(new OP_ActionBloc(getAddress(), OP_ACTION_BEGIN_BLOC, OP_BlocType::CONTINUOUS, label));
}

void
NP_Base::endDrag()
{
    post(new OP_ActionBloc(getAddress(), OP_ACTION_END_BLOC, OP_BlocType::CONTINUOUS, nullptr));
}

bool
NP_Base::isLiveUpdate() const
{
    return myState && myState->getEnvironment() &&
           myState->getEnvironment()->hasViewerUpdates();
}

bool
NP_Base::shouldWriteKey() const
{
    // An unanimated parameter may always be written. With keys at 1 and 10 and auto key off, an
    // edit at 5 gives false, while one at 10 gives true because that key already exists.
    return !myState || !isAnimated() || myState->getAutoKey() || isKeyAtCurrentTime();
}

void
NP_Base::post(MSG_Message *msg) const
{
    // Takes over the message in either case: without a node it is deleted here, so callers can
    // pass a new one and forget it.
    if (!myNode)
    {
        delete msg;
        return;
    }
    COPUI_Request(getAddress()).post(msg, myNode->getAddress());
}

NP_Base *
NP_Base::lookup(const MSG_Address &address)
{
    // An object of another class at the address gives null, just as no object does.
    return dynamic_cast<NP_Base *>(UI_Object::lookup(address));
}

void
NP_Base::setCreateFunction(CreateFunction function)
{
    theCreateFunction = function;
}

NP_Base *
NP_Base::create(OP_Node *node, PRM_Base *parm, NP_State *state)
{
    return theCreateFunction ? theCreateFunction(node, parm, state) : nullptr;
}

UT_Frame
NP_Base::currentTime() const
{
    // Without a panel state the time is frame 1, so the key and segment questions still have a
    // time to work with.
    return myState ? myState->getCurrentTime() : UT_Frame(1.0f);
}
