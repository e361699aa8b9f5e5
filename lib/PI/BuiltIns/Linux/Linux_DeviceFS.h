#ifndef Linux_DeviceFS_h
#define Linux_DeviceFS_h

#include "vonk_plugin.h"

#include <string>

// The built-in device "filesystem": opens, reads, writes and positions
// files of the local file system. It is registered like a device plug-in,
// with the descriptor below, and serves every file that names no other
// device.
//
// A file opened for writing alone with truncation (a whole-file save) is
// written under a new unique name beside the target and renamed over the
// target when it is closed, only when every write succeeded; otherwise the
// new file is removed and the old one stays as it was.
class Linux_DeviceFS
{
public:
    static const CPI_DeviceInfo &getInfo();
    // Six random characters of [0-9a-z] for a new unique file name.
    static std::string uniqueNamePart();
    // Marks an open whole-file save as failed: its close then removes the
    // new file and leaves the target alone. Other handles are not changed.
    static void discard(void *handle);
};

#endif
