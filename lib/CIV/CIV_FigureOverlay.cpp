/*
 * Keeps a set of editable Bezier objects in step with a node's shape list, and handles drawing,
 * selecting, nudging and deleting them. Node messages add and remove objects through
 * addShapeObject and removeObject; edits go to the node inside undo blocs. The mode is held in
 * myMode and under "figure_mode" in the viewer's table: setFigureMode carries out a change that
 * came from the table, switchMode publishes one made here. An unfinished shape is held in
 * myCreating, outside myShapes, until it is finished, discarded or parked.
 */
#include "CIV_FigureOverlay.h"

#include "CIV_Notify.h"
#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "IV_Notify.h"
#include "IV_OverlayObject.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "OP_Action.h"
#include "OP_ActionParmOneItem.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyParmOneItem.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_Shape.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UI_Action.h"
#include "UT_Matrix3.h"
#include "UT_ValueMap.h"

#include <algorithm>
#include <cmath>

namespace {

typedef MSG_Handlers<CIV_FigureOverlay> Handlers;

const char *const theModeKey = "figure_mode";

} // namespace

const MSG_Handlers<CIV_FigureOverlay> CIV_FigureOverlay::theHandlers = {
    Handlers::on<&CIV_FigureOverlay::onAutoKey>(CIV_Notify::getTable(),
                                                CIV_Notify::AUTO_KEY_CHANGED),
    Handlers::onThenBase<&CIV_FigureOverlay::onValuesChanged>(IV_Notify::getTable(),
                                                              IV_Notify::EXTRA_VALUE),
    Handlers::on<&CIV_FigureOverlay::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
    Handlers::onThenBase<&CIV_FigureOverlay::onItemRemoved>(OP_Notify::getTable(),
                                                            OP_NOTIFY_LIST_ITEM_REMOVED),
    Handlers::onThenBase<&CIV_FigureOverlay::onItemAdded>(OP_Notify::getTable(),
                                                          OP_NOTIFY_LIST_ITEM_ADDED),
    Handlers::on<&CIV_FigureOverlay::onFlag>(OP_Notify::getTable(), OP_NOTIFY_FLAG_CHANGED),
};

CIV_FigureOverlay::CIV_FigureOverlay(IV_State *state, const IV_OverlayCreator *creator,
                                     bool closingAllowed, bool openAllowed)
    : CIV_CopOverlay(state, creator), myPivot(state), myClosingAllowed(closingAllowed),
      myOpenAllowed(openAllowed)
{
    if (state)
    {
        UT_ValueMap &table = state->getExtraValues();
        // A mode already in the table is kept and taken over below; 0 is stored when the key is
        // missing.
        if (table.find(theModeKey) == table.end())
            table.set(theModeKey, UT_Value(0), true);
        int mode = 0;
        if (table.getInt(theModeKey, mode))
            myMode = mode;
    }
}

CIV_FigureOverlay::~CIV_FigureOverlay()
{
    // The pivot is a member, never the children's to delete.
    removeChild(&myPivot);
    // A shape being drawn is absent from myShapes unless it is parked, so it is looked up there
    // and removed separately when it is not found.
    if (myCreating && std::find(myShapes.begin(), myShapes.end(), myCreating) == myShapes.end())
        removeObject(myCreating);
    myCreating = nullptr;
    myParked = nullptr;
    if (IV_State *state = getState())
        state->getExtraValues().remove(theModeKey);
}

// The address may be that of the list entry or of its "spline" child, so callers can pass
// whichever id a notification carries. Without a shape list the outputs stay untouched, which is
// why callers initialise them first.
bool
CIV_FigureOverlay::findShape(const PRM_Id &address, PRM_List *&entry, PRM_Shape *&shape,
                             bool &visible) const
{
    PRM_List *list = nullptr;
    if (!getShapeList(list))
        return false;
    for (unsigned i = 0; i < list->getNumParms(); ++i)
    {
        auto *e = dynamic_cast<PRM_List *>(list->getParm(i));
        if (!e)
            continue;
        const PRM_Base *spline = e->findChild("spline");
        if (e->getId() == address || (spline && spline->getId() == address))
            return getShape(int(i), entry, shape, visible);
    }
    entry = nullptr;
    shape = nullptr;
    visible = false;
    return false;
}

