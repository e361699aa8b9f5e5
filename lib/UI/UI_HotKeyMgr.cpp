/*
 * Turns the hot-key preferences into lookup tables, one global and one for each context, and runs
 * the command bound to a pressed key. prefChanged() first adds a preference item for every command
 * that is not hidden, then rebuilds the tables from the stored strokes. Key presses and the labels
 * of command looks both search these tables, the global one first. Stroke texts are built in the
 * shared myText, so a returned pointer holds only until the next call that formats a stroke.
 */
#include "UI_HotKeyMgr.h"

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "LO_TextCommand.h"
#include "OS_Printf.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "UI_DefaultHotKeys.h"
#include "UI_Error.h"
#include "UI_Feel.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char *const theGroupPath = "User Interface/Hot Keys";
// Presentation flag of the hot-key group and of every binding value.
const int theHotKeyFlag = 4;

PREF_Template
makeTemplate()
{
    PREF_Template::List children;
    children.push_back(UI_DefaultHotKeys::getContextSensitive());
    children.push_back(UI_DefaultHotKeys::getGlobal());
    return PREF_Template("Hot Keys", "Hot Key Bindings", PREF_Template::GROUP, children,
                         theHotKeyFlag);
}

// The X layer's state bits that make a stroke.
UI_HotKey
strokeOf(const RE_Event &event)
{
    return UI_HotKey(event.getKey(), event.isShiftDown(), event.isAltDown(),
                     event.isCtrlDown());
}

// Gives an empty string for a null buffer, so the result can go straight into a std::string or a
// map lookup.
const char *
textOf(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

// The group below the root by a path of several levels ("Image
// Viewer/Overlay"); a group's own lookup matches such a path only from the
// top of the tree.
PREF_Group *
subGroup(PREF_Group *root, const char *path)
{
    UT_CharString copy;
    PREF_Base::PathList parts;
    PREF_Base::splitPath(path, copy, parts);
    // An empty path gives null, not the root, and one missing level makes the whole result null.
    PREF_Group *group = parts.empty() ? nullptr : root;
    for (const char *part : parts)
        group = group ? group->findGroup(part) : nullptr;
    return group;
}

} // namespace

bool
UI_HotKeyMgr::start()
{
    if (get())
        return false;
    static const PREF_Template theTemplate = makeTemplate();
    return startOnce([&] { return new UI_HotKeyMgr(theTemplate); });
}

UI_HotKeyMgr::UI_HotKeyMgr(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, "User Interface")
{
    // The command looks show the strokes of the one manager.
    LO_TextCommand::setKeyTextSource([](UI_Feel *context, const CMD_Command *command) {
        UI_HotKeyMgr *keys = get();
        return keys ? keys->getHotKeyText(context, command) : nullptr;
    });
}

UI_HotKeyMgr::~UI_HotKeyMgr()
{
    // The looks are cut off first, so none of them asks for a stroke while the tables are being
    // cleared.
    LO_TextCommand::setKeyTextSource(nullptr);
    myText = UT_CharString();
    myGlobal.clear();
    myContexts.clear();
}

// The pointer leads into myContexts and is void once prefChanged() clears that map. A null context
// is looked up as the empty name.
const UI_HotKeyMgr::Table *
UI_HotKeyMgr::getContextTable(const char *context) const
{
    auto it = myContexts.find(context ? context : "");
    return it == myContexts.end() ? nullptr : &it->second;
}

void
UI_HotKeyMgr::prefChanged()
{
    // The tables are emptied before any test, so a disabled manager or missing preferences leave
    // no old bindings behind.
    myGlobal.clear();
    myContexts.clear();
    if (!myEnabled)
        return;
    PREF_Manager *prefs = PREF_Manager::get();
    PREF_Group *hotKeys = prefs ? prefs->findGroup(theGroupPath) : nullptr;
    if (!hotKeys)
        return;
    PREF_Group *global = hotKeys->createGroup("Global");
    PREF_Group *contexts = hotKeys->createGroup("Context Sensitive");
    if (!global || !contexts)
        return;

    // The entries added for new commands must not bring us back here.
    hotKeys->removeListener(getAddress());
    hotKeys->beginBloc();
    if (CMD_Manager *commands = CMD_Manager::get())
    {
        for (int i = 0, n = commands->getNumCommands(); i < n; i++)
        {
            const CMD_Command *command = commands->getCommand(i);
            if (!command || command->isHidden())
                continue;
            // A command without context items is offered in the global group; any other gets an
            // item in the group of each context it names.
            if (command->getNumContextItems() == 0)
            {
                addCommandTemplate(global, command);
                continue;
            }
            for (int j = 0; j < command->getNumContextItems(); j++)
            {
                const char *item = command->getContextItem(j);
                if (!item || !*item)
                    continue;
                PREF_Group *group = contexts->createGroup(item);
                if (!group)
                    continue;
                addCommandTemplate(group, command);
                // Every context needs its table, even an empty one, before any reading starts:
                // readBindings() uses these names to tell a context of its own from a plain
                // subgroup. A context that is already there keeps its table.
                myContexts.emplace(item, Table());
            }
        }
    }
    hotKeys->endBloc();
    // Nothing may return between the removal and this line, or later preference changes would go
    // unheard.
    hotKeys->addListener(getAddress());

    myContextRoot = contexts;
    // The sources serve one table at a time. They are cleared before each, so a clash never names
    // a file that belongs to another table's binding.
    mySources.clear();
    readBindings(global, global, myGlobal);
    for (auto &entry : myContexts)
        if (PREF_Group *group = subGroup(contexts, entry.first.c_str()))
        {
            mySources.clear();
            readBindings(group, group, entry.second);
        }
    mySources.clear();
    myContextRoot = nullptr;
}

