/*
 * Turns a list of file paths into editable names and carries out deletes and renames on the files
 * behind them. A request names files by their short names, which are looked up among the kept
 * paths each time, so the paths must follow every move. New names are checked before the disk is
 * touched, then the deletes run, then the renames. Renames that wait for each other, such as a
 * swap, go through a temporary name, and a failed rename rolls the earlier ones back.
 */
#include "COPUI_NameFileBatch.h"

#include "SI_ErrorDialogMgr.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <sys/stat.h>

namespace {

std::vector<std::string>
texts(const std::vector<UT_CharString> &names)
{
    std::vector<std::string> out;
    // A null buffer becomes an empty string, because a std::string must not be built from null.
    for (const UT_CharString &name : names)
        out.emplace_back(name.buffer() ? name.buffer() : "");
    return out;
}

std::string
directoryOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    // The slash is kept, so a name can be appended directly: "/p/a.preset" gives "/p/". A path
    // without a slash gives an empty string, and the new path stays relative too.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool
exists(const std::string &path)
{
    struct stat info;
    // Unlike stat, lstat does not follow links, so a symbolic link whose target is gone still
    // counts as a taken name.
    return lstat(path.c_str(), &info) == 0;
}

// Moves the file without ever replacing one: the new name is linked first,
// which fails when it is taken.
bool
moveFile(const std::string &from, const std::string &to, std::string &why)
{
    // The link call tests and takes the new name in one step, whereas rename would silently
    // replace an existing file. For a moment the file has both names.
    if (link(from.c_str(), to.c_str()) != 0)
    {
        why = "'" + from + "' could not be renamed to '" + to + "': " + std::strerror(errno);
        return false;
    }
    if (unlink(from.c_str()) != 0)
    {
        why = "'" + from + "' could not be renamed: " + std::strerror(errno);
        // Drops the second name again, so that a failed move leaves the file under its old name
        // alone. The reason is built first, because this call may change errno.
        unlink(to.c_str());
        return false;
    }
    return true;
}

} // namespace

COPUI_NameFileBatch::COPUI_NameFileBatch(const char *extension, bool cutAtFirst)
    : myExtension(extension ? extension : ""), myCutAtFirst(cutAtFirst)
{
}

bool
COPUI_NameFileBatch::isSafeName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The unsigned type matters: bytes from 0x80 up, as in UTF-8 names, would be negative in a
    // signed char and be refused as control characters.
    for (unsigned char c : name)
        if (c == '/' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string
COPUI_NameFileBatch::nameOf(const std::string &path) const
{
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t cut = myCutAtFirst ? file.find(myExtension) : file.rfind('.');
    return cut == std::string::npos ? file : file.substr(0, cut);
}

std::vector<std::string>
COPUI_NameFileBatch::getNames() const
{
    std::vector<std::string> names;
    for (const std::string &path : myPaths)
        names.push_back(nameOf(path));
    return names;
}

std::string
COPUI_NameFileBatch::pathOf(const std::string &name) const
{
    // When two paths give the same name, the earlier one is used.
    for (const std::string &path : myPaths)
        if (nameOf(path) == name)
            return path;
    return std::string();
}

COPUI_NameFileBatch::Result
COPUI_NameFileBatch::apply(const std::vector<std::string> &deleted,
                           const std::vector<std::string> &oldNames,
                           const std::vector<std::string> &newNames, std::string &why)
{
    // Refused names touch nothing at all.
    for (const std::string &name : newNames)
    {
        if (!isSafeName(name))
        {
            why = "'" + name + "' is not a valid name";
            return REFUSED;
        }
    }
    for (const std::string &name : deleted)
    {
        const std::string path = pathOf(name);
        // A name without a kept path is skipped and does not count as a failure.
        if (path.empty())
            continue;
        if (!exists(path) || unlink(path.c_str()) != 0)
        {
            why = "'" + path + "' could not be removed: " + std::strerror(errno);
            // Files deleted before this one stay deleted; only renames can be put back.
            return FAILED;
        }
    }

    struct Pair
    {
        std::string from, to;  // names
    };
    std::vector<Pair> pairs;
    // Pairs go by index, and surplus entries of the longer list are ignored.
    for (size_t i = 0; i < oldNames.size() && i < newNames.size(); ++i)
        pairs.push_back({oldNames[i], newNames[i]});
    // The moves done so far, to put back on a failure.
    std::vector<std::pair<std::string, std::string>> done;
    const std::vector<std::string> before = myPaths;
    auto undo = [&] {
        myPaths = before;
        // Newest move first, because a later move may have taken a name that an earlier one freed.
        // The old names are free again only in this order.
        for (auto it = done.rbegin(); it != done.rend(); ++it)
        {
            std::string ignored;
            moveFile(it->second, it->first, ignored);
        }
    };
    // Swapping "a" and "b" gives the pairs (a, b) and (b, a). The last is taken first: "a" is
    // still the old name of a waiting pair, so the file of "b" is parked as "a.renaming1". Then
    // "a" moves to "b", and finally "a.renaming1" moves to "a".
    while (!pairs.empty())
    {
        Pair pair = pairs.back();
        pairs.pop_back();
        const std::string from = pathOf(pair.from);
        if (from.empty())
            continue;
        const std::string directory = directoryOf(from);
        bool pending = false;
        for (const Pair &other : pairs)
            pending = pending || other.from == pair.to;
        std::string to = directory + pair.to + myExtension;
        std::string target = pair.to;
        if (pending)
        {
            // The wanted name still belongs to a file of this batch: park
            // this one under a name nobody has, and finish it last.
            for (int n = 1;; ++n)
            {
                target = pair.to + ".renaming" + std::to_string(n);
                to = directory + target + myExtension;
                if (!exists(to) && pathOf(target).empty())
                    break;
            }
            // Pairs are taken from the back, so one put at the front comes after all those waiting
            // now, including the one that frees the wanted name.
            pairs.insert(pairs.begin(), Pair{target, pair.to});
        }
        if (!moveFile(from, to, why))
        {
            undo();
            return FAILED;
        }
        done.emplace_back(from, to);
        // The file now answers to its new name, ahead of the old path.
        for (std::string &path : myPaths)
            if (path == from)
                path = to;
    }
    return DONE;
}

bool
COPUI_NameFileBatch::applyOrShow(const std::vector<UT_CharString> &deleted,
                                 const std::vector<UT_CharString> &oldNames,
                                 const std::vector<UT_CharString> &newNames, int screen,
                                 const char *failure)
{
    std::string why;
    if (apply(texts(deleted), texts(oldNames), texts(newNames), why) == DONE)
        return true;
    if (SI_ErrorDialogMgr *errors = SI_ErrorDialogMgr::get())
        errors->showMessage(screen, (std::string(failure ? failure : "") + "\n" + why).c_str());
    return false;
}

void
COPUI_NameFileBatch::getNames(std::vector<UT_CharString> &names) const
{
    for (const std::string &path : myPaths)
        names.emplace_back(nameOf(path).c_str());
}
