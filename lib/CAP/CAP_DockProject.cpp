// The main window's project requests: a custom node file merged into the
// project, and the requests that the project itself handles.

#include "CAP_Dock.h"

#include "PJ_ActionFile.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "SI_ErrorDialogMgr.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <string>

void
CAP_Dock::onMergeCustom(const PJ_ActionFile &action)
{
    PJ_Project *project = getProject();
    PJ_Manager *projects = PJ_Manager::get();
    if (!project || !projects)
        return;
    const std::string path = action.getFileName().buffer() ? action.getFileName().buffer() : "";
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    const bool merged = projects->mergeFile(project->getName().buffer(), path.c_str(),
                                            "filemanager");
    UT_ErrorMgr::get()->popErrorList();
    if (errors.getSeverity() < UT_Error::WARNING && merged)
        return;
    UT_CharString messages;
    errors.getMessages(messages);
    // A file that could not be opened at all leaves no message of its own.
    std::string text = messages.buffer() && messages.length() > 0
                           ? messages.buffer()
                           : "The file could not be read";
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showError(getScreen(),
                           ("Error merging custom node '" + path + "':\n" + text).c_str());
}

MSG_Message *
CAP_Dock::onProjectAction(MSG_Message *msg)
{
    PJ_Project *project = getProject();
    return project ? project->handleMessage(msg) : nullptr;
}
