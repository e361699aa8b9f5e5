/*
 * Holds and owns the child items of one branch of the preference tree, which are made from
 * declarations through PREF_Base::create. A change climbs from group to group through
 * childChanged; a group tells its listeners at once or, inside a bloc, notes the change and posts
 * one notice when endBloc brings its count to zero. Lookups by path go through find, which the
 * typed getters and setters reach through valueAt. Dependency bindings use the item's pointer as
 * their key, so they are dropped before the item is deleted.
 */
#include "PREF_Group.h"

#include "MSG_Handlers.h"
#include "MSG_Interface.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PREF_Notify.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"
#include "UT_CharString.h"
#include "UT_DependencyMgr.h"

#include <algorithm>
#include <cstring>

static bool
prefIsGroup(const PREF_Base *item)
{
    return dynamic_cast<const PREF_Group *>(item) != nullptr;
}

static UT_DependencyMgr::Key
prefKey(const PREF_Base *item)
{
    return UT_DependencyMgr::Key(item);
}

PREF_Group::PREF_Group(const PREF_Template &tmpl, PREF_Group *parent)
    : PREF_Base(tmpl, parent),
      myInterface(this),
      myInitialTemplate(tmpl),
      myBlocCount(0),
      myChanged(false),
      myTrackDependencies(false),
      myValueFlags(PREF_Template::FLAGS_NONE)
{
    // A child group runs this same constructor, so one call builds the whole subtree. The children
    // receive this group as parent before its constructor has ended, but after its initialiser
    // list has run.
    createChildren();
}

PREF_Group::~PREF_Group()
{
    deleteChildren();
}

void
PREF_Group::createChildren()
{
    for (const PREF_Template &child : myTemplate.getChildTemplates())
    {
        // A declaration for which the creator gives null is skipped and leaves no empty entry in
        // the children.
        PREF_Base *item = PREF_Base::create(child, this);
        if (item)
            myChildren.push_back(item);
    }
}

void
PREF_Group::deleteChildren()
{
    while (!myChildren.empty())
    {
        // The path is read and the notice sent while the child is still in the tree. It leaves the
        // list before the delete, so a lookup made during its destructor cannot reach it.
        PREF_Base *child = myChildren.back();
        bool group = prefIsGroup(child);
        if (myTrackDependencies && !group && UT_DependencyMgr::get())
        {
            UT_CharString path;
            child->getPath(path);
            UT_DependencyMgr::get()->unbindKey(prefKey(child), path.buffer());
        }
        // Only a child group sends a removal notice here, to its own listeners; the groups inside
        // it follow in the same way from its destructor.
        if (group)
            static_cast<PREF_Group *>(child)->sendItemRemoved();
        myChildren.pop_back();
        delete child;
    }
}

void
PREF_Group::notify(int subType, const char *path, bool post)
{
    if (post)
    {
        // The queue owns a posted message; without a queue nothing can be
        // delivered later, so the message goes at once.
        PREF_Notify *msg = new PREF_Notify(getAddress(), subType, path);
        if (!msg)
            return;
        if (MSG_Interface::postHook)
            myInterface.postToListeners(msg);
        else
            delete msg;
        return;
    }
    // This message lives on the stack and ends with the call, so listeners run before notify
    // returns and may change the tree meanwhile.
    PREF_Notify msg(getAddress(), subType, path);
    myInterface.sendToListeners(&msg);
}

void
PREF_Group::childChanged(PREF_Base *item)
{
    // The count is that of this group alone. With a bloc open on A only, a change in A/B makes B
    // send its notice at once, while A waits. With the bloc open on B, both wait, as beginBloc
    // counts up the ancestors too.
    if (myBlocCount > 0)
        myChanged = true;
    else
    {
        UT_CharString path;
        getPath(path);
        notify(PREF_Notify::GROUP_CHANGE, path.buffer(), false);
    }
    // Dependents of a value are told even inside a bloc. addItem passes the group itself as the
    // item, which the group test keeps out.
    if (item && myTrackDependencies && !prefIsGroup(item) && UT_DependencyMgr::get())
        UT_DependencyMgr::get()->notify(prefKey(item));
    if (myParent)
        myParent->childChanged(item);
}

