/*
 * Finds the layout files of one dock kind and presents them as menu items followed by fixed
 * commands. The scan fills two parallel lists, paths and labels, plus the path of the default
 * file; the queries then work from these. Item positions are computed from the end of the menu, so
 * the count and the labels must change together.
 */
#include "DOCK_LayoutsMenuList.h"

#include "DOCK_Dock.h"
#include "PI_FileMgr.h"
#include "PI_PathCache.h"

#include <cstring>

namespace {

// The file name of a path as the file manager splits it; the whole path
// when it does not split.
UT_CharString
fileNameOf(const char *path)
{
    PI_FileMgr manager("filemanager");
    UT_CharString directory, file;
    if (!manager.splitPath(directory, file, path))
        file = path;
    return file;
}

bool
notTheDefault(const char *path)
{
    const UT_CharString name = fileNameOf(path);
    // A name without a buffer counts as not the default, which also keeps strcmp from getting a
    // null pointer.
    return !name.buffer() || std::strcmp(name.buffer(), "Default.layout") != 0;
}

} // namespace

DOCK_LayoutsMenuList::DOCK_LayoutsMenuList(DOCK_Dock *dock) : myDock(dock)
{
    scan();
}

DOCK_LayoutsMenuList::~DOCK_LayoutsMenuList()
{
    myDock = nullptr;
}

void
DOCK_LayoutsMenuList::dropLists()
{
    myLayoutPaths.clear();
    myLayoutNames.clear();
    myUserDefaultPath.clear();
    myScanned = false;
}

void
DOCK_LayoutsMenuList::scan()
{
    if (myScanned)
        return;
    // Set before the early return below, so a missing cache or tag leaves empty lists that are not
    // retried until dropLists.
    myScanned = true;
    PI_PathCache *cache = PI_PathCache::get();
    const char *tag = myDock ? myDock->getDockTypeName() : nullptr;
    if (!cache || !tag || !*tag)
        return;

    UT_CharString pattern(tag);
    pattern.append("/*.layout");
    PI_PathCache::FileList files;
    cache->findUniqueFiles(files, PI_PathCache::LAYOUT_PATH, pattern.buffer(), &notTheDefault);
    for (const UT_CharString &path : files)
    {
        UT_CharString label = fileNameOf(path.buffer());
        const char *text = label.buffer() ? label.buffer() : "";
        // Only the last dot cuts the label: "a.b.layout" becomes "a.b".
        if (const char *dot = std::strrchr(text, '.'))
            label = UT_CharString(text).substring(0, int(dot - text));
        myLayoutPaths.push_back(path);
        myLayoutNames.push_back(label);
    }

    UT_CharString relative(tag);
    relative.append("/Default.layout");
    cache->findPath(myUserDefaultPath, PI_PathCache::LAYOUT_PATH, relative.buffer());
}

int
DOCK_LayoutsMenuList::getNumLayouts()
{
    scan();
    return int(myLayoutPaths.size());
}

int
DOCK_LayoutsMenuList::getNumItems()
{
    const int n = getNumLayouts();
    const int u = myUserDefaultPath.isEmpty() ? 0 : 1;
    // With 3 layouts and a user default there are 9 items: layouts 0 to 2, separator 3, "User
    // Default" 4, "Factory Default" 5, separator 6 and the two save items 7 and 8. Without layouts
    // the leading separator goes too, leaving 4 or 5 items.
    return n == 0 ? 4 + u : n + 5 + u;
}

const char *
DOCK_LayoutsMenuList::getItemLabel(int index)
{
    const int n = getNumLayouts();
    if (index < 0)
        return nullptr;
    if (index < n)
        return myLayoutNames[size_t(index)].buffer();
    const int c = getNumItems();
    if (index == c - 1)
        return "Save As...";
    if (index == c - 2)
        return "Save As User Default";
    if (index == c - 4)
        return "Factory Default";
    if (index == c - 5 && !myUserDefaultPath.isEmpty())
        return "User Default";
    // Separators, and indexes past the end, have no label.
    return nullptr;
}

const char *
DOCK_LayoutsMenuList::getLayoutPath(int index)
{
    if (index < 0 || index >= getNumLayouts())
        return nullptr;
    // The pointer belongs to the stored list, so it must not be used after dropLists.
    return myLayoutPaths[size_t(index)].buffer();
}

const char *
DOCK_LayoutsMenuList::getUserDefaultPath()
{
    scan();
    return myUserDefaultPath.isEmpty() ? nullptr : myUserDefaultPath.buffer();
}
