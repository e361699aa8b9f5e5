/*
 * Turns the parser's calls into nodes and project settings, with a queue in front of a file
 * group's parameters. beginNode() switches the queue on, the parameter methods fill it as long as
 * holding() says so, and endNode() loads the file and plays the queue back through the same
 * methods, which by then pass everything to COP_Reader. Selection and time statements skip the
 * queue and go to the project, the frames after a check.
 */
#include "PJ_NodeReader.h"

#include "COP_Network.h"
#include "OP_Selection.h"
#include "PJ_Network.h"
#include "PJ_Project.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Halves go up: 2.5 gives 3 and -2.5 gives -2.
float
wholeFrame(float value)
{
    return std::floor(value + 0.5f);
}

// A whole frame the project text can write back as an integer.
bool
fitsFrame(float frame)
{
    // The upper end is left out because a float cannot hold 2147483647; the nearest value,
    // 2147483648, no longer fits an int. NaN fails both tests and is refused.
    return frame >= -2147483648.0f && frame < 2147483648.0f;
}

} // namespace

PJ_NodeReader::PJ_NodeReader(PJ_Project *project)
    : COP_Reader(project ? project->getNetwork() : nullptr), myProject(project)
{
    // A project's expressions are checked as they are read, so that the
    // load names each one that would fail every evaluation.
    setCheckExpressions(true);
}

PJ_NodeReader::~PJ_NodeReader()
{
    myCalls.clear();
}

bool
PJ_NodeReader::holding() const
{
    // While "file" itself is open the parameter depth is above 0 and the held depth is 0, so its
    // parts and values pass straight through.
    return myDeferring && (myHeldDepth > 0 || getParmDepth() == 0);
}

bool
PJ_NodeReader::checkVersion(const FRD_Version &version)
{
    mySawProject = true;
    return COP_Reader::checkVersion(version);
}

void
PJ_NodeReader::beginNode(const char *name, const char *type, const FRD_Value &inputs)
{
    mySawProject = true;
    if (type && std::strcmp(type, "filegroup") == 0)
        myDeferring = true;
    COP_Reader::beginNode(name, type, inputs);
}

void
PJ_NodeReader::endNode()
{
    if (!myDeferring)
    {
        COP_Reader::endNode();
        return;
    }
    // Must be off before the replay, or the calls would go back into the queue.
    myDeferring = false;
    myHeldDepth = 0;
    // The group is fetched before the base class ends the node, while it is still the current one.
    PJ_Network *group = dynamic_cast<PJ_Network *>(getCurrentNode());
    if (group)
        group->loadAfterRead();
    std::deque<Call> calls;
    // The swap leaves the member empty for the next file group.
    calls.swap(myCalls);
    for (const Call &call : calls)
    {
        switch (call.kind)
        {
        case Call::BEGIN:
            beginParm(call.name.buffer());
            break;
        case Call::VALUE:
            setParmValue(call.value);
            break;
        case Call::FLAGS:
            setParmFlags(call.value);
            break;
        case Call::END:
            endParm();
            break;
        }
    }
    // Ending the block ends its "loading" bloc, whose changes of the file
    // parameters ask for the load that loadAfterRead has already made.
    COP_Reader::endNode();
    // If ending the block caused no load, the mark would still be set and would swallow the next
    // real change of the file.
    if (group)
        group->clearSkipNextLoad();
}

void
PJ_NodeReader::beginParm(const char *component)
{
    bool file = component && std::strcmp(component, "file") == 0;
    // Only a "file" at the top level passes. One inside a held parameter is held with its parent.
    if (holding() && !(file && myHeldDepth == 0))
    {
        myCalls.push_back({Call::BEGIN, UT_CharString(component), FRD_Value()});
        ++myHeldDepth;
        return;
    }
    COP_Reader::beginParm(component);
}

void
PJ_NodeReader::endParm()
{
    // holding() is not asked here: with no held component open, this end belongs to the "file"
    // that was passed on.
    if (myDeferring && myHeldDepth > 0)
    {
        myCalls.push_back({Call::END, UT_CharString(), FRD_Value()});
        --myHeldDepth;
        return;
    }
    COP_Reader::endParm();
}

void
PJ_NodeReader::setParmValue(const FRD_Value &value)
{
    if (holding())
    {
        myCalls.push_back({Call::VALUE, UT_CharString(), value});
        return;
    }
    COP_Reader::setParmValue(value);
}

void
PJ_NodeReader::setParmFlags(const FRD_Value &flags)
{
    if (holding())
    {
        myCalls.push_back({Call::FLAGS, UT_CharString(), flags});
        return;
    }
    COP_Reader::setParmFlags(flags);
}

void
PJ_NodeReader::addSelected(const char *node)
{
    if (!myProject || !myProject->getNetwork() || !myProject->getSelection() || !node)
        return;
    // A path that leads to no node is skipped without an error.
    if (OP_Node *found = myProject->getNetwork()->findNodeByPath(node))
        myProject->getSelection()->add(found->getAddress());
}

void
PJ_NodeReader::setTimeRange(float start, float end)
{
    if (!myProject)
        return;
    // The range is written back as whole frames: both ends must fit one,
    // and a range runs forwards.
    const float first = wholeFrame(start), last = wholeFrame(end);
    // Checked before the int conversions in the message below, which are undefined for values out
    // of range.
    if (!fitsFrame(first) || !fitsFrame(last))
    {
        error("timerange needs 2 frame numbers");
        return;
    }
    // Equal ends are accepted: 9.6 to 10.4 becomes the single frame 10.
    if (last < first)
    {
        error(("timerange ends before it starts: " + std::to_string(int(first)) + " to " +
               std::to_string(int(last)))
                  .c_str());
        return;
    }
    UT_FrameRange range;
    range.setStartEnd(UT_Frame(first), UT_Frame(last));
    myProject->setSampleRange(range);
}

void
PJ_NodeReader::setCurrentTime(float time)
{
    if (!myProject)
        return;
    const float frame = wholeFrame(time);
    if (!fitsFrame(frame))
    {
        error("currenttime needs a frame number");
        return;
    }
    myProject->setCurrentSample(UT_Frame(frame));
}
