/*
 * Keeps the viewer's handles for a morph node in step with the node's "splines" and "connections"
 * lists. nodeChanged rebuilds the connection objects from the lists, and the message handlers then
 * add, remove or lock single ones as notices arrive. The objects share myConnections, which this
 * overlay fills and empties, deleting each object it takes out. The view mask, kept in the viewer
 * state's extra values, decides which shape types and whether connections are shown. Figure mode 7
 * limits which shapes can be picked for connecting, and mode 8 turns box selection and deletion
 * over to connection points.
 */
#include "CIV_MorphOverlay.h"

#include "CIV_MorphBezierObject.h"
#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "COP_Morph.h"
#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "IV_State.h"
#include "OP_Action.h"
#include "OP_ActionParmOneItem.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyParmOneItem.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Shape.h"
#include "UI_Action.h"
#include "UT_CharString.h"
#include "UT_ValueMap.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

typedef MSG_Handlers<CIV_MorphOverlay> Handlers;

const char *const theViewKey = "morph_view_mode";
const char *const theSource = "connection_spline_references.source";
const char *const theDestination = "connection_spline_references.destination";

// The view mask bit of connections.
const int theConnectionsShown = 8;

// Owned here from createCreator to destroyCreator; getCreator hands out the bare pointer, which is
// null outside that span.
std::unique_ptr<IV_OverlayCreator> theCreator;

} // namespace

// The three node handlers return false in every case, so the figure overlay still gets its turn
// with the same notice; onDelete returns true only when it has dealt with the action.
const MSG_Handlers<CIV_MorphOverlay> CIV_MorphOverlay::theHandlers = {
    Handlers::onThenBase<&CIV_MorphOverlay::onValuesChanged>(IV_Notify::getTable(),
                                                             IV_Notify::EXTRA_VALUE),
    Handlers::on<&CIV_MorphOverlay::onItemRemoved>(OP_Notify::getTable(),
                                                   OP_NOTIFY_LIST_ITEM_REMOVED),
    Handlers::on<&CIV_MorphOverlay::onItemAdded>(OP_Notify::getTable(),
                                                 OP_NOTIFY_LIST_ITEM_ADDED),
    Handlers::on<&CIV_MorphOverlay::onFlag>(OP_Notify::getTable(), OP_NOTIFY_FLAG_CHANGED),
    Handlers::on<&CIV_MorphOverlay::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
};

// --- The overlay type --------------------------------------------------------

bool
CIV_MorphOverlay::createCreator()
{
    // A second call changes nothing and returns false, so the first creator and pointers to it
    // stay valid.
    if (theCreator)
        return false;
    // A node overlay that takes the viewer's input (the nudges among it),
    // opened with the "Morph Edit" strip.
    IV_OverlayCreator::Option strip;
    strip.name = "morphedit";
    strip.first = 1;
    strip.second = 10;
    theCreator = std::make_unique<IV_OverlayCreator>(
        "Morph", "morph", &CIV_MorphOverlay::create, true, true,
        std::vector<IV_OverlayCreator::Option>{strip});
    return true;
}

IV_OverlayCreator *
CIV_MorphOverlay::getCreator()
{
    return theCreator.get();
}

void
CIV_MorphOverlay::destroyCreator()
{
    if (!theCreator)
        return;
    // Unregistered while the object still exists; the reset then destroys it.
    IV_OverlayCreator::unregister(theCreator.get());
    theCreator.reset();
}

IV_Overlay *
CIV_MorphOverlay::create(UI_Object *, IV_State *state, const char *name)
{
    auto *overlay = new CIV_MorphOverlay(state, IV_OverlayCreator::find(name));
    overlay->setOverlayName(name);
    return overlay;
}

