#ifndef PI_FileMgr_h
#define PI_FileMgr_h

#include "UT_CharString.h"
#include "vonk_plugin.h"

class PI_FileIDList;
class PI_FileIDSeqList;
class PI_Metadata;
class PI_PluginFM;

// A handle on a file manager found by name, through which every subsystem
// names files: listing directories, joining, splitting and normalising
// paths, making and removing directories, and the metadata with which a
// file is opened. Each operation uses the plug-in's callback, and the
// built-in file manager's where the plug-in has none; a name that no file
// manager has gets the built-in rules alone.
//
// Made on the stack around one use; it holds no open resources.
class PI_FileMgr
{
public:
    // Prints "File Manager Plugin '%s' doesn't exist or is invalid\n" for a
    // name no file manager has.
    explicit PI_FileMgr(const char *name);
    ~PI_FileMgr();

    PI_FileMgr(const PI_FileMgr &) = delete;
    PI_FileMgr &operator=(const PI_FileMgr &) = delete;

    // The plug-in's name; null without a plug-in.
    const char *getName() const;
    // The manager's current directory, read when the handle was made.
    const char *getCurrentDirectory() const { return myCurrentDirectory.buffer(); }

    // Empties both lists, then lists the directory into them.
    // getListings counts the calls made through every handle.
    static unsigned long getListings();
    bool listDirectory(PI_FileIDList &directories, PI_FileIDList &files, const char *path,
                       int flags, CPI_FileFilterFunc filter);
    // Empties the sequence list (releasing its records), then fills it.
    bool findSequences(PI_FileIDSeqList &sequences, PI_FileIDList &files);
    // A new record to open the file of that name at that time (with the
    // time as "PARM_EVAL_TIME"); null when the manager gives none.
    PI_Metadata *getMetadata(const char *name, float time);

    // The normalised path, or the path itself when it needs no change.
    void cleanPath(UT_CharString &result, const char *path);
    // On success both parts (an absent part is empty); unchanged otherwise.
    bool splitPath(UT_CharString &directory, UT_CharString &file, const char *path);
    // The name under the directory, normalised. An empty directory gives
    // the name; an empty name the directory; both empty give false with the
    // result only normalised.
    bool makePath(UT_CharString &result, const char *directory, const char *name);
    // The outputs are set only on success.
    bool getExtension(UT_CharString &extension, const char *path);
    bool setExtension(UT_CharString &result, const char *path, const char *extension,
                      bool replace);
    // A new record of the file's size, kind and modification time; null
    // when it does not exist.
    PI_Metadata *getFileInfo(const char *path);
    // The device that opens this manager's files.
    const char *getDeviceName();

    // Makes the directory at the path or, when the path names a file
    // (isDirectory false), the directory that holds it.
    bool makeDirectory(const char *path, bool createParents, bool isDirectory);
    bool removeDirectory(const char *path);
    bool removeFile(const char *path);
    // These two need the plug-in's own callback; false without it.
    bool renameFile(const char *oldPath, const char *newPath);
    bool makeTempName(const char *path, UT_CharString &result);

    // Whether the plug-in itself has these callbacks.
    bool canMakeDirectory() const;
    bool canRename() const;
    bool canMakeTempName() const;

private:
    // The callback of the plug-in when it has one, else the built-in's,
    // with the private data that goes with it.
    template <typename Callback>
    Callback pick(Callback CPI_FileManagerInfo::*member, void *&data) const;
    // Takes over a text the manager made (may be null).
    static void take(char *text, UT_CharString &out);

    PI_PluginFM *myRecord = nullptr;
    const CPI_FileManagerInfo *myCallbacks = nullptr;
    const CPI_FileManagerInfo *myBuiltIn = nullptr;
    void *myData = nullptr;
    void *myBuiltInData = nullptr;
    UT_CharString myCurrentDirectory;
};

#endif
