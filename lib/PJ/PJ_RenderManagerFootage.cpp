// PJ_RenderManager: the files a render writes, set against the files it reads.

#include "PJ_RenderManager.h"

#include "COP_ImageOut.h"
#include "OP_Node.h"
#include "PI_FileID.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};
typedef std::unique_ptr<PI_Metadata, MetadataDeleter> MetadataPtr;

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

std::string
expandFrames(const std::string &text, int frame)
{
    UT_CharString out;
    PIexpandFrameVars(text.c_str(), float(frame), out);
    return out.buffer() ? out.buffer() : "";
}

// A file name whose other variables are expanded and whose frame variables
// ("$F", "$F4", "${F4}") are not: the names it gives at each frame, and the
// frames at which it gives a name found in a directory. Names that differ
// only in their frames and stand in one directory are found by listing
// that directory once, whatever the number of frames.
class FramePattern
{
public:
    explicit FramePattern(const std::string &text) : myText(text)
    {
        const size_t first = firstFrameField(text);
        if (first == std::string::npos)
            return;
        myHasFrames = true;
        // The frame text holds no "/": the directory of the names is the
        // same at every frame when it is at two frames.
        const std::string one = at(1), two = at(2);
        const size_t slashOne = one.rfind('/'), slashTwo = two.rfind('/');
        if (slashOne != slashTwo ||
            (slashOne != std::string::npos && one.compare(0, slashOne, two, 0, slashTwo) != 0))
            return;
        myOneDirectory = true;
        myLeafStart = slashOne == std::string::npos ? 0 : slashOne + 1;
        myDirectory = slashOne == std::string::npos ? "." : slashOne == 0 ? "/" : one.substr(0, slashOne);
        const std::string lead = expandFrames(text.substr(0, first), 0);
        myLeadIn = lead.substr(std::min(lead.size(), myLeafStart));
    }

    bool hasFrames() const { return myHasFrames; }
    // Every name of the pattern stands in directory().
    bool inOneDirectory() const { return myOneDirectory; }
    const std::string &directory() const { return myDirectory; }
    std::string at(int frame) const { return expandFrames(myText, frame); }

    // The frames at which the pattern names the entry of its directory.
    void framesOf(const std::string &leaf, std::vector<int> &frames) const
    {
        if (leaf.compare(0, myLeadIn.size(), myLeadIn) != 0)
            return;
        const size_t start = myLeadIn.size();
        size_t digits = start + (start < leaf.size() && leaf[start] == '-' ? 1 : 0);
        size_t end = digits;
        while (end < leaf.size() && std::isdigit(static_cast<unsigned char>(leaf[end])) &&
               end - digits < 9)
            ++end;
        // The frame's digits may run into digits of the text after them:
        // each length is tried, and the name at that frame must be the
        // entry's.
        for (size_t stop = digits + 1; stop <= end; ++stop)
        {
            const int frame = std::atoi(leaf.substr(start, stop - start).c_str());
            if (at(frame).compare(myLeafStart, std::string::npos, leaf) == 0 &&
                std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
        }
    }

private:
    // Where the first frame variable starts, read as PIexpandFrameVars reads
    // them.
    static size_t firstFrameField(const std::string &text)
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] != '$')
                continue;
            size_t at = i + 1;
            if (at < text.size() && text[at] == '{')
                ++at;
            if (at < text.size() && text[at] == 'F')
                return i;
        }
        return std::string::npos;
    }

    std::string myText;
    bool myHasFrames = false;
    bool myOneDirectory = false;
    std::string myDirectory;
    size_t myLeafStart = 0;
    // The name of an entry up to its frame.
    std::string myLeadIn;
};

