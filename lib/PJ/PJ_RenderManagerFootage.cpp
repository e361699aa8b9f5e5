// PJ_RenderManager: the files a render writes, set against the files it reads.

#include "PJ_RenderManager.h"

#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "OP_Node.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace
{

struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};
typedef std::unique_ptr<PI_Metadata, MetadataDeleter> MetadataPtr;

// The frame numbers one sequence is looked at for, at most.
const int theMostFrames = 100000;

int
roundFrame(float frame)
{
    return int(std::floor(double(frame) + 0.5));
}

// The file a name of a sequence gives at a frame, with frame and other
// variables expanded; empty when the file manager gives none.
std::string
fileAt(PI_FileMgr &manager, const UT_CharString &pattern, int frame)
{
    MetadataPtr record(manager.getMetadata(pattern.buffer(), float(frame)));
    char name[2048];
    if (!record || !fpiGetFilename(record.get(), name, sizeof name))
        return std::string();
    return name;
}

// The files a render reads, by identity: the same file reached through a
// link or another spelling of its path is the same entry.
class ReadFiles
{
public:
    void add(const std::string &name)
    {
        struct stat info;
        if (!name.empty() && ::stat(name.c_str(), &info) == 0)
            myFiles.insert({info.st_dev, info.st_ino});
    }
    bool holds(const struct stat &info) const
    {
        return myFiles.count({info.st_dev, info.st_ino}) != 0;
    }

private:
    std::set<std::pair<dev_t, ino_t>> myFiles;
};

// Every file of every level of an image input that the render may read: the
// whole sequence its name finds on disk (a node may read it at any frame:
// with an offset, through a time filter) and its name at every frame of the
// render.
void
addInputFiles(const COP_ImageIn &input, int first, int last, ReadFiles &read)
{
    for (int level = 0; level < 3; ++level)
    {
        UT_CharString id, mgr, user, disk;
        if (!input.getFileInfo(level, UT_Frame(float(first)), id, mgr, user, disk))
            continue;
        PI_FileMgr manager(mgr.buffer());
        int start = first, end = last;
        MetadataPtr sequence(manager.getFileInfo(id.buffer()));
        int from = 0, to = 0;
        if (sequence && fpiGetImageRangeStart(sequence.get(), &from) &&
            fpiGetImageRangeEnd(sequence.get(), &to) && from <= to)
        {
            for (int f = from; f <= to && f - from < theMostFrames; ++f)
                read.add(fileAt(manager, id, f));
        }
        for (int f = start; f <= end && f - start < theMostFrames; ++f)
            read.add(fileAt(manager, id, f));
    }
}

// The image inputs upstream of a node: its inputs, and every node inside
// a group it reaches.
void
collectInputs(OP_Node *node, std::set<OP_Node *> &seen, std::set<const COP_ImageIn *> &inputs)
{
    if (!node || !seen.insert(node).second)
        return;
    if (auto *input = dynamic_cast<const COP_ImageIn *>(node))
        inputs.insert(input);
    for (unsigned i = 0; i < node->getNumInputs(); ++i)
        collectInputs(node->getInputNode(i), seen, inputs);
    if (node->isNetwork())
        for (auto it = node->beginChildren(); it != node->endChildren(); ++it)
            collectInputs(*it, seen, inputs);
}

std::string
nodeName(const COP_ImageOut &node)
{
    const char *name = node.getName().buffer();
    return name ? name : "";
}

} // namespace

std::string
PJ_RenderManager::refusedOutput(UT_Frame &frame) const
{
    if (myQueue.empty())
        return std::string();
    // What the file managers report meanwhile is not the render's business.
    UT_ErrorList quiet;
    UT_ErrorMgr::get()->pushErrorList(&quiet);

    const int first = roundFrame(float(myFirstFrame));
    const int last = roundFrame(float(myLastFrame));
    std::set<OP_Node *> seen;
    std::set<const COP_ImageIn *> inputs;
    for (const Entry &entry : myQueue)
        collectInputs(findOutput(entry.node), seen, inputs);
    ReadFiles read;
    for (const COP_ImageIn *input : inputs)
        addInputFiles(*input, first, last, read);

    std::string refused;
    for (const Entry &entry : myQueue)
    {
        COP_ImageOut *node = findOutput(entry.node);
        UT_CharString id, mgr, format;
        if (!node || !node->getPath(entry.frame, id, mgr, format))
            continue;
        PI_FileMgr manager(mgr.buffer());
        const std::string name = fileAt(manager, id, roundFrame(float(entry.frame)));
        struct stat info;
        // A file that is not there yet is new: nothing of the render's is
        // in the way.
        if (name.empty() || ::stat(name.c_str(), &info) != 0)
            continue;
        if (!S_ISREG(info.st_mode))
            refused = "Image Out node '" + nodeName(*node) + "' cannot write '" + name +
                      "' because it is not a regular file";
        else if (read.holds(info))
            refused = "Image Out node '" + nodeName(*node) + "' would write over '" + name +
                      "', which this render reads";
        if (!refused.empty())
        {
            frame = entry.frame;
            break;
        }
    }
    UT_ErrorMgr::get()->popErrorList();
    return refused;
}
