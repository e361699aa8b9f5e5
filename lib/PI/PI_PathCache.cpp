/*
 * Declares the file path preferences, keeps their values split into lists and answers file
 * searches over those lists. start() works out the defaults, builds the preference group and
 * creates the single cache, whose prefChanged() fills the lists from the group. A search first
 * divides its name with splitPattern(), then either stops at the first match in search() or
 * gathers all matches through collect(). The temporary directory is chosen by static functions
 * that also work without a cache: tempFolders() lists the candidates and startTempDirectory()
 * tries them in order.
 */
#include "PI_PathCache.h"

#include "OS_Directory.h"
#include "OS_Env.h"
#include "OS_File.h"
#include "OS_Printf.h"
#include "OS_Tag.h"
#include "PI_FileID.h"
#include "PI_FileIDList.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_String.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace
{
// Owned here: start() creates it and stop() deletes it. The static temporary-directory functions
// test it for null because they may run without a cache.
PI_PathCache *theCache = nullptr;

// Has to agree with the "User Interface" given to PREF_Cache and the "File Paths" group built in
// start(), since prefChanged() finds the group by this path.
const char *const theGroupPath = "User Interface/File Paths";
const char *const theTempItem = "Temporary Directory";

// The eight search paths, by kind 1 to 8: the preference item, its help,
// the environment variable and where the default comes from.
enum Source
{
    USER_DIRECTORY,
    INSTALL_DIRECTORY,
    SYSTEM,
    NOTHING
};

struct Item
{
    const char *name;
    const char *help;
    // Null when no environment variable can override the default.
    const char *variable;
    Source source;
    // A directory name for USER_DIRECTORY, but for INSTALL_DIRECTORY a text appended as it is,
    // which is why those entries begin with a slash.
    const char *where;
};

// The order is part of the meaning: index i belongs to kind i + 1, so THEME_PATH (1) is entry 0
// and FONT_PATH (8) is entry 7. The names also serve as the keys by which prefChanged() reads the
// values back.
const Item theItems[8] = {
    {"Theme Search Path",
     "Path used to search for User Interface themes (must use normal file manager)",
     "VONK_THEME_PATH", USER_DIRECTORY, "Themes"},
    {"Layout Search Path",
     "Path used to search for User Interface layouts (must use normal file manager)",
     "VONK_LAYOUT_PATH", USER_DIRECTORY, "Layouts"},
    {"Help Search Path",
     "Path used to search for help documents (must use normal file manager or web address)",
     "VONK_DOCUMENT_PATH", NOTHING, nullptr},
    {"Plugin Search Path", "Path used to search for plugins (must use normal file manager)",
     "VONK_PLUGIN_PATH", INSTALL_DIRECTORY, "/plugIns"},
    {"Node Preset Search Path",
     "Path used to search for node presets (must use normal file manager)", "VONK_PRESET_PATH",
     USER_DIRECTORY, "Presets"},
    {"Custom Group Node Search Path",
     "Path used to search for custom group node definitions (must use normal file manager)",
     "VONK_CUSTOMNODE_PATH", USER_DIRECTORY, "Custom"},
    {"System Search Path",
     "Path used to search for system binaries (must use normal file manager)", nullptr, SYSTEM,
     nullptr},
    {"Font Search Path", "Path used to search for fonts (must use normal file manager)",
     "VONK_FONT_PATH", INSTALL_DIRECTORY, "/support/data/PS_fonts"},
};

// The value of the variable when it is set; else the per-user directory of
// that name (made when missing), the install directory joined with the
// text, or the system path. "|" then separates the entries.
UT_CharString
defaultPath(const char *variable, Source source, const char *where)
{
    UT_CharString text;
    OS_Env *env = OS_Env::get();
    // A variable that is set replaces the default altogether; the two are not joined.
    if (!(variable && env && env->getString(variable, text)))
    {
        text = "";
        switch (source)
        {
        case USER_DIRECTORY:
            if (!OSgetUserDirectory(text, where))
                text = "";
            break;
        case INSTALL_DIRECTORY:
            // Without a known install directory there is no default: a
            // path from the root would name a directory nobody chose.
            if (const char *install = OS_Directory::getInstallDirectory())
                if (*install)
                {
                    text = install;
                    text.append(where);
                }
            break;
        case SYSTEM:
            text = OS_Directory::getSystemPath();
            break;
        case NOTHING:
            break;
        }
    }
    // Done for every source, because splitList() divides only at "|".
    OS_Directory::replaceListSeparator(text, '|');
    return text;
}

// Replaces the contents of the list. An empty text gives an empty list, not a list with one empty
// entry, and hasSearchPath() relies on that difference.
void
splitList(const UT_CharString &text, std::vector<UT_CharString> &list)
{
    list.clear();
    if (text.isEmpty())
        return;
    // The split works on a writable buffer, so it gets a copy, which has to stay alive until the
    // entries have been built from the parts.
    UT_CharString copy(text);
    std::vector<char *> parts;
    UTsplitString(copy.buffer(), parts, false, "|");
    for (const char *part : parts)
        list.emplace_back(part);
}

// Adds the folder with the reason the system gives for not listing it,
// unless it is there already (a folder named twice is told once).
void
addUnreadable(PI_PathCache::UnreadableList &list, const UT_CharString &folder)
{
    for (const PI_PathCache::Unreadable &known : list)
        if (known.path.compare(folder) == 0)
            return;
    // Stands when the folder opens after all on this second attempt, or when the failure sets no
    // error number.
    const char *reason = "it cannot be listed";
    // Cleared so that an error left by an earlier call is not reported as the reason.
    errno = 0;
    if (DIR *dir = opendir(folder.buffer() ? folder.buffer() : ""))
        closedir(dir);
    else if (errno)
        reason = std::strerror(errno);
    list.push_back({folder, UT_CharString(reason)});
}

bool
hasWildcard(const UT_CharString &text)
{
    return !text.isEmpty() && strpbrk(text.buffer(), "*?[") != nullptr;
}

// Turns a null buffer into "", so that strcmp, strchr and the printf calls are not handed a null
// pointer.
const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

// Whether the path names a regular file, as a directory listing would list
// it among the files (a directory of the name does not answer).
bool
isPlainFile(PI_FileMgr &fm, const UT_CharString &path)
{
    PI_Metadata *info = fm.getFileInfo(text(path));
    if (!info)
        return false;
    int isFile = 0;
    // The return value says whether the question could be answered, and isFile holds the answer.
    // Both are needed: a path whose type is unknown does not count as a file.
    const bool known = fpiGetIsFile(info, &isFile) != 0;
    delete info;
    return known && isFile != 0;
}
} // namespace

