/*
 * Answers questions about users, paths and disks, and replaces files without exposing a
 * half-written one. The user functions share withUser(), which looks up one entry of the user
 * database and hands it to a callback; OSgetUserDirectory() builds on OSgetUserHome(), which falls
 * back on those lookups. OSreplaceFile() writes a temporary file beside the target and renames it
 * into place, taking the mode for a new file from OSnewFileMode(). Failures come back as false,
 * and OSreplaceFile() also gives the reason.
 */
#include "OS_File.h"

#include "OS_Directory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs fn on the user-database entry of the real user or of a login name.
template <typename Fn>
bool
withUser(const char *login, Fn fn)
{
    // sysconf gives -1 when the system states no size, hence the fallback.
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    struct passwd entry;
    struct passwd *found = nullptr;
    // The strings of the entry lie in buffer, which ends with this call, so fn must take what it
    // needs before it returns.
    int rc = login ? getpwnam_r(login, &entry, buffer.data(), buffer.size(), &found)
                   : getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    // An unknown user is no error to these calls: they return 0 and leave found null, so both are
    // tested.
    if (rc != 0 || !found)
        return false;
    return fn(*found);
}

} // namespace

bool
OSgetUserName(UT_CharString &name)
{
    return withUser(nullptr, [&](const struct passwd &pw) {
        if (!pw.pw_name)
            return false;
        name = pw.pw_name;
        return true;
    });
}

bool
OSgetUserDescription(UT_CharString &text)
{
    return withUser(nullptr, [&](const struct passwd &pw) {
        if (!pw.pw_name)
            return false;
        text = pw.pw_gecos ? pw.pw_gecos : "";
        text.append(" (");
        text.append(pw.pw_name);
        text.append(")");
        return true;
    });
}

bool
OSgetHomeDirectory(const char *login, UT_CharString &home)
{
    // withUser() takes a null login to mean the real user, so null has to be refused here.
    if (!login)
        return false;
    return withUser(login, [&](const struct passwd &pw) {
        if (!pw.pw_dir || !*pw.pw_dir)
            return false;
        home = pw.pw_dir;
        return true;
    });
}

bool
OSgetUserHome(UT_CharString &home)
{
    // The home directory the user's environment names, as every program
    // takes it; the user database's entry when HOME is unset or empty.
    const char *fromEnv = getenv("HOME");
    if (fromEnv && *fromEnv)
    {
        home = fromEnv;
        return true;
    }
    UT_CharString login;
    return OSgetUserName(login) && OSgetHomeDirectory(login.buffer(), home);
}

bool
OSgetUserDirectory(UT_CharString &out, const char *subDirectory)
{
    UT_CharString home;
    if (!OSgetUserHome(home))
        return false;
    home.append("/.vonk/2.2/");
    if (subDirectory)
        home.append(subDirectory);
    // Set before the directory is made, so out holds the wanted path even when the creation fails
    // and the result is false.
    out = home;
    OS_Directory dir(out.buffer());
    dir.create();
    return dir.exists();
}

bool
OSisSuperUser()
{
    return geteuid() == 0;
}

bool
OSremoveFile(const char *path)
{
    // unlink removes a symbolic link itself, not the file it points to.
    return path && unlink(path) == 0;
}

bool
OSgetFileInfo(const char *path, OS_FileInfo &info)
{
    struct stat st;
    // stat follows symbolic links, so kind and size describe the file at the end, while hidden
    // goes by the name that was given.
    if (!path || stat(path, &st) != 0)
        return false;
    const char *slash = strrchr(path, '/');
    const char *last = slash ? slash + 1 : path;
    // "a/.b" counts as hidden and ".a/b" does not; a path ending in '/' leaves an empty last part,
    // which is not hidden.
    info.hidden = last[0] == '.';
    info.kind = S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? 1 : 2;
    info.size = int64_t(st.st_size);
    return true;
}

bool
OSgetDiskSpace(const char *path, uint64_t &total, uint64_t &free)
{
    struct statvfs fs;
    if (!path || statvfs(path, &fs) != 0)
        return false;
    // Block counts are in units of f_frsize: 1000 blocks of 4096 bytes make 4096000 bytes.
    total = uint64_t(fs.f_frsize) * uint64_t(fs.f_blocks);
    free = uint64_t(fs.f_frsize) * uint64_t(fs.f_bfree);
    return true;
}

