#include "OS_Tag.h"

#include "OS_Printf.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OS_Tag *theTag = nullptr;

// Names a 6-character counter can take before it comes round again.
constexpr long theCounterCycle = 36L * 36 * 36 * 36 * 36 * 36;

// A directory this process may keep private files in: a real directory,
// not a link, owned by the effective user, writable by nobody else.
bool
isPrivateDirectory(const char *path)
{
    struct stat st;
    if (lstat(path, &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Why a folder cannot hold the tag's directory, from the error of the call
// that failed on it.
void
setReason(UT_CharString &why, int error)
{
    switch (error)
    {
    case ENOENT:
        why = "does not exist";
        break;
    case ENOTDIR:
        why = "is not a folder";
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        why = "cannot be written to";
        break;
    default:
        why = "cannot hold a folder (";
        why.append(strerror(error));
        why.append(')');
        break;
    }
}

// The process number of a directory name of the form prefix.<digits> or
// prefix.<digits>.<six letters or digits> (the name made beside one held by
// something else); 0 for any other name.
long
directoryOwner(const char *name, const char *prefix)
{
    const size_t length = strlen(prefix);
    if (strncmp(name, prefix, length) != 0 || name[length] != '.')
        return 0;
    const char *at = name + length + 1;
    long pid = 0;
    const char *digits = at;
    while (*at >= '0' && *at <= '9')
    {
        pid = pid * 10 + (*at++ - '0');
        if (pid > INT_MAX)
            return 0;
    }
    if (at == digits || pid <= 0)
        return 0;
    if (*at == '\0')
        return pid;
    if (*at++ != '.')
        return 0;
    for (int i = 0; i < 6; ++i, ++at)
        if (!((*at >= '0' && *at <= '9') || (*at >= 'a' && *at <= 'z') ||
              (*at >= 'A' && *at <= 'Z')))
            return 0;
    return *at == '\0' ? pid : 0;
}

// Removes what the directory open as fd holds, never following a link (a
// link is removed, not what it names), and no deeper than the folders a
// program makes in its temporary directory.
void
removeContents(int fd, int depth)
{
    const int listed = dup(fd);
    if (listed < 0)
        return;
    DIR *dir = fdopendir(listed);
    if (!dir)
    {
        close(listed);
        return;
    }
    while (dirent *entry = readdir(dir))
    {
        const char *name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode))
        {
            unlinkat(fd, name, 0);
            continue;
        }
        if (depth >= 16)
            continue;
        const int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0)
            continue;
        removeContents(sub, depth + 1);
        close(sub);
        unlinkat(fd, name, AT_REMOVEDIR);
    }
    closedir(dir);
}

} // namespace

