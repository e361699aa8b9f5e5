/*
 * Keeps absolute directory paths as text, runs file-system calls on them and finds the
 * process-wide locations. setPath cuts its text at each '/' and applyComponent folds the pieces in
 * one by one, so ".." is worked out on the text alone, without asking the file system about links.
 * start fills in the program's path and the two directories above it, the search path and
 * temporary directory are found when first asked for, and stop empties all of them. These strings
 * are filled without a lock, so the first calls belong before other threads use them.
 */
#include "OS_Directory.h"

#include "OS_Env.h"
#include "OS_Printf.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty means not known in all five strings; textOrNull turns that into null for callers.
UT_CharString theProgramPath;
UT_CharString theProgramDirectory;
UT_CharString theInstallDirectory;
UT_CharString theSystemPath;
UT_CharString theTempDirectory;

bool
isDirectory(const char *path)
{
    struct stat st;
    // stat follows links, so a link to a directory counts as one.
    return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

const char *
textOrNull(const UT_CharString &s)
{
    return s.isEmpty() ? nullptr : s.buffer();
}

// The absolute, link-free path of a file, or false.
bool
resolve(const char *path, UT_CharString &out)
{
    // Given a null buffer, realpath allocates the result, which must be freed here. It fails when
    // the file does not exist, and out is then left alone.
    char *real = realpath(path, nullptr);
    if (!real)
        return false;
    out = real;
    free(real);
    return true;
}

} // namespace

OS_Directory::OS_Directory()
    : myPath("/")
{
}

OS_Directory::OS_Directory(const char *path)
    : myPath("/")
{
    // The path is already "/", so a relative text is applied from the root, not from the current
    // directory: "usr/lib" gives "/usr/lib".
    setPath(path);
}

OS_Directory::OS_Directory(const OS_Directory &other)
    : myPath(other.myPath)
{
}

OS_Directory &
OS_Directory::operator=(const OS_Directory &other)
{
    myPath = other.myPath;
    return *this;
}

void
OS_Directory::applyComponent(const char *name, int length)
{
    // Doubled and trailing slashes arrive as empty components; dropping them and "." turns
    // "/a//b/./c/" into "/a/b/c".
    if (length == 0 || (length == 1 && name[0] == '.'))
        return;
    if (length == 2 && name[0] == '.' && name[1] == '.')
    {
        // "/usr/lib" has its last slash at 4 and becomes "/usr"; "/usr" has it at 0 and becomes
        // "/", and the root stays the root.
        int slash = myPath.findLastChar('/');
        if (slash <= 0)
            myPath = "/";
        else
            myPath.erase(slash, myPath.length() - slash);
        return;
    }
    // Only the root ends in '/', so this check keeps a name added to it from becoming "//usr".
    if (*myPath.last() != '/')
        myPath.append('/');
    myPath.append(name, length);
}

void
OS_Directory::setPath(const char *path)
{
    if (!path)
        return;
    if (*path == '/')
        myPath = "/";
    const char *p = path;
    while (*p)
    {
        const char *slash = strchr(p, '/');
        int length = slash ? int(slash - p) : int(strlen(p));
        applyComponent(p, length);
        p += length;
        if (*p == '/')
            ++p;
    }
}

void
OS_Directory::makePath(const char *name, UT_CharString &out) const
{
    // For the root this gives "//name", which Linux takes as "/name".
    out = myPath;
    out.append('/');
    out.append(name);
}

bool
OS_Directory::exists()
{
    myError = "";
    return isDirectory(myPath.buffer());
}

bool
OS_Directory::create()
{
    myError = "";
    if (isDirectory(myPath.buffer()))
        return true;

    // Missing parents are made first, by recursion: with only "/a" present, creating "/a/b/c"
    // makes "/a/b" and then "/a/b/c".
    OS_Directory parent(*this);
    parent.applyComponent("..", 2);
    if (!parent.exists())
    {
        // The root is its own parent, so equal paths mean there is nothing further up to create
        // and the recursion must end.
        if (parent.myPath.compare(myPath) == 0)
            return false;
        if (!parent.create())
            return false;
    }

    // The process's umask takes permissions away from 0777.
    if (mkdir(myPath.buffer(), 0777) != 0)
    {
        // errno is saved first because the calls that follow may change it.
        int err = errno;
        // Someone else may have made it meanwhile.
        if (err == EEXIST && isDirectory(myPath.buffer()))
            return true;
        myError = "Could not make directory '";
        myError.append(myPath);
        myError.append("': ");
        myError.append(strerror(err));
        return false;
    }
    return true;
}

bool
OS_Directory::remove()
{
    if (rmdir(myPath.buffer()) != 0)
    {
        int err = errno;
        myError = "Could not remove directory '";
        myError.append(myPath);
        myError.append("': ");
        myError.append(strerror(err));
        return false;
    }
    return true;
}

