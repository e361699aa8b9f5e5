/*
 * Answers the renderer without keeping projects: it hands out a name, opens the file only to test
 * it, then fails the load, which ends the run before any job is built.
 */
#include "VONK_ProjectStub.h"

#include "PI_FileStream.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

bool
VONK_ProjectStub::startManager(const char *)
{
    return true;
}

void
VONK_ProjectStub::stopManager()
{
}

bool
VONK_ProjectStub::newProject(UT_CharString &name)
{
    name = "project1";
    return true;
}

bool
VONK_ProjectStub::loadProject(const char *, const char *fileName, const char *fileManager)
{
    PI_FileStream stream;
    UT_ErrorList reports;
    // Open errors go to a local list so that they can be counted; it is popped before its reports
    // pass to the caller's list.
    UT_ErrorMgr::get()->pushErrorList(&reports);
    bool opened = stream.openRead(fileName, fileManager);
    UT_ErrorMgr::get()->popErrorList();
    stream.close();
    UT_ErrorMgr::get()->addErrors(reports);
    // A failed open with 0 reports adds code 13; with 1 report, nothing more.
    if (!opened && reports.getNumErrors() == 0)
        UT_ErrorMgr::get()->addCommonAbort(13, fileName);    // "No such file exists"
    if (opened)
        UT_ErrorMgr::get()->addCommonAbort(5, "Projects cannot be loaded by this build");
    return false;
}

bool
VONK_ProjectStub::findProject(const char *)
{
    return false;
}

bool
VONK_ProjectStub::addListener(const char *, const MSG_Address &)
{
    return false;
}

bool
VONK_ProjectStub::getRenderManager(const char *, MSG_Address &)
{
    return false;
}

void
VONK_ProjectStub::setRunMode(const char *, int)
{
}

bool
VONK_ProjectStub::findOutput(const char *, const char *, MSG_Address &)
{
    return false;
}