CIV_MorphOverlay::CIV_MorphOverlay(IV_State *state, const IV_OverlayCreator *creator)
    : CIV_FigureOverlay(state, creator, true, true)
{
    if (state)
    {
        UT_ValueMap &table = state->getExtraValues();
        // Set only when the key is absent, so a mask already chosen in this state survives. 255
        // has all of the bits tested here: 1, 2 and 4 for shape types and 8 for connections.
        if (table.find(theViewKey) == table.end())
            table.set(theViewKey, UT_Value(255), true);
    }
    int mask = 255;
    if (getTableValue(theViewKey, mask))
        myViewMode = mask;
    // Comes after the mask is read, because the rebuild tests myViewMode to decide whether
    // connections get objects.
    nodeChanged();
}

CIV_MorphOverlay::~CIV_MorphOverlay()
{
    // The connection objects keep a pointer to the list: they go first.
    clearConnections();
    // With the key gone, the next overlay on this state starts from 255 again.
    if (IV_State *state = getState())
        state->getExtraValues().remove(theViewKey);
}

// --- The lists ---------------------------------------------------------------

PRM_NamedVarList *
CIV_MorphOverlay::namedList(const char *name) const
{
    // Null covers three cases alike: no node, no list of that name, or a list that is not a named
    // one.
    OP_Node *node = getNode();
    return node ? dynamic_cast<PRM_NamedVarList *>(node->getParmList(name)) : nullptr;
}

int
CIV_MorphOverlay::getNumShapes() const
{
    PRM_List *list = nullptr;
    return getShapeList(list) ? int(list->getNumParms()) : 0;
}

bool
CIV_MorphOverlay::getShapeList(PRM_List *&list) const
{
    OP_Node *node = getNode();
    list = node ? node->getParmList("splines") : nullptr;
    return list != nullptr;
}

// The entry's own visible flag comes first, then the mask by spline type: type 0 needs bit 1, type
// 1 bit 2 and type 2 bit 4. With a mask of 10 (8 + 2) only type 1 passes of these three.
bool
CIV_MorphOverlay::isShapeVisible(PRM_List *entry) const
{
    if (!entry || !entry->hasFlag(PRM_Base::FLAG_VISIBLE))
        return false;
    OP_Node *node = getNode();
    const PRM_Base *type = entry->findChild("spline_type");
    const CIV_State *state = getCivState();
    int value = 0;
    // When the type cannot be evaluated, or has another value than 0 to 2, the visible flag alone
    // decides.
    if (node && type && state && node->evalInt(type->getId(), value, state->getCurrentTime()))
    {
        if ((value == 0 && !(myViewMode & 1)) || (value == 1 && !(myViewMode & 2)) ||
            (value == 2 && !(myViewMode & 4)))
            return false;
    }
    return true;
}

bool
CIV_MorphOverlay::getShape(int index, PRM_List *&entry, PRM_Shape *&shape, bool &visible) const
{
    PRM_List *list = nullptr;
    // The negative test must come before the cast to unsigned below. On this return none of the
    // outputs is written, so callers set them beforehand.
    if (!getShapeList(list) || index < 0)
        return false;
    entry = dynamic_cast<PRM_List *>(list->getParm(unsigned(index)));
    shape = entry ? dynamic_cast<PRM_Shape *>(entry->findChild("spline")) : nullptr;
    visible = isShapeVisible(entry);
    return entry && shape;
}

int
CIV_MorphOverlay::getNumConnections() const
{
    OP_Node *node = getNode();
    PRM_List *list = node ? node->getParmList("connections") : nullptr;
    return list ? int(list->getNumParms()) : 0;
}

// Looks up by position, whereas findConnectionEntry looks up by id. As in getShape, an early
// return leaves the outputs untouched.
bool
CIV_MorphOverlay::getConnectionEntry(int index, PRM_List *&entry, PRM_Shape *&points) const
{
    OP_Node *node = getNode();
    PRM_List *list = node ? node->getParmList("connections") : nullptr;
    if (!list || index < 0)
        return false;
    entry = dynamic_cast<PRM_List *>(list->getParm(unsigned(index)));
    points = entry ? dynamic_cast<PRM_Shape *>(entry->findChild("connection_points")) : nullptr;
    return entry && points;
}