bool
OS_Directory::removeFile(const char *name)
{
    UT_CharString file;
    makePath(name, file);
    // unlink removes a link itself, not the file it points to, and does not remove directories.
    if (unlink(file.buffer()) != 0)
    {
        int err = errno;
        myError = "Could not remove file '";
        myError.append(file);
        myError.append("': ");
        myError.append(strerror(err));
        return false;
    }
    return true;
}

bool
OS_Directory::getEntries(std::vector<UT_CharString> &files,
                         std::vector<UT_CharString> &directories,
                         bool includeHidden)
{
    myError = "";
    DIR *dir = opendir(myPath.buffer());
    if (!dir)
        return false;
    UT_CharString full;
    while (struct dirent *entry = readdir(dir))
    {
        const char *name = entry->d_name;
        if (strcmp(name, ".") == 0)
            continue;
        if (includeHidden ? strcmp(name, "..") == 0 : name[0] == '.')
            continue;
        makePath(name, full);
        struct stat st;
        // stat follows links: a link to a directory is listed with the directories, while a
        // dangling link, or an entry deleted since it was read, is left out.
        if (stat(full.buffer(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            directories.emplace_back(name);
        else
            files.emplace_back(name);
    }
    closedir(dir);
    return true;
}

bool
OS_Directory::start(const char *argv0)
{
    // Cleared first, so that a failed start leaves no locations from an earlier one.
    theProgramPath = "";
    theProgramDirectory = "";
    theInstallDirectory = "";
    if (!argv0 || !*argv0)
        return false;

    // A name with a '/' names the file itself. A bare name was found by
    // the shell in the search path, so it is searched there too rather
    // than taken from the current directory.
    if (strchr(argv0, '/'))
        resolve(argv0, theProgramPath);
    else
    {
        const char *list = getSystemPath();
        while (list && *list)
        {
            const char *colon = strchr(list, ':');
            int length = colon ? int(colon - list) : int(strlen(list));
            if (length == 0)
                break;
            UT_CharString candidate(list, length);
            if (*candidate.last() != '/')
                candidate.append('/');
            candidate.append(argv0);
            struct stat st;
            // lstat tells a plain file from a link. A plain file's path is kept as built, but a
            // link is resolved, so that the directories come from where the program really lies. A
            // directory or dangling link of that name lets the search go on.
            if (lstat(candidate.buffer(), &st) == 0)
            {
                if (S_ISREG(st.st_mode))
                {
                    theProgramPath = candidate;
                    break;
                }
                if (S_ISLNK(st.st_mode) && resolve(candidate.buffer(), theProgramPath))
                    break;
            }
            if (!colon)
                break;
            list = colon + 1;
        }
    }

    if (theProgramPath.isEmpty())
        return false;
    // The object holds a file's path here, so the first ".." only drops the file name:
    // "/opt/app/bin/tool" gives "/opt/app/bin" as program directory and "/opt/app" as install
    // directory.
    OS_Directory dir(theProgramPath.buffer());
    dir.setPath("..");
    theProgramDirectory = dir.myPath;
    dir.setPath("..");
    theInstallDirectory = dir.myPath;
    return true;
}

void
OS_Directory::stop()
{
    theProgramPath = "";
    theProgramDirectory = "";
    theInstallDirectory = "";
    theSystemPath = "";
    theTempDirectory = "";
}

const char *
OS_Directory::getProgramPath()
{
    return textOrNull(theProgramPath);
}

const char *
OS_Directory::getProgramDirectory()
{
    return textOrNull(theProgramDirectory);
}

const char *
OS_Directory::getInstallDirectory()
{
    return textOrNull(theInstallDirectory);
}

const char *
OS_Directory::getSystemPath()
{
    // Empty means not fetched yet, so the first call after stop reads the environment again.
    if (theSystemPath.isEmpty())
    {
        OS_Env *env = OS_Env::get();
        if (!env || !env->getString("PATH", theSystemPath))
            theSystemPath = "/bin:/usr/bin";
    }
    return theSystemPath.buffer();
}

const char *
OS_Directory::getTempDirectory()
{
    if (theTempDirectory.isEmpty())
    {
        static const char *const theVariables[] = {"VONK_TMPDIR", "TMPDIR", "TEMP", "TMP"};
        bool found = false;
        if (OS_Env *env = OS_Env::get())
        {
            // The order is the priority. A variable's value is taken as it stands; only the
            // built-in choices below are checked to be directories.
            for (const char *name : theVariables)
                if (env->getString(name, theTempDirectory))
                {
                    found = true;
                    break;
                }
        }
        if (!found)
        {
            if (isDirectory("/usr/tmp"))
                theTempDirectory = "/usr/tmp";
            else if (isDirectory("/tmp"))
                theTempDirectory = "/tmp";
            else
                OSprintf("Unable to determine a valid temporary directory\n");
        }
    }
    return textOrNull(theTempDirectory);
}

void
OS_Directory::replaceListSeparator(UT_CharString &list, char separator)
{
    // One character replaces another in place, so the length stays the same: with ';',
    // "/bin:/usr/bin" becomes "/bin;/usr/bin".
    for (int i = 0; i < list.length(); ++i)
        if (list[i] == ':')
            list[i] = separator;
}
