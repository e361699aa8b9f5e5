#ifndef VONK_FileLayer_h
#define VONK_FileLayer_h

#include "PI_PluginMgr.h"
#include "UT_CharString.h"
#include "vonk_plugin.h"

#include <cstdint>
#include <vector>

// What the front end needs of the file layer (file managers, devices,
// search paths and file-id sequences), in one place. Until that layer is
// available these calls stand in for it with plain file-system calls:
//
// - project files are written through local handles (see create); a
//   handle that is not local goes to the plug-in interface's fpiWrite;
// - image names are grouped into sequences here;
// - the plug-in path is VONK_PLUGIN_PATH, else the install directory
//   followed by "/plugIns" (each directory on its own, without its
//   sub-directories); the preference path is VONK_PREFERENCES_PATH, else
//   the per-user directory "Preferences".
class VONK_FileLayer
{
public:
    // The directory under which the per-process temporary directory is made.
    static const char *getTempDirectory();
    // The entries of the preference path: directories whose "*.pref"
    // files are read, or such files themselves.
    static void getPreferencePath(std::vector<UT_CharString> &entries);
    // Every "*.so" file of the plug-in path, in path order.
    static void findPluginFiles(PI_PluginMgr::FileList &files);

    // True when anything (a file, a directory, a link) has that name.
    static bool fileExists(const char *path);

    // Opens a new project file of that name. What is written goes into a
    // new file of a unique name beside it, which takes the name only when
    // the file is closed with keep; an existing file of the name is never
    // replaced. Null when the file cannot be made (reported as an error).
    static PI_OpenFile *create(const char *path);
    // Opens a new file of a unique name in the per-process temporary
    // directory and gives its path. Null when none could be made.
    static PI_OpenFile *createTemporary(UT_CharString &path);
    // The count of bytes written.
    static int64_t write(PI_OpenFile *file, const void *data, int64_t length);
    // Closes a file of create or createTemporary. With keep a file of
    // create takes its name (false, with "Trying to create an already
    // existing vonk file" reported, when the name was taken meanwhile);
    // without, a file of create is removed.
    static bool close(PI_OpenFile *file, bool keep);

    // A size of at least two characters ending in "f" or "F" after a
    // character that is not a letter is a fraction (true); ending so in "p"
    // or "P" a pixel count (false); value is the size without the suffix.
    // Any other size is a pixel count taken whole.
    static bool checkSizeForFraction(const char *size, UT_CharString &value);

    // Sorts the names and groups them into sequences and single files,
    // appending one file id per group: a frame-number pattern for a
    // sequence ("img.$F4.tif" for img.0001.tif to img.0003.tif), the name
    // for a single file. False when the search could not be made.
    static bool findSequences(const std::vector<const char *> &names,
                              std::vector<UT_CharString> &ids);
};

#endif
