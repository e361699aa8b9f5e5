/*
 * Writes project files with plain system calls, works out the plug-in and preference paths, and
 * groups image names into frame sequences. create and createTemporary make a record and hand out
 * its address as the file handle; write and close find it again through the shared list
 * theLocalFiles. A new project file is written under a unique name and gets its real name in
 * close, which also deletes the record, so the handle ends there. For sequences, sorted neighbours
 * are paired by makesPair and further names are added by extends.
 */
#include "VONK_FileLayer.h"

#include "OS_Directory.h"
#include "OS_Env.h"
#include "OS_File.h"
#include "OS_Tag.h"
#include "PI_HostFunctions.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A project file written with plain file-system calls. Its handle is the
// address of the record, so that script commands receive it in place of an
// open file of the file layer.
struct LocalFile
{
    int fd = -1;
    UT_CharString writePath; // the file being written
    UT_CharString target;    // the name it takes on close; empty: none
};

std::vector<LocalFile *> theLocalFiles;

LocalFile *
findLocal(PI_OpenFile *file)
{
    for (LocalFile *local : theLocalFiles)
        if (reinterpret_cast<PI_OpenFile *>(local) == file)
            return local;
    return nullptr;
}

PI_OpenFile *
addLocal(LocalFile *local)
{
    theLocalFiles.push_back(local);
    return reinterpret_cast<PI_OpenFile *>(local);
}

void
forgetLocal(LocalFile *local)
{
    theLocalFiles.erase(std::remove(theLocalFiles.begin(), theLocalFiles.end(), local),
                        theLocalFiles.end());
    delete local;
}

// Gives the new file the target's name without ever replacing a file of
// that name: an atomic no-replace rename, or a hard link where the file
// system has no such rename.
bool
publish(const char *from, const char *to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS mean that the file system or kernel lacks this rename, and just these go
    // on to the hard link. Any other errno, such as EEXIST, is left for close to read.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link fails with EEXIST when the name is taken, so this way does not replace a file either.
    if (link(from, to) != 0)
        return false;
    unlink(from);
    return true;
}

// The non-empty entries of a path list separated by ":" or "|".
void
splitPath(const char *text, std::vector<UT_CharString> &entries)
{
    std::string list = text ? text : "";
    std::replace(list.begin(), list.end(), ':', '|');
    size_t from = 0;
    while (from < list.size())
    {
        size_t bar = list.find('|', from);
        if (bar == std::string::npos)
            bar = list.size();
        // For "/a::/b" the list becomes "/a||/b"; the empty piece between the bars is dropped and
        // the entries are "/a" and "/b".
        if (bar > from)
            entries.emplace_back(list.substr(from, bar - from).c_str());
        from = bar + 1;
    }
}

void
addSharedObjects(const char *directory, PI_PluginMgr::FileList &files)
{
    OS_Directory dir(directory);
    std::vector<UT_CharString> names, subdirectories;
    if (!dir.exists() || !dir.getEntries(names, subdirectories, false))
        return;
    std::sort(names.begin(), names.end(),
              [](const UT_CharString &a, const UT_CharString &b) { return a.compare(b) < 0; });
    for (const UT_CharString &name : names)
    {
        int n = name.length();
        if (n > 3 && strcmp(name.buffer() + n - 3, ".so") == 0)
        {
            UT_CharString path;
            dir.makePath(name.buffer(), path);
            files.push_back(path);
        }
    }
}

//---------------------------------------------------------------------------
// Sequences.

struct Sequence
{
    std::string pattern;
    size_t prefixLength = 0;
    std::string suffix;
    int start = 0;
    int end = -1;
    // The widest gap met while the range grew: frames 1, 2 and 5 give 3.
    int increment = 0;
};

size_t
digitRun(const char *text, size_t at)
{
    size_t n = 0;
    while (isdigit(static_cast<unsigned char>(text[at + n])))
        ++n;
    return n;
}