// A search name split into its directory part and its file part.
struct PI_PathCache::Pattern
{
    UT_CharString directory;
    UT_CharString file;
    bool wildcard = false;

    // Takes a bare file name, not a path. Without a wildcard the comparison is exact, including
    // upper and lower case.
    bool answers(const char *name) const
    {
        return wildcard ? UTmatchPattern(name, file.buffer(), true)
                        : strcmp(name, text(file)) == 0;
    }
};

//---------------------------------------------------------------------------
// Life cycle.

bool
PI_PathCache::start()
{
    // The value of a path preference carries its file manager in front, as in "filemanager|/tmp";
    // prefChanged() takes the two apart again with getPathWithManager().
    UT_CharString temp("filemanager|");
    if (const char *dir = OS_Directory::getTempDirectory())
        temp.append(dir);

    PREF_Template::List items;
    items.emplace_back(theTempItem,
                       "Path to directory where scratch files are written (must use normal file "
                       "manager)",
                       PREF_Template::PATH, PRM_DeclDefault(temp.buffer()), PRM_DeclRange(), 2);
    for (const Item &item : theItems)
    {
        UT_CharString def = defaultPath(item.variable, item.source, item.where);
        items.emplace_back(item.name, item.help, PREF_Template::STRING_LIST,
                           PRM_DeclDefault(text(def)), PRM_DeclRange(),
                           PREF_Template::FLAGS_NONE);
    }
    PREF_Template group("File Paths",
                        "Settings used to control where things are placed or searched for",
                        PREF_Template::GROUP, items, PREF_Template::FLAGS_NONE);

    // Handed to the constructor instead of being declared as an item, so later preference changes
    // do not touch it.
    UT_CharString preferences = defaultPath("VONK_PREFERENCES_PATH", USER_DIRECTORY,
                                            "Preferences");
    // Calling start() again replaces the cache, which ends the life of any pointer taken from
    // get() before.
    delete theCache;
    theCache = new PI_PathCache(group, preferences);
    return theCache != nullptr;
}

