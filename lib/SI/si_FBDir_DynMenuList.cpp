/*
 * Lists places to jump to from a directory: its ancestors, an unlabelled row, then $JOB, $HOME and
 * the recent directories. Only the ancestors are stored by rebuild(); the rest is looked up on
 * each call, so the row count can change without a rebuild.
 */
#include "si_FBDir_DynMenuList.h"

#include "PI_FileID.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "SI_FileBrowserPrefs.h"

si_FBDir_DynMenuList::si_FBDir_DynMenuList(int browserKind) : myBrowserKind(browserKind) {}

si_FBDir_DynMenuList::~si_FBDir_DynMenuList() = default;

void
si_FBDir_DynMenuList::rebuild(const char *directory, PI_FileMgr &fileManager)
{
    myAncestors.clear();
    UT_CharString t(directory ? directory : "");
    UT_CharString parent, last;
    // Each pass replaces the path by its parent and stores that, so the nearest ancestor comes
    // first.
    while (!t.isEmpty() && fileManager.splitPath(parent, last, t.buffer()))
    {
        t = parent;
        // A leading variable hides further ancestors. If $JOB expands to /work/show, the walk goes
        // on from the part above show; an expansion that can't be split ends it.
        if (last.buffer() && last.buffer()[0] == '$')
        {
            char expanded[2048];
            fpiDefaultGlobalVarExpand(last.buffer(), expanded, int(sizeof(expanded)));
            UT_CharString above, name;
            if (fileManager.splitPath(above, name, expanded))
                t.append(above.buffer() ? above.buffer() : "");
            else
                t = UT_CharString();
        }
        if (t.isEmpty())
            break;
        myAncestors.push_back(t);
    }
}

bool
si_FBDir_DynMenuList::hasVariable(const char *name)
{
    UT_CharString value;
    return PIfindGlobalVar(name, value);
}

int
si_FBDir_DynMenuList::getNumRecentPlaces() const
{
    const SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    if (!prefs)
        return 0;
    int places = 0;
    // The highest filled slot decides, so gaps count: slots 0 and 2 filled give 3.
    for (int i = 0; i < SI_FileBrowserPrefs::theMaxRecent; ++i)
        if (prefs->getRecentDirectory(myBrowserKind, i))
            places = i + 1;
    return places;
}

int
si_FBDir_DynMenuList::getNumItems()
{
    int n = int(myAncestors.size());
    int d = getNumRecentPlaces() + (hasVariable("JOB") ? 1 : 0) + (hasVariable("HOME") ? 1 : 0);
    // The extra row appears only between two non-empty groups: 3 ancestors and $HOME alone make 3
    // + 1 + 1 = 5.
    return n + d + (n && d ? 1 : 0);
}

const char *
si_FBDir_DynMenuList::getItemLabel(int index)
{
    int n = int(myAncestors.size());
    if (index < 0)
        return nullptr;
    if (index < n)
        return myAncestors[size_t(index)].buffer();
    if (n)
    {
        if (index == n)
            return nullptr;
        index -= n + 1;
    }
    // The decrement runs only if the variable exists, leaving index relative to the next group.
    // With both set, 2 becomes 1, then 0, the first recent slot.
    if (hasVariable("JOB") && index-- == 0)
        return "$JOB";
    if (hasVariable("HOME") && index-- == 0)
        return "$HOME";
    const SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    return prefs ? prefs->getRecentDirectory(myBrowserKind, index) : nullptr;
}
