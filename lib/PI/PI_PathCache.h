#ifndef PI_PathCache_h
#define PI_PathCache_h

#include "PI_PluginMgr.h"
#include "PREF_Cache.h"
#include "UT_CharString.h"

#include <cstdint>
#include <vector>

// The search paths and the scratch directory of the system: a preference
// cache over "User Interface/File Paths" that keeps the temporary directory
// and eight search paths ready split, plus the preference-file path that
// comes from the environment alone. It answers where the file of a name
// and kind is, and which files of a kind match a pattern. Every search goes
// through the built-in "filemanager".
//
// Used on the main thread only.
class PI_PathCache : public PREF_Cache
{
public:
    enum Kind
    {
        PREFERENCE_PATH = 0,
        THEME_PATH = 1,
        LAYOUT_PATH = 2,
        HELP_PATH = 3,
        PLUGIN_PATH = 4,
        PRESET_PATH = 5,
        CUSTOMNODE_PATH = 6,
        SYSTEM_PATH = 7,
        FONT_PATH = 8
    };
    enum DirectoryKind
    {
        TEMP_DIR = 0
    };

    // Full paths, in search order; what plug-in loading takes.
    typedef PI_PluginMgr::FileList FileList;
    // Whether a candidate (its full path) is wanted.
    typedef bool (*Filter)(const char *path);

    // Declares the preferences with their defaults (from the environment,
    // else the per-user directories, made when missing) and creates the
    // cache; true when it was created.
    static bool start();
    static void stop();
    // Null before start and after stop.
    static PI_PathCache *get();

    ~PI_PathCache() override;

    // Re-reads the temporary directory and the eight search paths.
    void prefChanged() override;

    // The temporary directory for TEMP_DIR, else null.
    const char *getDirectory(int kind) const;
    // A folder the program's temporary directory may be made in, and what
    // named it: a text such as "the variable TMPDIR", empty for the
    // system's own temporary folders.
    struct TempFolder
    {
        UT_CharString path;
        UT_CharString source;
    };
    typedef std::vector<TempFolder> TempFolders;
    // The folders to try, in order: the "Temporary Directory" preference
    // (its variables expanded) when it is not what the environment gave,
    // then each of VONK_TMPDIR, TMPDIR, TEMP and TMP that is set and not
    // empty, then /usr/tmp and /tmp when they are folders. A folder named
    // twice is tried once, under its first name.
    static TempFolders tempFolders();
    // Makes the program's temporary directory (the tag's, OS_Tag) in the
    // first of the folders that can hold it; when that is not the
    // preference's folder it stands in for it (until the preference
    // changes again). A folder that does not exist, is no folder or cannot
    // be written to does not stop the program: each one passed over is
    // told on standard error with what named it and the folder used
    // instead. False when no folder can hold it, with a report on standard
    // output that names each folder and why it failed.
    static bool startTempDirectory(const TempFolders &folders, uint64_t tag, const char *prefix);
    static bool startTempDirectory(uint64_t tag, const char *prefix);
    // True when the kind's path has at least one entry.
    bool hasSearchPath(int kind) const;
    // The first file that answers the name, searching the kind's entries
    // first to last (findPath: last to first); empty when none does. An
    // absolute name that exists is its own answer; a relative one is only
    // looked for in the search path.
    void findFile(UT_CharString &result, int kind, const char *name);
    void findPath(UT_CharString &result, int kind, const char *name);
    // Every file that answers the pattern in every entry of the kind, in
    // entry order; with recursive set, the files below each entry's
    // sub-directories follow that entry's own files, depth first, never
    // going into a directory that is already being searched.
    // A folder of a search that could not be listed, and the system's
    // reason ("Permission denied").
    struct Unreadable
    {
        UT_CharString path;
        UT_CharString reason;
    };
    typedef std::vector<Unreadable> UnreadableList;
    // With unreadable given, each folder that could not be listed is added
    // to it once.
    void findFiles(FileList &list, int kind, const char *pattern, Filter filter,
                   bool recursive, UnreadableList *unreadable = nullptr);
    // The plug-in files ("*.so", absolute entries only, sub-folders
    // included) in search order. Each folder of the search that cannot be
    // read is told once, as a warning on the current error list (printed
    // when there is none), and the search goes on without it.
    void findPlugins(FileList &list);
    // As findFiles without recursion, keeping one path per file name: a
    // later entry's file replaces an earlier one of the same name in place.
    void findUniqueFiles(FileList &list, int kind, const char *pattern, Filter filter);
    // The files below one directory, as findFiles collects them there.
    void findFilesInDirectory(FileList &list, const char *directory, const char *pattern,
                              Filter filter, bool recursive);
    // Replaces the element whose file name is name by path, or appends it.
    static void addUniqueFile(FileList &list, const char *path, const char *name);

    // The entries of a kind; null for a number that names no list.
    const std::vector<UT_CharString> *getSearchPath(int kind) const;

private:
    struct Pattern;

    PI_PathCache(const PREF_Template &groupTemplate, const UT_CharString &preferencePath);

    void search(UT_CharString &result, int kind, const char *name, bool lastFirst);
    bool splitPattern(const char *pattern, Pattern &out);
    // The directories being searched, by device and inode, so that a link
    // back up the tree ends the descent.
    typedef std::vector<std::pair<unsigned long, unsigned long>> OpenDirectories;
    void collect(FileList &list, const UT_CharString &base, const Pattern &pattern,
                 Filter filter, bool recursive, OpenDirectories &open,
                 UnreadableList *unreadable = nullptr);

    UT_CharString myTempDirectory;
    std::vector<UT_CharString> myPreferencePath;
    std::vector<UT_CharString> mySearchPaths[8];
};

#endif
