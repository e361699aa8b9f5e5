/*
 * Keeps a module's preference group in the tree and tells the module when the group changes. The
 * constructor adds the group and listens to it; a change notice then runs prefChanged and is
 * posted on to the cache's own listeners. The cache stores the group's path and not a pointer, and
 * looks the group up again for each use, since the group may have left the tree meanwhile.
 */
#include "PREF_Cache.h"

#include "MSG_Handlers.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Notify.h"
#include "PREF_Template.h"
#include "UT_String.h"

#include <cstring>
#include <vector>

// A group declaration made for a missing parent group: its name is also its
// label.
static PREF_Template
prefParentTemplate(const char *name)
{
    return PREF_Template(name, name, PREF_Template::GROUP, PREF_Template::List(),
                         PREF_Template::FLAGS_NONE);
}

// The direct child of the group with that name, or null.
static PREF_Base *
prefDirectChild(PREF_Group *group, const char *name)
{
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
        if (std::strcmp((*it)->getName(), name) == 0)
            return *it;
    return nullptr;
}

// Finds or makes the groups of the parent path; null when a value stands
// where a group is needed.
static PREF_Group *
prefMakeParents(PREF_Manager *mgr, const char *parentPath)
{
    // The entries of parts point into copy, so copy must stay alive and unchanged for the whole
    // function.
    UT_CharString copy;
    PREF_Base::PathList parts;
    PREF_Base::splitPath(parentPath, copy, parts);
    if (parts.empty())
        return nullptr;

    PREF_Group *group = mgr->findGroup(parts[0]);
    if (!group)
    {
        mgr->addRootGroup(prefParentTemplate(parts[0]));
        group = mgr->findGroup(parts[0]);
    }
    // For "A/B/C" with only A in the tree, the loop finds no B below A and makes it, then makes C
    // below B.
    for (size_t i = 1; group && i < parts.size(); ++i)
    {
        PREF_Base *child = prefDirectChild(group, parts[i]);
        if (child)
        {
            // A value with this name turns group into null, which ends the loop and makes the
            // result null.
            group = dynamic_cast<PREF_Group *>(child);
            continue;
        }
        if (!group->addItem(prefParentTemplate(parts[i])))
            return nullptr;
        // addItem appends to the children, so the new group is the last one.
        group = dynamic_cast<PREF_Group *>(*(group->childEnd() - 1));
    }
    return group;
}

PREF_Cache::PREF_Cache(const PREF_Template &groupTemplate, const char *parentPath)
    : myInterface(this)
{
    bool hasParent = parentPath && *parentPath;
    myGroupPath = hasParent ? parentPath : "";
    if (hasParent)
        myGroupPath.append('/');
    // Parent "A/B" and group "C" give "A/B/C"; without a parent the path is just "C".
    myGroupPath.append(groupTemplate.getName() ? groupTemplate.getName() : "");

    PREF_Manager *mgr = PREF_Manager::get();
    if (!mgr)
        return;
    if (!hasParent)
        mgr->addRootGroup(groupTemplate);
    else if (PREF_Group *parent = mgr->findGroup(parentPath))
        parent->addItem(groupTemplate);
    else if (PREF_Group *made = prefMakeParents(mgr, parentPath))
        made->addItem(groupTemplate);

    // The lookup uses the full path because the group may not have been added, for example when a
    // value blocks the parent path. In that case there is nothing to listen to.
    if (PREF_Group *group = mgr->findGroup(myGroupPath.buffer()))
        group->addListener(getAddress());
}

PREF_Cache::~PREF_Cache()
{
    PREF_Manager *mgr = PREF_Manager::get();
    PREF_Group *group = mgr ? mgr->findGroup(myGroupPath.buffer()) : nullptr;
    if (!group)
        return;
    // The listener goes first: removing the group sends ITEM_REMOVED to its listeners at once, and
    // that must not reach a cache whose destructor is running.
    group->removeListener(getAddress());
    if (PREF_Group *parent = group->getParentGroup())
        parent->removeItem(group->getName());
    else
        mgr->removeRootGroup(myGroupPath.buffer());
}

void
PREF_Cache::setGroupPath(const char *path)
{
    PREF_Manager *mgr = PREF_Manager::get();
    if (mgr)
        if (PREF_Group *group = mgr->findGroup(myGroupPath.buffer()))
            group->removeListener(getAddress());
    // The old group had to be left before this line, as its path is lost here. A null or empty
    // path leaves the cache listening to no group.
    myGroupPath = path ? path : "";
    if (mgr && !myGroupPath.isEmpty())
        if (PREF_Group *group = mgr->findGroup(myGroupPath.buffer()))
            group->addListener(getAddress());
}

using PREF_CacheHandlers = MSG_Handlers<PREF_Cache>;

const PREF_CacheHandlers PREF_Cache::theHandlers = {
    PREF_CacheHandlers::on<&PREF_Cache::onGroupChange>(
        PREF_Notify::getTable(), PREF_Notify::GROUP_CHANGE),
    PREF_CacheHandlers::on<&PREF_Cache::onItemRemoved>(
        PREF_Notify::getTable(), PREF_Notify::ITEM_REMOVED),
};

MSG_Message *
PREF_Cache::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

void
PREF_Cache::onGroupChange(const PREF_Notify &notify)
{
    if (myGroupPath.compare(notify.getPath()) != 0)
        return;
    // The values are read before the notice is posted, so listeners that then ask the cache find
    // the new ones.
    prefChanged();
    postToListeners(new PREF_Notify(getAddress(), PREF_Notify::GROUP_CHANGE, notify.getPath()));
}

void
PREF_Cache::onItemRemoved(const PREF_Notify &notify)
{
    if (myGroupPath.compare(notify.getPath()) != 0)
        return;
    // A parent group sends this notice while the item is still in the tree, so the lookup can
    // still find it. The path is kept.
    PREF_Manager *mgr = PREF_Manager::get();
    if (PREF_Group *group = mgr ? mgr->findGroup(myGroupPath.buffer()) : nullptr)
        group->removeListener(getAddress());
}

void
PREF_Cache::postToListeners(MSG_Message *msg)
{
    if (!msg)
        return;
    if (MSG_Interface::postHook)
        myInterface.postToListeners(msg);
    else
        delete msg;
}