// The address may be the id of the connection entry or that of its "connection_points", because
// notices and callers here use either. Both outputs are cleared first and so are null when nothing
// matches.
bool
CIV_MorphOverlay::findConnectionEntry(const PRM_Id &address, PRM_List *&entry,
                                      PRM_Shape *&points) const
{
    OP_Node *node = getNode();
    PRM_List *list = node ? node->getParmList("connections") : nullptr;
    entry = nullptr;
    points = nullptr;
    for (unsigned i = 0; list && i < list->getNumParms() && !entry; ++i)
    {
        auto *e = dynamic_cast<PRM_List *>(list->getParm(i));
        const PRM_Base *p = e ? e->findChild("connection_points") : nullptr;
        // Entries not declared as "connection_template" are passed over even when their id
        // matches.
        const char *kind = e && e->getDecl() ? e->getDecl()->getName().buffer() : nullptr;
        if (!e || !kind || std::strcmp(kind, "connection_template") != 0)
            continue;
        if (e->getId() == address || (p && p->getId() == address))
            entry = e;
    }
    points = entry ? dynamic_cast<PRM_Shape *>(entry->findChild("connection_points")) : nullptr;
    return entry && points;
}

bool
CIV_MorphOverlay::getConnectionReferences(PRM_List *entry, std::string &source,
                                          std::string &destination) const
{
    OP_Node *node = getNode();
    const PRM_Base *s = entry ? entry->findChild(theSource) : nullptr;
    const PRM_Base *d = entry ? entry->findChild(theDestination) : nullptr;
    UT_CharString a, b;
    // Both texts are read at frame 1, whatever the current time. Unless both can be evaluated,
    // source and destination are left as they were.
    if (!node || !s || !d || !node->evalString(s->getId(), a, UT_Frame(1.0f)) ||
        !node->evalString(d->getId(), b, UT_Frame(1.0f)))
        return false;
    source = a.buffer() ? a.buffer() : "";
    destination = b.buffer() ? b.buffer() : "";
    return true;
}

void
CIV_MorphOverlay::findConnectionSplines(PRM_List *entry, PRM_List *&source,
                                        PRM_List *&destination) const
{
    source = destination = nullptr;
    std::string refs[2];
    PRM_NamedVarList *list = namedList("splines");
    if (!list || !getConnectionReferences(entry, refs[0], refs[1]))
        return;
    PRM_List **out[2] = {&source, &destination};
    for (int side = 0; side < 2; ++side)
    {
        // Only the entry name is compared: "/morph1:E" looks for a group called "E" in this node's
        // own list, and the path part is ignored.
        const std::string name = CIVmorphReferenceName(refs[side].c_str());
        // The two sides are searched independently, so one can be found while the other stays
        // null. Group i and parameter i belong to the same entry.
        for (unsigned i = 0; i < list->getNumGroups() && !*out[side]; ++i)
        {
            const char *group = list->getGroupName(i);
            if (group && name == group)
                *out[side] = dynamic_cast<PRM_List *>(list->getParm(i));
        }
    }
}

// The way back from a shape's id to the name a reference would use; empty when no entry holds that
// shape.
std::string
CIV_MorphOverlay::getSplineName(const PRM_Id &shape) const
{
    PRM_NamedVarList *list = namedList("splines");
    for (unsigned i = 0; list && i < list->getNumGroups(); ++i)
    {
        auto *entry = dynamic_cast<PRM_List *>(list->getParm(i));
        const PRM_Base *spline = entry ? entry->findChild("spline") : nullptr;
        if (spline && spline->getId() == shape)
        {
            const char *name = list->getGroupName(i);
            return name ? name : "";
        }
    }
    return std::string();
}

// --- Objects -----------------------------------------------------------------

