/*
 * Holds the roots of the preference tree and resolves full paths against them. Lookups ask each
 * root in turn, while the create calls use the first component to pick a root, add a missing root
 * group and let it build what lies below. The manager listens to its root groups, so a root that
 * announces its own removal drops out of the list. An announcement runs listeners that may change
 * that list, so removals look the root up again before deleting it. get() gives null until start()
 * has made the manager.
 */
#include "PREF_Manager.h"

#include "MSG_Handlers.h"
#include "MSG_Name.h"
#include "OS_File.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PREF_Action.h"
#include "PREF_Group.h"
#include "PREF_Notify.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"
#include "UT_CharString.h"
#include "UT_FileHeader.h"
#include "UT_StrStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static const char *const theName = "prefmgr";
static PREF_Manager *theManager = nullptr;

bool
PREF_Manager::start()
{
    // The creation function goes in first because groups make their children through it; without
    // it no tree could be built.
    PREF_Base::setCreator(&PREF_Manager::createItem);
    if (!PREF_Action::start())
        return false;
    if (!PREF_Notify::registerType())
        return false;
    if (!theManager)
        theManager = new PREF_Manager;
    return theManager != nullptr;
}

void
PREF_Manager::stop()
{
    // The manager goes before the message type is unregistered, since its destructor still sends
    // "itemremoved". theManager is cleared only afterwards, so a listener that calls get()
    // meanwhile still reaches it.
    delete theManager;
    theManager = nullptr;
    PREF_Notify::unregisterType();
    PREF_Action::stop();
    PREF_Base::setCreator(nullptr);
}

PREF_Manager *
PREF_Manager::get()
{
    return theManager;
}

PREF_Base *
PREF_Manager::createItem(const PREF_Template &tmpl, PREF_Group *parent)
{
    int type = tmpl.getType();
    // Relies on the value types being numbered without a gap from FLOAT to OTHER. The caller owns
    // the new item.
    if (type >= PREF_Template::FLOAT && type <= PREF_Template::OTHER)
        return new PREF_Value(tmpl, parent);
    if (type == PREF_Template::GROUP)
        return new PREF_Group(tmpl, parent);
    return nullptr;
}

PREF_Manager::PREF_Manager()
    : myInterface(this)
{
    MSG_Name::addName(theName, myInterface.getAddress());
}

PREF_Manager::~PREF_Manager()
{
    while (!myRoots.empty())
    {
        PREF_Base *root = myRoots.back();
        if (PREF_Group *group = dynamic_cast<PREF_Group *>(root))
        {
            // Stops listening first: otherwise the announcement would reach onItemRemoved, which
            // takes the root out of the list without deleting it, and the delete below would be
            // skipped.
            group->removeListener(getAddress());
            group->sendItemRemoved();
        }
        // A listener may have taken the root out meanwhile.
        auto it = std::find(myRoots.begin(), myRoots.end(), root);
        if (it != myRoots.end())
        {
            myRoots.erase(it);
            delete root;
        }
    }
    MSG_Name::removeName(theName);
}

// A group declaration of the name, as the manager makes for missing roots.
static PREF_Template
prefGroupTemplate(const char *name)
{
    return PREF_Template(name, "", PREF_Template::GROUP, PREF_Template::List(),
                         PREF_Template::FLAGS_NONE);
}

PREF_Base *
PREF_Manager::addRootGroup(const PREF_Template &tmpl, bool *added)
{
    if (added)
        *added = false;
    if (PREF_Group *group = findGroup(tmpl.getName()))
        return group;
    PREF_Base *item = createItem(tmpl, nullptr);
    if (!item)
        return nullptr;
    if (PREF_Group *group = dynamic_cast<PREF_Group *>(item))
        group->addListener(getAddress());
    myRoots.push_back(item);
    if (added)
        *added = true;
    return item;
}

bool
PREF_Manager::removeRootGroup(const char *name)
{
    PREF_Group *group = findGroup(name);
    if (!group)
        return false;
    // findGroup also finds groups deeper in the tree. "User Interface/Timeline" gives a group that
    // is not in myRoots, so it is refused here and left alone.
    auto it = std::find(myRoots.begin(), myRoots.end(), group);
    if (it == myRoots.end())
        return false;
    group->removeListener(getAddress());
    group->sendItemRemoved();
    // The listeners just called may have changed myRoots, which would leave the earlier iterator
    // invalid. A root that is already gone is not deleted here, and the call still counts as a
    // success.
    it = std::find(myRoots.begin(), myRoots.end(), group);
    if (it != myRoots.end())
    {
        myRoots.erase(it);
        delete group;
    }
    return true;
}

PREF_Group *
PREF_Manager::findGroup(const char *path) const
{
    UT_CharString copy;
    PREF_Base::PathList parts;
    PREF_Base::splitPath(path, copy, parts);
    if (parts.empty())
        return nullptr;
    // A root that yields a value at this path fails the cast, and the search goes on with the next
    // root.
    for (PREF_Base *root : myRoots)
        if (PREF_Group *group = dynamic_cast<PREF_Group *>(root->find(parts, true)))
            return group;
    return nullptr;
}

PREF_Value *
PREF_Manager::findValue(const char *path) const
{
    UT_CharString copy;
    PREF_Base::PathList parts;
    PREF_Base::splitPath(path, copy, parts);
    if (parts.empty())
        return nullptr;
    for (PREF_Base *root : myRoots)
        if (PREF_Value *value = dynamic_cast<PREF_Value *>(root->find(parts, true)))
            return value;
    return nullptr;
}