// Two names make a sequence when they differ only in the first run of
// digits whose text differs (equal runs, such as a take number, are passed).
bool
makesPair(const char *x, const char *y, Sequence &seq)
{
    size_t i = 0;
    for (;;)
    {
        while (x[i] && !isdigit(static_cast<unsigned char>(x[i])))
        {
            if (x[i] != y[i])
                return false;
            ++i;
        }
        if (!x[i] || !isdigit(static_cast<unsigned char>(y[i])))
            return false;
        size_t nx = digitRun(x, i), ny = digitRun(y, i);
        std::string rx(x + i, nx), ry(y + i, ny);
        if (rx == ry)
        {
            i += nx;
            continue;
        }
        int a, b;
        if (!UTparseInt(rx.c_str(), &a) || !UTparseInt(ry.c_str(), &b))
            return false;
        if (strcmp(x + i + nx, y + i + ny) != 0)
            return false;
        // Nothing in seq is touched before the names are known to pair, and from here it is set
        // completely, so the caller can reuse one record. For "v2_img.0009.tif" and
        // "v2_img.0010.tif" the equal "2" is passed and the pattern becomes "v2_img.$F4.tif".
        seq.suffix = x + i + nx;
        seq.prefixLength = i;
        // A letter right after the number would be read as part of the variable's name, so the
        // variable gets braces: "a1x.tif" and "a2x.tif" give "a${F}x.tif".
        bool braced = isalnum(static_cast<unsigned char>(seq.suffix[0])) != 0;
        seq.pattern.assign(x, i);
        seq.pattern += braced ? "${F" : "$F";
        // The width comes from the first name: "0009" gives "$F4", while "9" or a single "0" gives
        // "$F".
        if (rx[0] == '0' && rx.size() > 1)
            seq.pattern += std::to_string(rx.size());
        if (braced)
            seq.pattern += '}';
        seq.pattern += seq.suffix;
        seq.start = std::min(a, b);
        seq.end = std::max(a, b);
        seq.increment = seq.end - seq.start;
        return true;
    }
}

// A name joins when the text before and after its digits equals that of the sequence. A frame
// outside the range widens it; one inside it, a repeated name included, joins without changing
// anything.
bool
extends(Sequence &seq, const char *name)
{
    size_t n = strlen(name);
    if (n <= seq.prefixLength || seq.pattern.compare(0, seq.prefixLength, name, seq.prefixLength) != 0)
        return false;
    size_t run = digitRun(name, seq.prefixLength);
    int frame;
    if (run == 0 || !UTparseInt(std::string(name + seq.prefixLength, run).c_str(), &frame))
        return false;
    if (seq.suffix != name + seq.prefixLength + run)
        return false;
    if (frame < seq.start)
    {
        seq.increment = std::max(seq.increment, seq.start - frame);
        seq.start = frame;
    }
    if (frame > seq.end)
    {
        seq.increment = std::max(seq.increment, frame - seq.end);
        seq.end = frame;
    }
    return true;
}
} // namespace

const char *
VONK_FileLayer::getTempDirectory()
{
    return OS_Directory::getTempDirectory();
}

void
VONK_FileLayer::getPreferencePath(std::vector<UT_CharString> &entries)
{
    entries.clear();
    UT_CharString path;
    OS_Env *env = OS_Env::get();
    if (!env || !env->getString("VONK_PREFERENCES_PATH", path))
    {
        if (!OSgetUserDirectory(path, "Preferences"))
            return;
    }
    splitPath(path.buffer(), entries);
}

void
VONK_FileLayer::findPluginFiles(PI_PluginMgr::FileList &files)
{
    files.clear();
    UT_CharString path;
    OS_Env *env = OS_Env::get();
    if (!env || !env->getString("VONK_PLUGIN_PATH", path))
    {
        const char *install = OS_Directory::getInstallDirectory();
        if (!install)
            return;
        path = install;
        path.append("/plugIns");
    }
    std::vector<UT_CharString> entries;
    splitPath(path.buffer(), entries);
    // Relative entries are skipped, so the search does not depend on the working directory.
    for (const UT_CharString &entry : entries)
        if (entry.buffer()[0] == '/')
            addSharedObjects(entry.buffer(), files);
}

bool
VONK_FileLayer::fileExists(const char *path)
{
    struct stat st;
    return path && *path && lstat(path, &st) == 0;
}

PI_OpenFile *
VONK_FileLayer::create(const char *path)
{
    if (!path || !*path)
        return nullptr;
    std::string target = path;
    size_t slash = target.rfind('/');
    std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (directory.empty())
        directory = "/";
    if (directory.back() != '/')
        directory += '/';
    // The unique file is made in the target's directory because neither rename nor link can cross
    // file systems. "/a/b.vonk" gives "/a/.b.vonk.XXXXXX", and "b.vonk" gives "./.b.vonk.XXXXXX".
    std::string temp = directory + "." + base + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
    {
        UT_ErrorMgr::get()->addSystemError("%s", path);
        return nullptr;
    }
    // The file gets the permissions of any new file, not mkostemp's 0600.
    mode_t mask = umask(0);
    // umask can only be read by setting it, so the old mask is put back at once; a mask of 022
    // gives the file 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    LocalFile *local = new LocalFile;
    local->fd = fd;
    local->writePath = name.data();
    local->target = path;
    return addLocal(local);
}

