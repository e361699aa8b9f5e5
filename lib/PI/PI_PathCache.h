#ifndef PI_PathCache_h
#define PI_PathCache_h

#include "PI_PluginMgr.h"
#include "PREF_Cache.h"
#include "UT_CharString.h"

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
    // Before a program makes its temporary directory in TEMP_DIR: when the
    // folder is not there, the system's temporary folder takes its place
    // (until the preference changes again), with a warning on standard
    // error naming both.
    static void checkTempDirectory();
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
    void findFiles(FileList &list, int kind, const char *pattern, Filter filter,
                   bool recursive);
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
                 Filter filter, bool recursive, OpenDirectories &open);

    UT_CharString myTempDirectory;
    std::vector<UT_CharString> myPreferencePath;
    std::vector<UT_CharString> mySearchPaths[8];
};

#endif
