#include "OS_Tag.h"

#include "OS_Printf.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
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

} // namespace

OS_Tag::OS_Tag(uint64_t tag)
    : myTag(tag)
{
}

OS_Tag::~OS_Tag()
{
    // Only a directory this tag made or checked is removed; rmdir leaves
    // it when other files are still in it.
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
    if (!theTag->makeDirectory(tempDirectory, name, why))
    {
        delete theTag;
        theTag = nullptr;
        return false;
    }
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
