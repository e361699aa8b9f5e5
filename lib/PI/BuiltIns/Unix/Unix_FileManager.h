#ifndef Unix_FileManager_h
#define Unix_FileManager_h

#include "vonk_plugin.h"

// The built-in file manager "filemanager": lists directories and joins,
// splits, normalises, creates, removes and renames paths of the local file
// system with Unix rules, expanding the variables of file ids ("$HOME",
// "${NAME}", a leading "~") before it uses a path. Registered like a
// file-manager plug-in with the descriptor below; its files are opened by
// the device "filesystem".
class Unix_FileManager
{
public:
    static const CPI_FileManagerInfo &getInfo();
};

#endif
