#include "Unix_FileManager.h"

#include "Linux_DeviceFS.h"
#include "Unix_TempNames.h"
#include "OS_Date.h"
#include "OS_File.h"

#include "PI_FileID.h"
#include "PI_FileIDList.h"
#include "PI_HostFunctions.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// An expanded path must fit in this many characters, terminator included;
// a longer one is refused rather than cut, since a cut path names another
// file. The current directory is read into a buffer of the other size.
const size_t theNameSize = 2048;
const size_t theDirectorySize = 8192;

// A new text for the host, released with fpiFree.
char *
newText(const std::string &text)
{
    char *copy = static_cast<char *>(fpiInternalAlloc(text.size() + 1, __FILE__, __LINE__));
    if (copy)
        memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string
expandGlobal(const char *path)
{
    UT_CharString out;
    PIexpandGlobalVars(path, out);
    return out.buffer() ? out.buffer() : "";
}

// False, with the system's report, for a path too long to be used.
bool
fits(const std::string &path)
{
    if (path.size() < theNameSize)
        return true;
    fpiError(strerror(ENAMETOOLONG));
    return false;
}

bool
hasVariables(const char *path)
{
    return strchr(path, '$') || strchr(path, '~');
}

// The path with its variables expanded when it has any.
std::string
expandIfNeeded(const char *path)
{
    return hasVariables(path) ? expandGlobal(path) : std::string(path);
}

// Splits a path into its directory part (absent when the path has no
// "/") and its last component; false for an empty path and for "/".
bool
split(const std::string &path, bool &hasDirectory, std::string &directory, std::string &file)
{
    if (path.empty())
        return false;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        hasDirectory = false;
        directory.clear();
        file = path;
        return true;
    }
    if (path == "/")
        return false;
    std::string text = path;
    // A trailing "/" is not a component of its own.
    if (text.back() == '/')
        text.pop_back();
    slash = text.rfind('/');
    if (slash == std::string::npos)
    {
        // Only the trailing slash: "a/" names a in no directory.
        hasDirectory = false;
        directory.clear();
        file = text;
        return true;
    }
    hasDirectory = true;
    directory = slash == 0 ? std::string("/") : text.substr(0, slash);
    file = text.substr(slash + 1);
    return true;
}

std::string
join(const std::string &directory, const char *name)
{
    if (directory.empty())
        return name[0] == '/' ? std::string(name) : "/" + std::string(name);
    std::string out = directory;
    if (out.back() != '/' && name[0] != '/')
        out += '/';
    out += name;
    return out;
}

// The position of the "." that starts the extension of the path's last
// component, or npos: a "." in a directory name starts nothing.
size_t
extensionDot(const std::string &path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return std::string::npos;
    return dot;
}

void
reportSystemError(const char *prefix, int error)
{
    std::string text = prefix ? prefix : "";
    text += strerror(error);
    fpiError(text.c_str());
}

// "Unable to <what> '<path>' because : '<reason>'", naming the file, so
// that a failure met among many files says which one.
void
reportFileError(const char *what, const std::string &path, int error)
{
    std::string text = std::string("Unable to ") + what + " '" + path + "' because : '" +
                       strerror(error) + "'";
    fpiError(text.c_str());
}

//---------------------------------------------------------------------------
// Callbacks.