void
PI_PathCache::stop()
{
    // The global is cleared first, so get() already returns null while the cache is being
    // destroyed. Without a cache this deletes null, which does nothing.
    PI_PathCache *cache = theCache;
    theCache = nullptr;
    delete cache;
}

PI_PathCache *
PI_PathCache::get()
{
    return theCache;
}

PI_PathCache::PI_PathCache(const PREF_Template &groupTemplate,
                           const UT_CharString &preferencePath)
    : PREF_Cache(groupTemplate, "User Interface")
{
    splitList(preferencePath, myPreferencePath);
    // Fills the lists for the first time; called from a constructor, this runs this class's own
    // version.
    prefChanged();
}

PI_PathCache::~PI_PathCache() = default;

void
PI_PathCache::prefChanged()
{
    PREF_Manager *mgr = PREF_Manager::get();
    PREF_Group *group = mgr ? mgr->findGroup(theGroupPath) : nullptr;
    // Cleared before the group is checked, so a missing group leaves all eight paths empty while
    // the temporary directory keeps its former value. An item that cannot be read likewise leaves
    // its own list empty.
    for (std::vector<UT_CharString> &list : mySearchPaths)
        list.clear();
    if (!group)
        return;

    UT_CharString path, manager;
    if (group->getPathWithManager(theTempItem, path, manager))
        myTempDirectory = path;
    else
    {
        const char *dir = OS_Directory::getTempDirectory();
        myTempDirectory = dir ? dir : "";
    }
    for (int i = 0; i < 8; ++i)
    {
        UT_CharString value;
        if (group->getString(theItems[i].name, value))
            splitList(value, mySearchPaths[i]);
    }
}

//---------------------------------------------------------------------------
// Queries.

const char *
PI_PathCache::getDirectory(int kind) const
{
    // The pointer leads into the cache's own string, so it is good only until prefChanged() or
    // startTempDirectory() assigns a new folder.
    return kind == TEMP_DIR ? text(myTempDirectory) : nullptr;
}

