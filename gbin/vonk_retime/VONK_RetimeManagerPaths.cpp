// The files a retime writes, set against the files it reads: a retime
// never writes over a source image, and a vector path that holds files of
// another kind is not written over unless the user asked for it.

#include "VONK_RetimeManager.h"

#include "COP_Retime.h"
#include "FM_VectorFile.h"
#include "PI_FileMgr.h"
#include "PI_FileStream.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorList.h"
#include "VONK_RetimeManagerPrivate.h"

#include <sys/stat.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace
{

// A file as the names of a sequence reach it: its expanded name, and the
// device and inode when the name is one of this machine's files.
struct FileKey
{
    std::string name;
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

FileKey
keyOf(PI_FileMgr &manager, const UT_CharString &pattern, int frame)
{
    FileKey key;
    MetadataPtr record(manager.getMetadata(pattern.buffer(), float(frame)));
    char name[2048];
    if (!record || !fpiGetFilename(record.get(), name, sizeof name))
        return key;
    key.name = name;
    struct stat info;
    if (::stat(name, &info) == 0)
    {
        key.known = true;
        key.device = info.st_dev;
        key.inode = info.st_ino;
    }
    return key;
}

// A file named as it stands, without variables.
FileKey
plainKey(const std::string &name)
{
    FileKey key;
    key.name = name;
    struct stat info;
    if (!name.empty() && ::stat(name.c_str(), &info) == 0)
    {
        key.known = true;
        key.device = info.st_dev;
        key.inode = info.st_ino;
    }
    return key;
}

// The files of a sequence, by name and by identity.
class FileSet
{
public:
    void add(const FileKey &key)
    {
        if (key.name.empty())
            return;
        myNames.insert(key.name);
        if (key.known)
            myFiles.insert({key.device, key.inode});
    }
    bool holds(const FileKey &key) const
    {
        return !key.name.empty() &&
               (myNames.count(key.name) || (key.known && myFiles.count({key.device, key.inode})));
    }

private:
    std::set<std::string> myNames;
    std::set<std::pair<dev_t, ino_t>> myFiles;
};

// True when the file opens and does not start with a vector file's magic
// (a file too short to hold it included).
bool
isOtherFile(const std::string &name, const UT_CharString &manager)
{
    UT_ErrorList quiet;
    ErrorScope scope(quiet);
    PI_FileMgr files(manager.buffer());
    MetadataPtr info(files.getFileInfo(name.c_str()));
    if (!info)
        return false;
    PI_FileStream in;
    if (!in.openRead(name.c_str(), manager.buffer()))
        return false;
    unsigned char b[4] = {};
    const int64_t got = in.read(b, 4);
    const uint32_t magic = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return got != 4 || magic != uint32_t(FM_MOTION_MAGIC);
}

// The frame numbers a loop over a range visits at most, as when the
// leftovers of the output frames are looked for.
const int theMostFrames = 100000;

} // namespace

bool
VONK_RetimeManager::pathsApart(const UT_CharString &inFile, const UT_CharString &inMgr,
                               const UT_CharString &outFile, const UT_CharString &outMgr)
{
    PI_FileMgr sources(inMgr.buffer());
    FileSet read;
    for (int f = myFirstSource; f <= myLastSource && f - myFirstSource < theMostFrames; ++f)
        read.add(keyOf(sources, inFile, f));
    FileSet settings;
    if (!myRetimeFile.empty())
        settings.add(plainKey(myRetimeFile));
    PI_FileMgr targets(outMgr.buffer());
    FileSet written;
    for (int f = myStart; f <= myEnd && f - myStart < theMostFrames; ++f)
    {
        const FileKey key = keyOf(targets, outFile, f);
        if (read.holds(key) || settings.holds(key))
        {
            addText("The output image " + key.name + " is " +
                    (read.holds(key) ? "one of the source images" : "the retime file"));
            return false;
        }
        written.add(key);
    }
    if (myMode != COP_Retime::FLOWMOTIC)
        return true;
    UT_CharString vectors, vectorMgr;
    myNode->getVectorPath(vectors, vectorMgr);
    if (vectors.isEmpty())
        return true;
    float smoothness = 0, apertureIn = 0, apertureOut = 0;
    int breaking = 0, quality = 0, overwrite = 0, blur = 0;
    myNode->getRetimeSettings(smoothness, breaking, quality, overwrite, blur, apertureIn,
                              apertureOut);
    // The analysis names the file of each pair after its earlier frame,
    // through the source images' file manager.
    for (int f = myFirstSource; f < myLastSource && f - myFirstSource < theMostFrames; ++f)
    {
        const FileKey key = keyOf(sources, vectors, f);
        if (read.holds(key) || written.holds(key) || settings.holds(key))
        {
            addText("The vector file " + key.name + " is " +
                    (read.holds(key)      ? "one of the source images"
                     : written.holds(key) ? "one of the output images"
                                          : "the retime file"));
            return false;
        }
        if (!overwrite && !key.name.empty() && isOtherFile(key.name, vectorMgr))
        {
            addText("The file " + key.name +
                    " is no vector file; it is replaced only when vectors are overwritten");
            return false;
        }
    }
    return true;
}

void
VONK_RetimeManager::warnOfFormat(const UT_CharString &outFile, const UT_CharString &outMgr,
                                 const UT_CharString &outFormat)
{
    // The output format is a setting of its own: a name whose extension
    // is another format's gets that format's data under it, which is said.
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    if (!plugins || outFile.isEmpty())
        return;
    PI_FileMgr targets(outMgr.buffer());
    const FileKey key = keyOf(targets, outFile, myStart);
    UT_CharString extension;
    if (key.name.empty() || !targets.getExtension(extension, key.name.c_str()) ||
        extension.isEmpty())
        return;
    PI_PluginImageReader *named = plugins->findImageReaderByExtension(extension.buffer(), nullptr);
    PI_PluginImageReader *written = plugins->findImageReader(outFormat.buffer());
    if (!named || !written || written->matchesExtension(extension.buffer()))
        return;
    OSprintf("Warning: the output frames %s are written in the %s format, not in the %s "
             "format their extension names\n",
             outFile.buffer(), outFormat.buffer(),
             named->getName() && *named->getName() ? named->getName() : extension.buffer());
}