int
listDirectory(void *, PI_FileIDList *directories, PI_FileIDList *files, const char *path,
              int flags, CPI_FileFilterFunc filter)
{
    std::string dirPath = expandGlobal(path ? path : "");
    if (!fits(dirPath))
        return 0;
    DIR *dir = opendir(dirPath.c_str());
    if (!dir)
    {
        fpiError("Trying to get the contents of a non-existent directory!");
        return 0;
    }
    while (struct dirent *entry = readdir(dir))
    {
        const char *name = entry->d_name;
        if (strcmp(name, ".") == 0)
            continue;
        if (strcmp(name, "..") == 0)
        {
            if (dirPath != "/")
                fpiAddFileIDToList(directories, name);
            continue;
        }
        if ((flags & 1) && name[0] == '.')
            continue;
        std::string full = dirPath;
        if (full.empty() || full.back() != '/')
            full += '/';
        full += name;
        struct stat st;
        if (stat(full.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            fpiAddFileIDToList(directories, name);
        else if (S_ISREG(st.st_mode))
        {
            const char *dot = strrchr(name, '.');
            if (!filter || filter(name, dot ? dot + 1 : nullptr))
                fpiAddFileIDToList(files, name);
        }
    }
    closedir(dir);
    fpiSortFileIDList(directories, nullptr);
    fpiSortFileIDList(files, nullptr);
    return 1;
}

PI_Metadata *
getMetadata(void *, const char *name, float time)
{
    std::string global = expandGlobal(name ? name : "");
    UT_CharString framed;
    PIexpandFrameVars(global.c_str(), time, framed);
    PI_Metadata *metadata = fpiCreateMetadata();
    fpiSetFilename(metadata, framed.buffer() ? framed.buffer() : "");
    fpiSetDeviceName(metadata, "filesystem");
    return metadata;
}

int
findSequences(void *, PI_FileIDSeqList *sequences, PI_FileIDList *files)
{
    return fpiDefaultSeqSearch(sequences, files);
}

char *
cleanPath(void *, const char *path)
{
    if (!path || !path[0] || !path[1])
        return nullptr;
    std::string out;
    for (const char *p = path; *p; ++p)
    {
        char c = *p == '\\' ? '/' : *p;
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    if (out == path)
        return nullptr;
    return newText(out);
}

char *
makePath(void *, const char *directory, const char *name)
{
    if (!name || !*name)
        return nullptr;
    std::string dir = directory ? directory : "";
    if (strcmp(name, ".") == 0)
        return directory ? newText(dir) : nullptr;
    if (strcmp(name, "..") == 0)
    {
        bool hasDir;
        std::string dirPart, last;
        if (split(dir, hasDir, dirPart, last))
        {
            if (!last.empty() && last[0] == '$')
            {
                std::string expanded = expandGlobal(last.c_str());
                bool expHasDir;
                std::string expDir, expLast;
                if (split(expanded, expHasDir, expDir, expLast) && expHasDir)
                    return newText(dirPart + expDir);
            }
            else if (hasDir)
                return newText(dirPart);
        }
    }
    return newText(join(dir, name));
}

int
splitPath(void *, char **directory, char **file, const char *path)
{
    if (!path || !*path || !directory || !file)
        return 0;
    bool hasDir;
    std::string dir, last;
    if (!split(path, hasDir, dir, last))
        return 0;
    *directory = hasDir ? newText(dir) : nullptr;
    *file = newText(last);
    return 1;
}

int
getExtension(void *, char **extension, const char *path)
{
    if (!path || !extension)
        return 0;
    std::string text = expandIfNeeded(path);
    size_t dot = extensionDot(text);
    if (dot == std::string::npos)
        return 0;
    *extension = newText(text.substr(dot + 1));
    return 1;
}

int
setExtension(void *, char **result, const char *path, const char *extension, int replace)
{
    if (!result || !path || !extension)
        return 0;
    std::string text = path;
    if (replace)
    {
        size_t dot = extensionDot(text);
        if (dot == std::string::npos)
            return 0;
        text.resize(dot + 1);
    }
    else
        text += '.';
    text += extension;
    *result = newText(text);
    return 1;
}

// Frames below zero are written with a minus sign before the frame's
// digits ("shot.-0002.tif" for "shot.$F4.tif" at frame -2), which the
// sequence search takes for part of the name. These are the frames of all
// files that the pattern names, either sign; false when the pattern holds
// no single frame variable or names no file below frame zero.
bool
findSignedFrames(const std::string &pattern, PI_FileIDList *files, std::vector<long long> &frames)
{
    const size_t dollar = pattern.find('$');
    if (dollar == std::string::npos)
        return false;
    size_t at = dollar + 1;
    const bool braced = pattern[at] == '{';
    if (braced)
        ++at;
    if (pattern[at] != 'F')
        return false;
    ++at;
    size_t width = 0;
    while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9' && width < 1000)
        width = width * 10 + size_t(pattern[at++] - '0');
    if (braced && pattern[at++] != '}')
        return false;
    const std::string prefix = pattern.substr(0, dollar);
    const std::string suffix = pattern.substr(at);
    if (suffix.find('$') != std::string::npos)
        return false;
    bool negative = false;
    for (int i = 0; i < fpiGetFileIDListSize(files); ++i)
    {
        const char *file = fpiGetFileIDFromList(files, i);
        const size_t length = file ? strlen(file) : 0;
        if (length <= prefix.size() + suffix.size() ||
            strncmp(file, prefix.c_str(), prefix.size()) != 0 ||
            suffix.compare(0, std::string::npos, file + length - suffix.size()) != 0)
            continue;
        std::string digits(file + prefix.size(), length - prefix.size() - suffix.size());
        const bool minus = digits[0] == '-';
        if (minus)
            digits.erase(0, 1);
        // The digits of a number padded to the width: leading zeros only
        // where the padding puts them.
        bool valid = !digits.empty() && digits.size() <= 10 && digits.size() >= width &&
                     (digits.size() <= std::max<size_t>(width, 1) || digits[0] != '0');
        for (char c : digits)
            valid = valid && c >= '0' && c <= '9';
        if (!valid)
            continue;
        const long long value = std::stoll(digits);
        if (minus && value > 0 && value <= 2147483648LL)
        {
            frames.push_back(-value);
            negative = true;
        }
        else if (!minus && value <= 2147483647LL)
            frames.push_back(value);
    }
    return negative;
}

// Sets the range of a sequence record to the frames, creating the record
// when there is none. The increment is the largest step between
// neighbouring frames, as the sequence search counts it.
PI_Metadata *
setFrameRange(PI_Metadata *record, std::vector<long long> frames)
{
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    if (!record)
        record = fpiCreateMetadata();
    long long step = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        step = std::max(step, frames[i] - frames[i - 1]);
    fpiSetImageRangeStart(record, int(std::max(frames.front(), -2147483647LL - 1)));
    fpiSetImageRangeEnd(record, int(frames.back()));
    fpiSetImageRangeIncr(record, int(std::min(step, 2147483647LL)));
    return record;
}

PI_Metadata *
getFileInfo(void *, const char *path)
{
    if (!path)
        return nullptr;
    std::string name = path;
    PI_Metadata *result = nullptr;
    if (hasVariables(path))
    {
        name = expandGlobal(path);
        if (name.find('$') != std::string::npos)
        {
            // A frame variable or an unset variable: the name of a sequence.
            bool hasDir;
            std::string dir, pattern;
            if (split(name, hasDir, dir, pattern))
            {
                PI_FileIDList *dirs = fpiCreateFileIDList();
                PI_FileIDList *files = fpiCreateFileIDList();
                PI_FileIDSeqList *sequences = fpiCreateFileIDSeqList();
                if (listDirectory(nullptr, dirs, files, hasDir ? dir.c_str() : ".", 0, nullptr))
                {
                    fpiDefaultSeqSearch(sequences, files);
                    for (int i = 0; i < fpiGetFileIDSeqListSize(sequences); ++i)
                    {
                        const char *seq = fpiGetFileIDFromSeqList(sequences, i);
                        PI_Metadata *md = fpiGetMetadataFromSeqList(sequences, i);
                        if (md && seq && pattern == seq)
                        {
                            fpiDeleteMetadata(result);
                            result = fpiCloneMetadata(md);
                        }
                    }
                    std::vector<long long> frames;
                    if (findSignedFrames(pattern, files, frames))
                        result = setFrameRange(result, frames);
                }
                fpiDeleteFileIDSeqList(sequences);
                fpiDeleteFileIDList(files);
                fpiDeleteFileIDList(dirs);
            }
        }
    }
    if (result)
        return result;

    struct stat st;
    // A name too long to use names no file here.
    if (name.size() >= theNameSize || stat(name.c_str(), &st) != 0)
        return nullptr;
    PI_Metadata *metadata = fpiCreateMetadata();
    fpiSetFileSize(metadata, int64_t(st.st_size));
    fpiSetIsDir(metadata, S_ISDIR(st.st_mode) ? 1 : 0);
    fpiSetIsFile(metadata, S_ISREG(st.st_mode) ? 1 : 0);
    struct tm local;
    bool converted = OS_Date::secondsToLocal(int64_t(st.st_mtime), local);
    if (converted)
    {
        char text[128];
        if (strftime(text, sizeof(text), "%r %d-%b-%Y", &local) > 0)
            fpiSetFileLastMod(metadata, text);
        fpiSetMetaInt32(metadata, "LASTMOD_DAY", local.tm_mday);
        fpiSetMetaInt32(metadata, "LASTMOD_MONTH", local.tm_mon);
        fpiSetMetaInt32(metadata, "LASTMOD_YEAR", local.tm_year + 1900);
        fpiSetMetaInt32(metadata, "LASTMOD_HOUR", local.tm_hour);
        fpiSetMetaInt32(metadata, "LASTMOD_MINUTE", local.tm_min);
        fpiSetMetaInt32(metadata, "LASTMOD_SECONDS", local.tm_sec);
        fpiSetMetaInt32(metadata, "LASTMOD_IS_DST", local.tm_isdst);
    }
    return metadata;
}

const char *
getDeviceName()
{
    return "filesystem";
}

std::string
currentDirectory()
{
    char buffer[theDirectorySize];
    return getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
}

int
makeDirectory(void *, const char *path, int createParents)
{
    if (!path || !*path)
    {
        fpiError("Cannot create directory : Invalid directory name");
        return 0;
    }
    std::string full = expandGlobal(path);
    if (full.empty() || full[0] != '/')
        full = expandGlobal((currentDirectory() + "/" + full).c_str());
    if (full.size() > 1 && full.back() == '/')
        full.pop_back();
    if (!fits(full))
        return 0;

    struct stat st;
    if (stat(full.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
            return 1;
        fpiError("Part of hierarchy is not a directory");
        return 0;
    }
    if (errno != ENOENT || !createParents)
    {
        fpiError("Couldn't access directory in hierarchy");
        return 0;
    }
    // A directory that another process or thread made between the look
    // and the make (renders side by side writing into one place) is as
    // good as one made here.
    auto make = [](const std::string &dir) {
        if (mkdir(dir.c_str(), 0777) == 0)
            return true;
        const int why = errno;
        struct stat made;
        if (why == EEXIST && stat(dir.c_str(), &made) == 0 && S_ISDIR(made.st_mode))
            return true;
        reportSystemError("Creating directory failed because : ", why);
        return false;
    };
    bool ok = true;
    for (size_t slash = full.find('/', 1); slash != std::string::npos && ok;
         slash = full.find('/', slash + 1))
    {
        std::string prefix = full.substr(0, slash);
        if (stat(prefix.c_str(), &st) != 0)
            ok = make(prefix);
    }
    if (!make(full))
        ok = false;
    return ok ? 1 : 0;
}

int
removeDirectory(void *, const char *path)
{
    if (!path || !*path)
        return 1;
    std::string full = expandGlobal(path);
    if (!fits(full))
        return 0;
    if (rmdir(full.c_str()) != 0)
    {
        reportFileError("remove directory", full, errno);
        return 0;
    }
    return 1;
}

int
removeFile(void *, const char *path)
{
    if (!path || !*path)
        return 1;
    std::string full = expandGlobal(path);
    if (!fits(full))
        return 0;
    if (unlink(full.c_str()) != 0)
    {
        reportFileError("remove file", full, errno);
        return 0;
    }
    return 1;
}

int
renameFile(void *, const char *oldPath, const char *newPath)
{
    if (!oldPath || !*oldPath || !newPath || !*newPath)
        return 0;
    std::string from = expandGlobal(oldPath);
    std::string to = expandGlobal(newPath);
    if (!fits(from) || !fits(to))
        return 0;
    if (rename(from.c_str(), to.c_str()) != 0)
    {
        // A file written under its reserved name failed to take its place:
        // the user's file was not written (the reserved name is ours).
        if (Unix_TempNames::targetOf(from) == to)
            reportFileError("write file", to, errno);
        else
            reportFileError("rename", from + "' to '" + to, errno);
        return 0;
    }
    return 1;
}

// A new name beside the file (Unix_TempNames: "tmp.XXXXXX.<owner>.<file>"),
// reserved by creating an empty file under it exclusively (never an existing
// file, never through a symbolic link), so that no file of the user's is
// overwritten or renamed away and no two writers share a name. What killed
// processes of this machine left in the folder goes first. The reserved file takes the
// permission bits of the file when it exists: it will replace it. The
// caller renames the reserved file over the target or removes it.
char *
makeTempName(void *, const char *path)
{
    bool hasDir;
    std::string dir, file;
    if (!path || !split(path, hasDir, dir, file))
        return nullptr;
    std::string target = expandIfNeeded(path);
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string name = Unix_TempNames::reservedName(file);
        std::string temp = hasDir && !dir.empty() ? join(dir, name.c_str()) : name;
        std::string full = expandIfNeeded(temp.c_str());
        if (!fits(full))
            return nullptr;
        if (attempt == 0)
            Unix_TempNames::removeDeadLeftovers(full.substr(0, full.size() - name.size()));
        // Made the owner's alone and given the target's mode while still
        // empty: the file is never more open than the one it replaces.
        int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            // The file the user asked for, not the temporary's name.
            reportFileError("write file", target, errno);
            return nullptr;
        }
        fchmod(fd, exists ? st.st_mode & 07777 : OSnewFileMode());
        ::close(fd);
        return newText(temp);
    }
    fpiError(strerror(EEXIST));
    return nullptr;
}

char *
getCurrentDirectory()
{
    char buffer[theDirectorySize];
    return getcwd(buffer, sizeof(buffer)) ? newText(buffer) : nullptr;
}

const CPI_FileManagerInfo theInfo = {
    "filemanager",
    "Unix File Manager",
    "Tarnwick",
    "1.0",
    "manual/VONK_V2.2_Manual.html",
    nullptr,
    nullptr,
    nullptr,
    listDirectory,
    getMetadata,
    findSequences,
    cleanPath,
    makePath,
    splitPath,
    getExtension,
    setExtension,
    getFileInfo,
    getDeviceName,
    makeDirectory,
    removeDirectory,
    removeFile,
    renameFile,
    makeTempName,
    getCurrentDirectory,
};
} // namespace

const CPI_FileManagerInfo &
Unix_FileManager::getInfo()
{
    return theInfo;
}
