/*
 * Connects the node module to the message factory, the command manager and the error manager.
 * start works in that order and returns false at the first step that fails; stop takes the message
 * types out in reverse order and then the command.
 */
#include "OP_Start.h"

#include "CMD_Manager.h"
#include "MSG_MessageFactory.h"
#include "OP_Action.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_Query.h"
#include "OP_Return.h"
#include "UT_ErrorMgr.h"

namespace {

const char *const theCloneName = "Clone Node";
const char *const theCloneContext = "Node Creation";

} // namespace

bool
OP_Start::registerCloneCommand()
{
    CMD_Manager *cmd = CMD_Manager::get();
    return cmd && cmd->registerCommand(theCloneName, theCloneContext, 0, "op_action clonenode",
                                       false);
}

void
OP_Start::unregisterCloneCommand()
{
    // The context comes first here but the name comes first in registerCommand; both are plain
    // strings, so the compiler would not notice a swap.
    if (CMD_Manager *cmd = CMD_Manager::get())
        cmd->unregisterCommand(theCloneContext, theCloneName);
}

bool
OP_Start::start()
{
    if (!MSG_MessageFactory::addType("op_action", &OP_Action::create) ||
        !MSG_MessageFactory::addType("op_notify", &OP_Notify::create) ||
        !MSG_MessageFactory::addType("op_query", &OP_Query::create) ||
        !MSG_MessageFactory::addType("op_return", &OP_Return::create))
        return false;
    if (!registerCloneCommand())
        return false;
    // Reached only when the types and the command are in place.
    UT_ErrorMgr::registerErrorTable(OP_Error::getTypeName(), OP_Error::getFormats(),
                                    OP_Error::NUM_ERRORS);
    return true;
}

void
OP_Start::stop()
{
    MSG_MessageFactory::removeType("op_return");
    MSG_MessageFactory::removeType("op_query");
    MSG_MessageFactory::removeType("op_notify");
    MSG_MessageFactory::removeType("op_action");
    unregisterCloneCommand();
}