// Writes every byte to the descriptor, going on after short writes and
// interruptions.
static bool
osWriteAll(int fd, const char *data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // After a short write of 4 out of 10 bytes, the next round writes the 6 bytes from data +
        // 4.
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool
OSreplaceFile(const char *file, const char *data, size_t size, UT_CharString &why)
{
    why.clear();
    if (!file || !*file)
    {
        why = "no file name";
        return false;
    }
    std::string target(file);
    size_t slash = target.rfind('/');
    // "a/b.txt" splits into "a/" and "b.txt", a bare "b.txt" into "./" and "b.txt", and "a/"
    // leaves no base and is refused. The temporary file goes into the same directory because
    // rename cannot move a file between file systems.
    std::string dir = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty())
    {
        why = "no file name";
        return false;
    }

    // The mode of the file it replaces; a new file gets the usual mode less
    // the process's mask.
    struct stat old;
    bool hadOld = ::stat(file, &old) == 0;

    static unsigned theCounter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        // For "a/b.txt" in process 123 the first name is "a/.b.txt.123.1". The counter goes up on
        // every attempt, so a retry tries another name.
        temp = dir + "." + base + "." + std::to_string(::getpid()) + "." +
               std::to_string(++theCounter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another attempt; other errors would come back for the
        // next name too.
        if (fd < 0 && errno != EEXIST)
        {
            why = std::strerror(errno);
            return false;
        }
    }
    if (fd < 0)
    {
        why = std::strerror(EEXIST);
        return false;
    }

    // Widened to its final mode only once the bytes are in.
    bool ok = osWriteAll(fd, data, size);
    // fchmod sets exactly these bits, as the process's mask does not apply to it; that is why
    // OSnewFileMode() has already taken the mask off.
    if (ok)
        ok = ::fchmod(fd, hadOld ? old.st_mode & 07777 : OSnewFileMode()) == 0;
    // Synced before the rename, so that after a system crash the target's name does not lead to
    // data that never reached the disk.
    if (ok)
        ok = ::fsync(fd) == 0;
    // Saved before close(), which may overwrite errno.
    int err = ok ? 0 : errno;
    // A close can report a write error late, so it too stops the rename; an earlier failure keeps
    // its own reason.
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        err = errno;
    }
    // The rename swaps the name in one step, so a reader opens either the old file or the complete
    // new one. If file is a symbolic link, the link itself is replaced; OSresolveLink() finds the
    // path behind it.
    if (ok && ::rename(temp.c_str(), file) != 0)
    {
        ok = false;
        err = errno;
    }
    if (!ok)
    {
        ::unlink(temp.c_str());
        why = std::strerror(err ? err : EIO);
    }
    return ok;
}

unsigned
OSnewFileMode()
{
    // The mask is read once: from the kernel's status page, where setting
    // it to read it back (not safe beside other threads) is not needed.
    static const unsigned mode = [] {
        unsigned mask = 022;
        bool found = false;
        if (FILE *status = std::fopen("/proc/self/status", "r"))
        {
            char line[256];
            // The value is read as octal, so "Umask: 0022" gives 022.
            while (!found && std::fgets(line, sizeof(line), status))
                found = std::sscanf(line, "Umask: %o", &mask) == 1;
            std::fclose(status);
        }
        if (!found)
        {
            // The mask can be read through umask() only by setting it, so it is put back at once.
            mask = unsigned(::umask(022));
            ::umask(mode_t(mask));
        }
        // A mask of 022 gives 0644, and 077 gives 0600.
        return 0666u & ~mask;
    }();
    return mode;
}

bool
OSresolveLink(const char *path, UT_CharString &target)
{
    if (!path || !*path)
        return false;
    std::string current = path;
    bool linked = false;
    // As many links as the system itself follows in one path.
    for (int depth = 0; depth < 40; ++depth)
    {
        struct stat st;
        // lstat looks at the link itself. A path that does not exist also ends the chain here,
        // which is how the target of a dangling link is still returned.
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        {
            if (linked)
                target = current.c_str();
            return linked;
        }
        // Some links, such as those under /proc, report size 0, so a full path length is assumed
        // for them.
        std::vector<char> text(size_t(st.st_size > 0 ? st.st_size : 4095) + 1);
        const ssize_t n = readlink(current.c_str(), text.data(), text.size() - 1);
        if (n <= 0)
            return false;
        // readlink adds no terminating null, so the length comes from n.
        std::string next(text.data(), size_t(n));
        const size_t slash = current.rfind('/');
        // Link "a/b" with the text "c" leads to "a/c". A link named without a folder needs no
        // prefix, as its text is already relative to the current directory.
        if (next[0] != '/' && slash != std::string::npos)
            next = current.substr(0, slash + 1) + next;
        current = next;
        linked = true;
    }
    // Reached after 40 links, as when two links point at each other.
    return false;
}