void
UI_HotKeyMgr::addCommandTemplate(PREF_Group *group, const CMD_Command *command)
{
    if (!group || !command || command->isHidden() || !command->getName())
        return;
    PREF_Group *target = group;
    const char *context = command->getContext();
    // A command with a context of its own goes one group deeper, so its item is found at group,
    // context, name. readBindings() rebuilds that context from the same path.
    if (context && *context)
    {
        target = group->createGroup(context);
        if (!target)
            return;
    }
    const char *name = command->getName();
    PREF_Base::PathList path(1, name);
    // An item that already exists is left alone, which keeps the stroke it holds.
    if (target->find(path, false))
        return;
    UT_CharString label("Hot Key for command '");
    label.append(name);
    label.append("'");
    // The default is an empty string, which readBindings() skips, so a new item binds nothing
    // until a stroke is entered.
    target->addItem(PREF_Template(name, label.buffer(), PREF_Template::STRING,
                                  PRM_DeclDefault(""), PRM_DeclRange(), theHotKeyFlag));
}

// Walks the group and its subgroups into one table. The path from root down to the current group
// is the command's context, and is empty at root itself.
void
UI_HotKeyMgr::readBindings(PREF_Group *group, PREF_Group *root, Table &table)
{
    UT_CharString commandPath;
    if (group != root)
        group->getRelativePath(commandPath, root);
    CMD_Manager *commands = CMD_Manager::get();
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
    {
        PREF_Base *child = *it;
        if (auto *value = dynamic_cast<PREF_Value *>(child))
        {
            UT_CharString text;
            if (!value->getString(text) || text.isEmpty())
                continue;
            UI_HotKey key;
            if (!parseKeyStroke(key, text))
            {
                // The reason names the item and the file it came from.
                UT_CharString item;
                value->getPath(item);
                std::string reason = std::string("it contains an unknown keystroke (") +
                                     textOf(item) + ")";
                if (*value->getSourceFile())
                    reason += std::string(" in '") + value->getSourceFile() + "'";
                UI_addAbort(UI_Error::CANT_PARSE_VALUE, "Hot Key Stroke", textOf(text),
                            reason.c_str());
                // One bad stroke costs only its own binding; the remaining items are still read.
                continue;
            }
            CMD_Command *command =
                commands ? commands->findCommand(textOf(commandPath), value->getName())
                         : nullptr;
            // An item whose command is not registered is passed over without a message.
            if (!command)
                continue;
            auto bound = table.find(key);
            // The clash must be checked before the table and the source are overwritten below,
            // since the warning names the earlier command and its file. The later binding wins,
            // and the same command bound twice to a key is no clash.
            if (bound != table.end() && bound->second != command)
                warnTwice(key, bound->second, command, mySources[key], value->getSourceFile());
            table[key] = command;
            mySources[key] = value->getSourceFile();
        }
        else if (auto *sub = dynamic_cast<PREF_Group *>(child))
        {
            // A nested group that is a context of its own is read as one.
            if (myContextRoot)
            {
                UT_CharString contextPath;
                sub->getRelativePath(contextPath, myContextRoot);
                // With "Image Viewer" and "Image Viewer/Overlay" both contexts, reading the first
                // stops at the "Overlay" group, so its strokes land only in the second table.
                if (myContexts.count(textOf(contextPath)))
                    continue;
            }
            readBindings(sub, root, table);
        }
    }
}

// The earlier file is named only if it differs from the later one. A full message reads: Hot key
// 'Ctrl-S' is bound to 'a' in 'f1' and to 'b' in 'f2': 'b' is used.
void
UI_HotKeyMgr::warnTwice(const UI_HotKey &key, const CMD_Command *earlier,
                        const CMD_Command *later, const std::string &earlierFile,
                        const std::string &laterFile)
{
    std::string text = std::string("Hot key '") + strokeText(key) + "' is bound to '" +
                       (earlier->getName() ? earlier->getName() : "") + "'";
    if (!earlierFile.empty() && earlierFile != laterFile)
        text += " in '" + earlierFile + "'";
    text += std::string(" and to '") + (later->getName() ? later->getName() : "") + "'";
    if (!laterFile.empty())
        text += " in '" + laterFile + "'";
    text += std::string(": '") + (later->getName() ? later->getName() : "") + "' is used";
    // The set remembers whole texts, so rebuilding the tables does not repeat a warning already
    // given, while a changed clash is reported anew.
    if (myWarned.insert(text).second)
        OSwarningPrintf("%s\n", text.c_str());
}

