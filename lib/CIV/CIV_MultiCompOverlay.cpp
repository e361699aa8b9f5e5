/*
 * Keeps one handles object for each layer in the node's "inputlist" and shows those whose layer is
 * visible. myObjects owns them all, while the child list holds just the shown ones. nodeChanged()
 * rebuilds the whole set, also after list notices, whereas a flag notice only updates the objects
 * of the group concerned. The creator must be registered before overlays are made, because
 * createOverlay() passes it to each.
 */
#include "CIV_MultiCompOverlay.h"

#include "CIV_MultiCompObject.h"
#include "COP_Mcomp.h"
#include "IV_OverlayCreator.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "PRM_List.h"

#include <algorithm>

namespace {

typedef MSG_Handlers<CIV_MultiCompOverlay> Handlers;
IV_OverlayCreator *theCreator = nullptr;

} // namespace

const MSG_Handlers<CIV_MultiCompOverlay> CIV_MultiCompOverlay::theHandlers = {
    Handlers::onThenBase<&CIV_MultiCompOverlay::onListChange>(
        OP_Notify::getTable(), OP_NOTIFY_LIST_ITEM_ADDED, OP_NOTIFY_LIST_ITEM_MOVED),
    Handlers::on<&CIV_MultiCompOverlay::onFlag>(OP_Notify::getTable(), OP_NOTIFY_FLAG_CHANGED),
};

CIV_MultiCompOverlay::CIV_MultiCompOverlay(IV_State *state, const IV_OverlayCreator *creator)
    : CIV_CopOverlay(state, creator)
{
}

CIV_MultiCompOverlay::~CIV_MultiCompOverlay()
{
    // Hidden layers' objects are not children, so they have to be freed through myObjects.
    clearObjects();
}

MSG_Message *
CIV_MultiCompOverlay::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CIV_CopOverlay::handleMessage(msg); });
}

bool
CIV_MultiCompOverlay::isChild(const UI_Feel *feel) const
{
    const std::vector<UI_Feel *> &children = getChildren();
    return std::find(children.begin(), children.end(), feel) != children.end();
}

void
CIV_MultiCompOverlay::clearObjects()
{
    for (CIV_MultiCompObject *object : myObjects)
    {
        // Taken out of the child list before deletion, so that the list never holds a pointer to a
        // deleted object.
        if (isChild(object))
            removeChild(object);
        delete object;
    }
    myObjects.clear();
}

void
CIV_MultiCompOverlay::nodeChanged()
{
    auto *node = dynamic_cast<COP_Mcomp *>(getNode());
    if (!node)
        return;
    // Cleared before the list is looked up, so a node without "inputlist" ends up with no handles
    // instead of old ones.
    clearObjects();
    PRM_List *layers = node->getParmList("inputlist");
    if (!layers)
        return;
    for (unsigned i = 0; i < layers->getNumParms(); ++i)
    {
        PRM_Base *layer = layers->getParm(i);
        if (!layer)
            continue;
        const size_t before = myObjects.size();
        addLayer(layer->getId());
        // addLayer() adds nothing for a group it already has. Without the size test, back() would
        // then be an earlier layer's object and could be added as a child twice.
        if (myObjects.size() > before && layer->hasFlag(PRM_Base::FLAG_VISIBLE))
            addChild(myObjects.back());
    }
    setLayoutValid(false);
    layout();
    refresh(UI_REFRESH_POSTED);
}

void
CIV_MultiCompOverlay::addLayer(const PRM_Id &group)
{
    for (CIV_MultiCompObject *object : myObjects)
        if (object->getGroup() == group)
            return;
    auto *object = new CIV_MultiCompObject(getState(), group);
    myObjects.push_back(object);
    // The layer index is the object's position in myObjects, so the third object gets 2.
    object->setLayer(int(myObjects.size()) - 1);
}

// A move needs the full rebuild too, since the layer indexes follow from the order of the list.
void
CIV_MultiCompOverlay::onListChange(const OP_Notify &)
{
    if (dynamic_cast<COP_Mcomp *>(getNode()))
        nodeChanged();
}

bool
CIV_MultiCompOverlay::onFlag(const OP_NotifyParmFlag &note)
{
    OP_Node *node = getNode();
    PRM_List *group = node ? node->getParmList(note.getParmId()) : nullptr;
    if (!group)
        return false;
    const bool visible = group->hasFlag(PRM_Base::FLAG_VISIBLE);
    bool changed = false;
    for (CIV_MultiCompObject *object : myObjects)
    {
        if (object->getGroup() != group->getId())
            continue;
        object->updateLock();
        // Compares what is shown with what the flag asks for, so a notice about another flag, such
        // as the lock, leaves the children alone and skips the layout.
        if (isChild(object) && !visible)
        {
            removeChild(object);
            changed = true;
        }
        else if (!isChild(object) && visible)
        {
            addChild(object);
            changed = true;
        }
    }
    if (changed)
    {
        setLayoutValid(false);
        layout();
    }
    refresh(UI_REFRESH_POSTED);
    // The base sees the notice too.
    return false;
}

bool
CIV_MultiCompOverlay::registerOverlay()
{
    // Registering again keeps the existing creator. unregisterOverlay() resets the pointer to
    // null, so a later registration makes a new one.
    if (!theCreator)
        theCreator = new IV_OverlayCreator("MultiComp", "multicomp", &createOverlay, true);
    return theCreator != nullptr;
}

void
CIV_MultiCompOverlay::unregisterOverlay()
{
    delete theCreator;
    theCreator = nullptr;
}

IV_OverlayCreator *
CIV_MultiCompOverlay::getOverlayCreator()
{
    return theCreator;
}

IV_Overlay *
CIV_MultiCompOverlay::createOverlay(UI_Object *, IV_State *state, const char *name)
{
    auto *overlay = new CIV_MultiCompOverlay(state, theCreator);
    // The constructor makes no handles; this first call builds them from the node, and makes none
    // if it is not a COP_Mcomp.
    overlay->nodeChanged();
    if (name)
        overlay->setOverlayName(name);
    return overlay;
}
