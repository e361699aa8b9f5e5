/*
 * Keeps one program-wide hook for error texts, turning null text into an empty string before the
 * hook or the printing gets it.
 */
#include "COPUI_ErrorDialog.h"

#include "OS_Printf.h"

namespace {
COPUI_ErrorDialog::Hook theHook = nullptr;
}

void
COPUI_ErrorDialog::show(int severity, const char *text)
{
    if (!text)
        text = "";
    if (theHook)
        theHook(severity, text);
    else
        OSprintf("%s\n", text);
}

COPUI_ErrorDialog::Hook
COPUI_ErrorDialog::setHook(Hook hook)
{
    Hook previous = theHook;
    theHook = hook;
    return previous;
}
