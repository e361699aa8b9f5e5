/*
 * Takes the settings of a retime, checks them and starts the work. setParm, setCurve and
 * loadRetimeFile fill the node, setRange gives the output frames, and start then walks that range
 * once, turning the curve into pairs of output frame and source position and into the span of
 * source frames that the later checks and the runner use. Once started, the work is driven by the
 * executioner's answers, which handleMessage passes to the runner. Messages gather in a local
 * error list and are printed after its scope has closed.
 */
#include "VONK_RetimeManager.h"

#include "COP_Reader.h"
#include "COP_Retime.h"
#include "COP_RetimeFile.h"
#include "EXEC_ErrorNotify.h"
#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "FC_Curve.h"
#include "FM_Analysis.h"
#include "FM_Interp.h"
#include "FRD_Reader.h"
#include "IM_Context.h"
#include "IM_Dissolve.h"
#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_ActionParmSet.h"
#include "OP_Operator.h"
#include "OS_FileStream.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PRM_Parm.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "VONK_BatchSignals.h"
#include "VONK_RetimeManagerPrivate.h"
#include "FM_VectorFile.h"
#include "PI_FileIDList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>
#include <memory>
#include <string>

namespace
{

const UT_Frame theFrameOne(1.0f);

// The times of the curve's first and last keys, each rounded to the
// nearest frame; false for a parameter without keys (any frame lies
// within it).
bool
keyRange(const PRM_Parm &parm, int &first, int &last)
{
    const FC_Curve *curve = parm.getCurve();
    if (!curve || curve->getNumKeys() == 0)
        return false;
    // Adding 0.5 before floor rounds halves upwards, below zero too: a key at 24.6 gives 25, one
    // at -0.5 gives 0. With a last key at 24.6, output frame 25 therefore still counts as inside
    // the curve.
    first = int(std::floor(float(curve->getKey(0).getTime()) + 0.5f));
    last = int(std::floor(float(curve->getKey(curve->getNumKeys() - 1).getTime()) + 0.5f));
    return true;
}

} // namespace

// myNode stays null when the operator cannot be built. The object remains usable: the setters then
// return false and start fails with a message, so a caller sees the problem there.
VONK_RetimeManager::VONK_RetimeManager() : myInterface(this), myRunner(*this)
{
    // The last lists are let go of before the main loop ends.
    myRunner.setDrainOnEnd(true);
    myRetimeType = COP_Retime::buildOperator();
    if (myRetimeType)
    {
        myNode = new COP_Retime("retiming1", nullptr, myRetimeType);
        myNode->addListener(getAddress());
    }
}

VONK_RetimeManager::~VONK_RetimeManager()
{
    // The interface lets go of its owner first, before the members it would lead to are taken
    // down. The node was built with a pointer to myRetimeType, so it is deleted before it.
    myInterface.clearOwner();
    myEarly.clear();
    myRunner.cancel();
    if (myNode)
    {
        myNode->removeListener(getAddress());
        delete myNode;
    }
    delete myRetimeType;
}

// The value is set by sending the node an action rather than by writing to the parameter. The
// action is deleted here once sendMessage returns. True means that the parameter exists, not that
// the node took the value.
bool
VONK_RetimeManager::setParm(const char *name, const UT_Value &value)
{
    if (!myNode || !name)
        return false;
    PRM_Parm *parm = myNode->getParm(name);
    if (!parm)
        return false;
    auto *action = new OP_ActionParmSet(getAddress(), OP_ACTION_SET_PARM, parm->getId(),
                                        theFrameOne, value, true);
    myInterface.sendMessage(action, myNode->getAddress());
    delete action;
    return true;
}

// Null text is read as an empty curve. Unlike loadRetimeFile, a failure here leaves the main loop
// running, so the caller has to act on the false.
bool
VONK_RetimeManager::setCurve(const char *text)
{
    if (!myNode)
        return false;
    std::string curve = text ? text : "";
    std::string converted;
    if (COP_RetimeFile::bracedToStream(curve, converted))
        curve = converted;
    // The node's reader takes whole statements, so the bare curve text is wrapped as one: text X
    // becomes "retime: X;". Braced text was converted above; any other form goes in as given.
    const std::string statement = "retime: " + curve + ";";
    UT_StrStream stream;
    if (!stream.setString(statement.c_str()))
        return false;
    UT_ErrorList errors;
    {
        ErrorScope scope(errors);
        COP_Reader reader(myNode);
        FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
    }
    // A curve that does not read would leave the default curve in place
    // without a word.
    if (errors.getNumErrors() == 0)
        return true;
    printFailures(errors);
    return false;
}