PI_PathCache::TempFolders
PI_PathCache::tempFolders()
{
    TempFolders folders;
    // Keeps the first mention of a folder. With TMPDIR set to "/tmp", the folder is listed as
    // coming from "the variable TMPDIR", and the system's "/tmp" further down is dropped. The
    // comparison is by text, so "/tmp" and "/tmp/" count as two folders.
    auto add = [&folders](const UT_CharString &path, const UT_CharString &source) {
        if (path.isEmpty())
            return;
        for (const TempFolder &f : folders)
            if (std::strcmp(text(f.path), text(path)) == 0)
                return;
        folders.push_back({path, source});
    };

    const char *preference = theCache ? theCache->getDirectory(TEMP_DIR) : nullptr;
    const char *fromEnvironment = OS_Directory::getTempDirectory();
    // Compared before its variables are expanded. A preference that merely repeats the
    // environment's folder is left out here, so that a report does not blame the preference for
    // it.
    if (preference && *preference &&
        std::strcmp(preference, fromEnvironment ? fromEnvironment : "") != 0)
    {
        UT_CharString expanded;
        PIexpandGlobalVars(preference, expanded);
        UT_CharString source("the preference \"");
        source.append(theGroupPath);
        source.append('/');
        source.append(theTempItem);
        source.append('"');
        add(expanded, source);
    }
    if (OS_Env *env = OS_Env::get())
        for (const char *name : {"VONK_TMPDIR", "TMPDIR", "TEMP", "TMP"})
        {
            UT_CharString value;
            if (!env->getString(name, value))
                continue;
            UT_CharString source("the variable ");
            source.append(name);
            add(value, source);
        }
    for (const char *system : {"/usr/tmp", "/tmp"})
    {
        struct stat st;
        // System folders are added only when they exist, whereas folders from the preference or a
        // variable are added unchecked, so that a wrong one gets reported. The empty source tells
        // passedOver() which wording to use.
        if (stat(system, &st) == 0 && S_ISDIR(st.st_mode))
            add(UT_CharString(system), UT_CharString());
    }
    return folders;
}

namespace
{

// "<source> names the folder '<path>', which <why>", or for a folder of the
// system "the system's temporary folder '<path>' <why>"; capitalised when
// it begins a line.
std::string
passedOver(const PI_PathCache::TempFolder &folder, const UT_CharString &why, bool capital)
{
    std::string line;
    // The reason has to begin with a verb, since it follows "which" or the folder's name: "the
    // variable TMPDIR names the folder '/x', which" plus the reason.
    if (folder.source.isEmpty())
        line = std::string("the system's temporary folder '") + text(folder.path) + "' " +
               text(why);
    else
        line = std::string(text(folder.source)) + " names the folder '" + text(folder.path) +
               "', which " + text(why);
    // The cast matters because toupper() is undefined for a negative char.
    if (capital && !line.empty())
        line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
    return line;
}

} // namespace

bool
PI_PathCache::startTempDirectory(const TempFolders &folders, uint64_t tag, const char *prefix)
{
    // Holds pointers into the caller's list, which stays unchanged for the whole call.
    std::vector<std::pair<const TempFolder *, UT_CharString>> failed;
    for (const TempFolder &folder : folders)
    {
        UT_CharString why;
        if (!OS_Tag::tryStart(text(folder.path), tag, prefix, why))
        {
            failed.emplace_back(&folder, why);
            continue;
        }
        // A folder that cannot be used does not stop the program: the next
        // one stands in, and the user is told which was passed over.
        for (const auto &f : failed)
            OSwarningPrintf("%s: '%s' is used instead\n",
                            passedOver(*f.first, f.second, true).c_str(), text(folder.path));
        // Makes getDirectory() answer with the folder really in use once an earlier candidate has
        // failed.
        if (!failed.empty() && theCache)
            theCache->myTempDirectory = folder.path;
        return true;
    }
    char name[64];
    // The name is built only for the report. At most 16 characters of prefix, a dot and 20 digits
    // make 37 characters, which fits the buffer; prefix "vonk" with tag 42 gives "vonk.42".
    std::snprintf(name, sizeof(name), "%.16s.%" PRIu64, prefix ? prefix : "", tag);
    if (failed.empty())
    {
        OSprintf("Unable to create temporary directory '%s': no temporary folder is known\n",
                 name);
        return false;
    }
    OSprintf("Unable to create temporary directory '%s' in any temporary folder:\n", name);
    for (const auto &f : failed)
        OSprintf("  %s\n", passedOver(*f.first, f.second, false).c_str());
    return false;
}

bool
PI_PathCache::startTempDirectory(uint64_t tag, const char *prefix)
{
    // The temporary list lives until the call returns, which covers the pointers the other
    // overload keeps into it.
    return startTempDirectory(tempFolders(), tag, prefix);
}