void
PREF_Group::revertToDefaults()
{
    // With as many declared children as at construction, the children are reset in place and
    // pointers to them stay valid. With another number, as after an addItem, they are all deleted
    // and built anew, so older pointers to items below this group dangle.
    if (myTemplate.getChildTemplates().size() ==
        myInitialTemplate.getChildTemplates().size())
    {
        for (PREF_Base *child : myChildren)
            child->revertToDefaults();
        return;
    }
    deleteChildren();
    // The initial declaration has to be back in place before createChildren, which reads
    // myTemplate.
    myTemplate = myInitialTemplate;
    createChildren();
}

void
PREF_Group::clearUserSet()
{
    for (PREF_Base *child : myChildren)
        child->clearUserSet();
}

PREF_Base *
PREF_Group::find(const PathList &path, bool anchored)
{
    // The search is written once, in the const version. Casting const away is sound because this
    // object is not const here.
    const PREF_Group *self = this;
    return const_cast<PREF_Base *>(self->find(path, anchored));
}

// A path normally starts with the group's own name. From group A, "A/B/v" finds v, and an
// unanchored "B" finds the direct child B, but "B/v" finds nothing, since the short form takes a
// single component. The own name is tested first, so it wins over a child of the same name.
const PREF_Base *
PREF_Group::find(const PathList &path, bool anchored) const
{
    if (path.empty() || !path[0])
        return nullptr;
    if (std::strcmp(path[0], getName()) == 0)
    {
        if (path.size() == 1)
            return this;
        // The children are searched anchored, so each must match the next component by its own
        // name; otherwise a group could answer for a child whose parent was left out of the path.
        PathList rest(path.begin() + 1, path.end());
        for (const PREF_Base *child : myChildren)
            if (const PREF_Base *found = child->find(rest, true))
                return found;
        return nullptr;
    }
    if (!anchored && path.size() == 1)
        for (const PREF_Base *child : myChildren)
            if (std::strcmp(path[0], child->getName()) == 0)
                return child;
    return nullptr;
}

int
PREF_Group::getSaveCount(bool onlyUserSet) const
{
    int count = 0;
    // Direct children are counted, not the values below them: a group whose only child is a group
    // with five values to write counts 1.
    for (const PREF_Base *child : myChildren)
        if (child->getSaveCount(onlyUserSet) != 0)
            ++count;
    return count;
}

bool
PREF_Group::save(int indent, OS_Stream &stream, const PREF_Group *base,
                 bool onlyUserSet) const
{
    int count = getSaveCount(onlyUserSet);
    // Having nothing to write is no failure in itself, but an earlier error of the stream is still
    // reported.
    if (count == 0)
        return stream.getError() == nullptr;

    // One or two entries are written with paths through this group; more
    // make a block of their own.
    bool block = count >= 3;
    int childIndent = indent;
    const PREF_Group *childBase = base;
    if (block)
    {
        UT_CharString path;
        getRelativePath(path, base);
        stream.indent(indent);
        writeQuotedPath(stream, path);
        stream << "\n";
        stream.indent(indent) << "{\n";
        childIndent = indent + 1;
        // Paths inside the block start below this group: in a block for A/B the value A/B/v is
        // written as "v". Without a block the outer base stays, so with a null base the full
        // "A/B/v" is written.
        childBase = this;
    }
    for (const PREF_Base *child : myChildren)
        if (!child->save(childIndent, stream, childBase, onlyUserSet))
            return false;
    if (block)
        stream.indent(indent) << "}\n";
    return stream.getError() == nullptr;
}

