#include "PJ_ProjectFile.h"

#include "PI_HostFunctions.h"
#include "PJ_Project.h"
#include "UT_ErrorMgr.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int64_t theBzip2Buffer = 9437184;

// The canonical paths of the files being read, outermost first; only the
// main thread reads projects.
std::vector<std::string> &
beingRead()
{
    static std::vector<std::string> paths;
    return paths;
}

// The file's name as the file manager expanded it, with links and "."
// and ".." resolved when it exists.
std::string
canonicalName(PI_FileStream &file, const char *path)
{
    char name[PATH_MAX];
    if (!file.getMetadata() || !fpiGetFilename(file.getMetadata(), name, int(sizeof(name))))
        return path ? path : "";
    char resolved[PATH_MAX];
    if (realpath(name, resolved))
        return resolved;
    return name;
}

} // namespace

PJ_ProjectFile::~PJ_ProjectFile()
{
    if (myCompressed)
        myBzip.close();
    if (myOpened)
        myFile.close();
    if (myListed)
        beingRead().pop_back();
}

PJ_ProjectFile::Result
PJ_ProjectFile::open(const char *path, const char *fileManager)
{
    if (myOpened)
        return CANNOT_OPEN;
    myOpened = true;
    if (!myFile.openRead(path, fileManager))
        return CANNOT_OPEN;
    std::string canonical = canonicalName(myFile, path);
    if (isBeingRead(canonical.c_str()))
        return BEING_READ;
    beingRead().push_back(canonical);
    myListed = true;
    if (PJ_Project::isCompressedPath(path, fileManager))
    {
        if (!myBzip.open(&myFile, UT_Bzip2Stream::READ, theBzip2Buffer))
            return CANNOT_OPEN;
        myCompressed = true;
    }
    return OPENED;
}

OS_Stream *
PJ_ProjectFile::getStream()
{
    if (!myListed)
        return nullptr;
    return myCompressed ? static_cast<OS_Stream *>(&myText) : &myFile;
}

bool
PJ_ProjectFile::checkComplete(const char *path)
{
    if (!myCompressed || !myBzip.getError())
        return true;
    UT_ErrorMgr::get()->addAbort("PJ", 3, path ? path : "", myBzip.getError());
    return false;
}

int64_t
PJ_ProjectFile::Text::read(void *buffer, int64_t count)
{
    if (myEnded || count <= 0)
        return 0;
    int64_t got = myBzip.read(buffer, count);
    // A short read without a failure is the end of the compressed data.
    if (got < count)
        myEnded = true;
    return got;
}

bool
PJ_ProjectFile::isBeingRead(const char *canonical)
{
    for (const std::string &path : beingRead())
        if (path == canonical)
            return true;
    return false;
}