const CMD_Command *
UI_HotKeyMgr::findCommand(const RE_Event &event, UI_Feel *feel) const
{
    if (event.getType() != RE_Event::KEY_PRESS || !feel)
        return nullptr;
    UI_HotKey key = strokeOf(event);
    // A global binding hides the same stroke in every context.
    auto hit = myGlobal.find(key);
    if (hit != myGlobal.end())
        return hit->second;
    for (const Table *table : contextTables(feel))
    {
        auto found = table->find(key);
        if (found != table->end())
            return found->second;
    }
    return nullptr;
}

std::vector<const UI_HotKeyMgr::Table *>
UI_HotKeyMgr::contextTables(UI_Feel *feel) const
{
    std::vector<UT_CharString> contexts;
    feel->getHotKeyContexts(contexts);
    std::vector<const Table *> tables;
    // Walks the feel's contexts from last to first, so the one listed last is searched first and
    // wins. Contexts without a table drop out. The feel must not be null; callers test it.
    for (auto it = contexts.rbegin(); it != contexts.rend(); ++it)
        if (const Table *table = getContextTable(textOf(*it)))
            tables.push_back(table);
    return tables;
}

bool
UI_HotKeyMgr::handleKey(const RE_Event &event, UI_Feel *feel)
{
    const CMD_Command *command = findCommand(event, feel);
    CMD_Manager *commands = CMD_Manager::get();
    // False tells the caller that no command took the key; otherwise the answer is whatever
    // runCommand() returns.
    if (!command || !commands)
        return false;
    return commands->runCommand(command, feel->getAddress(), 0);
}

// The modifiers come in a fixed order, Shift, Ctrl, Alt, whatever order the preference used. A key
// without a name leaves just the modifiers.
const char *
UI_HotKeyMgr::strokeText(const UI_HotKey &key)
{
    myText = UT_CharString();
    if (key.isShift())
        myText.append("Shift-");
    if (key.isCtrl())
        myText.append("Ctrl-");
    if (key.isAlt())
        myText.append("Alt-");
    const char *name = REgetKeyName(key.getKey());
    myText.append(name ? name : "");
    return myText.buffer();
}

const char *
UI_HotKeyMgr::getHotKeyText(UI_Feel *feel, const CMD_Command *command)
{
    myText = UT_CharString();
    if (!command)
        return nullptr;
    // Searches by command, not by key, so the whole table is walked; if several strokes run the
    // command, the first in table order is shown.
    for (const auto &entry : myGlobal)
        if (entry.second == command)
            return strokeText(entry.first);
    // Such a command is offered only in the global group, so there is no context table worth
    // searching.
    if (command->getNumContextItems() == 0 || !feel)
        return nullptr;
    for (const Table *table : contextTables(feel))
        for (const auto &entry : *table)
            if (entry.second == command)
                return strokeText(entry.first);
    return nullptr;
}

// Works on the text alone, without checking that the key exists: "SC-x" becomes "Shift-Ctrl-x", in
// the order the letters were written.
const char *
UI_HotKeyMgr::formatKeyStroke(const char *text)
{
    myText = UT_CharString();
    if (!text || std::strlen(text) < 2)
        return nullptr;
    for (const char *p = text; *p; p++)
    {
        if (*p == 'S')
            myText.append("Shift-");
        else if (*p == 'C')
            myText.append("Ctrl-");
        else if (*p == 'A')
            myText.append("Alt-");
        else if (*p == '-')
        {
            myText.append(p + 1);
            break;
        }
        else
        {
            // Replaces the text instead of adding to it, so modifiers gathered before the bad
            // character do not show.
            myText = UT_CharString("Unparseable hot key");
            break;
        }
    }
    return myText.isEmpty() ? nullptr : myText.buffer();
}

bool
UI_HotKeyMgr::parseKeyStroke(UI_HotKey &out, const UT_CharString &text)
{
    const char *s = text.buffer();
    // The shortest stroke is a dash and a one-character key name, so a key without modifiers still
    // needs its dash.
    if (!s || std::strlen(s) < 2)
        return false;
    bool shift = false, ctrl = false, alt = false;
    int key = 0;
    for (const char *p = s; *p; p++)
    {
        if (*p == 'C')
            ctrl = true;
        else if (*p == 'S')
            shift = true;
        else if (*p == 'A')
            alt = true;
        else if (*p == '-')
        {
            // All that follows the first dash is the key name. "CS-x" sets ctrl and shift and
            // looks up "x"; in "C--" the name looked up is "-".
            key = REgetKeyByName(p + 1);
            break;
        }
        else
        {
            // A malformed stroke in a hot-key file is the user's to mend:
            // it goes to standard error beside the other preference warnings.
            OSwarningPrintf("Unexpected character '%c' in keystroke '%s'\n", *p, s);
            break;
        }
    }
    // The key is still 0 when there was no dash, a wrong character ended the loop, or the name
    // lookup gave 0. In these cases out is left untouched.
    if (key == 0)
        return false;
    out = UI_HotKey(key, shift, alt, ctrl);
    return true;
}