bool
PREF_Group::addItem(const PREF_Template &tmpl)
{
    PREF_Base *item = PREF_Base::create(tmpl, this);
    if (!item)
        return false;
    // The declaration is stored along with the item, so revertToDefaults can tell from the count
    // that the group has grown.
    myTemplate.addChildTemplate(tmpl);
    myChildren.push_back(item);
    if (myTrackDependencies && !tmpl.isGroup() && UT_DependencyMgr::get())
    {
        UT_CharString path;
        item->getPath(path);
        UT_DependencyMgr::get()->bindName(prefKey(item), path.buffer());
    }
    // The item is already in the list and bound by now, so listeners that react to this notice can
    // find it.
    childChanged(this);
    return true;
}

bool
PREF_Group::removeItem(const char *path)
{
    PREF_Base *item = find(path, false);
    if (!item)
        return false;

    auto it = std::find(myChildren.begin(), myChildren.end(), item);
    if (it == myChildren.end())
    {
        // Deeper down: hand the path below this group to the child groups.
        UT_CharString relative;
        // For the item A/B/v removed from A the relative path is "B/v". Group B matches its own
        // name, finds v among its children and removes it there.
        item->getRelativePath(relative, this);
        for (PREF_Base *child : myChildren)
        {
            PREF_Group *group = dynamic_cast<PREF_Group *>(child);
            if (group && group->removeItem(relative.buffer()))
                return true;
        }
        return false;
    }

    bool group = prefIsGroup(item);
    UT_CharString itemPath;
    item->getPath(itemPath);
    // The notices go out while the item is still in the tree and its path still resolves: first to
    // the listeners of the item, if it is a group, then to those of this group.
    if (group)
        static_cast<PREF_Group *>(item)->sendItemRemoved();
    if (myTrackDependencies && !group && UT_DependencyMgr::get())
        UT_DependencyMgr::get()->unbindKey(prefKey(item), itemPath.buffer());
    notify(PREF_Notify::ITEM_REMOVED, itemPath.buffer(), false);

    // A listener may have changed the children meanwhile: look again.
    it = std::find(myChildren.begin(), myChildren.end(), item);
    // The pointer is only compared here, because a listener may already have deleted the item. An
    // item that is gone counts as removed.
    if (it == myChildren.end())
        return true;
    size_t index = size_t(it - myChildren.begin());
    myChildren.erase(it);
    myTemplate.removeChildTemplate(unsigned(index));
    delete item;
    return true;
}

PREF_Group *
PREF_Group::createGroup(const char *path)
{
    UT_CharString copy;
    PathList parts;
    splitPath(path, copy, parts);
    return createGroup(parts);
}

PREF_Group *
PREF_Group::createGroup(const PathList &path)
{
    if (path.empty())
        return nullptr;
    // The whole path is tried first, so an existing group is returned and nothing is made. A value
    // at that path is refused, not replaced.
    if (PREF_Base *found = find(path, false))
    {
        if (PREF_Group *group = dynamic_cast<PREF_Group *>(found))
            return group;
        OSprintf("Trying to create a pref group on a pre-existing value (%s)\n",
                 path.back());
        return nullptr;
    }
    if (path.size() == 1)
    {
        // The new group takes over the flags of the group it is made in.
        PREF_Template tmpl(path[0], "", PREF_Template::GROUP, PREF_Template::List(),
                           myTemplate.getFlags());
        addItem(tmpl);
        PathList one(1, path[0]);
        // The result of addItem is not needed: if no item was made, this lookup gives null.
        return dynamic_cast<PREF_Group *>(find(one, false));
    }
    PREF_Group *group = this;
    for (const char *component : path)
    {
        // Each step has one component, so the recursion is one level deep. From A, "B/C" makes B
        // and then C inside it; for "A/B" the first step finds A itself and stays there. Groups
        // made before a failing step remain in the tree.
        PathList one(1, component);
        group = group->createGroup(one);
        if (!group)
        {
            OSprintf("Errors auto creating groups\n");
            return nullptr;
        }
    }
    return group;
}

PREF_Value *
PREF_Group::createValue(const char *path)
{
    UT_CharString copy;
    PathList parts;
    splitPath(path, copy, parts);
    return createValue(parts);
}

