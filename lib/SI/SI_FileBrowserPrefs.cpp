/*
 * Caches the file browser's preference group in memory and writes changes back to it. start()
 * builds the template and creates the instance, whose constructor takes a start directory from the
 * default file manager; prefChanged() later replaces the fields with the group's values. The
 * setters go the other way, field first and then the group, and that write leads back to
 * prefChanged(). Nothing but their text links the names in makeTemplate(), the key prefixes and
 * the strings in prefChanged() and the setters, so a renamed key must be changed in all of them.
 */
#include "SI_FileBrowserPrefs.h"

#include "PI_FileMgr.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"

#include <string>

namespace {

const char *const theGroupPath = "User Interface/File Browser";
const char *const theDefaultManager = "filemanager";
const char *const theDirectoryKey = "Last Directory ";
const char *const theImageDirectoryKey = "Last Image Directory ";
const char *const theFileKey = "Last File ";

PREF_Template
item(const char *name, int type, const PRM_DeclDefault &def, const char *label)
{
    return PREF_Template(name, label, type, def, PRM_DeclRange(), PREF_Template::FLAGS_NONE);
}

PREF_Template
textItem(const char *name, const char *label, const char *def = "")
{
    return item(name, PREF_Template::STRING, PRM_DeclDefault(def), label);
}

PREF_Template
makeTemplate()
{
    typedef PREF_Template T;
    T::List items;
    items.push_back(item("Compress File List", T::TOGGLE, PRM_DeclDefault(true),
                         "Controls whether the file list is compressed to show frame ranges  "
                         "or single files when browsing for images"));
    items.push_back(textItem("Last Directory 1", "Stores first most recent directory"));
    items.push_back(textItem("Last Directory 2", "Stores second most recent directory"));
    items.push_back(textItem("Last Directory 3", "Stores third most recent directory"));
    items.push_back(textItem("Last Directory 4", "Stores fourth most recent directory"));
    items.push_back(textItem("Last File 1", "Stores first most recent file"));
    items.push_back(textItem("Last File 2", "Stores second most recent file"));
    items.push_back(textItem("Last File 3", "Stores third most recent file"));
    items.push_back(textItem("Last File 4", "Stores fourth most recent file"));
    items.push_back(textItem("Last File Manager",
                             "Stores what the last file manager used to browse files was set to",
                             theDefaultManager));
    items.push_back(textItem("Last Image Directory 1", "Stores first most recent image directory"));
    items.push_back(textItem("Last Image Directory 2", "Stores second most recent image directory"));
    items.push_back(textItem("Last Image Directory 3", "Stores third most recent image directory"));
    items.push_back(textItem("Last Image Directory 4", "Stores fourth most recent image directory"));
    items.push_back(item("Show Hidden", T::TOGGLE, PRM_DeclDefault(false),
                         "Controls whether hidden files are displayed in the file browser"));
    return PREF_Template("File Browser", "File Browser Preferences", T::GROUP, items,
                         PREF_Template::FLAGS_NONE);
}

// Looked up on each call rather than kept. The result is null without a manager, so callers test
// it before use.
PREF_Group *
findGroup()
{
    PREF_Manager *mgr = PREF_Manager::get();
    return mgr ? mgr->findGroup(theGroupPath) : nullptr;
}

// Joins a prefix and a number counted from 1: "Last Directory " and 2 give "Last Directory 2". The
// prefixes end in a blank for this, and the result has to be a name listed in makeTemplate().
std::string
keyOf(const char *keyBase, int number)
{
    return keyBase + std::to_string(number);
}

} // namespace

bool
SI_FileBrowserPrefs::start()
{
    if (get())
        return false;
    // Built by the first call that gets past the check above, and reused if a later start() makes
    // another instance.
    static const PREF_Template theTemplate = makeTemplate();
    return startOnce([&] { return new SI_FileBrowserPrefs(theTemplate); });
}

// The group is not read here: until it first changes (the saved
// preferences are loaded later) both directory lists start where the file
// manager does.
SI_FileBrowserPrefs::SI_FileBrowserPrefs(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, "User Interface"), myFileManager(theDefaultManager)
{
    UT_CharString start;
    {
        // A null current directory becomes an empty entry; countEntries() then gives 0 although
        // the list has one slot.
        PI_FileMgr mgr(myFileManager.buffer());
        start = mgr.getCurrentDirectory() ? mgr.getCurrentDirectory() : "";
    }
    myDirectories.push_back(start);
    myImageDirectories.push_back(start);
}

SI_FileBrowserPrefs::~SI_FileBrowserPrefs() = default;

