/*
 * Ties the roto node's list of splines to the figure overlay and manages the colour given to new
 * shapes. start() registers the overlay type, whose create() builds an overlay for a viewer state;
 * stop() undoes the registration. The current colour and its increment switch live in the state's
 * extra values, shared with whatever else reads that table. A finished drawing goes through
 * addCreatedShape(), which adds a list entry, binds the drawn object to it, commits it and then
 * steps the colour.
 */
#include "CIV_RotoOverlay.h"

#include "CIV_Dock.h"
#include "CIV_RotoBezierObject.h"
#include "COP_Roto.h"
#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "IV_State.h"
#include "OP_BlocType.h"
#include "PRM_List.h"
#include "PRM_Shape.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "UT_ValueMap.h"

#include <memory>

namespace {

typedef MSG_Handlers<CIV_RotoOverlay> Handlers;

const char *const theColorKey = "figure_curcolor";
const char *const theIncrementKey = "figure_colorinc";

// Owns the one registered creator; it also tells start() and stop() whether there is anything to
// do, so repeated calls are harmless.
std::unique_ptr<IV_OverlayCreator> theCreator;

} // namespace

const MSG_Handlers<CIV_RotoOverlay> CIV_RotoOverlay::theHandlers = {
    Handlers::onThenBase<&CIV_RotoOverlay::onValuesChanged>(IV_Notify::getTable(),
                                                            IV_Notify::EXTRA_VALUE),
};

void
CIV_RotoOverlay::start()
{
    if (theCreator)
        return;
    // A node overlay that takes the viewer's input (the nudges among it),
    // opened with the "Figure Edit" strip.
    IV_OverlayCreator::Option strip;
    strip.name = "figureedit";
    strip.first = 1;
    strip.second = 10;
    theCreator = std::make_unique<IV_OverlayCreator>("Roto", "roto", &CIV_RotoOverlay::create,
                                                     true, true,
                                                     std::vector<IV_OverlayCreator::Option>{strip});
    CIV_Dock::addNodeOverlay(theCreator.get());
}

void
CIV_RotoOverlay::stop()
{
    if (!theCreator)
        return;
    // Both registries are given the raw pointer, so the creator is deleted only after they have
    // let go of it.
    CIV_Dock::removeNodeOverlay(theCreator.get());
    IV_OverlayCreator::unregister(theCreator.get());
    theCreator.reset();
}

IV_OverlayCreator *
CIV_RotoOverlay::getCreator()
{
    return theCreator.get();
}

IV_Overlay *
CIV_RotoOverlay::create(UI_Object *, IV_State *state, const char *name)
{
    auto *overlay = new CIV_RotoOverlay(state, IV_OverlayCreator::find(name));
    overlay->setOverlayName(name);
    return overlay;
}

CIV_RotoOverlay::CIV_RotoOverlay(IV_State *state, const IV_OverlayCreator *creator)
    : CIV_FigureOverlay(state, creator, true, false)
{
    if (state)
    {
        UT_ValueMap &table = state->getExtraValues();
        // Defaults go in only where a key is absent, so values already in the table survive:
        // colour 0, increment on.
        if (table.find(theColorKey) == table.end())
            table.set(theColorKey, UT_Value(0), true);
        if (table.find(theIncrementKey) == table.end())
            table.set(theIncrementKey, UT_Value(1), true);
    }
    // Called from this constructor because virtual calls made inside the base constructor would
    // not reach this class's overrides.
    nodeChanged();
}

CIV_RotoOverlay::~CIV_RotoOverlay()
{
    if (IV_State *state = getState())
    {
        state->getExtraValues().remove(theColorKey);
        state->getExtraValues().remove(theIncrementKey);
    }
}

MSG_Message *
CIV_RotoOverlay::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CIV_FigureOverlay::handleMessage(msg); });
}

void
CIV_RotoOverlay::onValuesChanged(const IV_Notify &)
{
    int color = 0;
    // Only a shape still being drawn follows the strip; committed shapes keep their own colour.
    auto *drawn = dynamic_cast<CIV_RotoBezierObject *>(getCreating());
    if (drawn && getTableValue(theColorKey, color))
    {
        drawn->setColorIndex(color);
        refresh(UI_REFRESH_POSTED);
    }
}

