#include "PJ_ProjectFile.h"

#include "FRD_TextCheck.h"
#include "PI_HostFunctions.h"
#include "PJ_Project.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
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
        // A compressed project holds a bzip2 stream; anything else in its
        // place is refused by what it is, before decompression fails on it.
        myRaw.fill(&myFile, FRD_TextCheck::theHeadSize);
        const std::string &raw = myRaw.getBytes();
        const char *what = FRD_TextCheck::whatIsNotText(raw.data(), raw.size());
        if (!what || std::strcmp(what, "begins with bzip2-compressed data") != 0)
        {
            UT_ErrorMgr::get()->addAbort("PJ", 5, path ? path : "",
                                         what ? what : "holds no bzip2-compressed data");
            return NOT_TEXT;
        }
        if (!myBzip.open(&myRaw, UT_Bzip2Stream::READ, theBzip2Buffer))
            return CANNOT_OPEN;
        myCompressed = true;
    }
    // A compressed project is checked after decompression: its text is
    // what the grammar reads.
    myHead.fill(myCompressed ? static_cast<OS_Stream *>(&myText) : &myFile,
                FRD_TextCheck::theHeadSize);
    const std::string &head = myHead.getBytes();
    if (const char *what = FRD_TextCheck::whatIsNotText(head.data(), head.size()))
    {
        UT_ErrorMgr::get()->addAbort("PJ", 5, path ? path : "", what);
        return NOT_TEXT;
    }
    return OPENED;
}

OS_Stream *
PJ_ProjectFile::getStream()
{
    if (!myListed)
        return nullptr;
    return &myHead;
}

void
PJ_ProjectFile::Head::fill(OS_Stream *inner, size_t size)
{
    myInner = inner;
    myBytes.assign(size, '\0');
    size_t got = 0;
    while (inner && got < size)
    {
        const int64_t n = inner->read(&myBytes[got], int64_t(size - got));
        if (n <= 0)
            break;
        got += size_t(n);
    }
    myBytes.resize(got);
    myPos = 0;
}

int64_t
PJ_ProjectFile::Head::read(void *buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    if (myPos < myBytes.size())
    {
        const size_t n = std::min(size_t(count), myBytes.size() - myPos);
        std::memcpy(buffer, myBytes.data() + myPos, n);
        myPos += n;
        return int64_t(n);
    }
    return myInner ? myInner->read(buffer, count) : 0;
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