void
SI_FileBrowserPrefs::prefChanged()
{
    const PREF_Group *group = findGroup();
    if (!group)
        return;
    // A failed read falls back to the default that makeTemplate() declares for the key, so the
    // previous value does not linger.
    if (!group->getString("Last File Manager", myFileManager))
        myFileManager = theDefaultManager;
    if (!group->getBool("Show Hidden", myShowHidden))
        myShowHidden = false;
    if (!group->getBool("Compress File List", myCompressFileList))
        myCompressFileList = true;
    readList(group, theDirectoryKey, myDirectories);
    readList(group, theImageDirectoryKey, myImageDirectories);
    readList(group, theFileKey, myFiles);
}

void
SI_FileBrowserPrefs::readList(const PREF_Group *group, const char *keyBase, List &list)
{
    // Slots count from 0 and keys from 1: slot 0 comes from "Last Directory 1", slot 3 from "Last
    // Directory 4". A key that can't be read empties its slot instead of keeping the old text.
    list.resize(theMaxRecent);
    for (int i = 0; i < theMaxRecent; ++i)
        if (!group->getString(keyOf(keyBase, i + 1).c_str(), list[size_t(i)]))
            list[size_t(i)] = UT_CharString();
}

void
SI_FileBrowserPrefs::setFileManager(const char *name)
{
    myFileManager = name ? name : "";
    if (PREF_Group *group = findGroup())
        group->setString("Last File Manager", myFileManager);
}

void
SI_FileBrowserPrefs::setShowHidden(bool show)
{
    myShowHidden = show;
    if (PREF_Group *group = findGroup())
        group->setBool("Show Hidden", show);
}

void
SI_FileBrowserPrefs::setCompressFileList(bool compress)
{
    myCompressFileList = compress;
    if (PREF_Group *group = findGroup())
        group->setBool("Compress File List", compress);
}

void
SI_FileBrowserPrefs::addRecent(List &list, const char *keyBase, const char *path)
{
    // An own copy, because path may be a pointer that getRecentDirectory() or getRecentFile() gave
    // out, into the very list edited below.
    UT_CharString entry(path ? path : "");
    for (auto it = list.begin(); it != list.end();)
    {
        if (it->compare(entry.buffer() ? entry.buffer() : "") == 0)
            it = list.erase(it);
        else
            ++it;
    }
    // With a, b, c, d in the list, adding c gives c, a, b, d, and adding e gives e, a, b, c. The
    // list comes in with at most four entries, so dropping one is enough.
    list.insert(list.begin(), entry);
    if (list.size() > size_t(theMaxRecent))
        list.pop_back();

    // One bloc, so that the group's listeners (this cache among them) hear
    // a single change; the last key first.
    PREF_Group *group = findGroup();
    if (!group)
        return;
    // A change of the group makes prefChanged() re-read the lists. If that happened between two
    // writes, entries not yet written would be replaced by the group's older texts.
    group->beginBloc();
    for (int k = int(list.size()); k >= 1; --k)
        group->setString(keyOf(keyBase, k).c_str(), list[size_t(k - 1)]);
    group->endBloc();
}

void
SI_FileBrowserPrefs::addRecentDirectory(int browserKind, const char *path)
{
    addRecent(directories(browserKind), browserKind ? theImageDirectoryKey : theDirectoryKey,
              path);
}

void
SI_FileBrowserPrefs::addRecentFile(const char *path)
{
    addRecent(myFiles, theFileKey, path);
}

int
SI_FileBrowserPrefs::countEntries(const List &list)
{
    int n = 0;
    for (const UT_CharString &entry : list)
        if (!entry.isEmpty())
            ++n;
    return n;
}

// The index is a slot, not a rank among the filled entries: with "/a", "", "/b", "" countEntries()
// gives 2, but slot 1 yields null and "/b" is at slot 2. The pointer leads into the list's own
// string and may dangle once the list changes.
const char *
SI_FileBrowserPrefs::entryAt(const List &list, int index)
{
    if (index < 0 || size_t(index) >= list.size() || list[size_t(index)].isEmpty())
        return nullptr;
    return list[size_t(index)].buffer();
}

int
SI_FileBrowserPrefs::getNumRecentDirectories(int browserKind) const
{
    return countEntries(directories(browserKind));
}

const char *
SI_FileBrowserPrefs::getRecentDirectory(int browserKind, int index) const
{
    return entryAt(directories(browserKind), index);
}

int
SI_FileBrowserPrefs::getNumRecentFiles() const
{
    return countEntries(myFiles);
}

const char *
SI_FileBrowserPrefs::getRecentFile(int index) const
{
    return entryAt(myFiles, index);
}