const std::vector<UT_CharString> *
PI_PathCache::getSearchPath(int kind) const
{
    if (kind == PREFERENCE_PATH)
        return &myPreferencePath;
    // Kinds 1 to 8 map to indexes 0 to 7; kind 0 was handled above because it has its own list.
    // The pointer refers to a member whose entries are replaced by prefChanged(), so entries must
    // not be held across a preference change.
    if (kind >= THEME_PATH && kind <= FONT_PATH)
        return &mySearchPaths[kind - 1];
    return nullptr;
}

bool
PI_PathCache::hasSearchPath(int kind) const
{
    const std::vector<UT_CharString> *list = getSearchPath(kind);
    return list && !list->empty();
}

bool
PI_PathCache::splitPattern(const char *pattern, Pattern &out)
{
    PI_FileMgr fm("filemanager");
    UT_CharString cleaned;
    fm.cleanPath(cleaned, pattern);
    if (!fm.splitPath(out.directory, out.file, cleaned.buffer()))
        return false;
    // When the split leaves everything in the directory part, that text is taken as the file name
    // to look for directly in each entry. This has to precede the wildcard test below, or a bare
    // "*.so" split that way would be refused as a directory with a wildcard.
    if (out.file.isEmpty())
    {
        out.file = out.directory;
        out.directory = "";
    }
    if (hasWildcard(out.directory))
        return false;
    out.wildcard = hasWildcard(out.file);
    return true;
}

void
PI_PathCache::search(UT_CharString &result, int kind, const char *name, bool lastFirst)
{
    UT_QuietErrors errors;
    // Emptied first, so every early return means "not found". The name must therefore not point
    // into result.
    result = "";
    const std::vector<UT_CharString> *list = getSearchPath(kind);
    PI_FileMgr fm("filemanager");
    UT_CharString cleaned;
    fm.cleanPath(cleaned, name);

    // A name that is absolute (once its variables are expanded) and exists
    // is its own answer. A relative name is looked for only in the search
    // path, never in the current directory.
    UT_CharString expanded;
    PIexpandGlobalVars(cleaned.buffer(), expanded);
    // The expanded text decides only whether the name is absolute; the answer keeps the cleaned
    // form. Unlike the search below, this accepts anything that exists, a directory too. An
    // absolute name that does not exist goes on to the search path.
    if (!expanded.isEmpty() && expanded[0] == '/')
        if (PI_Metadata *info = fm.getFileInfo(cleaned.buffer()))
        {
            delete info;
            result = cleaned;
            return;
        }

    Pattern pattern;
    if (!list || !splitPattern(cleaned.buffer(), pattern))
        return;
    int count = int(list->size());
    for (int n = 0; n < count && result.isEmpty(); ++n)
    {
        // With three entries, lastFirst visits indexes 2, 1 and 0. Only the order of entries is
        // turned round, not the order of files within one.
        const UT_CharString &entry = (*list)[size_t(lastFirst ? count - 1 - n : n)];
        // An empty entry would stand for the current directory.
        if (entry.isEmpty())
            continue;
        UT_CharString base;
        fm.cleanPath(base, entry.buffer());
        if (!pattern.directory.isEmpty())
        {
            // The old base is copied because makePath() writes its result into base while reading
            // the first part.
            UT_CharString joined(base);
            fm.makePath(base, joined.buffer(), pattern.directory.buffer());
        }
        // A plain name is one look at that file; only a pattern (or a
        // name the file manager reads as a sequence) needs the listing.
        UT_CharString candidate;
        if (!pattern.wildcard && fm.makePath(candidate, base.buffer(), pattern.file.buffer()) &&
            !std::strchr(text(candidate), '$'))
        {
            if (isPlainFile(fm, candidate))
                result = candidate;
            // The entry is settled either way: if the file is missing, the next entry is tried
            // without listing this one. A failed makePath() does not get here and falls back to
            // the listing.
            continue;
        }
        PI_FileIDList directories, files;
        if (!fm.listDirectory(directories, files, base.buffer(), 0, nullptr))
            continue;
        for (int i = 0; i < files.size(); ++i)
            if (pattern.answers(files.get(i)))
            {
                // The first match in listing order wins, and the result, no longer empty, also
                // ends the outer loop.
                fm.makePath(result, base.buffer(), files.get(i));
                break;
            }
    }
}

