#include "NP_ImageInFilePath.h"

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

#include <string>

NP_ImageInFilePath::NP_ImageInFilePath(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_FilePath(node, parm, state), myModifier(new SI_IB_MetadataModifier)
{
    setFormatMember("user_format");
}

NP_ImageInFilePath::~NP_ImageInFilePath()
{
    // The browser holds the modifier: it goes before it.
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
    // Posted, as the bloc around it is, so that it lands inside the bloc.
    post(new OP_ActionSampleRange(getAddress(), OP_ACTION_SET_SAMPLE_RANGE, start, end,
                                  increment));
    endChange();
}

void
NP_ImageInFilePath::formatChanged()
{
    // The menu entry the user chose; the member may not hold it yet.
    NP_parmMenuChoices *choices = getFormatMenu() ? getFormatMenu()->getChoices() : nullptr;
    const char *token = choices ? choices->getToken(choices->getInt()) : nullptr;
    const std::string name = token ? token : memberText("user_format");
    myModifier->setFormatName(name.empty() || name == "automatic" ? nullptr : name.c_str());
    if (SI_FileBrowser *browser = ensureBrowser())
        browser->releaseMetadata();
    beginChange("format change");
    commitFile();
    endChange();
}
