#ifndef PI_HostFunctions_h
#define PI_HostFunctions_h

#include "vonk_plugin.h"

// The host's side of the C plug-in interface: one declaration per host
// function, all taken from the list the plug-ins use, so that a function
// whose form differs from its table entry does not compile.
#define VONK_PI_FN(result, name, arguments) result name arguments;
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN

// The whole of an open file mapped read-only through its device, and its
// size; valid until the file is closed. Null (size 0) when the device cannot
// map it. The host's own: plug-ins read files with fpiRead.
const void *PImapFile(PI_OpenFile *file, int64_t *size);

// The table handed to every plug-in, filled from the same list.
const CPI_HostFunctions &PIgetHostFunctions();
// The name of table slot i, for 0 <= i < CPI_HOST_FUNCTION_COUNT.
const char *PIgetHostFunctionName(int slot);

#endif
