#ifndef PI_BuiltIns_h
#define PI_BuiltIns_h

// The built-in file manager "filemanager" and device "filesystem", which
// serve every file no plug-in takes over, and the plug-in layer's import of
// foreign project files into the text-file reader.
class PI_BuiltIns
{
public:
    // Registers the file manager and, only when that succeeded, the
    // device; the result of the last registration made. Runs right after
    // the plug-in manager's start.
    static bool start();
    // Unregisters both.
    static void stop();
};

#endif