// --- The value table ---------------------------------------------------------

void
CIV_FigureOverlay::setTableValue(const char *key, int value)
{
    if (IV_State *state = getState())
        state->getExtraValues().set(key, UT_Value(value), true);
}

bool
CIV_FigureOverlay::getTableValue(const char *key, int &value) const
{
    IV_State *state = getState();
    return state && state->getExtraValues().getInt(key, value);
}

void
CIV_FigureOverlay::postValuesChanged()
{
    if (IV_State *state = getState())
        state->notify(IV_Notify::EXTRA_VALUE, -1);
}

// Sets myMode before announcing, so when the notification comes back setFigureMode sees an equal
// mode and returns. The work of a mode change, such as parking a shape or removing the pivot, is
// therefore not done here; a caller that needs it calls setFigureMode first, as nodeChanged does.
void
CIV_FigureOverlay::switchMode(int mode)
{
    myMode = mode;
    setTableValue(theModeKey, mode);
    postValuesChanged();
    refresh(UI_REFRESH_POSTED);
}

// Turns the shape being drawn into an ordinary one. The object itself is kept and merely changes
// lists, and the search keeps a parked shape from being listed twice.
void
CIV_FigureOverlay::takeCreated()
{
    if (!myCreating)
        return;
    if (std::find(myShapes.begin(), myShapes.end(), myCreating) == myShapes.end())
        myShapes.push_back(myCreating);
    myCreating = nullptr;
    myParked = nullptr;
}

bool
CIV_FigureOverlay::isPivotShown() const
{
    return hasChild(&myPivot);
}

// --- Modes -------------------------------------------------------------------