PI_OpenFile *
VONK_FileLayer::createTemporary(UT_CharString &path)
{
    OS_Tag *tag = OS_Tag::get();
    int fd = tag ? tag->openTempFile("tmp", "vonk", path) : -1;
    if (fd < 0)
    {
        UT_ErrorMgr::get()->addSystemError("%s", tag ? tag->getPath() : "");
        return nullptr;
    }
    LocalFile *local = new LocalFile;
    local->fd = fd;
    local->writePath = path;
    // target stays empty, so close neither renames nor removes this file, whatever keep says.
    return addLocal(local);
}

int64_t
VONK_FileLayer::write(PI_OpenFile *file, const void *data, int64_t length)
{
    LocalFile *local = findLocal(file);
    if (!local)
        return file ? fpiWrite(file, data, length) : 0;
    if (!data || length <= 0)
        return 0;
    const char *bytes = static_cast<const char *>(data);
    int64_t done = 0;
    // A write may take only part of the data, so the loop goes on from done; an interrupted one is
    // tried again.
    while (done < length)
    {
        ssize_t n = ::write(local->fd, bytes + done, size_t(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            UT_ErrorMgr::get()->addSystemError("%s", local->writePath.buffer());
            break;
        }
        done += n;
    }
    return done;
}

bool
VONK_FileLayer::close(PI_OpenFile *file, bool keep)
{
    LocalFile *local = findLocal(file);
    if (!local)
        return false;
    bool ok = true;
    // The data is flushed before the file gets its name, so the name does not appear on content
    // that has yet to reach the disk.
    if (keep && local->fd >= 0 && fsync(local->fd) != 0)
    {
        UT_ErrorMgr::get()->addSystemError("%s", local->writePath.buffer());
        ok = false;
    }
    // ::close stands before keep and ok in the condition so that it runs whatever their values;
    // after a failed flush its own error is not reported.
    if (local->fd >= 0 && ::close(local->fd) != 0 && keep && ok)
    {
        UT_ErrorMgr::get()->addSystemError("%s", local->writePath.buffer());
        ok = false;
    }
    if (!local->target.isEmpty())
    {
        if (keep && ok && !publish(local->writePath.buffer(), local->target.buffer()))
        {
            if (errno == EEXIST)
                fpiError("Trying to create an already existing vonk file");
            else
                UT_ErrorMgr::get()->addSystemError("%s", local->target.buffer());
            ok = false;
        }
        if (!keep || !ok)
            unlink(local->writePath.buffer());
    }
    forgetLocal(local);
    // Closing without keep gives false as well, even when nothing went wrong.
    return ok && keep;
}

bool
VONK_FileLayer::checkSizeForFraction(const char *size, UT_CharString &value)
{
    value = size;
    size_t n = size ? strlen(size) : 0;
    // "0.5f" gives "0.5" and true, "10p" gives "10" and false; "5ff" is returned whole, because a
    // letter stands before the suffix.
    if (n < 2 || isalpha(static_cast<unsigned char>(size[n - 2])))
        return false;
    char last = size[n - 1];
    if (last != 'f' && last != 'F' && last != 'p' && last != 'P')
        return false;
    value = UT_CharString(size, int(n - 1));
    return last == 'f' || last == 'F';
}

bool
VONK_FileLayer::findSequences(const std::vector<const char *> &names,
                              std::vector<UT_CharString> &ids)
{
    std::vector<const char *> sorted;
    for (const char *name : names)
        if (name && *name)
            sorted.push_back(name);
    // Pairing and extending look at neighbours only, so the frames of a sequence have to be
    // brought together first. Names that compare equal keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const char *a, const char *b) {
        return UTcompareNaturalNoCase(a, b) < 0;
    });

    Sequence current;
    bool active = false;
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        if (active)
        {
            if (extends(current, sorted[i]))
                continue;
            // The name that ended the sequence is not used up: it goes on below and may start the
            // next one. For a.1, a.2, a.3 and b this emits "a.$F" on reaching b, then b itself.
            ids.emplace_back(current.pattern.c_str());
            active = false;
        }
        if (i + 1 < sorted.size() && makesPair(sorted[i], sorted[i + 1], current))
        {
            active = true;
            ++i;
            continue;
        }
        ids.emplace_back(sorted[i]);
    }
    if (active)
        ids.emplace_back(current.pattern.c_str());
    return true;
}