void
PI_PathCache::findFile(UT_CharString &result, int kind, const char *name)
{
    search(result, kind, name, false);
}

void
PI_PathCache::findPath(UT_CharString &result, int kind, const char *name)
{
    search(result, kind, name, true);
}

void
PI_PathCache::collect(FileList &list, const UT_CharString &base, const Pattern &pattern,
                      Filter filter, bool recursive, OpenDirectories &open,
                      UnreadableList *unreadable)
{
    // A directory already being searched further up is not entered again:
    // a link back up the tree would otherwise never end.
    UT_CharString expanded;
    PIexpandGlobalVars(base.buffer(), expanded);
    struct stat st;
    bool known = !expanded.isEmpty() && stat(expanded.buffer(), &st) == 0;
    // Device and inode together identify a directory, since inode numbers repeat across devices.
    // If stat fails, the directory is neither checked against open nor added to it.
    std::pair<unsigned long, unsigned long> id(known ? (unsigned long)st.st_dev : 0,
                                               known ? (unsigned long)st.st_ino : 0);
    if (known && std::find(open.begin(), open.end(), id) != open.end())
        return;

    PI_FileMgr fm("filemanager");
    PI_FileIDList directories, files;
    if (!fm.listDirectory(directories, files, base.buffer(), 0, nullptr))
    {
        // The expanded path is preferred because addUnreadable() passes it to opendir, which does
        // not expand variables.
        if (unreadable)
            addUnreadable(*unreadable, expanded.isEmpty() ? base : expanded);
        return;
    }
    for (int i = 0; i < files.size(); ++i)
    {
        if (!pattern.answers(files.get(i)))
            continue;
        UT_CharString path;
        fm.makePath(path, base.buffer(), files.get(i));
        // A null filter accepts every match.
        if (!filter || filter(path.buffer()))
            list.push_back(path);
    }
    if (!recursive)
        return;
    // Only the directories between the start and this one are in open. A directory reached through
    // two sibling links is therefore searched twice, and its files are listed twice.
    if (known)
        open.push_back(id);
    // The directory part is left empty because the caller has already joined it to the base; it
    // applies once, not at each level.
    Pattern below;
    below.file = pattern.file;
    below.wildcard = pattern.wildcard;
    for (int i = 0; i < directories.size(); ++i)
    {
        // Skipped by name, because the parent of the starting directory is not in open and the
        // descent would leave the tree there.
        if (strcmp(directories.get(i), "..") == 0)
            continue;
        UT_CharString sub;
        if (fm.makePath(sub, base.buffer(), directories.get(i)))
            collect(list, sub, below, filter, true, open, unreadable);
    }
    // Mirrors the push above under the same condition, so that open again holds just the
    // directories above this one.
    if (known)
        open.pop_back();
}

void
PI_PathCache::findFiles(FileList &list, int kind, const char *pattern, Filter filter,
                        bool recursive, UnreadableList *unreadable)
{
    UT_QuietErrors errors;
    list.clear();
    const std::vector<UT_CharString> *entries = getSearchPath(kind);
    Pattern split;
    if (!entries || !splitPattern(pattern, split))
        return;
    PI_FileMgr fm("filemanager");
    for (const UT_CharString &entry : *entries)
    {
        if (entry.isEmpty())
            continue;
        UT_CharString base;
        fm.cleanPath(base, entry.buffer());
        if (!split.directory.isEmpty())
        {
            UT_CharString joined(base);
            fm.makePath(base, joined.buffer(), split.directory.buffer());
        }
        // Each entry starts with a fresh record, so overlapping entries repeat files: a recursive
        // search for "*.so" over "/a" and "/a/b" lists those in "/a/b" twice.
        OpenDirectories open;
        collect(list, base, split, filter, recursive, open, unreadable);
    }
}