void
CIV_FigureOverlay::setFigureMode(int mode)
{
    // Also absorbs notifications about other keys of the table, which arrive here with the mode
    // unchanged.
    if (mode == myMode)
        return;
    // Leaving mode 0 in the middle of a drawing. Once parked, the object is in myShapes while
    // myCreating and myParked both point to it, so code that deletes shapes has to allow for the
    // overlap.
    if (myCreating && myMode == 0)
    {
        // A shape of its first point alone is dropped rather than parked,
        // so that nothing later reads an empty shape.
        if (myCreating->getNumValues() <= 6)
            discardCreating();
        else
        {
            myCreating->parkCreation(true);
            myShapes.push_back(myCreating);
            myParked = myCreating;
        }
    }
    else if (mode == 0 && myParked)
    {
        // Back in mode 0, the parked shape leaves myShapes and is drawn on. If it is no longer
        // listed there, nothing is resumed and the parked pointer is just cleared.
        auto it = std::find(myShapes.begin(), myShapes.end(), myParked);
        if (it != myShapes.end())
        {
            myShapes.erase(it);
            myCreating = myParked;
            const int n = myCreating->getNumValues();
            // The start and end are read again from the object's first and last values, so drawing
            // goes on from where the shape ends now.
            myCreating->getValue(0, myStartX, myStartY);
            myCreating->getValue(n - 1, myEndX, myEndY);
            myCreating->parkCreation(false);
        }
        myParked = nullptr;
    }
    // Changing between 5 and 6 skips this block, so the pivot stays in place and the block below
    // merely swaps the two flags: from 5 to 6, rotate goes off and scale goes on.
    if ((myMode == 5 || myMode == 6) && mode != 5 && mode != 6)
    {
        for (CIV_BezierObject *object : myShapes)
        {
            object->setRotateMode(false);
            object->setScaleMode(false);
        }
        removeChild(&myPivot);
        requestLayout();
    }
    if (mode == 5 || mode == 6)
    {
        for (CIV_BezierObject *object : myShapes)
        {
            object->setRotateMode(mode == 5);
            object->setScaleMode(mode == 6);
        }
        // The pivot may still be shown from the other of the two modes and must not be added
        // twice.
        if (!hasChild(&myPivot))
            addChild(&myPivot);
        requestLayout();
    }
    for (CIV_BezierObject *object : myShapes)
        object->setBrokenTangents(mode == 4);
    // The table is not written here, since the new mode normally comes from it.
    myMode = mode;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_FigureOverlay::selectPointsInBox(bool extend, float xmin, float xmax, float ymin, float ymax)
{
    // Without extend the old selection is cleared on all shapes first; with it, the box adds to
    // what is selected.
    if (!extend)
        for (CIV_BezierObject *object : myShapes)
            object->selectAll(false);
    for (CIV_BezierObject *object : myShapes)
        object->selectInBox(xmin, xmax, ymin, ymax);
}

// --- Objects -----------------------------------------------------------------

void
CIV_FigureOverlay::removeObject(CIV_BezierObject *object)
{
    if (!object)
        return;
    // The object is dropped from the list and from both pointers before it is deleted, so none of
    // them is left dangling. Callers looping over myShapes must loop over a copy, because this
    // erases from it.
    myShapes.erase(std::remove(myShapes.begin(), myShapes.end(), object), myShapes.end());
    if (object == myParked)
        myParked = nullptr;
    if (object == myCreating)
        myCreating = nullptr;
    removeChild(object);
    delete object;
}

void
CIV_FigureOverlay::discardCreating()
{
    removeObject(myCreating);
    myCreating = nullptr;
    myParked = nullptr;
}

void
CIV_FigureOverlay::addShapeObject(const PRM_Id &address)
{
    PRM_List *entry = nullptr;
    PRM_Shape *shape = nullptr;
    bool visible = false;
    if (!findShape(address, entry, shape, visible) || !shape)
        return;
    // One object per shape parameter: a second request for the same shape, for instance from an
    // added item and then a visible flag, ends here.
    for (CIV_BezierObject *object : myShapes)
        if (object->getShapeParm() == shape->getId())
            return;
    CIV_BezierObject *object =
        createShapeObject(getState(), &myShapes, &myPivot, myClosingAllowed, entry);
    if (!object)
        return;
    myShapes.push_back(object);
    if (entry && entry->hasFlag(PRM_Base::FLAG_LOCKED))
        object->setLocked(true);
    // A new object takes on the current mode, since setFigureMode reaches just the objects that
    // exist when the mode changes.
    object->setRotateMode(myMode == 5);
    object->setScaleMode(myMode == 6);
    object->setBrokenTangents(myMode == 4);
    addChild(object);
    requestLayout();
}

void
CIV_FigureOverlay::nodeChanged()
{
    // The shape being drawn goes first, parked or not, so that nothing
    // refers to it once the objects are gone.
    if (myCreating && std::find(myShapes.begin(), myShapes.end(), myCreating) == myShapes.end())
        removeObject(myCreating);
    myCreating = nullptr;
    myParked = nullptr;
    // Each call shortens myShapes by its last object, which ends the loop.
    while (!myShapes.empty())
        removeObject(myShapes.back());
    const int count = getNumShapes();
    for (int i = 0; i < count; ++i)
    {
        PRM_List *entry = nullptr;
        PRM_Shape *shape = nullptr;
        bool visible = false;
        // Hidden shapes get no object now; shapeFlagChanged makes one when the shape becomes
        // visible.
        if (getShape(i, entry, shape, visible) && visible && entry)
            addShapeObject(entry->getId());
    }
    // The count includes hidden shapes. A node without shapes leaves the mode as it was.
    if (count > 0)
    {
        // Both calls are needed, in this order: the first does the work of leaving the old mode,
        // the second stores and announces the new one. The other way round, setFigureMode would
        // find the mode already equal and do nothing.
        setFigureMode(3);
        switchMode(3);
    }
    requestLayout();
}

void
CIV_FigureOverlay::finishCreation(bool closed)
{
    CIV_BezierObject *shape = myCreating;
    if (shape && shape->finishShape(closed))
    {
        // Begun once the shape is known to be finished, and ended below whether or not the node
        // takes the shape, so the bloc is always closed.
        beginBloc(OP_BlocType::PARM, true, "new shape");
        if (addCreatedShape())
        {
            // Cleared at once, because the test after the bloc discards whatever myCreating still
            // points to. A shape that could not be finished or added is deleted there.
            myCreating = nullptr;
            switchMode(3);
            for (CIV_BezierObject *object : myShapes)
                object->selectAll(false);
        }
        endBloc(OP_BlocType::PARM, true);
    }
    if (myCreating)
        discardCreating();
    myCreating = nullptr;
    myParked = nullptr;
}

void
CIV_FigureOverlay::deleteSelection()
{
    if (myMode == 0 && myCreating)
    {
        if (myCreating->removeLastPoint())
        {
            discardCreating();
            if (!myShapes.empty())
                switchMode(3);
        }
    }
    if (myMode == 0)
        return;
    PRM_List *list = nullptr;
    if (!getShapeList(list) || !list)
        return;
    // Every part is posted, the bloc's begin and end too, so that the
    // deletions arrive inside it.
    beginBloc(OP_BlocType::PARM, false, "point delete");
    // A copy, because removeObject erases from myShapes during the loop.
    const CIV_BezierObject::List objects(myShapes);
    for (CIV_BezierObject *object : objects)
    {
        // False means that the object stays, and its entry in the node with it.
        if (!object->deleteSelected())
            continue;
        // A shape still being drawn or parked has no entry in the node to delete. For the others
        // the list is searched for the entry whose shape has the object's id, and the delete
        // action names that entry, not the shape.
        if (object != myCreating && object != myParked && getNode())
            for (unsigned j = 0; j < list->getNumParms(); ++j)
            {
                auto *entry = dynamic_cast<PRM_List *>(list->getParm(j));
                const PRM_Base *shape = entry ? entry->findChild("spline") : nullptr;
                PRM_List *e = nullptr;
                PRM_Shape *s = nullptr;
                bool visible = false;
                if (entry && findShape(entry->getId(), e, s, visible) && s)
                    shape = s;
                if (shape && shape->getId() == object->getShapeParm())
                    CIV_UndoBloc::deliver(getAddress(), getNode()->getAddress(),
                                          new OP_ActionParmOneItem(getAddress(),
                                                                   OP_ACTION_DELETE_LIST_PARM,
                                                                   getShapeListName(),
                                                                   entry->getId()),
                                          false);
            }
        removeObject(object);
    }
    endBloc(OP_BlocType::PARM, false);
    refresh(UI_REFRESH_POSTED);
}

// Moves the selected points by a distance in display pixels, converted to a fraction of the
// display: 10 pixels on a display 200 wide give 0.05. A width or height of 0 counts as 1, which
// avoids a division by zero.
void
CIV_FigureOverlay::nudge(float dx, float dy)
{
    int w = 0, h = 0;
    getView().getDisplaySize(w, h);
    const float du = dx / float(std::max(w, 1)), dv = dy / float(std::max(h, 1));
    for (CIV_BezierObject *object : myShapes)
    {
        object->savePoints();
        object->moveSelected(du, dv);
        object->clearSavedPoints();
    }
    // Every shape written through the node found here, at once, inside the
    // one "nudge" bloc.
    OP_Node *node = getNode();
    // Without a node the points have moved on screen, but there is nothing to write them to.
    if (!node)
        return;
    holdNode(node);
    beginBloc(OP_BlocType::PARM, true, "nudge");
    for (CIV_BezierObject *object : myShapes)
    {
        // Each object is lent the node for its own commit and released straight after. The overlay
        // holds it for the whole bloc and lets go once the bloc has ended.
        object->holdNode(node);
        object->commitToNode(true, false);
        object->holdNode(nullptr);
    }
    endBloc(OP_BlocType::PARM, true);
    holdNode(nullptr);
}

// Brings the objects in line with a changed flag of one shape. The flag argument is a bit mask,
// and the new state is read from the entry or from visible, not from the mask.
void
CIV_FigureOverlay::shapeFlagChanged(unsigned flag, PRM_List *entry, PRM_Shape *shape, bool visible)
{
    if (!shape)
        return;
    const PRM_Id id = shape->getId();
    if (flag & PRM_Base::FLAG_VISIBLE)
    {
        if (visible && entry)
            addShapeObject(entry->getId());
        else
        {
            // Copied for the same reason as in deleteSelection: removal changes myShapes.
            const CIV_BezierObject::List objects(myShapes);
            for (CIV_BezierObject *object : objects)
                if (object->getShapeParm() == id)
                    removeObject(object);
        }
    }
    if (flag & PRM_Base::FLAG_LOCKED)
    {
        for (CIV_BezierObject *object : myShapes)
            if (object->getShapeParm() == id)
            {
                object->setLocked(entry && entry->hasFlag(PRM_Base::FLAG_LOCKED));
                return;
            }
    }
    if (flag & PRM_Base::FLAG_SELECTED)
        for (CIV_BezierObject *object : myShapes)
            if (object->getShapeParm() == id)
                object->selectAll(entry && entry->hasFlag(PRM_Base::FLAG_SELECTED));
    refresh(UI_REFRESH_POSTED);
}

// --- Messages ----------------------------------------------------------------

MSG_Message *
CIV_FigureOverlay::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CIV_CopOverlay::handleMessage(msg); });
}