CIV_MorphBezierObject *
CIV_MorphOverlay::morphShape(int index) const
{
    const CIV_BezierObject::List &shapes = getShapes();
    return index >= 0 && index < int(shapes.size())
               ? dynamic_cast<CIV_MorphBezierObject *>(shapes[size_t(index)])
               : nullptr;
}

int
CIV_MorphOverlay::indexOfShape(uint32_t shape) const
{
    const CIV_BezierObject::List &shapes = getShapes();
    // An id of 0 means no shape, so the loop does not run and the answer is -1. Otherwise an
    // object that has no parameter yet could be taken for a match.
    for (size_t i = 0; shape && i < shapes.size(); ++i)
        if (shapes[i]->getShapeParm().getValue() == shape)
            return int(i);
    return -1;
}

// The inverse of indexOfShape: an index out of range gives 0, which indexOfShape in turn answers
// with -1.
uint32_t
CIV_MorphOverlay::shapeAt(int index) const
{
    const CIV_BezierObject::List &shapes = getShapes();
    return index >= 0 && index < int(shapes.size()) ? shapes[size_t(index)]->getShapeParm().getValue()
                                                    : 0;
}

CIV_BezierObject *
CIV_MorphOverlay::createShapeObject(IV_State *state, CIV_BezierObject::List *shapes,
                                    CIV_CrossObject *pivot, bool closed, PRM_List *entry)
{
    auto *object = new CIV_MorphBezierObject(state, shapes, pivot, closed);
    // Without an entry the shape is still being drawn: it gets a type but no parameter ids, and
    // nothing is loaded. addCreatedShape supplies the ids later.
    if (!entry)
    {
        // Shapes drawn while the target image is shown are target shapes.
        const CIV_State *civ = getCivState();
        const int buffer = civ ? civ->getCurrentBuffer() : 0;
        // Spline type 1 needs a source of kind 0 with an index other than 0; any other view, or no
        // state at all, gives type 0.
        object->setSplineType(civ && civ->getViewerSourceKind(buffer) == 0 &&
                                      civ->getViewerSourceIndex(buffer) != 0
                                  ? 1
                                  : 0);
        return object;
    }
    const PRM_Base *spline = entry->findChild("spline");
    const PRM_Base *type = entry->findChild("spline_type");
    const PRM_Base *closedParm = entry->findChild("spline_closed");
    if (spline)
        object->setShapeParm(spline->getId());
    if (type)
        object->setTypeParm(type->getId());
    if (closedParm)
        object->setClosedParm(closedParm->getId());
    if (spline && spline->hasFlag(PRM_Base::FLAG_LOCKED))
        object->setLocked(true);
    object->loadFromNode();
    return object;
}

// Turns the shape being drawn into an entry of the node. The entry is made first, the drawn object
// is then pointed at its parameters, and the commit writes the drawn values there, all in one undo
// bloc. When it returns false after adding nothing usable, the object is still the one being
// drawn.
bool
CIV_MorphOverlay::addCreatedShape()
{
    auto *morph = dynamic_cast<COP_Morph *>(getNode());
    auto *drawn = dynamic_cast<CIV_MorphBezierObject *>(getCreating());
    if (!morph || !drawn)
        return false;
    beginBloc(OP_BlocType::PARM, true, "new morph shape");
    // Success is judged by the list growing, and the new entry is taken to be the last one.
    const int before = getNumShapes();
    morph->addSpline(nullptr);
    bool ok = false;
    PRM_List *entry = nullptr;
    PRM_Shape *shape = nullptr;
    bool visible = false;
    if (getNumShapes() > before && getShape(getNumShapes() - 1, entry, shape, visible))
    {
        const PRM_Base *type = entry->findChild("spline_type");
        const PRM_Base *closed = entry->findChild("spline_closed");
        if (type && closed)
        {
            drawn->setShapeParm(shape->getId());
            drawn->setTypeParm(type->getId());
            drawn->setClosedParm(closed->getId());
            // The object is no longer being drawn once it is the node's.
            takeCreated();
            drawn->commitToNode(true, true);
            ok = true;
        }
    }
    // Reached on success and on failure alike, so the bloc opened above is closed on both paths.
    endBloc(OP_BlocType::PARM, true);
    return ok;
}

