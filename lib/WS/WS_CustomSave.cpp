/*
 * Turns a typed name into a file path in the user's folder, posts the project a request to write
 * its selection there, then posts the node menus a change notice. checkName() guards customPath(),
 * which guards save(), and a refusal comes back as false with a sentence in why. A true from
 * save() means the request was posted; the outcome of the writing is not looked at.
 */
#include "WS_CustomSave.h"

#include "COPUI_NodeMenuGroup.h"
#include "OS_File.h"
#include "PJ_Action.h"
#include "PJ_ActionFile.h"
#include "PJ_Project.h"
#include "PREF_Notify.h"

#include <cstring>

namespace {
const char *const theGroupPath = "User Interface/Node Menu Group";
}

bool
WS_CustomSave::checkName(const char *name, UT_CharString &why)
{
    if (!name || !*name)
    {
        why = "The custom node needs a name.";
        return false;
    }
    if (!std::strcmp(name, ".") || !std::strcmp(name, ".."))
    {
        why = "\"";
        why.append(name);
        why.append("\" cannot name a custom node.");
        return false;
    }
    for (const char *c = name; *c; ++c)
    {
        if (*c == '/')
        {
            why = "A custom node name cannot hold \"/\".";
            return false;
        }
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, from being negative and so below
        // 0x20 where char is signed.
        if ((unsigned char)*c < 0x20 || *c == 0x7f)
        {
            why = "A custom node name cannot hold control characters.";
            return false;
        }
    }
    return true;
}

bool
WS_CustomSave::customPath(const char *name, UT_CharString &path, UT_CharString &why)
{
    if (!checkName(name, why))
        return false;
    UT_CharString dir;
    if (!OSgetUserDirectory(dir, "Custom"))
    {
        why = "The folder of custom nodes cannot be made.";
        return false;
    }
    // The name "glow" gives "glow.custom" in that folder, and a typed "glow.custom" gives
    // "glow.custom.custom".
    path = dir;
    path.append("/");
    path.append(name);
    path.append(".custom");
    return true;
}

bool
WS_CustomSave::save(PJ_Project *project, const char *name, UT_CharString &why) const
{
    if (!project)
    {
        why = "No project is open.";
        return false;
    }
    UT_CharString path;
    if (!customPath(name, path, why))
        return false;
    myRequest.post(new PJ_ActionFile(myRequest.getSender(), PJ_Action::SAVE_SELECTION,
                                     project->getName().buffer(), path.buffer()),
                   project->getAddress());
    reloadNodeMenus();
    return true;
}

void
WS_CustomSave::reloadNodeMenus() const
{
    if (COPUI_NodeMenuGroup *group = COPUI_NodeMenuGroup::get())
        myRequest.post(new PREF_Notify(myRequest.getSender(), PREF_Notify::GROUP_CHANGE,
                                       theGroupPath),
                       group->getAddress());
}