void
CIV_FigureOverlay::onAutoKey(const CIV_Notify &)
{
    refresh(UI_REFRESH_POSTED);
}

void
CIV_FigureOverlay::onValuesChanged(const IV_Notify &)
{
    int mode = 0;
    if (getTableValue(theModeKey, mode))
        setFigureMode(mode);
}

bool
CIV_FigureOverlay::onDelete(const UI_Action &)
{
    // Answers true, unlike onFlag, whose false leaves the message to the base.
    deleteSelection();
    return true;
}

void
CIV_FigureOverlay::onItemRemoved(const OP_NotifyParmOneItem &)
{
    // Compares the objects with the node instead of reading the note: those whose shape parameter
    // the node no longer has are removed. Without a node, all that have a shape parameter go. The
    // parked shape is spared in both cases.
    OP_Node *node = getNode();
    const CIV_BezierObject::List objects(myShapes);
    for (CIV_BezierObject *object : objects)
        if (object->hasShapeParm() && object != myParked &&
            (!node || !node->getParmShape(object->getShapeParm())))
            removeObject(object);
}

void
CIV_FigureOverlay::onItemAdded(const OP_NotifyParmOneItem &note)
{
    PRM_List *entry = nullptr;
    PRM_Shape *shape = nullptr;
    bool visible = false;
    // A hidden new item gets no object, and one that already has an object is turned away by
    // addShapeObject.
    if (findShape(note.getItem(), entry, shape, visible) && visible)
        addShapeObject(note.getItem());
}

bool
CIV_FigureOverlay::onFlag(const OP_NotifyParmFlag &note)
{
    PRM_List *entry = nullptr;
    PRM_Shape *shape = nullptr;
    bool visible = false;
    if (!findShape(note.getParmId(), entry, shape, visible))
        return false;  // the base sees it
    shapeFlagChanged(unsigned(note.getFlags()), entry, shape, visible);
    return false;
}

void
CIV_FigureOverlay::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    // The base's contexts come first, and this overlay's own is appended to them.
    CIV_CopOverlay::getHotKeyContexts(list);
    list.emplace_back("Image Viewer/Overlay/Shape Editing");
}