PREF_Value *
PREF_Group::createValue(const PathList &path)
{
    if (path.empty())
        return nullptr;
    if (PREF_Base *found = find(path, false))
    {
        // An existing value is returned whatever its type; only a missing one is made as a STRING.
        if (PREF_Value *value = dynamic_cast<PREF_Value *>(found))
            return value;
        OSprintf("Trying to create a pref value on a pre-existing group (%s)\n",
                 path.back());
        return nullptr;
    }
    if (path.size() == 1)
    {
        // Flags set for new values take precedence; with FLAGS_NONE the group's own flags are
        // used.
        int flags = myValueFlags;
        if (flags == PREF_Template::FLAGS_NONE)
            flags = myTemplate.getFlags();
        PRM_DeclDefault def(UT_Value(""), 0);
        PRM_DeclRange range(UT_Value(), UT_Value(), true, true);
        PREF_Template tmpl(path[0], "", PREF_Template::STRING, def, range, flags);
        addItem(tmpl);
        return dynamic_cast<PREF_Value *>(find(path, false));
    }
    PREF_Group *group = this;
    // The loop covers all components but the last: for "B/C/v" it makes or finds B and C, and v is
    // then created in C.
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        PathList one(1, path[i]);
        group = group->createGroup(one);
        if (!group)
        {
            OSprintf("Errors auto creating groups for value %s\n", path[i]);
            return nullptr;
        }
    }
    PathList last(1, path.back());
    return group->createValue(last);
}

PREF_Group *
PREF_Group::findGroup(const char *path)
{
    // Null stands both for a path that leads nowhere and for one that leads to a value.
    return dynamic_cast<PREF_Group *>(find(path, false));
}

const PREF_Group *
PREF_Group::findGroup(const char *path) const
{
    return dynamic_cast<const PREF_Group *>(find(path, false));
}

PREF_Value *
PREF_Group::findValue(const char *path)
{
    return dynamic_cast<PREF_Value *>(find(path, false));
}

const PREF_Value *
PREF_Group::findValue(const char *path) const
{
    return dynamic_cast<const PREF_Value *>(find(path, false));
}

void
PREF_Group::sortItems(NameCompare compare)
{
    if (!compare)
        return;
    // The comparison works like strcmp, with a negative result putting the first name in front.
    // Items with equal names may change places, as std::sort does not keep their order. save
    // writes the children in the order set here.
    std::sort(myChildren.begin(), myChildren.end(),
              [compare](const PREF_Base *a, const PREF_Base *b) {
                  return compare(a->getName(), b->getName()) < 0;
              });
}

void
PREF_Group::beginBloc()
{
    // The ancestors are counted up too, so a change inside the bloc, which climbs through
    // childChanged, is held back at every level up to the root.
    for (PREF_Group *group = this; group; group = group->myParent)
        ++group->myBlocCount;
}

void
PREF_Group::endBloc()
{
    // An endBloc without its beginBloc would unbalance the ancestors' counts
    // as well; it is ignored.
    if (myBlocCount <= 0)
        return;
    // After two calls of beginBloc the first endBloc only lowers the count from 2 to 1; the second
    // reaches 0 and posts a single notice, however many changes came between.
    if (--myBlocCount == 0 && myChanged)
    {
        myChanged = false;
        UT_CharString path;
        getPath(path);
        notify(PREF_Notify::GROUP_CHANGE, path.buffer(), true);
    }
    // This runs even while the own count is above zero, because each beginBloc raised the
    // ancestors by one. A parent with another bloc still open keeps waiting.
    if (myParent)
        myParent->endBloc();
}

void
PREF_Group::sendItemRemoved()
{
    // The notice goes to the listeners of this group itself, so it must be sent before the group
    // is deleted.
    UT_CharString path;
    getPath(path);
    notify(PREF_Notify::ITEM_REMOVED, path.buffer(), false);
}

// The table is empty on purpose of the design below: a message that arrives falls through to the
// fallback in handleMessage.
const MSG_Handlers<PREF_Group> PREF_Group::theHandlers = {};

