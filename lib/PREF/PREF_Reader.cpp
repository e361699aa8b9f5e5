/*
 * Applies settings that arrive as nested named blocks to the preference tree. beginGroup and
 * endGroup keep a stack of open groups, and the set calls find or create a value in the group on
 * top, or by full path when the stack is empty. A null entry marks a block that is skipped with
 * all it contains. Each open group holds a bloc, so its change notifications are gathered until
 * the block ends. Unreadable and out-of-range numbers are caught here with a warning before a
 * value is stored.
 */
#include "PREF_Reader.h"

#include "OS_Printf.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// Full paths that begin with this text are skipped, without an error, by beginGroup and by
// findValue when no block is open.
const char theProjectPrefix[] = "User Interface/Project";
const char theProjectGroupName[] = "Project/";

bool
startsWith(const char *text, const char *prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A project's own preference group: its full path is "project" followed by
// a decimal number written without leading zeros.
bool
isProjectGroup(const PREF_Group *group)
{
    UT_CharString path;
    group->getPath(path);
    const char *text = path.buffer();
    if (!startsWith(text, "project"))
        return false;
    const char *digits = text + 7;
    // "project0" and "project12" pass here; "project" and "project07" do not.
    if (!*digits || (digits[0] == '0' && digits[1]))
        return false;
    for (const char *c = digits; *c; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

// A project's name as the project manager and file groups make them:
// "project" or "groupproject" followed by a decimal number.
bool
isProjectName(const char *name)
{
    // "groupproject12" is tested as "project12" from here on. Unlike in isProjectGroup, leading
    // zeros are accepted, so "project07" passes.
    if (startsWith(name, "group"))
        name += 5;
    if (!startsWith(name, "project"))
        return false;
    const char *digits = name + 7;
    if (!*digits)
        return false;
    for (const char *c = digits; *c; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

// Inside a project's group, names written as "Project/..." (where a user's
// preferences keep the project settings) are relative to the group itself.
const char *
mapProjectName(const PREF_Group *group, const char *name)
{
    // Inside "project12", "Project/Rate" becomes "Rate". The result points into name, so it lives
    // no longer than name does.
    if (name && startsWith(name, theProjectGroupName) && isProjectGroup(group))
        return name + std::strlen(theProjectGroupName);
    return name;
}

} // namespace

PREF_Reader::PREF_Reader() = default;

PREF_Reader::PREF_Reader(PREF_Group *group)
{
    pushGroup(group);
}

PREF_Reader::PREF_Reader(const char *path)
{
    PREF_Manager *manager = PREF_Manager::get();
    // When no group is found, null is pushed rather than nothing: the whole read is then skipped
    // instead of resolving its names as full paths from the roots.
    pushGroup(manager && path ? manager->findGroup(path) : nullptr);
}

PREF_Reader::~PREF_Reader()
{
    // A read that stopped inside nested blocks leaves them open; each still
    // holds a bloc on its group and the group's ancestors, which would keep
    // their notifications back for good.
    while (!myGroups.empty())
        endGroup();
}

void
PREF_Reader::pushGroup(PREF_Group *group)
{
    // Each entry, null or not, is popped by one endGroup, which also ends the bloc begun here. The
    // same group may stand on the stack twice, as blocs are counted.
    myGroups.push_back(group);
    if (group)
        group->beginBloc();
}

void
PREF_Reader::beginGroup(const char *name)
{
    if (!myGroups.empty() && !myGroups.back())
    {
        // Inside a skipped block everything is skipped.
        pushGroup(nullptr);
        return;
    }

    PREF_Group *group = nullptr;
    // The block adds no level: the same group is pushed again, so the contents land in it and the
    // block's endGroup still has an entry to pop.
    if (myProjectRoot && myGroups.size() == 1 && isProjectName(name))
    {
        // A block written around the whole project's preferences.
        pushGroup(myGroups.back());
        return;
    }
    if (!myGroups.empty())
    {
        // The skip test needs the full path: "Project" inside "User Interface" gives "User
        // Interface/Project" and is skipped, though the name alone would not match.
        PREF_Group *parent = myGroups.back();
        const char *mapped = mapProjectName(parent, name);
        UT_CharString path;
        parent->getPath(path);
        path.append('/');
        path.append(mapped);
        if (startsWith(path.buffer(), theProjectPrefix))
        {
            pushGroup(nullptr);
            return;
        }
        group = parent->createGroup(mapped);
    }
    else
    {
        if (startsWith(name, theProjectPrefix))
        {
            pushGroup(nullptr);
            return;
        }
        if (PREF_Manager *manager = PREF_Manager::get())
            group = manager->createGroup(name);
    }

    // After the error null is still pushed, so the contents of the block are skipped and its
    // endGroup does not close the parent instead.
    if (!group)
    {
        UT_CharString text("Error finding preference group: ");
        text.append(name);
        text.append(" not found and couldn't create");
        error(text.buffer());
    }
    pushGroup(group);
}

void
PREF_Reader::endGroup()
{
    if (myGroups.empty())
        return;
    if (PREF_Group *group = myGroups.back())
        group->endBloc();
    myGroups.pop_back();
}

PREF_Value *
PREF_Reader::findValue(const char *name, bool &skipped)
{
    // skipped separates a setting left out on purpose from one that failed; both return null, and
    // checkValue reports only the second.
    skipped = false;
    if (myGroups.empty())
    {
        if (startsWith(name, theProjectPrefix))
        {
            skipped = true;
            return nullptr;
        }
        PREF_Manager *manager = PREF_Manager::get();
        return manager ? manager->createValue(name) : nullptr;
    }
    PREF_Group *group = myGroups.back();
    if (!group)
    {
        skipped = true;
        return nullptr;
    }
    return group->createValue(mapProjectName(group, name));
}

bool
PREF_Reader::checkValue(PREF_Value *value, bool skipped, const char *name)
{
    if (value)
        return true;
    if (!skipped)
    {
        UT_CharString text("Couldn't find or create preference '");
        text.append(name);
        text.append("'");
        error(text.buffer());
    }
    return false;
}

void
PREF_Reader::reportNotSet(const char *name)
{
    UT_CharString text("Couldn't set preference '");
    text.append(name);
    text.append("'");
    error(text.buffer());
}

void
PREF_Reader::setString(const char *name, const char *text)
{
    bool skipped;
    PREF_Value *value = findValue(name, skipped);
    if (!checkValue(value, skipped, name))
        return;
    value->setSourceFile(myFileName);
    if (!takesText(*value, name, text))
        return;
    // A false result can also mean that the value was unchanged, so the stored text is compared
    // and only a difference is reported.
    if (!value->setString(text))
    {
        UT_CharString current;
        if (!value->getString(current) || current.compare(text ? text : "") != 0)
            reportNotSet(name);
    }
}

// True tells the caller to store the text itself. False leaves it nothing to do: either the text
// was unreadable and the old value stays, or the number was out of range and setClamped has dealt
// with it.
bool
PREF_Reader::takesText(PREF_Value &value, const char *name, const char *text)
{
    const int type = value.getTemplate().getType();
    if (type != PREF_Template::INT && type != PREF_Template::FLOAT &&
        type != PREF_Template::TOGGLE)
        return true;
    const char *given = text ? text : "";
    const char *kind = "a number";
    bool readable = false;
    if (type == PREF_Template::TOGGLE)
    {
        bool on;
        kind = "on or off";
        readable = UTparseBool(given, &on);
    }
    else
    {
        char *end = nullptr;
        const double number = std::strtod(given, &end);
        // The whole text must be one number: "12" passes, while "12abc", an empty text and "nan"
        // are refused.
        readable = *given && end && end != given && *end == '\0' && !std::isnan(number);
        // A number past the range (an infinity included) takes the bound
        // on its own side.
        if (readable && setClamped(value, name, number))
            return false;
    }
    if (readable)
        return true;
    UT_CharString path, current;
    value.getPath(path);
    value.getString(current);
    const char *item = path.buffer() ? path.buffer() : name;
    const char *kept = current.buffer() ? current.buffer() : "";
    if (myFileName.isEmpty())
        OSwarningPrintf("Preference '%s' is \"%s\", not %s: %s is kept\n", item, given, kind,
                        kept);
    else
        OSwarningPrintf("Preference '%s' in '%s' is \"%s\", not %s: %s is kept\n", item,
                        myFileName.buffer(), given, kind, kept);
    return false;
}

double
PREF_Reader::clampToRange(const PREF_Value &value, double number) const
{
    double kept = number, lo = 0, hi = 0;
    if (!value.getTemplate().clampToRange(kept, &lo, &hi))
        return number;
    UT_CharString path;
    value.getPath(path);
    const char *item = path.buffer() ? path.buffer() : "";
    if (myFileName.isEmpty())
        OSwarningPrintf("Preference '%s' is %g, outside its range %g to %g: %g is used\n", item,
                      number, lo, hi, kept);
    else
        OSwarningPrintf("Preference '%s' in '%s' is %g, outside its range %g to %g: %g is used\n",
                      item, myFileName.buffer(), number, lo, hi, kept);
    return kept;
}

void
PREF_Reader::setInt(const char *name, int n)
{
    bool skipped;
    PREF_Value *value = findValue(name, skipped);
    if (!checkValue(value, skipped, name))
        return;
    value->setSourceFile(myFileName);
    // True means the bound has been dealt with already; going on would try to store the
    // out-of-range n after it.
    if (setClamped(*value, name, n))
        return;
    int current;
    if (!value->setInt(n) && (!value->getInt(current) || current != n))
        reportNotSet(name);
}

void
PREF_Reader::setFloat(const char *name, float x)
{
    bool skipped;
    PREF_Value *value = findValue(name, skipped);
    if (!checkValue(value, skipped, name))
        return;
    value->setSourceFile(myFileName);
    if (setClamped(*value, name, x))
        return;
    float current;
    if (!value->setFloat(x) && (!value->getFloat(current) || current != x))
        reportNotSet(name);
}

bool
PREF_Reader::setClamped(PREF_Value &value, const char *name, double given)
{
    // Tested on a copy because the call overwrites its argument, while the warning must name the
    // number as given. With a range of 0 to 100, 250 is reported and 100 is stored.
    double probe = given;
    if (!value.getTemplate().clampToRange(probe))
        return false;
    const double kept = clampToRange(value, given);
    // The bound, in the item's own type.
    if (value.getTemplate().getType() == PREF_Template::INT)
    {
        // Rounds to the nearest whole number, as a plain cast would turn 7.9999 into 7.
        const int n = int(std::lround(kept));
        int current;
        if (!value.setInt(n) && (!value.getInt(current) || current != n))
            reportNotSet(name);
    }
    else
    {
        const float x = float(kept);
        float current;
        if (!value.setFloat(x) && (!value.getFloat(current) || current != x))
            reportNotSet(name);
    }
    // Also true when storing failed, since that was reported above and the caller must not try
    // again.
    return true;
}
