/*
 * Keeps the extension of an output file name in step with the format menu. A menu choice reaches
 * formatChanged, which passes the stored name, the file manager and the chosen token to
 * nameForFormat and posts the result to "file_id". When no new name can be built, the stored one
 * stays as it is.
 */
#include "NP_ImageOutFilePath.h"

#include "NP_ParmMenu.h"
#include "NP_parmMenuChoices.h"
#include "OP_Action.h"
#include "PI_FileMgr.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "SI_FileBrowser.h"
#include "SI_ImageBrowserInfoPanel.h"
#include "SI_ImageExtList.h"
#include "UT_CharString.h"

NP_ImageOutFilePath::NP_ImageOutFilePath(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_FilePath(node, parm, state)
{
    setFormatMember("format");
}

NP_ImageOutFilePath::~NP_ImageOutFilePath() = default;

SI_FileBrowser *
NP_ImageOutFilePath::createBrowser(UI_Feel *parent)
{
    // The output option: the browser puts the chosen format's extension on
    // a typed name.
    return new SI_FileBrowser(nullptr, new SI_ImageExtList, new SI_ImageBrowserInfoPanel,
                              nullptr, false, "Choose A File...", 0, parent, true, false, 3, 1,
                              false, false);
}

bool
NP_ImageOutFilePath::nameForFormat(const char *fileName, const char *fileManager,
                                   const char *format, std::string &out)
{
    // Without a plugin manager, a format or a reader for it, the extension stays null and the test
    // below returns early. Past that test the plugin manager is therefore known to exist.
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    PI_PluginImageReader *reader = plugins && format ? plugins->findImageReader(format) : nullptr;
    const char *extension =
        reader && reader->countExtensions() > 0 ? reader->getExtension(0) : nullptr;
    if (!extension || !*extension || !fileName || !*fileName)
        return false;
    PI_FileMgr manager(fileManager && *fileManager ? fileManager : "filemanager");
    UT_CharString known;
    // An ending counts as an extension only if some image reader claims it. In "shot.v2", "v2" is
    // part of the name unless a reader knows it, and setExtension is told so.
    const bool hasKnown = manager.getExtension(known, fileName) && known.buffer() &&
                          plugins->findImageReaderByExtension(known.buffer(), nullptr);
    UT_CharString result;
    // The output string is written only on success, so a caller's text survives a false result.
    if (!manager.setExtension(result, fileName, extension, hasKnown) || !result.buffer())
        return false;
    out = result.buffer();
    return true;
}

void
NP_ImageOutFilePath::formatChanged()
{
    if (!getFormatMenu() || !member("file_id") || !member("file_mgr"))
        return;
    // The token comes from the menu's current entry, not from the "format" member.
    NP_parmMenuChoices *choices = getFormatMenu()->getChoices();
    const char *token = choices ? choices->getToken(choices->getInt()) : nullptr;
    std::string name;
    if (!nameForFormat(memberText("file_id").c_str(), memberText("file_mgr").c_str(), token,
                       name))
        return;
    postText("file_id", name.c_str(), false);
}
