#ifndef SI_FileBrowserPrefs_h
#define SI_FileBrowserPrefs_h

#include "PREF_Singleton.h"
#include "UT_CharString.h"

#include <vector>

class PREF_Group;
class PREF_Template;

// What the file browser remembers between uses, kept in
// "User Interface/File Browser": the file manager last browsed with,
// whether hidden files are listed and sequences compressed, and the four
// most recent directories of the general browser (browser kind 0), of the
// image browser (any other kind) and the four most recent files. The recent
// lists hold the most recent first and never the same name twice; an empty
// entry is a gap, never reported.
//
// Before the group is first read both directory lists hold the start
// directory of the last file manager and the file list is empty; every
// change of the group (the preference editor, a preference file, the
// cache's own writes) re-reads all of it.
//
// Names are stored as preference texts, so the preference file's quoting
// brings back quotes, blanks and UTF-8 bytes as they were. One instance,
// between start and stop. Main thread only.
class SI_FileBrowserPrefs : public PREF_Singleton<SI_FileBrowserPrefs>
{
public:
    // True when the instance was made (false when it already exists).
    static bool start();

    ~SI_FileBrowserPrefs() override;

    // Re-reads the group; each list then holds exactly four entries.
    void prefChanged() override;

    // Each setter stores the field, then writes its one key (a change of
    // its own for the group's listeners); without the group only the field.
    void setFileManager(const char *name);
    const char *getFileManager() const { return myFileManager.buffer() ? myFileManager.buffer() : ""; }
    void setShowHidden(bool show);
    bool getShowHidden() const { return myShowHidden; }
    void setCompressFileList(bool compress);
    bool getCompressFileList() const { return myCompressFileList; }

    // Moves or puts the path at the front of the kind's list, dropping the
    // oldest past four, and writes the list back in one bloc.
    void addRecentDirectory(int browserKind, const char *path);
    // The number of non-empty entries.
    int getNumRecentDirectories(int browserKind) const;
    // Null out of range and for an empty entry.
    const char *getRecentDirectory(int browserKind, int index) const;

    void addRecentFile(const char *path);
    int getNumRecentFiles() const;
    const char *getRecentFile(int index) const;

    static const int theMaxRecent = 4;

private:
    typedef std::vector<UT_CharString> List;

    explicit SI_FileBrowserPrefs(const PREF_Template &groupTemplate);

    List &directories(int browserKind) { return browserKind ? myImageDirectories : myDirectories; }
    const List &directories(int browserKind) const
    {
        return browserKind ? myImageDirectories : myDirectories;
    }
    // The front-insertion shared by the three lists; keyBase is the key
    // without its number ("Last Directory ").
    void addRecent(List &list, const char *keyBase, const char *path);
    static void readList(const PREF_Group *group, const char *keyBase, List &list);
    static int countEntries(const List &list);
    static const char *entryAt(const List &list, int index);

    UT_CharString myFileManager;
    List myDirectories;
    List myImageDirectories;
    List myFiles;
    bool myShowHidden = false;
    bool myCompressFileList = true;
};

#endif
