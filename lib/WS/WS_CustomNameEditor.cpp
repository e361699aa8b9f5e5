/*
 * Lists the ".custom" files the path cache finds by name and passes renames and deletions on to
 * the files, after which the node menus are told to reload.
 */
#include "WS_CustomNameEditor.h"

#include "PI_PathCache.h"
#include "WS_CustomSave.h"

WS_CustomNameEditor::WS_CustomNameEditor(int screen)
    : COPUI_NameListEditor("Manage Custom", screen), myScreen(screen), myFiles(".custom", true)
{
    // Called here because myFiles and this class's getNames() are not yet usable while the base
    // constructor runs.
    build();
}

WS_CustomNameEditor::~WS_CustomNameEditor() = default;

void
WS_CustomNameEditor::getNames(NameList &names)
{
    PI_PathCache::FileList found;
    if (PI_PathCache *cache = PI_PathCache::get())
        cache->findFiles(found, PI_PathCache::CUSTOMNODE_PATH, "*.custom", nullptr, false);
    std::vector<std::string> paths;
    for (const UT_CharString &path : found)
        if (path.buffer())
            paths.emplace_back(path.buffer());
    myFiles.setPaths(paths);
    myFiles.getNames(names);
}

void
WS_CustomNameEditor::applyChanges(const NameList &deleted, const NameList &oldNames,
                                  const NameList &newNames)
{
    myFiles.applyOrShow(deleted, oldNames, newNames, myScreen,
                        "An error occurred while changing customs");
    // Renamed and deleted customs leave the node menus' lists.
    WS_CustomSave(getAddress()).reloadNodeMenus();
}
