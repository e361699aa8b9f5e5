/*
 * Ties a set of transform handles to the parameters of one layer's group. The constructor looks up
 * each bound member by its path and stores its id, and later changes do not repeat that search.
 * The layer index selects which node input imageSize() measures, while the group's locked flag
 * decides whether the handles can be picked. The owner sets the index after construction and calls
 * updateLock() when the flag may have changed.
 */
#include "CIV_MultiCompObject.h"

#include "CIV_State.h"
#include "IM_Context.h"
#include "OP_Node.h"
#include "PRM_List.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <string>

namespace {

// Indexed by binding number. The null first entry has no member in the group, so that binding
// keeps id 0.
const char *const theMembers[CIV_TransformBase::NUM_BINDINGS] = {
    nullptr,          "transform.rotate",   "transform.scale.width", "transform.scale.height",
    "transform.offset.x", "transform.offset.y", "transform.pivot.x",  "transform.pivot.y"};

// The member of the group at the dotted path, one name per level: the
// first member of each level whose name matches.
PRM_Base *
findMember(PRM_Base *group, const char *path)
{
    std::string rest = path;
    PRM_Base *at = group;
    while (at && !rest.empty())
    {
        // "transform.scale.width" is looked up as "transform", then "scale" in it, then "width" in
        // that. A name that is not found makes the result null and ends the loop.
        const size_t dot = rest.find('.');
        const std::string name = rest.substr(0, dot);
        at = at->findChild(name.c_str());
        rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
    }
    return at;
}

} // namespace

CIV_MultiCompObject::CIV_MultiCompObject(IV_State *state, const PRM_Id &group)
    : CIV_TransformObject(state), myGroup(group)
{
    for (int i = 0; i < NUM_BINDINGS; ++i)
        setBinding(i, PRM_Id(0));
    OP_Node *node = getNode();
    PRM_List *list = node ? node->getParmList(group) : nullptr;
    if (list)
        for (int i = 0; i < NUM_BINDINGS; ++i)
            if (theMembers[i])
                if (PRM_Base *member = findMember(list, theMembers[i]))
                    setBinding(i, member->getId());
    // The layer is still 0 here; setLayer() updates the rectangle again once the index is known.
    updateLock();
    updateRect();
    readParms();
}

CIV_MultiCompObject::~CIV_MultiCompObject() = default;

void
CIV_MultiCompObject::handleChanged()
{
    updateRect();
    CIV_OverlayObject::handleChanged();
}

void
CIV_MultiCompObject::setLayer(int index)
{
    myLayer = index;
    updateRect();
}

void
CIV_MultiCompObject::updateLock()
{
    OP_Node *node = getNode();
    PRM_List *list = node ? node->getParmList(myGroup) : nullptr;
    // A group that cannot be found counts as unlocked.
    setFlags(NO_PICK, list && list->hasFlag(PRM_Base::FLAG_LOCKED));
}

bool
CIV_MultiCompObject::imageSize(int &width, int &height)
{
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (!node || !state || myLayer < 0)
        return false;
    // Errors raised while asking for the size go to this local list and are discarded. It must be
    // popped before returning, since the manager would otherwise keep a pointer to a list that no
    // longer exists.
    UT_ErrorList dropped;
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    if (errors)
        errors->pushErrorList(&dropped);
    const bool found = node->getInputFullSizeClamped(
        width, height, IM_Context(state->getCurrentTime()), unsigned(myLayer));
    if (errors)
        errors->popErrorList();
    return found && width > 0 && height > 0;
}