bool
VONK_RetimeManager::loadRetimeFile(const char *path)
{
    if (!myNode || !path || !*path)
    {
        OSprintf("failed because : 'Bad retiming file or node specified'");
        quitLoop();
        return false;
    }
    // Kept for pathsApart, which refuses an output image or vector file that would replace this
    // file.
    myRetimeFile = path;
    std::string content;
    if (!COP_RetimeFile::readFile(path, content))
    {
        OSprintf("failed because : 'Couldn't open file \"%s\"'\n", path);
        quitLoop();
        return false;
    }
    UT_ErrorList errors;
    {
        // The curve may be given in the braced form of parameter values.
        ErrorScope scope(errors);
        COP_RetimeFile::read(*myNode, content, path);
    }
    // The header (comments and the version statement) reads without a
    // report; any report is a statement the node could not take, so a
    // misspelt setting never silently keeps its default.
    if (errors.getNumErrors() == 0)
        return true;
    printFailures(errors);
    quitLoop();
    return false;
}

// The checks build on each other, so most are skipped once failed is set. The span of source
// frames must be known before sourcesMatch and pathsApart run, and the mode before pathsApart,
// which looks at vector files for FLOWMOTIC only.
void
VONK_RetimeManager::start()
{
    // Declared outside the block so that it outlives the ErrorScope and can be printed after the
    // scope is popped.
    UT_ErrorList errors;
    bool failed = false;
    UT_CharString inFile, inMgr, inFormat, outFile, outMgr, outFormat;
    {
        ErrorScope scope(errors);
        myFramePairs.clear();
        myFailed = false;
        myDone = false;

        int inFirst = -1, inLast = -1;
        // The input's range is -1 to -1 when the sequence cannot be found:
        // that is no failure here, the source-range check is then skipped.
        if (myNode)
            myNode->getInputPath(inFile, inMgr, inFormat, inFirst, inLast);
        if (!myNode || inMgr.isEmpty() || !myNode->getOutputPath(outFile, outMgr, outFormat))
        {
            OSprintf("failed because : 'Couldn't get retiming parameters(s)'\n");
            failed = true;
        }
        PRM_Parm *curve = myNode ? myNode->getRetimeParm() : nullptr;

        if (!failed)
        {
            PI_FileMgr manager(outMgr.buffer());
            UT_CharString directory, name;
            if (manager.splitPath(directory, name, outFile.buffer()) && !directory.isEmpty())
            {
                MetadataPtr info(manager.getFileInfo(directory.buffer()));
                if (!info)
                {
                    // The text is added only when the lookup reported nothing itself, so the user
                    // gets one reason rather than two.
                    if (errors.getNumErrors() == 0)
                        addText(std::string("Output directory '") + directory.buffer() +
                                "' does not exist");
                    failed = true;
                }
            }
        }
        if (!failed)
        {
            removeLeftovers(outFile, outMgr);
            warnOfFormat(outFile, outMgr, outFormat);
        }
        if (!failed && !(myStart < myEnd))
        {
            OSprintf("failed because : 'Requested frame range is invalid'");
            failed = true;
        }
        for (int i = myStart; !failed && i <= myEnd; ++i)
        {
            if (!curve)
            {
                OSprintf("failed because : 'Couldn't find retiming parm'");
                failed = true;
                break;
            }
            int firstKey = 0, lastKey = 0;
            if (keyRange(*curve, firstKey, lastKey) && (i < firstKey || i > lastKey))
            {
                addText("Output frame " + std::to_string(i) +
                        " is out of range of the defined curve");
                failed = true;
                break;
            }
            float s = 0.0f;
            if (!curve->getFloat(s, UT_Frame(float(i))))
            {
                addText("Output frame " + std::to_string(i) +
                        " is out of range of the defined curve");
                failed = true;
                break;
            }
            // A value that is no number, or lies beyond the frame numbers,
            // names no source frame.
            if (!(std::fabs(s) < 2.0e9f))
            {
                // NaN lands here too, since comparing it with anything is false and the test is
                // negated. Values that pass are below 2.0e9 in size and fit an int, which the
                // casts below rely on.
                char value[32];
                // A NaN is swapped for a plain one, so that its sign bit does not show up as
                // "-nan".
                snprintf(value, sizeof value, "%g", std::isnan(s) ? double(NAN) : double(s));
                addText("The curve's value at output frame " + std::to_string(i) + " (" + value +
                        ") is no source frame");
                failed = true;
                break;
            }
            // The source frames the curve reaches, whichever way it runs.
            const int below = int(std::floor(s)), above = int(std::ceil(s));
            // The first output frame seeds both ends, so nothing remains from an earlier start.
            // Values 10.0, 10.5 and 11.0 give the span 10 to 11; a curve running backwards gives
            // the same.
            myFirstSource = i == myStart ? below : std::min(myFirstSource, below);
            myLastSource = i == myStart ? above : std::max(myLastSource, above);
            if (inFirst < inLast && (myLastSource > inLast || myFirstSource < inFirst))
            {
                addText("Output frame" + std::to_string(i) +
                        " is out of range for given source images( " +
                        std::to_string(myFirstSource) + " to " + std::to_string(myLastSource) +
                        " _)");
                failed = true;
                break;
            }
            // The position keeps its fraction: output frame 12 at 10.5 lies halfway between source
            // frames 10 and 11.
            myFramePairs.emplace_back(i, s);
        }
        if (!failed)
        {
            myMode = myNode->getOperation();
            if (myMode == COP_Retime::UNKNOWN_OPERATION)
            {
                OSprintf("failed because : 'Unknown interpolation type'");
                failed = true;
            }
        }
        if (!failed && !inFile.isEmpty() && !sourcesMatch(inFile, inMgr))
            failed = true;
        if (!failed && !inFile.isEmpty() && !outFile.isEmpty() &&
            !pathsApart(inFile, inMgr, outFile, outMgr))
            failed = true;
        // This test and the next ignore failed, so a missing path is named even after another
        // failure.
        if (inFile.isEmpty())
        {
            OSprintf("failed because : 'No source files provided'");
            failed = true;
        }
        if (outFile.isEmpty())
        {
            OSprintf("failed because : 'No target files provided'");
            failed = true;
        }
        if (!failed && myMode == COP_Retime::FLOWMOTIC)
        {
            UT_CharString vectors, vectorMgr;
            myNode->getVectorPath(vectors, vectorMgr);
            if (vectors.isEmpty())
            {
                OSprintf("failed because : 'Need to specify a vector location'");
                failed = true;
            }
            else if (!makeFlowmoticOps(inFile, inMgr, outFile, outMgr, outFormat, vectors,
                                       vectorMgr))
                failed = true;
        }
        if (!failed && myMode == COP_Retime::FLOWMOTIC)
        {
            if (!myRunner.startFlowmotic(myFirstSource, myLastSource))
            {
                // makeFlowmoticOps may already have attached lanes to the analysis; they are let
                // go of, as the run did not start.
                myEarly.clear();
                OSprintf("failed because : 'Error computing motion analysis'");
                failed = true;
            }
        }
        else if (!failed)
            failed = !myRunner.startFrames(*myNode, myMode == COP_Retime::FRAME_AVERAGING,
                                           myStart, myEnd);
    }
    if (errors.getNumErrors() > 0)
        printFailures(errors);
    if (failed)
    {
        // myDone stays untouched here, as runEnded is what sets it; callers learn of this failure
        // from hasFailed.
        myFailed = true;
        quitLoop();
    }
}

// The executioner's outcome of the request in flight: done, failed or
// aborted; the runner tells its own request's from others'.
const MSG_Handlers<VONK_RetimeManager> VONK_RetimeManager::theHandlers = {
    MSG_Handlers<VONK_RetimeManager>::on<&VONK_RetimeManager::onOutcome>(
        EXEC_Notify::getTable(), EXEC_Notify::ALLDONE, EXEC_Notify::USERABORT),
};

MSG_Message *
VONK_RetimeManager::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, []() -> MSG_Message * { return nullptr; });
}

void
VONK_RetimeManager::onOutcome(const EXEC_Notify &outcome)
{
    // The runner comes back through the Client overrides, such as stepBegun for the next step or
    // runEnded, which ends the main loop unless the run was aborted.
    myRunner.answer(outcome);
}
