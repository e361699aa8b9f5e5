/*
 * Keeps the link between a kind of view, its commands and the creator list. Registering builds
 * command texts that carry the creator's tag, hands them to the command manager and lists the
 * creator with the number of commands that succeeded; unregistering uses that number to undo just
 * those. The lookups walk the same list and find nothing while it is not started.
 */
#include "DOCK_ChildCreator.h"

#include "CMD_Manager.h"
#include "DOCK_ChildCreatorList.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cstring>

namespace {

const char *const theContext = "Window";

// The order matters: registration goes through the verbs from first to last, and unregistering
// takes the first numCommands of them.
const char *const theVerbs[] = {"Open ", "Toggle ", "Replace "};

// Compares characters directly, so the result does not depend on the locale and negative char
// values do no harm.
bool
isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Braces that the word splitter reads back as the same text: no prefix closes
// more than it opened and all are closed at the end.
bool
bracesBalance(const char *text)
{
    // Equal counts are not enough: "}{" fails at its first character, where the depth falls to -1.
    int depth = 0;
    for (const char *p = text; *p; ++p)
    {
        if (*p == '{')
            ++depth;
        else if (*p == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// Registering and unregistering both build the name here, so a label must stay the same in between
// or the command is not found again.
void
commandName(const char *verb, const DOCK_ChildCreator *creator, UT_CharString &out)
{
    out = verb;
    out.append(creator->getLabel());
}

} // namespace

// Label and tag are kept as pointers, not copied, so the strings must outlive the creator.
DOCK_ChildCreator::DOCK_ChildCreator(const char *label, const char *tag, const DOCK_ChildId &id,
                                     uint32_t flags, CreateFunc create)
    : myLabel(label), myTag(tag), myId(id), myFlags(flags), myCreate(create)
{
}

// Does not touch the creator list, which holds a plain pointer: a registered creator has to go
// through unregisterCommands first.
DOCK_ChildCreator::~DOCK_ChildCreator()
{
    myLabel = nullptr;
    myTag = nullptr;
    myCreate = nullptr;
}

// For example, flags of 0x30000000 shifted down by 28 give 3, the left side. Codes 0 and 9 to 15
// give none.
DOCK_Side
DOCK_ChildCreator::sideFromCode(int code)
{
    switch (code)
    {
    case 1: return DOCK_SIDE_TOP;
    case 2: return DOCK_SIDE_BOTTOM;
    case 3: return DOCK_SIDE_LEFT;
    case 4: return DOCK_SIDE_RIGHT;
    case 5: return DOCK_SIDE_TOPLEFT;
    case 6: return DOCK_SIDE_TOPRIGHT;
    case 7: return DOCK_SIDE_BOTTOMLEFT;
    case 8: return DOCK_SIDE_BOTTOMRIGHT;
    default: return DOCK_SIDE_NONE;
    }
}

DOCK_Child *
DOCK_ChildCreator::create(const char *name, DOCK_Dock *dock, bool flag)
{
    return myCreate ? myCreate(this, name, dock, flag) : nullptr;
}

bool
DOCK_ChildCreator::appendTagWord(const char *tag, UT_CharString &out, bool braced)
{
    if (!tag)
        tag = "";
    // An empty tag never goes out plain, as the word would vanish from the text; it becomes {}. A
    // leading brace or quote would be read as the start of a quoted word.
    if (!braced && *tag && *tag != '{' && *tag != '"'
        && std::none_of(tag, tag + std::strlen(tag), isBlank))
    {
        out.append(tag);
        return true;
    }
    // The tag "a b" becomes {a b}. With braced set, "a}b" fails here and goes out in double
    // quotes, and a}"b fits neither form.
    if (bracesBalance(tag))
    {
        out.append('{');
        out.append(tag);
        out.append('}');
        return true;
    }
    if (!std::strchr(tag, '"'))
    {
        out.append('"');
        out.append(tag);
        out.append('"');
        return true;
    }
    return false;
}

void
DOCK_ChildCreator::registerCommands(DOCK_ChildCreator *creator)
{
    if (!creator)
        return;
    struct Step
    {
        const char *verb;
        const char *text;
        bool braced;
        uint32_t bindable;
    };
    // For the tag geo the first text ends in {geo} and the third in plain geo. The last member is
    // the creator flag looked up for that command.
    static const Step theSteps[] = {
        {theVerbs[0], "ui_window_action window_open_internal ", true, OPENABLE},
        {theVerbs[1], "dock_action child_toggle ", true, TOGGLE},
        {theVerbs[2], "dock_action child_replace ", false, OPENABLE},
    };
    CMD_Manager *manager = CMD_Manager::get();
    int registered = 0;
    for (const Step &step : theSteps)
    {
        UT_CharString name;
        commandName(step.verb, creator, name);
        UT_CharString text(step.text);
        // A tag that no word can carry makes no command, rather than one
        // that runs something else.
        bool ok = appendTagWord(creator->getTag(), text, step.braced) && manager
                  && manager->registerCommand(name.buffer(), theContext,
                                              CMD_Command::INTERP_MESSAGE, text.buffer(),
                                              !creator->has(step.bindable));
        if (!ok)
        {
            OSprintf("Unable to register dock command '%s'\n", name.buffer());
            // Stopping at the first failure keeps the registered commands a run from the start of
            // theVerbs, so a single count is enough to undo them.
            break;
        }
        ++registered;
    }
    // Listed even with a count of 0, for instance without a command manager, so lookups by tag or
    // identifier still work.
    DOCK_ChildCreatorList::get().append(creator, registered);
}

void
DOCK_ChildCreator::unregisterCommands(DOCK_ChildCreator *creator)
{
    if (!creator || !DOCK_ChildCreatorList::isStarted())
        return;
    DOCK_ChildCreatorList &list = DOCK_ChildCreatorList::get();
    const DOCK_ChildCreatorList::Entry *entry = list.find(creator);
    if (!entry)
        return;
    CMD_Manager *manager = CMD_Manager::get();
    for (int i = 0; i < entry->numCommands; ++i)
    {
        UT_CharString name;
        commandName(theVerbs[i], creator, name);
        // A failure is reported and the loop goes on, so the other commands and the list entry are
        // still removed.
        if (!manager || !manager->unregisterCommand(theContext, name.buffer()))
            OSprintf("Unable to unregister dock command '%s'\n", name.buffer());
    }
    // Comes last because entry, read by the loop, belongs to the list.
    list.remove(creator);
}

DOCK_ChildCreator *
DOCK_ChildCreator::findByTag(const char *tag)
{
    if (!tag || !DOCK_ChildCreatorList::isStarted())
        return nullptr;
    const DOCK_ChildCreatorList &list = DOCK_ChildCreatorList::get();
    for (int i = 0; i < list.size(); ++i)
    {
        DOCK_ChildCreator *creator = list.at(i);
        // The match is exact, including case, and creators without a tag are passed over. With
        // duplicate tags the one listed first wins.
        if (creator->myTag && std::strcmp(creator->myTag, tag) == 0)
            return creator;
    }
    return nullptr;
}

DOCK_ChildCreator *
DOCK_ChildCreator::findById(const DOCK_ChildId &id)
{
    if (!DOCK_ChildCreatorList::isStarted())
        return nullptr;
    const DOCK_ChildCreatorList &list = DOCK_ChildCreatorList::get();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i)->myId == id)
            return list.at(i);
    return nullptr;
}

int
DOCK_ChildCreator::getNumCreators()
{
    return DOCK_ChildCreatorList::isStarted() ? DOCK_ChildCreatorList::get().size() : 0;
}

// The index is not checked here; the range is left to the list's at.
DOCK_ChildCreator *
DOCK_ChildCreator::getCreator(int index)
{
    return DOCK_ChildCreatorList::isStarted() ? DOCK_ChildCreatorList::get().at(index) : nullptr;
}