// The entries of a directory; empty when it cannot be read.
std::vector<std::string>
listDirectory(const std::string &path)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(path.c_str()))
    {
        while (const dirent *entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// The files a render reads, by identity: the same file reached through a
// link or another spelling of its path is the same entry. Each says how the
// render reads it.
class ReadFiles
{
public:
    void add(const std::string &name, const std::string &how)
    {
        struct stat info;
        if (!name.empty() && ::stat(name.c_str(), &info) == 0)
            myFiles.insert({{info.st_dev, info.st_ino}, how});
    }
    // How the render reads the file; null when it does not.
    const std::string *find(const struct stat &info) const
    {
        auto it = myFiles.find({info.st_dev, info.st_ino});
        return it == myFiles.end() ? nullptr : &it->second;
    }

private:
    std::map<std::pair<dev_t, ino_t>, std::string> myFiles;
};

// Every file the name of a file or a sequence gives that is on disk: the
// whole sequence (a node may read it at any frame: with an offset, through
// a time filter), found by listing its directory. A name whose directory
// changes with the frame, or that the file manager spells in its own way,
// is looked at for each frame of the render.
void
addReadFiles(const UT_CharString &id, const UT_CharString &mgr, const std::string &how,
             int first, int last, ReadFiles &read)
{
    PI_FileMgr manager(mgr.buffer());
    UT_CharString expanded;
    PIexpandGlobalVars(id.buffer(), expanded);
    const FramePattern pattern(expanded.buffer() ? expanded.buffer() : "");
    const bool plain = pattern.at(first) == fileAt(manager, id, first) &&
                       pattern.at(last) == fileAt(manager, id, last);
    if (plain && !pattern.hasFrames())
        read.add(pattern.at(first), how);
    else if (plain && pattern.inOneDirectory())
    {
        std::vector<int> frames;
        for (const std::string &leaf : listDirectory(pattern.directory()))
        {
            frames.clear();
            pattern.framesOf(leaf, frames);
            for (int frame : frames)
                read.add(pattern.at(frame), how);
        }
    }
    else
        for (int f = first; f <= last; ++f)
            read.add(plain ? pattern.at(f) : fileAt(manager, id, f), how);
}

// The nodes upstream of a node: its inputs, and every node inside a group
// it reaches.
void
collectInputs(OP_Node *node, std::set<OP_Node *> &seen, std::vector<OP_Node *> &inputs)
{
    if (!node || !seen.insert(node).second)
        return;
    inputs.push_back(node);
    for (unsigned i = 0; i < node->getNumInputs(); ++i)
        collectInputs(node->getInputNode(i), seen, inputs);
    if (node->isNetwork())
        for (auto it = node->beginChildren(); it != node->endChildren(); ++it)
            collectInputs(*it, seen, inputs);
}

std::string
nodeName(const OP_Node &node)
{
    const char *name = node.getName().buffer();
    return name ? name : "";
}

// The first refusal of the render's frames: the lowest frame of all outputs
// whose path is in the way.
class Refusal
{
public:
    explicit Refusal(const ReadFiles &read) : myRead(read) {}

    // The file an output writes at a frame.
    void check(const COP_ImageOut &node, const std::string &name, const UT_Frame &frame)
    {
        if (myFound && float(frame) >= float(myFrame))
            return;
        struct stat info;
        // A file that is not there yet is new: nothing of the render's is
        // in the way.
        if (name.empty() || ::stat(name.c_str(), &info) != 0)
            return;
        std::string text;
        const std::string *how = nullptr;
        if (!S_ISREG(info.st_mode))
            text = "Image Out node '" + nodeName(node) + "' cannot write '" + name +
                   "' because it is not a regular file";
        else if ((how = myRead.find(info)))
            text = "Image Out node '" + nodeName(node) + "' would write over '" + name +
                   "', which this render reads " + *how;
        if (text.empty())
            return;
        myFound = true;
        myFrame = frame;
        myText = text;
    }
    bool found() const { return myFound; }
    const std::string &text() const { return myText; }
    const UT_Frame &frame() const { return myFrame; }

private:
    const ReadFiles &myRead;
    bool myFound = false;
    UT_Frame myFrame{1.0f};
    std::string myText;
};

// The frames one output renders, each with the frame the queue gives it.
struct OutputFrames
{
    std::vector<std::pair<int, UT_Frame>> frames;
    const UT_Frame *find(int frame) const
    {
        auto it = std::lower_bound(
            frames.begin(), frames.end(), frame,
            [](const std::pair<int, UT_Frame> &a, int f) { return a.first < f; });
        return it != frames.end() && it->first == frame ? &it->second : nullptr;
    }
};

// Every path the output writes in its frames: one name, or the entries of
// its directory that its name gives at one of its frames; for each frame
// when its name's text may change with the frame (animated, an expression),
// its directory does, or its file manager spells the names in its own way.
void
checkOutput(COP_ImageOut &node, const OutputFrames &frames, Refusal &refusal)
{
    const UT_Frame &first = frames.frames.front().second;
    const UT_Frame &last = frames.frames.back().second;
    UT_CharString id, mgr, format, lastId, lastMgr;
    if (!node.getPath(first, id, mgr, format))
        return;
    // A name that is animated or an expression may name another file at
    // any frame.
    auto steady = [&node](const char *name) {
        const PRM_Parm *parm = node.getParm(name);
        return parm && !parm->isAnimated() && !parm->hasExpression();
    };
    const bool oneText = steady("path.file_id") && steady("path.file_mgr") &&
                         node.getPath(last, lastId, lastMgr, format) &&
                         std::string(id.buffer() ? id.buffer() : "") ==
                             (lastId.buffer() ? lastId.buffer() : "") &&
                         std::string(mgr.buffer() ? mgr.buffer() : "") ==
                             (lastMgr.buffer() ? lastMgr.buffer() : "");
    if (!oneText)
    {
        for (const auto &frame : frames.frames)
            if (node.getPath(frame.second, id, mgr, format))
            {
                PI_FileMgr manager(mgr.buffer());
                refusal.check(node, fileAt(manager, id, frame.first), frame.second);
            }
        return;
    }
    PI_FileMgr manager(mgr.buffer());
    UT_CharString expanded;
    PIexpandGlobalVars(id.buffer(), expanded);
    const FramePattern pattern(expanded.buffer() ? expanded.buffer() : "");
    const int firstFrame = frames.frames.front().first;
    const int lastFrame = frames.frames.back().first;
    const bool plain = pattern.at(firstFrame) == fileAt(manager, id, firstFrame) &&
                       pattern.at(lastFrame) == fileAt(manager, id, lastFrame);
    if (plain && !pattern.hasFrames())
        refusal.check(node, pattern.at(firstFrame), first);
    else if (plain && pattern.inOneDirectory())
    {
        std::vector<int> found;
        for (const std::string &leaf : listDirectory(pattern.directory()))
        {
            found.clear();
            pattern.framesOf(leaf, found);
            for (int frame : found)
                if (const UT_Frame *at = frames.find(frame))
                    refusal.check(node, pattern.at(frame), *at);
        }
    }
    else
        for (const auto &frame : frames.frames)
            refusal.check(node,
                          plain ? pattern.at(frame.first) : fileAt(manager, id, frame.first),
                          frame.second);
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
    ReadFiles read;
    // The project file was read to make the render, and would be read again
    // by the next one.
    if (myProject && !myProject->getFilePath().isEmpty())
    {
        UT_CharString path;
        PIexpandGlobalVars(myProject->getFilePath().buffer(), path);
        read.add(path.buffer() ? path.buffer() : "", "as its project file");
    }

    std::map<MSG_Address, OutputFrames> outputs;
    std::vector<MSG_Address> order;
    for (const Entry &entry : myQueue)
    {
        OutputFrames &output = outputs[entry.node];
        if (output.frames.empty())
            order.push_back(entry.node);
        const int rounded = roundFrame(float(entry.frame));
        if (output.frames.empty() || output.frames.back().first < rounded)
            output.frames.push_back({rounded, entry.frame});
    }

    std::set<OP_Node *> seen;
    std::vector<OP_Node *> inputs;
    for (const MSG_Address &address : order)
        collectInputs(findOutput(address), seen, inputs);
    std::vector<OP_Node::ReadFile> files;
    for (OP_Node *input : inputs)
    {
        files.clear();
        input->getReadFiles(UT_Frame(float(first)), files);
        for (const OP_Node::ReadFile &file : files)
            addReadFiles(file.id, file.manager, "through node '" + nodeName(*input) + "'", first,
                         last, read);
    }

    Refusal refusal(read);
    for (const MSG_Address &address : order)
        if (COP_ImageOut *node = findOutput(address))
            checkOutput(*node, outputs[address], refusal);
    UT_ErrorMgr::get()->popErrorList();
    if (refusal.found())
        frame = refusal.frame();
    return refusal.text();
}