CIV_MorphConObject *
CIV_MorphOverlay::createConnectionObject(PRM_List *entry)
{
    auto *object = new CIV_MorphConObject(getState(), &myConnections);
    // The entry must not be null. Each id is optional: a child the entry lacks leaves that id at 0
    // in the object.
    if (const PRM_Base *points = entry->findChild("connection_points"))
        object->setPointsParm(points->getId());
    if (const PRM_Base *source = entry->findChild(theSource))
        object->setSourceRefParm(source->getId());
    if (const PRM_Base *destination = entry->findChild(theDestination))
        object->setDestRefParm(destination->getId());
    if (const PRM_Base *subsamples = entry->findChild("connection_subsamples"))
        object->setSubsamplesParm(subsamples->getId());
    object->setLocked(entry->hasFlag(PRM_Base::FLAG_LOCKED));
    // Loading comes last, as the object reaches the shapes and points through the ids set above.
    object->loadFromNode();
    return object;
}

// Can be called repeatedly for one connection: an address that finds no entry, or whose points
// already have an object, changes nothing. nodeChanged, onItemAdded and onFlag rely on this and do
// not check for themselves.
void
CIV_MorphOverlay::addConnectionObject(const PRM_Id &address)
{
    PRM_List *entry = nullptr;
    PRM_Shape *points = nullptr;
    if (!findConnectionEntry(address, entry, points))
        return;
    for (CIV_MorphConObject *object : myConnections)
        if (object->getPointsParm() == points->getId())
            return;
    CIV_MorphConObject *object = createConnectionObject(entry);
    myConnections.push_back(object);
    addChild(object);
    // In mode 7 the new connection may name shapes that were pickable until now.
    if (getFigureMode() == 7)
        updateConnectPickable();
    requestLayout();
}

// The object leaves the shared list and the overlay's children before it is deleted, so neither is
// left with a dangling pointer. Since this alters myConnections, loops that may call it walk over
// a copy.
void
CIV_MorphOverlay::removeConnection(CIV_MorphConObject *object)
{
    myConnections.erase(std::remove(myConnections.begin(), myConnections.end(), object),
                        myConnections.end());
    removeChild(object);
    delete object;
}

void
CIV_MorphOverlay::clearConnections()
{
    // Each call shortens the list by the object passed in, which ends the loop.
    while (!myConnections.empty())
        removeConnection(myConnections.back());
}

void
CIV_MorphOverlay::nodeChanged()
{
    CIV_FigureOverlay::nodeChanged();
    // The old objects hold parameter ids from before the change, so all are dropped and built
    // anew; any selection in them is lost.
    clearConnections();
    if (myViewMode & theConnectionsShown)
        for (int i = 0; i < getNumConnections(); ++i)
        {
            PRM_List *entry = nullptr;
            PRM_Shape *points = nullptr;
            if (getConnectionEntry(i, entry, points) && entry->hasFlag(PRM_Base::FLAG_VISIBLE))
                addConnectionObject(points->getId());
        }
    requestLayout();
}

