#include "OS_File.h"

#include "OS_Directory.h"

#include <cstring>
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
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    struct passwd entry;
    struct passwd *found = nullptr;
    int rc = login ? getpwnam_r(login, &entry, buffer.data(), buffer.size(), &found)
                   : getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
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
OSgetUserDirectory(UT_CharString &out, const char *subDirectory)
{
    UT_CharString login, home;
    if (!OSgetUserName(login) || !OSgetHomeDirectory(login.buffer(), home))
        return false;
    home.append("/.vonk/2.2/");
    if (subDirectory)
        home.append(subDirectory);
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
    return path && unlink(path) == 0;
}

bool
OSgetFileInfo(const char *path, OS_FileInfo &info)
{
    struct stat st;
    if (!path || stat(path, &st) != 0)
        return false;
    const char *slash = strrchr(path, '/');
    const char *last = slash ? slash + 1 : path;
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
    total = uint64_t(fs.f_frsize) * uint64_t(fs.f_blocks);
    free = uint64_t(fs.f_frsize) * uint64_t(fs.f_bfree);
    return true;
}
