#include "DOCK_ChildCreator.h"

#include "CMD_Manager.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char *const theContext = "Window";

// A listed creator and how many of its commands it registered: only those
// are its to unregister (a creator whose label another one already uses
// must not take that one's commands away).
struct Listed
{
    DOCK_ChildCreator *creator;
    int numCommands;
};

// The creator list in registration order. Creators are static records that
// outlive every use of the list.
std::vector<Listed> &
creators()
{
    static std::vector<Listed> theCreators;
    return theCreators;
}

std::vector<Listed>::iterator
findListed(const DOCK_ChildCreator *creator)
{
    std::vector<Listed> &list = creators();
    return std::find_if(list.begin(), list.end(),
                        [creator](const Listed &l) { return l.creator == creator; });
}

const char *const theVerbs[] = {"Open ", "Toggle ", "Replace "};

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

void
commandName(const char *verb, const DOCK_ChildCreator *creator, UT_CharString &out)
{
    out = verb;
    out.append(creator->getLabel());
}

} // namespace

DOCK_ChildCreator::DOCK_ChildCreator(const char *label, const char *tag, const DOCK_ChildId &id,
                                     uint32_t flags, CreateFunc create)
    : myLabel(label), myTag(tag), myId(id), myFlags(flags), myCreate(create)
{
}

DOCK_ChildCreator::~DOCK_ChildCreator()
{
    myLabel = nullptr;
    myTag = nullptr;
    myCreate = nullptr;
}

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
    if (!braced && *tag && *tag != '{' && *tag != '"'
        && std::none_of(tag, tag + std::strlen(tag), isBlank))
    {
        out.append(tag);
        return true;
    }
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
            break;
        }
        ++registered;
    }
    creators().push_back({creator, registered});
}

void
DOCK_ChildCreator::unregisterCommands(DOCK_ChildCreator *creator)
{
    auto it = findListed(creator);
    if (!creator || it == creators().end())
        return;
    CMD_Manager *manager = CMD_Manager::get();
    for (int i = 0; i < it->numCommands; ++i)
    {
        UT_CharString name;
        commandName(theVerbs[i], creator, name);
        if (!manager || !manager->unregisterCommand(theContext, name.buffer()))
            OSprintf("Unable to unregister dock command '%s'\n", name.buffer());
    }
    creators().erase(it);
}

DOCK_ChildCreator *
DOCK_ChildCreator::findByTag(const char *tag)
{
    if (!tag)
        return nullptr;
    for (const Listed &l : creators())
        if (l.creator->myTag && std::strcmp(l.creator->myTag, tag) == 0)
            return l.creator;
    return nullptr;
}

DOCK_ChildCreator *
DOCK_ChildCreator::findById(const DOCK_ChildId &id)
{
    for (const Listed &l : creators())
        if (l.creator->myId == id)
            return l.creator;
    return nullptr;
}

int
DOCK_ChildCreator::getNumCreators()
{
    return int(creators().size());
}

DOCK_ChildCreator *
DOCK_ChildCreator::getCreator(int index)
{
    const std::vector<Listed> &list = creators();
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].creator : nullptr;
}