// Works in two passes: every shape is made pickable, then those a connection already names are
// switched off. With shapes A, B and C and a connection from A to B, only C remains pickable.
void
CIV_MorphOverlay::updateConnectPickable()
{
    const CIV_BezierObject::List &shapes = getShapes();
    for (CIV_BezierObject *shape : shapes)
        if (auto *morph = dynamic_cast<CIV_MorphBezierObject *>(shape))
        {
            morph->setConnectOverride(true);
            morph->setConnectPickable(true);
        }
    // Goes through the node's list and not myConnections, so a hidden connection, which has no
    // object, still keeps its shapes from being picked.
    for (int i = 0; i < getNumConnections(); ++i)
    {
        PRM_List *entry = nullptr;
        PRM_Shape *points = nullptr;
        if (!getConnectionEntry(i, entry, points))
            continue;
        PRM_List *ends[2] = {nullptr, nullptr};
        findConnectionSplines(entry, ends[0], ends[1]);
        for (PRM_List *end : ends)
        {
            const PRM_Base *spline = end ? end->findChild("spline") : nullptr;
            if (!spline)
                continue;
            for (CIV_BezierObject *shape : shapes)
                if (auto *morph = dynamic_cast<CIV_MorphBezierObject *>(shape))
                    if (morph->getShapeParm() == spline->getId())
                        morph->setConnectPickable(false);
        }
    }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_MorphOverlay::setFigureMode(int mode)
{
    const int current = getFigureMode();
    if (mode == current)
        return;
    // The override belongs to mode 7 and is lifted on leaving it; otherwise the pickable marks
    // would go on applying in the next mode.
    if (current == 7)
        for (CIV_BezierObject *shape : getShapes())
            if (auto *morph = dynamic_cast<CIV_MorphBezierObject *>(shape))
                morph->setConnectOverride(false);
    CIV_FigureOverlay::setFigureMode(mode);
    // Done after the base class has switched, so the marks are put on with the new mode in force.
    if (mode == 7)
        updateConnectPickable();
}

void
CIV_MorphOverlay::selectPointsInBox(bool extend, float xmin, float xmax, float ymin, float ymax)
{
    if (getFigureMode() != 8)
    {
        CIV_FigureOverlay::selectPointsInBox(extend, xmin, xmax, ymin, ymax);
        return;
    }
    for (CIV_MorphConObject *object : myConnections)
    {
        // Without extend each connection drops its old selection, even one with no end inside the
        // box.
        if (!extend)
            object->clearSelection();
        object->selectInBox(xmin, xmax, ymin, ymax);
    }
}

void
CIV_MorphOverlay::deleteConnectionPoints()
{
    PRM_List *list = nullptr;
    OP_Node *node = getNode();
    if (!node || !(list = node->getParmList("connections")))
        return;
    // One undo step for the whole deletion; every part is posted, the
    // bloc's begin and end too, so that they arrive in order.
    beginBloc(OP_BlocType::PARM, false, "morph connection change");
    // A copy, because removeConnection below takes objects out of myConnections during the loop.
    const CIV_MorphConObject::List objects(myConnections);
    for (CIV_MorphConObject *object : objects)
    {
        // False means points remain, and the connection keeps both its entry and its object.
        if (!object->deleteSelected())
            continue;
        // No point left: the connection goes.
        for (unsigned j = 0; j < list->getNumParms(); ++j)
        {
            auto *entry = dynamic_cast<PRM_List *>(list->getParm(j));
            const PRM_Base *points = entry ? entry->findChild("connection_points") : nullptr;
            if (points && points->getId() == object->getPointsParm())
                CIV_UndoBloc::deliver(getAddress(), node->getAddress(),
                                      new OP_ActionParmOneItem(getAddress(),
                                                               OP_ACTION_DELETE_LIST_PARM,
                                                               "connections", entry->getId()),
                                      false);
        }
        // The handles go at once without waiting for the node's notice; when that arrives,
        // onItemRemoved finds no object left for this connection.
        removeConnection(object);
    }
    endBloc(OP_BlocType::PARM, false);
    refresh(UI_REFRESH_POSTED);
}

// --- Messages ----------------------------------------------------------------

MSG_Message *
CIV_MorphOverlay::handleMessage(MSG_Message *msg)
{
    // The lambda is the way on to the figure overlay for messages that the table does not settle.
    return theHandlers.handle(*this, msg, [&] { return CIV_FigureOverlay::handleMessage(msg); });
}

void
CIV_MorphOverlay::onValuesChanged(const IV_Notify &)
{
    int mask = 0;
    // The notice may concern another value in the table, so the rebuild happens only when this
    // mask really differs. A rebuild makes new objects and loses their selection.
    if (getTableValue(theViewKey, mask) && mask != myViewMode)
    {
        myViewMode = mask;
        nodeChanged();
    }
}

// The notice's own item is not consulted. Each object is asked whether its points still exist on
// the node, which also catches several connections that went together; with no node, all of them
// go.
bool
CIV_MorphOverlay::onItemRemoved(const OP_NotifyParmOneItem &)
{
    OP_Node *node = getNode();
    bool removed = false;
    const CIV_MorphConObject::List objects(myConnections);
    for (CIV_MorphConObject *object : objects)
        if (!node || !node->getParmShape(object->getPointsParm()))
        {
            removeConnection(object);
            removed = true;
        }
    // Shapes the lost connection was using may be free to connect again.
    if (removed && getFigureMode() == 7)
        updateConnectPickable();
    if (removed)
        refresh(UI_REFRESH_POSTED);
    // The shapes are the figure overlay's to follow: a removed shape takes
    // its connections with it, and the two may arrive as one notice.
    return false;
}

bool
CIV_MorphOverlay::onItemAdded(const OP_NotifyParmOneItem &note)
{
    PRM_List *entry = nullptr;
    PRM_Shape *points = nullptr;
    // The notice may be about any list; findConnectionEntry sorts out those that are not
    // connections.
    if ((myViewMode & theConnectionsShown) && findConnectionEntry(note.getItem(), entry, points) &&
        entry->hasFlag(PRM_Base::FLAG_VISIBLE))
        addConnectionObject(note.getItem());
    // A shape added in connect mode is pickable as the others are: made
    // here (the figure overlay then finds it made) and marked.
    PRM_List *shapeEntry = nullptr;
    PRM_Shape *shape = nullptr;
    bool visible = false;
    // A hidden shape gets no object here, so there is nothing to mark.
    if (getFigureMode() == 7 && findShape(note.getItem(), shapeEntry, shape, visible) && visible)
    {
        addShapeObject(note.getItem());
        updateConnectPickable();
    }
    return false;
}

bool
CIV_MorphOverlay::onFlag(const OP_NotifyParmFlag &note)
{
    PRM_List *entry = nullptr;
    PRM_Shape *points = nullptr;
    if (!findConnectionEntry(note.getParmId(), entry, points))
        return false;
    // These bits tell which flags the notice is about; their present state is read from the entry
    // below.
    const unsigned flags = unsigned(note.getFlags());
    if (flags & PRM_Base::FLAG_VISIBLE)
    {
        // A connection made visible while the mask hides connections gets no object now;
        // nodeChanged creates it once bit 8 is set.
        if (entry->hasFlag(PRM_Base::FLAG_VISIBLE) && (myViewMode & theConnectionsShown))
            addConnectionObject(points->getId());
        else
        {
            const CIV_MorphConObject::List objects(myConnections);
            for (CIV_MorphConObject *object : objects)
                if (object->getPointsParm() == points->getId())
                    removeConnection(object);
        }
    }
    // Tested separately from visibility, as one notice can carry both bits. An object just added
    // above already has the lock, and setting it again gives the same state.
    if (flags & PRM_Base::FLAG_LOCKED)
        for (CIV_MorphConObject *object : myConnections)
            if (object->getPointsParm() == points->getId())
                object->setLocked(entry->hasFlag(PRM_Base::FLAG_LOCKED));
    refresh(UI_REFRESH_POSTED);
    return false;
}

bool
CIV_MorphOverlay::onDelete(const UI_Action &)
{
    // Outside mode 8 the action is declined, so that connection points selected earlier are not
    // deleted by it.
    if (getFigureMode() != 8)
        return false;
    deleteConnectionPoints();
    return true;
}