MSG_Message *
PREF_Group::handleMessage(MSG_Message *msg)
{
    // A message for a group is a fault of its sender.
    return theHandlers.handle(*this, msg, []() -> MSG_Message * {
        // The lambda spells out its return type because it has no return statement to deduce one
        // from.
        OS_NOT_REACHED("PREF_Group should not be receiving messages");
    });
}

PREF_Value *
PREF_Group::valueAt(const char *path)
{
    // A missing item and a group at the path both give null, which the setters and getters below
    // turn into false.
    return dynamic_cast<PREF_Value *>(find(path, false));
}

const PREF_Value *
PREF_Group::valueAt(const char *path) const
{
    return dynamic_cast<const PREF_Value *>(find(path, false));
}

bool
PREF_Group::setFloat(const char *path, float value)
{
    PREF_Value *v = valueAt(path);
    // False means either that no value stands at the path or that the value itself returned false;
    // callers cannot tell the two apart.
    return v && v->setFloat(value);
}

bool
PREF_Group::getFloat(const char *path, float &out) const
{
    const PREF_Value *v = valueAt(path);
    // Without a value at the path the call stops before getFloat, so out keeps what the caller put
    // there. The other getters work the same way, which lets a caller preset a default.
    return v && v->getFloat(out);
}

bool
PREF_Group::setInt(const char *path, int value)
{
    PREF_Value *v = valueAt(path);
    return v && v->setInt(value);
}

bool
PREF_Group::getInt(const char *path, int &out) const
{
    const PREF_Value *v = valueAt(path);
    return v && v->getInt(out);
}

bool
PREF_Group::setBool(const char *path, bool value)
{
    PREF_Value *v = valueAt(path);
    return v && v->setBool(value);
}

bool
PREF_Group::getBool(const char *path, bool &out) const
{
    const PREF_Value *v = valueAt(path);
    return v && v->getBool(out);
}

bool
PREF_Group::setString(const char *path, const char *value)
{
    PREF_Value *v = valueAt(path);
    return v && v->setString(value);
}

bool
PREF_Group::setString(const char *path, const UT_CharString &value)
{
    PREF_Value *v = valueAt(path);
    return v && v->setString(value);
}

bool
PREF_Group::getString(const char *path, UT_CharString &out) const
{
    const PREF_Value *v = valueAt(path);
    return v && v->getString(out);
}

bool
PREF_Group::setPathWithManager(const char *path, const char *file, const char *manager)
{
    PREF_Value *v = valueAt(path);
    return v && v->setPathWithManager(file, manager);
}

bool
PREF_Group::getPathWithManager(const char *path, UT_CharString &file,
                               UT_CharString &manager) const
{
    const PREF_Value *v = valueAt(path);
    // Both outputs stay untouched when the path leads to no value.
    return v && v->getPathWithManager(file, manager);
}

bool
PREF_Group::setStringList(const char *path, const std::vector<const char *> &list)
{
    PREF_Value *v = valueAt(path);
    return v && v->setStringList(list);
}

bool
PREF_Group::getStringList(const char *path, std::vector<UT_CharString> &list) const
{
    const PREF_Value *v = valueAt(path);
    // Without a value at the path the list is not cleared, so entries the caller had in it are
    // still there after a false result.
    return v && v->getStringList(list);
}

bool
PREF_Group::setFloatList(const char *path, const std::vector<float> &list)
{
    PREF_Value *v = valueAt(path);
    return v && v->setFloatList(list);
}

bool
PREF_Group::getFloatList(const char *path, std::vector<float> &list) const
{
    const PREF_Value *v = valueAt(path);
    return v && v->getFloatList(list);
}

bool
PREF_Group::setColor(const char *path, const UT_Color &color)
{
    PREF_Value *v = valueAt(path);
    return v && v->setColor(color);
}

bool
PREF_Group::getColor(const char *path, UT_Color &out) const
{
    const PREF_Value *v = valueAt(path);
    return v && v->getColor(out);
}
