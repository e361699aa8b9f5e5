#ifndef VONK_BuiltIns_h
#define VONK_BuiltIns_h

#include "vonk_plugin.h"

// The script commands built into the front end: 32 script-option
// descriptors, registered with the plug-in manager like those of plug-ins.
// Each command writes one node (two for a command with a second image) into
// the open project file and hands out the new node's name.
class VONK_BuiltIns
{
public:
    // Registers the commands in their order; false at the first failure.
    static bool start();
    // Unregisters every command that is registered.
    static void stop();
    // Makes a registration record of the descriptor and registers it.
    static bool registerOption(const CPI_ScriptOptionInfo &descriptor);

    static int count();
    // The name of command i in registration order, null out of range.
    static const char *getName(int i);
    static const CPI_ScriptOptionInfo *getDescriptor(int i);
};

#endif
