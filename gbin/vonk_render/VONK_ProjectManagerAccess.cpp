/*
 * Forwards the renderer's project calls to PJ_Manager and to the named project's render manager.
 * No project pointer is kept between calls: each call that needs a project looks it up again by
 * name, so a project that is gone gives false or no action. The manager must be started first,
 * since without it no project is found.
 */
#include "VONK_ProjectManagerAccess.h"

#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "PJ_RenderManager.h"

namespace
{
// Null stands for no manager, no name or no such project alike, so callers test one pointer.
PJ_Project *
findLoaded(const char *name)
{
    PJ_Manager *manager = PJ_Manager::get();
    return manager && name ? manager->findProject(name) : nullptr;
}
} // namespace

bool
VONK_ProjectManagerAccess::startManager(const char *networkType)
{
    return PJ_Manager::start(networkType);
}

void
VONK_ProjectManagerAccess::stopManager()
{
    PJ_Manager::stop();
}

bool
VONK_ProjectManagerAccess::newProject(UT_CharString &name)
{
    PJ_Manager *manager = PJ_Manager::get();
    return manager && manager->newProject(name, nullptr);
}

bool
VONK_ProjectManagerAccess::loadProject(const char *project, const char *fileName,
                                       const char *fileManager)
{
    // The path is set before the read and only while empty, so one already there stays; a failed
    // load does not take it back.
    PJ_Manager *manager = PJ_Manager::get();
    // The project knows its file, as one the application opens does: the
    // render must not write over it.
    if (PJ_Project *loaded = findLoaded(project))
        if (loaded->getFilePath().isEmpty())
            loaded->setFilePath(fileName);
    return manager &&
           manager->loadProject(project, fileName, fileManager, nullptr, nullptr, false);
}

bool
VONK_ProjectManagerAccess::findProject(const char *project)
{
    return findLoaded(project) != nullptr;
}

bool
VONK_ProjectManagerAccess::addListener(const char *project, const MSG_Address &listener)
{
    PJ_Project *loaded = findLoaded(project);
    if (!loaded)
        return false;
    loaded->addListener(listener);
    return true;
}

bool
VONK_ProjectManagerAccess::getRenderManager(const char *project, MSG_Address &address)
{
    PJ_Project *loaded = findLoaded(project);
    // When this returns false, the caller's address is left untouched.
    if (!loaded || !loaded->getRenderManager())
        return false;
    address = loaded->getRenderManager()->getAddress();
    return true;
}

void
VONK_ProjectManagerAccess::setRunMode(const char *project, int mode)
{
    // Without a project or render manager the mode is dropped silently.
    PJ_Project *loaded = findLoaded(project);
    if (loaded && loaded->getRenderManager())
        loaded->getRenderManager()->setRunMode(mode);
}

bool
VONK_ProjectManagerAccess::findOutput(const char *project, const char *name,
                                      MSG_Address &address)
{
    PJ_Project *loaded = findLoaded(project);
    return loaded && loaded->getRenderManager() &&
           loaded->getRenderManager()->findImageOut(name, address);
}