void
OS_Tag::removeStaleDirectories(const char *tempDirectory, const char *prefix, const char *own)
{
    const int folder = open(tempDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const int listed = dup(folder);
    DIR *dir = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!dir)
    {
        if (listed >= 0)
            close(listed);
        close(folder);
        return;
    }
    const long self = long(getpid());
    while (dirent *entry = readdir(dir))
    {
        const char *name = entry->d_name;
        const long pid = directoryOwner(name, prefix);
        if (pid == 0 || pid == self || strcmp(name, own) == 0)
            continue;
        // Only a process that does not exist any more: EPERM is another
        // user's live process.
        if (kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        // A real directory of this user, private as a tag makes it, the
        // same one once open; a link is never followed. One open to others
        // is not of a tag's making and is left alone.
        struct stat st, opened;
        if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != geteuid() || (st.st_mode & 077) != 0)
            continue;
        const int fd = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A program sharing a tag that is no process number holds its
        // directory locked while it runs: such a directory is in use.
        if (fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
            opened.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
        {
            removeContents(fd, 0);
            unlinkat(folder, name, AT_REMOVEDIR);
        }
        close(fd);
    }
    closedir(dir);
    close(folder);
}

bool
OS_Tag::holdDirectory()
{
    // Shared, so that the programs of one tag all hold it; a sweep of
    // another program takes it exclusively before it removes anything, and
    // a directory it removed while this waited is no longer the one named.
    const char *path = myDirectory.getPath();
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A folder whose file system keeps no locks is used all the same: a
    // sweep, which cannot lock it either, leaves such a directory alone.
    while (flock(fd, LOCK_SH) != 0 && errno == EINTR)
    {
    }
    struct stat opened, named;
    if (fstat(fd, &opened) != 0 || lstat(path, &named) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino)
    {
        close(fd);
        return false;
    }
    myLock = fd;
    return true;
}

OS_Tag::OS_Tag(uint64_t tag)
    : myTag(tag)
{
}

OS_Tag::~OS_Tag()
{
    // Only a directory this tag made or checked is removed; rmdir leaves
    // it when other files are still in it.
    if (myLock >= 0)
        close(myLock);
    if (myTag != 0 && myOwnsDirectory)
        rmdir(myDirectory.getPath());
}

bool
OS_Tag::makeDirectory(const char *tempDirectory, const char *name, UT_CharString &why)
{
    if (!tempDirectory || !*tempDirectory)
    {
        why = "is empty";
        return false;
    }
    // The folder as the directory layer takes it (a relative name from the
    // root).
    OS_Directory temp(tempDirectory);
    struct stat st;
    if (stat(temp.getPath(), &st) != 0)
    {
        setReason(why, errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode))
    {
        setReason(why, ENOTDIR);
        return false;
    }

    myDirectory = temp;
    myDirectory.setPath(name);
    OS_Directory parent(myDirectory);
    parent.setPath("..");
    if (!parent.create())
    {
        setReason(why, EACCES);
        return false;
    }

    const char *path = myDirectory.getPath();
    if (mkdir(path, 0700) != 0 && errno != EEXIST)
    {
        setReason(why, errno);
        return false;
    }
    if (!isPrivateDirectory(path))
    {
        // Something else holds the name (a link, a file, a directory of
        // another user or open to others): it is left alone, and a new
        // private directory with a random part beside the name is made, so
        // that nobody can stop a start by making the name first.
        std::string pattern = std::string(path) + ".XXXXXX";
        if (!mkdtemp(&pattern[0]))
        {
            setReason(why, errno);
            return false;
        }
        if (!isPrivateDirectory(pattern.c_str()))
        {
            why = "does not keep a private folder private";
            return false;
        }
        myDirectory = temp;
        myDirectory.setPath((std::string(name) + pattern.substr(pattern.size() - 7)).c_str());
    }
    myOwnsDirectory = true;
    return true;
}

bool
OS_Tag::tryStart(const char *tempDirectory, uint64_t tag, const char *prefix, UT_CharString &why)
{
    if (theTag)
    {
        why = "is not used: the temporary directory is made already";
        return false;
    }
    char name[64];
    snprintf(name, sizeof(name), "%.16s.%" PRIu64, prefix ? prefix : "", tag);
    theTag = new OS_Tag(tag);
    // A sweep of another program may remove the directory between its
    // making and its lock: it is made again.
    bool made = false;
    for (int tries = 0; tries < 3 && !made; ++tries)
    {
        if (!theTag->makeDirectory(tempDirectory, name, why))
        {
            delete theTag;
            theTag = nullptr;
            return false;
        }
        made = theTag->holdDirectory();
    }
    if (!made)
    {
        why = "cannot keep a folder";
        delete theTag;
        theTag = nullptr;
        return false;
    }
    // What killed programs of this user left (their directories are
    // removed with them only when they end).
    const char *path = theTag->myDirectory.getPath();
    const char *slash = strrchr(path, '/');
    const std::string folder = slash && slash != path ? std::string(path, slash) : "/";
    removeStaleDirectories(folder.c_str(), prefix ? prefix : "", slash ? slash + 1 : path);
    return true;
}

bool
OS_Tag::start(const char *tempDirectory, uint64_t tag, const char *prefix)
{
    if (theTag)
        return false;
    UT_CharString why;
    if (tryStart(tempDirectory, tag, prefix, why))
        return true;
    char name[64];
    snprintf(name, sizeof(name), "%.16s.%" PRIu64, prefix ? prefix : "", tag);
    OSprintf("Unable to create temporary directory '%s'\n", name);
    return false;
}

void
OS_Tag::stop()
{
    delete theTag;
    theTag = nullptr;
}

OS_Tag *
OS_Tag::get()
{
    return theTag;
}

void
OS_Tag::advanceCounter(char counter[7])
{
    int i = 5;
    for (;;)
    {
        char &c = counter[i];
        if (c == '9')
            c = 'a';
        else if (c == 'z')
            c = '0';
        else
            c++;
        if (c != '0')
            return;
        // Carry into the character to the left; out of the first one it
        // wraps round to the last.
        i = i > 0 ? i - 1 : 5;
    }
}

void
OS_Tag::nextName(const char *prefix, const char *extension, UT_CharString &out)
{
    // Six base-36 characters of the count, most significant first.
    uint64_t n = myCount.fetch_add(1, std::memory_order_relaxed) % uint64_t(theCounterCycle);
    char counter[7];
    counter[6] = '\0';
    for (int i = 5; i >= 0; --i, n /= 36)
    {
        unsigned digit = unsigned(n % 36);
        counter[i] = char(digit < 10 ? '0' + digit : 'a' + (digit - 10));
    }
    myDirectory.makePath(prefix ? prefix : "", out);
    out.append(counter, 6);
    if (extension)
    {
        out.append('.');
        out.append(extension);
    }
}

void
OS_Tag::makeTempPath(const char *prefix, const char *extension, UT_CharString &out)
{
    // Programs sharing the directory count from the same start, so a name
    // another one has taken is passed over.
    for (long tries = 0; tries < theCounterCycle; ++tries)
    {
        nextName(prefix, extension, out);
        struct stat st;
        if (lstat(out.buffer(), &st) != 0 && errno == ENOENT)
            return;
    }
}

int
OS_Tag::openTempFile(const char *prefix, const char *extension, UT_CharString &out)
{
    for (int tries = 0; tries < 1000; ++tries)
    {
        makeTempPath(prefix, extension, out);
        int fd = open(out.buffer(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}
