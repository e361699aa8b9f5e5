#include "NP_ImageInFilePath.h"

#include "COPUI_Request.h"
#include "NP_ParmMenu.h"
#include "NP_parmMenuChoices.h"
#include "OP_Action.h"
#include "OP_ActionSampleRange.h"
#include "OP_Node.h"
#include "OS_Printf.h"
#include "PI_Metadata.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "SI_FileBrowser.h"
#include "SI_IB_MetadataModifier.h"
#include "SI_ImageBrowserInfoPanel.h"
#include "SI_ImageExtList.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Feel.h"

#include <string>

NP_ImageInFilePath::NP_ImageInFilePath(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_FilePath(node, parm, state), myModifier(new SI_IB_MetadataModifier)
{
}

NP_ImageInFilePath::~NP_ImageInFilePath()
{
    // The menu's row sits in this widget's feels: the menu goes first.
    if (myFormatMenu && myFormatMenu->getChoices())
        myFormatMenu->getChoices()->removeInterest(this);
    delete myFormatMenu;
    myFormatMenu = nullptr;
    delete getTopFeel();
    setTopFeel(nullptr);
    deleteBrowser();
    delete myModifier;
}

SI_FileBrowser *
NP_ImageInFilePath::createBrowser(UI_Feel *parent)
{
    auto *panel = new SI_ImageBrowserInfoPanel;
    return new SI_FileBrowser(myModifier, new SI_ImageExtList, panel, nullptr, false,
                              "Choose A File...", 0, parent, false, false, 3, 1, false, false);
}

PI_Metadata *
NP_ImageInFilePath::fileMetadata()
{
    if (!getBrowser())
    {
        OSprintf("Need to get the metadata ourselves\n");
        return nullptr;
    }
    return getBrowser()->getMetadata();
}

void
NP_ImageInFilePath::commitFile()
{
    PI_Metadata *info = fileMetadata();
    if (!info || !dynamic_cast<PRM_List *>(getParm()))
    {
        commitPlain();
        return;
    }
    beginChange("imagein file");
    commitPlain();
    if (member("disk_format"))
    {
        // A file that names no format posts an empty text: the format
        // member is a menu of format names, not a number.
        char format[1024] = "";
        if (!info->getImageFormat(format, int(sizeof(format))))
            format[0] = '\0';
        postText("disk_format", format, false);
    }
    int start = 1, end = 1, increment = 1;
    if (!info->getInt32("IMG_SEQ_STARTFRAME", &start) ||
        !info->getInt32("IMG_SEQ_ENDFRAME", &end) || !info->getInt32("IMG_SEQ_INCR", &increment))
    {
        start = end = increment = 1;
    }
    if (getNode())
    {
        OP_ActionSampleRange range(getAddress(), OP_ACTION_SET_SAMPLE_RANGE, start, end,
                                   increment);
        COPUI_Request(getAddress()).send(range, getNode()->getAddress());
    }
    endChange();
}

UI_Feel *
NP_ImageInFilePath::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    if (myFormatMenu && myFormatMenu->getChoices())
        myFormatMenu->getChoices()->removeInterest(this);
    delete myFormatMenu;
    myFormatMenu = nullptr;
    UI_Feel *top = NP_FilePath::createFeels(column, owner, flat, noAligned);
    auto *box = dynamic_cast<UI_Container *>(top);
    auto *group = dynamic_cast<PRM_List *>(getParm());
    PRM_Base *format = group ? group->findChild("user_format") : nullptr;
    if (!box || !format)
        return top;
    myFormatMenu = new NP_ParmMenu(getNode(), format, getState());
    myFormatMenu->initialize();
    if (UI_Feel *feels = myFormatMenu->createFeels(column, owner, false, false))
        box->addChild(feels);
    if (myFormatMenu->getChoices())
        myFormatMenu->getChoices()->addInterest(
            this, static_cast<UI_EventMethod>(&NP_ImageInFilePath::formatChanged));
    return top;
}

NP_Base *
NP_ImageInFilePath::findWidget(const PRM_Id &parm)
{
    if (NP_Base *found = NP_FilePath::findWidget(parm))
        return found;
    return myFormatMenu ? myFormatMenu->findWidget(parm) : nullptr;
}

void
NP_ImageInFilePath::update(const OP_Notify *note)
{
    NP_FilePath::update(note);
    if (myFormatMenu)
        myFormatMenu->update(note);
}

void
NP_ImageInFilePath::setParm(OP_Node *node, PRM_Base *parm)
{
    NP_FilePath::setParm(node, parm);
    auto *group = dynamic_cast<PRM_List *>(parm);
    PRM_Base *format = group ? group->findChild("user_format") : nullptr;
    if (myFormatMenu && format)
        myFormatMenu->setParm(node, format);
}

void
NP_ImageInFilePath::formatChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED || event->getSource() == myFormatMenu)
        return;
    // The menu entry the user chose; the member may not hold it yet.
    NP_parmMenuChoices *choices = myFormatMenu ? myFormatMenu->getChoices() : nullptr;
    const char *token = choices ? choices->getToken(choices->getInt()) : nullptr;
    const std::string name = token ? token : memberText("user_format");
    myModifier->setFormatName(name.empty() || name == "automatic" ? nullptr : name.c_str());
    if (SI_FileBrowser *browser = ensureBrowser())
        browser->releaseMetadata();
    beginChange("format change");
    commitFile();
    endChange();
}
