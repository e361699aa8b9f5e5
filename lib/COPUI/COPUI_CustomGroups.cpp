/*
 * Keeps a list of entries in step with the "*.custom" files on the search path, with a command for
 * each. A scan first drops entries whose path is no longer found, then appends the new ones, so
 * the order made by sort holds only until a scan adds something. An entry is stored only after its
 * command was registered, and the command is taken back before the entry is erased.
 */
#include "COPUI_CustomGroups.h"

#include "CMD_Manager.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_PathCache.h"

#include <algorithm>
#include <string>
#include <strings.h>

namespace {

COPUI_CustomGroups *theGroups = nullptr;

// The merge command holds the path inside one braced word; a brace that
// does not pair up would end that word early.
bool
hasBalancedBraces(const char *path)
{
    // The depth may not drop below zero on the way: "a{b}c" passes, "a}b{" fails at its first
    // brace although the counts match, and "a{b" fails at the end with depth 1.
    int depth = 0;
    for (const char *p = path; *p; ++p)
    {
        if (*p == '{')
            ++depth;
        else if (*p == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

bool
COPUI_CustomGroups::start()
{
    if (!theGroups)
        theGroups = new COPUI_CustomGroups;
    return theGroups != nullptr;
}

void
COPUI_CustomGroups::stop()
{
    delete theGroups;
    theGroups = nullptr;
}

COPUI_CustomGroups *
COPUI_CustomGroups::get()
{
    return theGroups;
}

COPUI_CustomGroups::~COPUI_CustomGroups()
{
    for (auto it = myEntries.rbegin(); it != myEntries.rend(); ++it)
        unregister(*it);
    myEntries.clear();
}

void
COPUI_CustomGroups::unregister(const Entry &entry)
{
    CMD_Manager *manager = CMD_Manager::get();
    // The command is asked for its name only while the manager still exists; if the manager
    // stopped first, nothing is left to unregister.
    if (manager && entry.command)
        manager->unregisterCommand(getContext(), entry.command->getName());
}

void
COPUI_CustomGroups::scan()
{
    // Without a path cache this list stays empty, and the loop below then drops every entry.
    PI_PathCache::FileList found;
    if (PI_PathCache *cache = PI_PathCache::get())
        cache->findFiles(found, PI_PathCache::CUSTOMNODE_PATH, "*.custom", nullptr, false);
    auto isFound = [&found](const UT_CharString &path) {
        return std::any_of(found.begin(), found.end(), [&path](const UT_CharString &f) {
            return f.compare(path.buffer()) == 0;
        });
    };

    for (size_t i = 0; i < myEntries.size();)
    {
        // The index moves on only when the entry stays, because after an erase the next entry sits
        // at the same index.
        if (isFound(myEntries[i].path))
        {
            ++i;
            continue;
        }
        unregister(myEntries[i]);
        myEntries.erase(myEntries.begin() + long(i));
    }

    CMD_Manager *manager = CMD_Manager::get();
    if (!manager)
        return;
    PI_FileMgr files("filemanager");
    for (auto it = found.rbegin(); it != found.rend(); ++it)
    {
        const UT_CharString &path = *it;
        if (!path.buffer())
            continue;
        // A path that already has an entry is skipped, so repeated scans do not register it twice.
        if (std::any_of(myEntries.begin(), myEntries.end(),
                        [&path](const Entry &e) { return e.path.compare(path.buffer()) == 0; }))
            continue;
        UT_CharString directory, file;
        if (!files.splitPath(directory, file, path.buffer()) || !file.buffer())
            continue;
        std::string name = file.buffer();
        // "glow.custom" becomes "glow". When the suffix is not found, find gives npos, and the min
        // turns it into the length, where erase removes nothing; erase(npos) itself would throw. A
        // file called just ".custom" leaves an empty name and is skipped.
        name.erase(std::min(name.find(".custom"), name.size()));
        if (name.empty())
            continue;
        if (!hasBalancedBraces(path.buffer()))
        {
            OSprintf("Custom group '%s' gets no command: its path has an unbalanced brace\n",
                     path.buffer());
            continue;
        }
        const std::string command = "Merge In Custom Group " + name;
        const std::string text = std::string("pj_action merge_custom current {") +
                                 path.buffer() + "}";
        // A file whose registration fails gets no entry, so the next scan tries it again.
        if (!manager->registerCommand(command.c_str(), getContext(), "Worksheet", 0,
                                      text.c_str(), false))
            continue;
        myEntries.push_back({UT_CharString(name.c_str()), path,
                             manager->findCommand(getContext(), command.c_str())});
    }
}

void
COPUI_CustomGroups::sort()
{
    // Names that differ only in case compare equal, and std::sort keeps no fixed order among
    // those.
    std::sort(myEntries.begin(), myEntries.end(), [](const Entry &a, const Entry &b) {
        return strcasecmp(a.name.buffer() ? a.name.buffer() : "",
                          b.name.buffer() ? b.name.buffer() : "") < 0;
    });
}

const char *
COPUI_CustomGroups::getEntryName(int index) const
{
    // A negative index gives null too.
    return index >= 0 && index < getNumEntries() ? myEntries[size_t(index)].name.buffer()
                                                 : nullptr;
}

const char *
COPUI_CustomGroups::getEntryPath(int index) const
{
    return index >= 0 && index < getNumEntries() ? myEntries[size_t(index)].path.buffer()
                                                 : nullptr;
}

CMD_Command *
COPUI_CustomGroups::getEntryCommand(int index) const
{
    return index >= 0 && index < getNumEntries() ? myEntries[size_t(index)].command : nullptr;
}
