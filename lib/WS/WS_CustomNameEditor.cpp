#include "WS_CustomNameEditor.h"

#include "PI_PathCache.h"
#include "SI_ErrorDialogMgr.h"

namespace {

std::vector<std::string>
texts(const COPUI_NameListEditor::NameList &names)
{
    std::vector<std::string> out;
    for (const UT_CharString &name : names)
        out.emplace_back(name.buffer() ? name.buffer() : "");
    return out;
}

} // namespace

WS_CustomNameEditor::WS_CustomNameEditor(int screen)
    : COPUI_NameListEditor("Manage Custom", screen), myScreen(screen), myFiles(".custom", true)
{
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
    for (const std::string &name : myFiles.getNames())
        names.emplace_back(name.c_str());
}

void
WS_CustomNameEditor::applyChanges(const NameList &deleted, const NameList &oldNames,
                                  const NameList &newNames)
{
    std::string why;
    if (myFiles.apply(texts(deleted), texts(oldNames), texts(newNames), why) ==
        COPUI_NameFileBatch::DONE)
        return;
    if (SI_ErrorDialogMgr *errors = SI_ErrorDialogMgr::get())
        errors->showMessage(myScreen, ("An error occurred while changing customs\n" + why).c_str());
}
