#ifndef OS_File_h
#define OS_File_h

#include "UT_CharString.h"

#include <cstddef>
#include <cstdint>

// What OSgetFileInfo tells about a path.
struct OS_FileInfo
{
    bool hidden = false;  // the last path component begins with '.'
    int kind = 0;         // 0 regular file, 1 directory, 2 anything else
    int64_t size = 0;
};

// out = home + "/.vonk/2.2/" + subDirectory, created with its parents;
// true when it exists afterwards. The home is $HOME when it is set and not
// empty, else the real user's entry of the user database. False (out
// unchanged) when neither gives a home directory.
bool OSgetUserDirectory(UT_CharString &out, const char *subDirectory);
// The login name of the real user.
bool OSgetUserName(UT_CharString &name);
// The user's full name + " (" + login name + ")".
bool OSgetUserDescription(UT_CharString &text);
// That user's home directory; false when unknown or without one.
bool OSgetHomeDirectory(const char *login, UT_CharString &home);
// The running user's home, the one rule for every path under it: $HOME when
// it is set and not empty, else the real user's entry of the user database.
// False (home unchanged) when neither gives one.
bool OSgetUserHome(UT_CharString &home);
// True when the effective user is the super-user.
bool OSisSuperUser();
bool OSremoveFile(const char *path);
// Replaces the file at path by the bytes: they go into a new file with a
// unique name in the same directory (created exclusively, never through a
// symbolic link, readable by the owner alone while it is written), which is
// renamed over the target only when everything was written and synced; a
// replaced file keeps its mode. On failure the new
// file is removed, the target is left as it was and why holds the reason.
bool OSreplaceFile(const char *path, const char *data, size_t size, UT_CharString &why);
// The mode a file created with 0666 gets under the process's mask: what a
// replacement that had no old file to copy widens to once it is written.
unsigned OSnewFileMode();
bool OSgetFileInfo(const char *path, OS_FileInfo &info);
// When the path is a symbolic link, or a chain of them, the path of the
// file the chain ends at, whether that file exists or not (a relative link
// is taken from the folder of the link): a save through a link writes and
// renames there, so that the link stays. False, and target unchanged, when
// the path is no link or the chain does not end.
bool OSresolveLink(const char *path, UT_CharString &target);
// Total and free bytes of the file system holding the path.
bool OSgetDiskSpace(const char *path, uint64_t &total, uint64_t &free);

#endif