void
PI_PathCache::findPlugins(FileList &list)
{
    UnreadableList unreadable;
    // The filter looks at the finished path: "/opt/x/a.so" is kept and "x/a.so" is refused.
    findFiles(
        list, PLUGIN_PATH, "*.so", [](const char *path) { return path && path[0] == '/'; }, true,
        &unreadable);
    // The warnings are added after findFiles() has returned, when the UT_QuietErrors object it
    // holds is gone.
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    for (const Unreadable &folder : unreadable)
    {
        const std::string line = std::string("The plug-in folder '") + text(folder.path) +
                                 "' cannot be read (" + text(folder.reason) +
                                 "): no plug-in in it is loaded";
        if (errors && errors->getErrorList())
            errors->addCommonWarning<UT_COMMON_TEXT>(line.c_str());
        else
            OSprintf("%s\n", line.c_str());
    }
}

void
PI_PathCache::findFilesInDirectory(FileList &list, const char *directory, const char *pattern,
                                   Filter filter, bool recursive)
{
    UT_QuietErrors errors;
    Pattern split;
    // Returns with the list as it was. Unlike findFiles(), this function does not clear the list
    // but appends to it, so one list can gather the files of several directories.
    if (!directory || !*directory || !splitPattern(pattern, split))
        return;
    PI_FileMgr fm("filemanager");
    UT_CharString base;
    fm.cleanPath(base, directory);
    if (!split.directory.isEmpty())
    {
        UT_CharString joined(base);
        fm.makePath(base, joined.buffer(), split.directory.buffer());
    }
    OpenDirectories open;
    // No list for unreadable folders is passed, so such folders are skipped without a report.
    collect(list, base, split, filter, recursive, open);
}

void
PI_PathCache::findUniqueFiles(FileList &list, int kind, const char *pattern, Filter filter)
{
    UT_QuietErrors errors;
    list.clear();
    const std::vector<UT_CharString> *entries = getSearchPath(kind);
    Pattern split;
    if (!entries || !splitPattern(pattern, split))
        return;
    PI_FileMgr fm("filemanager");
    for (const UT_CharString &entry : *entries)
    {
        if (entry.isEmpty())
            continue;
        UT_CharString base;
        fm.cleanPath(base, entry.buffer());
        if (!split.directory.isEmpty())
        {
            UT_CharString joined(base);
            fm.makePath(base, joined.buffer(), split.directory.buffer());
        }
        // Gathered per entry and then merged by name. If "/a" and "/b" both hold "x.png", the list
        // first gets "/a/x.png", and "/b/x.png" later takes over its position.
        FileList found;
        OpenDirectories open;
        collect(found, base, split, filter, false, open);
        for (const UT_CharString &path : found)
        {
            UT_CharString dir, name;
            if (fm.splitPath(dir, name, path.buffer()))
                addUniqueFile(list, path.buffer(), name.buffer());
        }
    }
}

void
PI_PathCache::addUniqueFile(FileList &list, const char *path, const char *name)
{
    PI_FileMgr fm("filemanager");
    // Compares file names only and stops at the first match, so it keeps a list free of repeated
    // names but does not clean up one that already has them. Each call splits the elements again,
    // so the cost grows with the length of the list.
    for (UT_CharString &element : list)
    {
        UT_CharString dir, file;
        if (fm.splitPath(dir, file, element.buffer()) && file.compare(name ? name : "") == 0)
        {
            element = path;
            return;
        }
    }
    list.emplace_back(path);
}
