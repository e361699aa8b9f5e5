/*
 * Routes each file operation to a named plug-in's callback or, for most operations, to the
 * built-in file manager when the plug-in has none. The constructor looks up both sets of callbacks
 * and their private data once, and pick then chooses a matching pair per call. Texts returned by
 * callbacks pass through take, which copies and frees them, while metadata records go to the
 * caller. Renaming and temporary names have no built-in fallback.
 */
#include "PI_FileMgr.h"

#include "OS_Printf.h"
#include "PI_FileIDList.h"
#include "PI_FileIDSeqList.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginFM.h"
#include "PI_PluginMgr.h"
#include "Unix_FileManager.h"

#include <atomic>

// Runs without a plug-in manager too: the record and callbacks then stay null and the built-in
// table alone is used. The record and both tables are borrowed, so they must outlive the handle.
PI_FileMgr::PI_FileMgr(const char *name)
    : myBuiltIn(&Unix_FileManager::getInfo())
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr ? mgr->findFileManager(name) : nullptr;
    if (myRecord)
    {
        myCallbacks = &myRecord->getInfo();
        myData = myRecord->getPrivateData();
    }
    else
        OSprintf("File Manager Plugin '%s' doesn't exist or is invalid\n", name ? name : "");
    // The built-in registered under its name keeps its own (empty) data.
    if (PI_PluginFM *builtIn = mgr ? mgr->getDefaultFileManager() : nullptr)
        myBuiltInData = builtIn->getPrivateData();

    // This callback takes no private data, so the choice is made here without pick. It has to
    // follow the lookup that sets myCallbacks.
    char *(*current)() = myCallbacks && myCallbacks->getCurrentDirectory
                             ? myCallbacks->getCurrentDirectory
                             : myBuiltIn->getCurrentDirectory;
    if (current)
        take(current(), myCurrentDirectory);
}

PI_FileMgr::~PI_FileMgr() = default;

template <typename Callback>
Callback
PI_FileMgr::pick(Callback CPI_FileManagerInfo::*member, void *&data) const
{
    // Callback and data must come from the same manager, since each callback interprets the
    // pointer in its own way. The result is null when neither table has the member, so callers
    // test it before calling.
    if (myCallbacks && myCallbacks->*member)
    {
        data = myData;
        return myCallbacks->*member;
    }
    data = myBuiltInData;
    return myBuiltIn->*member;
}

// The text must come from the allocator that fpiFree serves. Null makes out empty, and out gets
// its content before the text is released.
void
PI_FileMgr::take(char *text, UT_CharString &out)
{
    out = text ? text : "";
    if (text)
        fpiFree(text);
}

const char *
PI_FileMgr::getName() const
{
    return myRecord ? myRecord->getName() : nullptr;
}

namespace {
// Relaxed order is enough because this is a bare count and no other data is published through it.
std::atomic<unsigned long> theListings(0);
} // namespace

unsigned long
PI_FileMgr::getListings()
{
    return theListings.load(std::memory_order_relaxed);
}

bool
PI_FileMgr::listDirectory(PI_FileIDList &directories, PI_FileIDList &files, const char *path,
                          int flags, CPI_FileFilterFunc filter)
{
    // Counted before the callback is chosen, so failed listings are included.
    theListings.fetch_add(1, std::memory_order_relaxed);
    directories.clear();
    files.clear();
    void *data;
    auto list = pick(&CPI_FileManagerInfo::listDirectory, data);
    return list && list(data, &directories, &files, path, flags, filter) != 0;
}

bool
PI_FileMgr::findSequences(PI_FileIDSeqList &sequences, PI_FileIDList &files)
{
    // Record pointers taken from this list earlier are invalid after this.
    sequences.clear();
    void *data;
    auto search = pick(&CPI_FileManagerInfo::findSequences, data);
    return search && search(data, &sequences, &files) != 0;
}

PI_Metadata *
PI_FileMgr::getMetadata(const char *name, float time)
{
    void *data;
    auto get = pick(&CPI_FileManagerInfo::getMetadata, data);
    PI_Metadata *metadata = get ? get(data, name, time) : nullptr;
    // The time is set here, so the record carries it whether or not the callback stored it.
    if (metadata)
        metadata->setParmEvalTime(time);
    return metadata;
}

void
PI_FileMgr::cleanPath(UT_CharString &result, const char *path)
{
    void *data;
    auto clean = pick(&CPI_FileManagerInfo::cleanPath, data);
    char *text = clean ? clean(data, path) : nullptr;
    // A null text means the path is already in its final form.
    if (text)
        take(text, result);
    else
        result = path;
}

bool
PI_FileMgr::splitPath(UT_CharString &directory, UT_CharString &file, const char *path)
{
    void *data;
    auto split = pick(&CPI_FileManagerInfo::splitPath, data);
    char *dir = nullptr;
    char *name = nullptr;
    if (!split || !split(data, &dir, &name, path))
        return false;
    take(dir, directory);
    take(name, file);
    return true;
}

