/*
 * Hands type and sender to EXEC_Notify; text and origin are set later.
 */
#include "EXEC_ErrorNotify.h"

EXEC_ErrorNotify::EXEC_ErrorNotify(int type)
    : EXEC_Notify(type)
{
}

EXEC_ErrorNotify::EXEC_ErrorNotify(const MSG_Address &sender, int type)
    : EXEC_Notify(sender, type)
{
}

EXEC_ErrorNotify::~EXEC_ErrorNotify() = default;
