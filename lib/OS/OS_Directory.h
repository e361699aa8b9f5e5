#ifndef OS_Directory_h
#define OS_Directory_h

#include "UT_CharString.h"

#include <vector>

// An absolute directory path with its own ".." arithmetic, and the
// file-system operations on it. The path is "/" or "/" followed by names
// joined by single '/', never with a trailing '/' except for the root.
//
// The class also keeps the process-wide locations found at start-up: the
// program, its directory, the install directory, the system search path
// and the temporary directory.
class OS_Directory
{
public:
    OS_Directory();
    explicit OS_Directory(const char *path);
    // Copies take the path only, not the error text.
    OS_Directory(const OS_Directory &other);
    OS_Directory &operator=(const OS_Directory &other);

    // A path beginning with '/' starts again from the root; any other is
    // applied relative to the current path, component by component.
    void setPath(const char *path);
    const char *getPath() const { return myPath.buffer(); }
    void getPath(UT_CharString &out) const { out = myPath; }
    // out = path + "/" + name.
    void makePath(const char *name, UT_CharString &out) const;
    const char *getError() const { return myError.isEmpty() ? nullptr : myError.buffer(); }

    // True when the path names an existing directory.
    bool exists();
    // Creates the directory and every missing parent.
    bool create();
    // Removes the (empty) directory.
    bool remove();
    // Removes the file path/name.
    bool removeFile(const char *name);
    // Appends the names of the entries, directories to one vector and
    // everything else to the other. Without includeHidden every name
    // beginning with '.' is skipped; "." and ".." are never listed.
    bool getEntries(std::vector<UT_CharString> &files,
                    std::vector<UT_CharString> &directories,
                    bool includeHidden);

    // Finds the program from argv[0]; true when its path is known.
    static bool start(const char *argv0);
    // Empties the process-wide locations.
    static void stop();
    static const char *getProgramPath();
    static const char *getProgramDirectory();
    static const char *getInstallDirectory();
    // PATH, or "/bin:/usr/bin" when it is not set; fetched once.
    static const char *getSystemPath();
    // VONK_TMPDIR, TMPDIR, TEMP, TMP (the first set one), else /usr/tmp,
    // else /tmp; null while none could be found.
    static const char *getTempDirectory();
    // Replaces every ':' of a non-empty list by the character.
    static void replaceListSeparator(UT_CharString &list, char separator);

private:
    void applyComponent(const char *name, int length);

    UT_CharString myPath;
    UT_CharString myError;
};

#endif