bool
PI_FileMgr::makePath(UT_CharString &result, const char *directory, const char *name)
{
    // The join callback is asked only when both parts hold text. If it fails, take empties the
    // result and false is returned.
    bool made;
    if (!directory || !*directory)
    {
        made = name && *name;
        if (made)
            result = name;
    }
    else if (!name || !*name)
    {
        result = directory;
        made = true;
    }
    else
    {
        void *data;
        auto join = pick(&CPI_FileManagerInfo::makePath, data);
        char *text = join ? join(data, directory, name) : nullptr;
        made = text != nullptr;
        take(text, result);
    }
    // cleanPath may assign its path argument to result, so the input is kept in a separate string.
    UT_CharString joined(result);
    cleanPath(result, joined.buffer());
    return made;
}

bool
PI_FileMgr::getExtension(UT_CharString &extension, const char *path)
{
    void *data;
    auto get = pick(&CPI_FileManagerInfo::getExtension, data);
    char *text = nullptr;
    // A callback may report failure and still have set text. Starting from null lets that case be
    // detected and the text freed.
    if (!get || !get(data, &text, path))
    {
        if (text)
            fpiFree(text);
        return false;
    }
    take(text, extension);
    return true;
}

bool
PI_FileMgr::setExtension(UT_CharString &result, const char *path, const char *extension,
                         bool replace)
{
    void *data;
    auto set = pick(&CPI_FileManagerInfo::setExtension, data);
    char *text = nullptr;
    // The flag crosses the callback interface as an int, and failure is handled as in
    // getExtension.
    if (!set || !set(data, &text, path, extension, replace ? 1 : 0))
    {
        if (text)
            fpiFree(text);
        return false;
    }
    take(text, result);
    return true;
}

PI_Metadata *
PI_FileMgr::getFileInfo(const char *path)
{
    if (!path)
        return nullptr;
    void *data;
    auto info = pick(&CPI_FileManagerInfo::getFileInfo, data);
    return info ? info(data, path) : nullptr;
}

const char *
PI_FileMgr::getDeviceName()
{
    // The name is returned as the manager's own string and is not freed, unlike the texts given to
    // take.
    const char *(*name)() = myCallbacks && myCallbacks->getDeviceName
                                ? myCallbacks->getDeviceName
                                : myBuiltIn->getDeviceName;
    return name ? name() : nullptr;
}

bool
PI_FileMgr::makeDirectory(const char *path, bool createParents, bool isDirectory)
{
    UT_CharString cleaned;
    cleanPath(cleaned, path);
    UT_CharString target = isDirectory ? UT_CharString(path) : cleaned;
    if (!isDirectory)
    {
        // For a file path only the directory part is made: if the split gives out and a.pic, the
        // target is out.
        UT_CharString directory, file;
        if (splitPath(directory, file, cleaned.buffer()))
        {
            // A file in the current directory needs nothing made.
            if (directory.isEmpty())
                return true;
            target = directory;
        }
    }
    void *data;
    auto make = pick(&CPI_FileManagerInfo::makeDirectory, data);
    return make && make(data, target.buffer(), createParents ? 1 : 0) != 0;
}

bool
PI_FileMgr::removeDirectory(const char *path)
{
    UT_CharString cleaned;
    cleanPath(cleaned, path);
    void *data;
    auto remove = pick(&CPI_FileManagerInfo::removeDirectory, data);
    return remove && remove(data, cleaned.buffer()) != 0;
}

bool
PI_FileMgr::removeFile(const char *path)
{
    void *data;
    auto remove = pick(&CPI_FileManagerInfo::removeFile, data);
    return remove && remove(data, path) != 0;
}

bool
PI_FileMgr::renameFile(const char *oldPath, const char *newPath)
{
    // canRename also proves that myCallbacks is not null, so the direct call with the plug-in's
    // own data is valid.
    if (!canRename())
        return false;
    return myCallbacks->rename(myData, oldPath, newPath) != 0;
}

bool
PI_FileMgr::makeTempName(const char *path, UT_CharString &result)
{
    if (!canMakeTempName())
        return false;
    char *text = myCallbacks->makeTempName(myData, path);
    // result keeps its earlier content when no name is made.
    if (!text)
        return false;
    take(text, result);
    return true;
}

// False does not mean makeDirectory will fail, since that method can still use the built-in
// callback.
bool
PI_FileMgr::canMakeDirectory() const
{
    return myCallbacks && myCallbacks->makeDirectory;
}

bool
PI_FileMgr::canRename() const
{
    return myCallbacks && myCallbacks->rename;
}

bool
PI_FileMgr::canMakeTempName() const
{
    return myCallbacks && myCallbacks->makeTempName;
}
