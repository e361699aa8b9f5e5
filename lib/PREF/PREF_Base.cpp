/*
 * Provides what groups and values of the preference tree have in common: names, paths, lookup and
 * creation. A text path is split into components and passed to the virtual find for lists, which a
 * group overrides to search its children. Paths are built the other way, by walking the parent
 * pointers up to the root.
 */
#include "PREF_Base.h"

#include "OS_Stream.h"
#include "PREF_Group.h"
#include "UT_String.h"

#include <cstring>

// One creator serves all items. Until it is set, create returns null and a group is built without
// children.
static PREF_Base::Creator theCreator = nullptr;

PREF_Base::PREF_Base(const PREF_Template &tmpl, PREF_Group *parent)
    : myTemplate(tmpl), myParent(parent)
{
}

PREF_Base::~PREF_Base() = default;

void
PREF_Base::childChanged(PREF_Base *item)
{
    if (myParent)
        myParent->childChanged(item);
}

void
PREF_Base::splitPath(const char *text, UT_CharString &copy, PathList &out)
{
    out.clear();
    // Both outputs are reset first, so a null or empty text leaves an empty list, which matches no
    // item.
    copy = UT_CharString();
    if (!text || !*text)
        return;
    copy = text;
    std::vector<char *> parts;
    UTsplitString(copy.buffer(), parts, false, "/");
    out.assign(parts.begin(), parts.end());
}

PREF_Base *
PREF_Base::find(const char *path, bool anchored)
{
    // The components point into copy, so it has to live until the search is over.
    UT_CharString copy;
    PathList parts;
    splitPath(path, copy, parts);
    return find(parts, anchored);
}

const PREF_Base *
PREF_Base::find(const char *path, bool anchored) const
{
    UT_CharString copy;
    PathList parts;
    splitPath(path, copy, parts);
    return find(parts, anchored);
}

PREF_Base *
PREF_Base::find(const PathList &path, bool)
{
    if (path.size() == 1 && path[0] && std::strcmp(path[0], getName()) == 0)
        return this;
    return nullptr;
}

const PREF_Base *
PREF_Base::find(const PathList &path, bool) const
{
    if (path.size() == 1 && path[0] && std::strcmp(path[0], getName()) == 0)
        return this;
    return nullptr;
}

const char *
PREF_Base::getName() const
{
    const char *name = myTemplate.getName();
    return name ? name : "";
}

void
PREF_Base::getPath(UT_CharString &out) const
{
    getRelativePath(out, nullptr);
}

void
PREF_Base::getRelativePath(UT_CharString &out, const PREF_Group *base) const
{
    // The items from this one up to (not including) base; when base is not
    // a proper ancestor the walk reaches the root.
    std::vector<const PREF_Base *> chain;
    for (const PREF_Base *item = this; item; item = item->getParent())
    {
        // For the item A/B/C and base A the chain holds C and B, which gives "B/C". An item passed
        // as its own base does not stop the walk, so its full path comes out.
        if (item == base && item != this)
            break;
        chain.push_back(item);
    }
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        if (!first)
            out.append('/');
        out.append((*it)->getName());
        first = false;
    }
}

void
PREF_Base::setCreator(Creator creator)
{
    theCreator = creator;
}

PREF_Base::Creator
PREF_Base::getCreator()
{
    return theCreator;
}

PREF_Base *
PREF_Base::create(const PREF_Template &tmpl, PREF_Group *parent)
{
    return theCreator ? theCreator(tmpl, parent) : nullptr;
}

void
PREF_Base::writeQuotedPath(OS_Stream &stream, const UT_CharString &path)
{
    UT_CharString quoted;
    UTquoteString(quoted, path.buffer());
    // An identifier comes back bare; the file form always quotes paths.
    bool bare = quoted.isEmpty() || quoted[0] != '"';
    // The name Size gets its quotes here, while text that UTquoteString already put in quotes is
    // not quoted twice. An empty result is written as an empty pair of quotes.
    if (bare)
        stream << "\"";
    stream << quoted;
    if (bare)
        stream << "\"";
}
