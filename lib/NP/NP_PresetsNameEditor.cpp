/*
 * Lists the preset files of one node type for the name editor and hands renames and deletions to a
 * file batch. Each listing asks the path cache again and gives the paths to the batch, which
 * applies later changes.
 */
#include "NP_PresetsNameEditor.h"

#include "PI_PathCache.h"

NP_PresetsNameEditor::NP_PresetsNameEditor(const char *type, int screen)
    : COPUI_NameListEditor("Manage Presets", screen),
      myType(type ? type : ""),
      myScreen(screen),
      myFiles(".preset", false)
{
    // Called here because a base constructor would not reach this class's overrides, nor find
    // myType and myFiles made.
    build();
}

NP_PresetsNameEditor::~NP_PresetsNameEditor() = default;

std::vector<std::string>
NP_PresetsNameEditor::findPresets(const char *type)
{
    std::vector<std::string> paths;
    // Plug-ins name their types: a type that is no plain folder name
    // could reach outside the presets folder.
    if (!type || !COPUI_NameFileBatch::isSafeName(type))
        return paths;
    PI_PathCache::FileList found;
    if (PI_PathCache *cache = PI_PathCache::get())
        cache->findFiles(found, PI_PathCache::PRESET_PATH,
                         (std::string(type) + "/*.preset").c_str(), nullptr, false);
    for (const UT_CharString &path : found)
    {
        const std::string text = path.buffer() ? path.buffer() : "";
        const size_t slash = text.rfind('/');
        const std::string file = slash == std::string::npos ? text : text.substr(slash + 1);
        // The whole file name is compared: "Default.preset" is left out, while "MyDefault.preset"
        // stays in the list.
        if (!text.empty() && file != "Default.preset")
            paths.push_back(text);
    }
    return paths;
}

void
NP_PresetsNameEditor::getNames(NameList &names)
{
    myFiles.setPaths(findPresets(myType.c_str()));
    myFiles.getNames(names);
}

void
NP_PresetsNameEditor::applyChanges(const NameList &deleted, const NameList &oldNames,
                                   const NameList &newNames)
{
    myFiles.applyOrShow(deleted, oldNames, newNames, myScreen,
                        "An error occurred while changing presets");
}
