/*
 * Builds file names that carry the process and machine that reserved them, and reads them back.
 * reservedName writes the form and ownerOf parses it to a process id; targetOf and
 * removeDeadLeftovers both rely on that parse, so a change of layout must reach the builder, the
 * parser and the fixed offsets together. The threads of the process share one set of swept folders
 * under a lock.
 */
#include "Unix_TempNames.h"

#include "Linux_DeviceFS.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char theDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Four letters or digits from the machine's name, so that machines that
// share a folder never take each other's processes for their own.
const std::string &
hostTag()
{
    static const std::string tag = [] {
        char name[256] = {};
        if (gethostname(name, sizeof(name) - 1) != 0)
            name[0] = '\0';
        // The products wrap modulo 2 to the 32, as unsigned arithmetic allows, so one machine name
        // gives the same tag in each process.
        uint32_t hash = 2166136261u;
        for (const char *c = name; *c; ++c)
            hash = (hash ^ uint32_t((unsigned char)*c)) * 16777619u;
        std::string text;
        // Base 36 digits come out lowest first: a hash of 37 would give "1100".
        for (int i = 0; i < 4; ++i, hash /= 36)
            text += theDigits[hash % 36];
        return text;
    }();
    return tag;
}

bool
isUnique(const std::string &s, size_t at, size_t count)
{
    if (s.size() < at + count)
        return false;
    for (size_t i = at; i < at + count; ++i)
        if (!std::isdigit((unsigned char)s[i]) && !std::islower((unsigned char)s[i]))
            return false;
    return true;
}
} // namespace

std::string
Unix_TempNames::reservedName(const std::string &file)
{
    return "tmp." + Linux_DeviceFS::uniqueNamePart() + "." + std::to_string(long(getpid())) +
           "@" + hostTag() + "." + file;
}

long
Unix_TempNames::ownerOf(const std::string &name)
{
    std::string rest = name;
    // The device's temporary: "." + the reserved name + "." + six more.
    if (rest.size() > 8 && rest[0] == '.' && rest[rest.size() - 7] == '.' &&
        isUnique(rest, rest.size() - 6, 6))
        rest = rest.substr(1, rest.size() - 8);
    // "tmp." fills offsets 0 to 3, the unique part 4 to 9 and a dot 10, so the process id starts
    // at 11.
    if (rest.compare(0, 4, "tmp.") != 0 || !isUnique(rest, 4, 6) || rest.size() < 12 ||
        rest[10] != '.')
        return 0;
    size_t at = 11;
    long pid = 0;
    // The bound keeps the value below a billion, so it cannot overflow; a digit left over then
    // fails the test for "@".
    while (at < rest.size() && std::isdigit((unsigned char)rest[at]) && pid < 100000000)
        pid = pid * 10 + (rest[at++] - '0');
    if (pid <= 0 || at == 11 || rest.compare(at, 1, "@") != 0)
        return 0;
    // With "@" at offset at, the host fills the next four, a dot sits at + 5, and at least one
    // character of the file's name must follow.
    if (rest.compare(at + 1, 4, hostTag()) != 0 || rest.size() <= at + 6 || rest[at + 5] != '.')
        return 0;
    return pid;
}

std::string
Unix_TempNames::targetOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(start);
    // The prefix test leaves out the device's dotted form, which ownerOf accepts too but whose
    // offsets differ.
    if (name.compare(0, 4, "tmp.") != 0 || ownerOf(name) != long(getpid()))
        return path;
    // ownerOf has checked the form: "@", the host's four characters and
    // "." come before the file's name.
    const size_t at = name.find('@', 11);
    if (at == std::string::npos || name.size() <= at + 6)
        return path;
    return path.substr(0, start) + name.substr(at + 6);
}

void
Unix_TempNames::removeDeadLeftovers(const std::string &folder)
{
    static std::mutex theLock;
    static std::set<std::string> theSwept;
    {
        std::lock_guard<std::mutex> lock(theLock);
        // The folder is marked before the scan, so a failed opendir is not retried and a second
        // thread returns without waiting for the sweep.
        if (!theSwept.insert(folder).second)
            return;
    }
    const std::string path = folder.empty() ? std::string(".") : folder;
    DIR *dir = opendir(path.c_str());
    if (!dir)
        return;
    const long self = long(getpid());
    while (dirent *entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        const long pid = ownerOf(name);
        if (pid == 0 || pid == self)
            continue;
        // Only a process that does not exist any more: EPERM is another
        // user's live process.
        if (kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string full = path + "/" + name;
        // lstat does not follow a symbolic link, so a link fails the regular-file test and stays.
        struct stat st;
        if (lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        unlink(full.c_str());
    }
    closedir(dir);
}
