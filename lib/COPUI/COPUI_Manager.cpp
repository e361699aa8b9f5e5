/*
 * Brings the parts of the node interface up in a fixed order, takes them down in the reverse
 * order, and manages the lifetime of project environments by counting references.
 */
#include "COPUI_Manager.h"

#include "COPUI_Action.h"
#include "COPUI_Commands.h"
#include "COPUI_CopyPaste.h"
#include "COPUI_CustomGroups.h"
#include "COPUI_Environment.h"
#include "COPUI_Looks.h"
#include "COPUI_Notify.h"

namespace {
COPUI_Manager *theManager = nullptr;
}

bool
COPUI_Manager::start()
{
    // A start while the manager exists returns false and changes nothing.
    if (theManager)
        return false;
    theManager = new COPUI_Manager;
    // The chain stops at the first step that fails, so the later ones are not run. The manager
    // object stays until stop deletes it.
    return COPUI_Action::registerType() && COPUI_Notify::registerType() &&
           COPUI_Commands::registerCommands() && COPUI_CustomGroups::start() &&
           COPUI_CopyPaste::start() && COPUI_Looks::start();
}

void
COPUI_Manager::stop()
{
    COPUI_Looks::stop();
    COPUI_CopyPaste::stop();
    COPUI_CustomGroups::stop();
    COPUI_Commands::unregisterCommands();
    COPUI_Notify::unregisterType();
    COPUI_Action::unregisterType();
    delete theManager;
    theManager = nullptr;
}

COPUI_Manager *
COPUI_Manager::get()
{
    return theManager;
}

COPUI_Environment *
COPUI_Manager::createEnvironment(const char *project)
{
    COPUI_Environment *environment = new COPUI_Environment(project);
    // An environment without a project is deleted before anyone holds a reference to it.
    if (!environment->getProject())
    {
        delete environment;
        return nullptr;
    }
    environment->incrementRefCount();
    return environment;
}

COPUI_Environment *
COPUI_Manager::refEnvironment(COPUI_Environment *environment)
{
    if (environment)
        environment->incrementRefCount();
    return environment;
}

void
COPUI_Manager::unrefEnvironment(COPUI_Environment *environment)
{
    if (!environment)
        return;
    environment->decrementRefCount();
    // After the last reference is given back the caller's pointer is dangling.
    if (environment->getRefCount() == 0)
        delete environment;
}
