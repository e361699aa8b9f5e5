/*
 * Lists the curves in a file by opening it through a plug-in, collecting the ids and closing it
 * again. The result replaces the names of the previous file.
 */
#include "CE_CurveBrowserMM.h"

#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

CE_CurveBrowserMM::CE_CurveBrowserMM(const std::vector<std::string> &selected)
    : mySelected(selected)
{
}

CE_CurveBrowserMM::~CE_CurveBrowserMM() = default;

void
CE_CurveBrowserMM::modifyMetadata(const char *fullPath, PI_Metadata *metadata,
                                  PI_FileMgr *fileManager)
{
    // Cleared before any early return, so a file that cannot be read never shows the curves of the
    // one before.
    myFileNames.clear();
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!fullPath || !metadata || !fileManager || !mgr)
        return;
    PI_Metadata *file = fileManager->getMetadata(fullPath, 1.0f);
    if (!file)
        return;
    fpiSetRead(file, 1);
    fpiMergeMetadata(file, metadata);
    // Pointing at a file is no error of the user's: what the plug-ins say
    // of files they cannot read is not shown.
    UT_ErrorList errors;
    UT_ErrorMgr *errorMgr = UT_ErrorMgr::get();
    if (errorMgr)
        errorMgr->pushErrorList(&errors);
    PI_CurveIDList ids;
    const char *manager = fileManager->getName() ? fileManager->getName() : "filemanager";
    PI_CurveIO *io = mgr->openCurveIO(file, &ids, manager, nullptr);
    if (io && io->isOpen())
    {
        for (int i = 0; i < ids.size(); ++i)
            myFileNames.emplace_back(ids.get(i));
        io->close();
    }
    // Deleted whether or not it opened, and before the error list is popped, so that errors raised
    // on closing are caught as well.
    delete io;
    if (errorMgr)
        errorMgr->popErrorList();
    fpiDeleteMetadata(file);
}
