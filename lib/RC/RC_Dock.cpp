#include "RC_Dock.h"

bool
RC_Dock::start()
{
    return true;
}

void
RC_Dock::stop()
{
}