PREF_Group *
PREF_Manager::createGroup(const char *path)
{
    UT_CharString copy;
    PREF_Base::PathList parts;
    PREF_Base::splitPath(path, copy, parts);
    if (parts.empty())
        return nullptr;
    // For "User Interface/Timeline/Ruler" the root name is "User Interface" and rest holds
    // "Timeline" and "Ruler".
    PREF_Base::PathList rest(parts.begin() + 1, parts.end());

    bool tried = false;
    for (size_t i = 0; i < myRoots.size(); ++i)
    {
        PREF_Group *root = dynamic_cast<PREF_Group *>(myRoots[i]);
        if (!root || std::strcmp(root->getName(), parts[0]) != 0)
            continue;
        if (rest.empty())
            return root;
        if (PREF_Group *group = root->createGroup(rest))
            return group;
        tried = true;
    }
    // A root group of that name would be the first one tried above: asking
    // it again would only repeat its messages.
    if (tried)
        return nullptr;

    addRootGroup(prefGroupTemplate(parts[0]));
    // addRootGroup hands back a PREF_Base, so the group is looked up by name; if none was made
    // this gives null, which is then the result.
    PREF_Group *root = findGroup(parts[0]);
    if (root && !rest.empty())
        return root->createGroup(rest);
    return root;
}

PREF_Value *
PREF_Manager::createValue(const char *path)
{
    UT_CharString copy;
    PREF_Base::PathList parts;
    PREF_Base::splitPath(path, copy, parts);
    if (parts.empty())
        return nullptr;

    if (parts.size() == 1)
    {
        // A root value of that name is found, not made again: a second one
        // could never be reached by its path.
        for (PREF_Base *root : myRoots)
            if (PREF_Value *value = dynamic_cast<PREF_Value *>(root))
                if (std::strcmp(value->getName(), parts[0]) == 0)
                    return value;
        // A path carries no type, so a root value made on demand is declared as a string.
        PRM_DeclDefault def(UT_Value(""), 0);
        PRM_DeclRange range(UT_Value(), UT_Value(), true, true);
        PREF_Template tmpl(parts[0], "", PREF_Template::STRING, def, range,
                           PREF_Template::FLAGS_NONE);
        PREF_Base *item = createItem(tmpl, nullptr);
        if (!item)
            return nullptr;
        myRoots.push_back(item);
        return dynamic_cast<PREF_Value *>(item);
    }

    PREF_Base::PathList rest(parts.begin() + 1, parts.end());
    bool tried = false;
    for (size_t i = 0; i < myRoots.size(); ++i)
    {
        PREF_Group *root = dynamic_cast<PREF_Group *>(myRoots[i]);
        if (!root || std::strcmp(root->getName(), parts[0]) != 0)
            continue;
        if (PREF_Value *value = root->createValue(rest))
            return value;
        tried = true;
    }
    if (tried)
        return nullptr;

    addRootGroup(prefGroupTemplate(parts[0]));
    PREF_Group *root = findGroup(parts[0]);
    return root ? root->createValue(rest) : nullptr;
}

bool
PREF_Manager::saveGroup(const char *path, bool onlyUserSet, bool relative, int indent,
                        OS_Stream &stream) const
{
    PREF_Group *group = findGroup(path);
    if (!group)
        return false;
    return group->save(indent, stream, relative ? group : nullptr, onlyUserSet);
}

bool
PREF_Manager::saveGroupToFile(const char *file, const char *path, bool onlyUserSet,
                              bool relative, const char *title) const
{
    UT_StrStream text;
    if (title)
    {
        UT_CharString header;
        UTmakeFileHeader(title, header);
        text << header;
    }
    // The whole text is built in memory first, so a missing group or a failed write returns before
    // the target file is touched.
    if (!saveGroup(path, onlyUserSet, relative, 0, text))
        return false;
    const char *data = text.getString();
    UT_CharString why;
    return OSreplaceFile(file, data ? data : "", size_t(text.getSize()), why);
}

void
PREF_Manager::revertAll()
{
    // Indexed with the size read anew each time, so the loop holds no iterator that a change to
    // myRoots during a revert could invalidate.
    for (size_t i = 0; i < myRoots.size(); ++i)
        myRoots[i]->revertToDefaults();
}

using PREF_ManagerHandlers = MSG_Handlers<PREF_Manager>;

const PREF_ManagerHandlers PREF_Manager::theHandlers = {
    PREF_ManagerHandlers::on<&PREF_Manager::onItemRemoved>(
        PREF_Notify::getTable(), PREF_Notify::ITEM_REMOVED),
};

MSG_Message *
PREF_Manager::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

void
PREF_Manager::onItemRemoved(const PREF_Notify &notify)
{
    for (auto it = myRoots.begin(); it != myRoots.end(); ++it)
    {
        // A root's path is just its name, so a path with several components, such as "User
        // Interface/Timeline", matches no root.
        if (std::strcmp((*it)->getName(), notify.getPath()) != 0)
            continue;
        if (PREF_Group *group = dynamic_cast<PREF_Group *>(*it))
            group->removeListener(getAddress());
        // Whoever announced the removal deletes the item.
        myRoots.erase(it);
        // erase() has invalidated the iterator, so the loop must not advance it.
        break;
    }
}

bool
PREF_Manager::getName(UT_CharString &out) const
{
    out = theName;
    return true;
}

bool
PREF_Manager::findChild(const MSG_WordList &path, MSG_Address &out)
{
    if (path.empty())
    {
        out = getAddress();
        return true;
    }
    for (PREF_Base *root : myRoots)
    {
        // Only groups are given an address here: a path that ends at a value resolves to nothing,
        // and out stays as it was.
        if (PREF_Group *group = dynamic_cast<PREF_Group *>(root->find(path, true)))
        {
            out = group->getAddress();
            return true;
        }
    }
    return false;
}