int
CIV_RotoOverlay::getNumShapes() const
{
    PRM_List *list = nullptr;
    return getShapeList(list) ? int(list->getNumParms()) : 0;
}

bool
CIV_RotoOverlay::getShapeList(PRM_List *&list) const
{
    OP_Node *node = getNode();
    list = node ? node->getParmList("splines") : nullptr;
    return list != nullptr;
}

bool
CIV_RotoOverlay::getShape(int index, PRM_List *&entry, PRM_Shape *&shape, bool &visible) const
{
    PRM_List *list = nullptr;
    // Negative indices are refused before the cast to unsigned, which would turn them into huge
    // ones. On this path the outputs are not written.
    if (!getShapeList(list) || index < 0)
        return false;
    entry = dynamic_cast<PRM_List *>(list->getParm(unsigned(index)));
    shape = entry ? dynamic_cast<PRM_Shape *>(entry->findChild("spline")) : nullptr;
    visible = entry && entry->hasFlag(PRM_Base::FLAG_VISIBLE);
    // Success needs both entry and shape. On failure entry may still be set, so callers must go by
    // the result and not by a single pointer.
    return entry && shape;
}

bool
CIV_RotoOverlay::addCreatedShape()
{
    auto *roto = dynamic_cast<COP_Roto *>(getNode());
    auto *drawn = dynamic_cast<CIV_RotoBezierObject *>(getCreating());
    if (!roto || !drawn)
        return false;
    beginBloc(OP_BlocType::PARM, true, "new roto shape");
    // The count before and after tells whether addSpline() really added an entry; the new one is
    // then taken to be the last.
    const int before = getNumShapes();
    roto->addSpline(nullptr);
    bool ok = false;
    PRM_List *entry = nullptr;
    PRM_Shape *shape = nullptr;
    bool visible = false;
    if (getNumShapes() > before && getShape(getNumShapes() - 1, entry, shape, visible))
    {
        const PRM_Base *color = entry->findChild("spline_overlay_color_index");
        if (color)
        {
            // Both ids must be set before the commit, since the colour is not written while its
            // parameter id is 0.
            drawn->setShapeParm(shape->getId());
            drawn->setColorParm(color->getId());
            // The object is no longer being drawn once it is the node's.
            takeCreated();
            drawn->commitToNode(true, true);
            ok = true;
        }
    }
    endBloc(OP_BlocType::PARM, true);
    int increment = 0, current = 0;
    // Stepping happens only after a successful add and outside the undo bloc.
    if (ok && getTableValue(theIncrementKey, increment) && increment != 0)
    {
        getTableValue(theColorKey, current);
        SI_ColorPaletteOverlayOutline *palette = SI_ColorPaletteOverlayOutline::get();
        const int count = palette ? int(palette->getNumColors()) : 0;
        // Wraps round the palette: with 5 colours, index 4 is followed by 0. Without a palette the
        // index just counts up.
        setTableValue(theColorKey, count > 0 ? (current + 1) % count : current + 1);
        postValuesChanged();
    }
    return ok;
}

CIV_BezierObject *
CIV_RotoOverlay::createShapeObject(IV_State *state, CIV_BezierObject::List *shapes,
                                   CIV_CrossObject *pivot, bool closed, PRM_List *entry)
{
    auto *object = new CIV_RotoBezierObject(state, shapes, pivot, closed);
    if (entry)
    {
        const PRM_Base *spline = entry->findChild("spline");
        const PRM_Base *color = entry->findChild("spline_overlay_color_index");
        if (spline)
            object->setShapeParm(spline->getId());
        if (color)
            object->setColorParm(color->getId());
        if (spline && spline->hasFlag(PRM_Base::FLAG_LOCKED))
            object->setLocked(true);
        // Loading comes last because it reads the colour through the id set above.
        object->loadFromNode();
    }
    else
    {
        int color = 0;
        // A shape with no entry yet has nothing to load, so it starts in the strip's current
        // colour.
        if (getTableValue(theColorKey, color))
            object->setColorIndex(color);
    }
    return object;
}
