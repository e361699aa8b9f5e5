#include "NP_ImageOutFilePath.h"

#include "NP_ParmMenu.h"
#include "NP_parmMenuChoices.h"
#include "OP_Action.h"
#include "PI_FileMgr.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "PRM_List.h"
#include "SI_FileBrowser.h"
#include "SI_ImageBrowserInfoPanel.h"
#include "SI_ImageExtList.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UT_CharString.h"

NP_ImageOutFilePath::~NP_ImageOutFilePath()
{
    if (myFormatMenu && myFormatMenu->getChoices())
        myFormatMenu->getChoices()->removeInterest(this);
    delete myFormatMenu;
    myFormatMenu = nullptr;
}

SI_FileBrowser *
NP_ImageOutFilePath::createBrowser(UI_Feel *parent)
{
    // The output option: the browser puts the chosen format's extension on
    // a typed name.
    return new SI_FileBrowser(nullptr, new SI_ImageExtList, new SI_ImageBrowserInfoPanel,
                              nullptr, false, "Choose A File...", 0, parent, true, false, 3, 1,
                              false, false);
}

UI_Feel *
NP_ImageOutFilePath::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    if (myFormatMenu && myFormatMenu->getChoices())
        myFormatMenu->getChoices()->removeInterest(this);
    delete myFormatMenu;
    myFormatMenu = nullptr;
    UI_Feel *top = NP_FilePath::createFeels(column, owner, flat, noAligned);
    auto *box = dynamic_cast<UI_Container *>(top);
    auto *group = dynamic_cast<PRM_List *>(getParm());
    PRM_Base *format = group ? group->findChild("format") : nullptr;
    if (!box || !format)
        return top;
    myFormatMenu = new NP_ParmMenu(getNode(), format, getState());
    myFormatMenu->initialize();
    if (UI_Feel *feels = myFormatMenu->createFeels(column, owner, false, false))
        box->addChild(feels);
    if (myFormatMenu->getChoices())
        myFormatMenu->getChoices()->addInterest(
            this, static_cast<UI_EventMethod>(&NP_ImageOutFilePath::formatChanged));
    return top;
}

NP_Base *
NP_ImageOutFilePath::findWidget(const PRM_Id &parm)
{
    if (NP_Base *found = NP_FilePath::findWidget(parm))
        return found;
    return myFormatMenu ? myFormatMenu->findWidget(parm) : nullptr;
}

void
NP_ImageOutFilePath::update(const OP_Notify *note)
{
    NP_FilePath::update(note);
    if (myFormatMenu)
        myFormatMenu->update(note);
}

void
NP_ImageOutFilePath::setParm(OP_Node *node, PRM_Base *parm)
{
    NP_FilePath::setParm(node, parm);
    auto *group = dynamic_cast<PRM_List *>(parm);
    PRM_Base *format = group ? group->findChild("format") : nullptr;
    if (myFormatMenu && format)
        myFormatMenu->setParm(node, format);
}

bool
NP_ImageOutFilePath::nameForFormat(const char *fileName, const char *fileManager,
                                   const char *format, std::string &out)
{
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    PI_PluginImageReader *reader = plugins && format ? plugins->findImageReader(format) : nullptr;
    const char *extension =
        reader && reader->countExtensions() > 0 ? reader->getExtension(0) : nullptr;
    if (!extension || !*extension || !fileName || !*fileName)
        return false;
    PI_FileMgr manager(fileManager && *fileManager ? fileManager : "filemanager");
    UT_CharString known;
    const bool hasKnown = manager.getExtension(known, fileName) && known.buffer() &&
                          plugins->findImageReaderByExtension(known.buffer(), nullptr);
    UT_CharString result;
    if (!manager.setExtension(result, fileName, extension, hasKnown) || !result.buffer())
        return false;
    out = result.buffer();
    return true;
}

void
NP_ImageOutFilePath::formatChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED || event->getSource() == myFormatMenu)
        return;
    if (!myFormatMenu || !member("file_id") || !member("file_mgr"))
        return;
    NP_parmMenuChoices *choices = myFormatMenu->getChoices();
    const char *token = choices ? choices->getToken(choices->getInt()) : nullptr;
    std::string name;
    if (!nameForFormat(memberText("file_id").c_str(), memberText("file_mgr").c_str(), token,
                       name))
        return;
    postText("file_id", name.c_str(), false);
}
