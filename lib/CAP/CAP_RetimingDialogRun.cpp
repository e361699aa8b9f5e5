// CAP_RetimingDialog: running a retime on the executioner, one request at a time.

#include "CAP_RetimingDialog.h"

#include "CAP_RetimingStatus.h"
#include "CIV_ExecSubmit.h"
#include "COPUI_Environment.h"
#include "COP_Retime.h"
#include "COP_RetimeFile.h"
#include "EXEC_ErrorNotify.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "COP_RetimeFlowmotic.h"
#include "FM_Analysis.h"
#include "FM_Interp.h"
#include "IM_Context.h"
#include "IM_Dissolve.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "EXEC_ProcessNode.h"
#include "IM_Region.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_Operator.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileBrowser.h"
#include "UI_Action.h"
#include "UI_Error.h"
#include "UI_Event.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr int thePriority = 10;

struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};


void
message(const std::string &text)
{
    if (UT_ErrorMgr::get())
        UI_addMessage(UI_Error::PLAIN, text.c_str());
}
} // namespace

bool
CAP_RetimingDialog::makeFlowmoticOps(const std::string &inFile, const std::string &inMgr,
                                     const std::string &outFile, const std::string &outMgr,
                                     const std::string &outFormat)
{
    UT_CharString vectors, vectorMgr;
    if (!myNode->getVectorPath(vectors, vectorMgr) || vectors.isEmpty())
    {
        message("Need to specify vector location");
        return false;
    }
    const COP_RetimeFlowmotic::Paths paths{inFile.c_str(), inMgr.c_str(),     outFile.c_str(),
                                           outMgr.c_str(), outFormat.c_str(), vectors.buffer(),
                                           vectorMgr.buffer()};
    if (!COP_RetimeFlowmotic::makeOps(*myNode, true, myFirstSource, myLastSource, paths,
                                      myFrameMap.getPairs(), myAnalysis, myInterp))
    {
        message("Need to specify vector location");
        return false;
    }
    return true;
}

bool
CAP_RetimingDialog::startRetime()
{
    if (myRunning)
        return false;
    bool failed = false, submitted = false;
    std::string shown;
    {
        UT_QuietErrors errors;
        myRunStart = myStart.getInt();
        myRunEnd = myEnd.getInt();
        myOutput = myRunStart;
        myFirstSource = 0;
        PRM_Parm *curve = myNode ? myNode->getRetimeParm() : nullptr;

        UT_CharString inFile, inMgr, inFormat, outFile, outMgr, outFormat;
        int sequenceFirst = -1, sequenceLast = -1;
        // Both are read, so that the empty-name checks below see each.
        const bool input =
            myNode && myNode->getInputPath(inFile, inMgr, inFormat, sequenceFirst, sequenceLast);
        const bool output = myNode && myNode->getOutputPath(outFile, outMgr, outFormat);
        if (!input || !output)
        {
            message("Couldn't get retiming parameter(s)");
            failed = true;
        }
        if (!failed)
        {
            // The target's folder must be there; the file manager says
            // which one is missing.
            PI_FileMgr manager(outMgr.buffer());
            UT_CharString directory, name;
            if (manager.splitPath(directory, name, outFile.buffer()) && !directory.isEmpty())
            {
                std::unique_ptr<PI_Metadata, MetadataDeleter> info(
                    manager.getFileInfo(directory.buffer()));
                if (!info)
                {
                    message("Output directory '" + textOf(directory) + "' does not exist");
                    failed = true;
                }
            }
        }
        if (!failed && !(myRunStart < myRunEnd))
        {
            message("Requested frame range is invalid");
            failed = true;
        }
        if (!failed)
        {
            std::string why;
            if (!myFrameMap.build(curve, myRunStart, myRunEnd, sequenceFirst, sequenceLast, why))
            {
                message(why);
                failed = true;
            }
            myFirstSource = myFrameMap.getFirstSource();
            myLastSource = myFrameMap.getLastSource();
        }
        if (!failed)
        {
            const int operation = myNode->getOperation();
            if (operation == COP_Retime::UNKNOWN_OPERATION)
            {
                message("Unknown interpolation type");
                failed = true;
            }
            else
                myMode = operation;
        }
        if (myNode && inFile.isEmpty())
        {
            message("No source files provided");
            failed = true;
        }
        if (myNode && outFile.isEmpty())
        {
            message("No target files provided");
            failed = true;
        }
        if (!failed && myMode == FLOWMOTIC &&
            !makeFlowmoticOps(textOf(inFile), textOf(inMgr), textOf(outFile), textOf(outMgr),
                              textOf(outFormat)))
            failed = true;
        if (!failed)
        {
            myStep = myFirstSource;
            if (myMode == FLOWMOTIC)
            {
                if (myAnalysis)
                    submitted = submit({myAnalysis}, IM_Region(), false);
                if (!submitted)
                    message("Error computing motion analysis");
            }
            else
                submitted = submit({}, IM_Region(), true);
            if (submitted)
            {
                myRunning = true;
                if (!myStatus)
                    myStatus = new CAP_RetimingStatus(this);
                myStatus->update(CAP_RetimingStatus::ANALYSIS, 0.0f, myStep, myFirstSource,
                                 myLastSource, false);
                myStatus->open();
                myStepStart.setToNow();
            }
        }
        if (!submitted)
        {
            IM_Op::decRef(myAnalysis);
            myAnalysis = nullptr;
            IM_Op::decRef(myInterp);
            myInterp = nullptr;
        }
        shown = messagesOf(errors.getErrors());
    }
    if (!shown.empty())
        showErrors(shown);
    return submitted;
}

bool
CAP_RetimingDialog::submit(const std::vector<IM_Op *> &ops, const IM_Region &window, bool empty)
{
    auto *list = new EXEC_ProcessList;
    std::vector<IM_Op *> held;
    if (ops.size() == 1)
    {
        IM_Op::incRef(ops[0]);
        held.push_back(ops[0]);
        list->addOp(ops[0]);
    }
    else if (ops.size() == 2)
    {
        EXEC_ProcessNode *read = list->addOp(ops[0]);
        list->addOp(ops[1], read);
        held = ops;
    }
    else if (ops.size() == 4)
    {
        EXEC_ProcessNode *a = list->addOp(ops[0]);
        EXEC_ProcessNode *b = list->addOp(ops[1]);
        EXEC_ProcessNode *mix = list->addOp(ops[2], a, b);
        list->addOp(ops[3], mix);
        held = ops;
    }
    list->setResultRegion(window);
    const int number = CIV_ExecSubmit::submit(list, getAddress(), thePriority, 1);
    if (number < 0)
    {
        releaseOps(held);
        return false;
    }
    releaseOps(myHeldOps);
    myHeldOps.swap(myStepOps);
    myStepOps = held;
    myRequest = number;
    myEmptyRequest = empty;
    return true;
}

void
CAP_RetimingDialog::releaseOps(std::vector<IM_Op *> &ops)
{
    for (IM_Op *op : ops)
        IM_Op::decRef(op);
    ops.clear();
}

float
CAP_RetimingDialog::takeElapsed()
{
    OS_Time elapsed = myStepStart;
    elapsed.setToElapsed();
    return float(elapsed.getSeconds()) + float(elapsed.getMicroseconds()) / 1000000.0f;
}

void
CAP_RetimingDialog::onExec(const EXEC_Notify &note)
{
    if (!myRunning || myRequest == 0 || note.getRequestNumber() != unsigned(myRequest))
        return;
    myRequest = 0;
    // A list without steps is answered as an error: only its completion
    // counts, and it starts the first frame.
    const bool empty = myEmptyRequest;
    myEmptyRequest = false;
    if (note.getType() == EXEC_Notify::USERABORT)
    {
        endRun();
        return;
    }
    if (note.getType() == EXEC_Notify::ERROR && !empty)
    {
        auto *error = dynamic_cast<const EXEC_ErrorNotify *>(&note);
        std::string text = error && error->getText() ? error->getText() : "";
        if (text.empty())
            text = myMode == FLOWMOTIC
                       ? std::string(myAnalysis ? "Analysis of source frames "
                                                : "Interpolation between source frames ") +
                             std::to_string(myStep) + " and " + std::to_string(myStep + 1) +
                             " failed"
                       : "Couldn't read or write output frame " + std::to_string(myOutput - 1);
        endRun();
        showErrors(text);
        return;
    }
    if (myMode == FLOWMOTIC)
        nextFlowmoticStep();
    else
        nextFrameStep();
}

void
CAP_RetimingDialog::nextFlowmoticStep()
{
    const float elapsed = takeElapsed();
    ++myStep;
    bool submitted = false;
    if (myStep < myLastSource)
    {
        if (myAnalysis)
            submitted = submit({myAnalysis}, IM_Region(), false);
        else if (myInterp)
            submitted = submit({myInterp}, IM_Region(), false);
    }
    else if (myAnalysis)
    {
        // Every pair is analysed: the interpolation starts again from the
        // first source frame.
        IM_Op::decRef(myAnalysis);
        myAnalysis = nullptr;
        myStep = myFirstSource;
        if (myInterp)
            submitted = submit({myInterp}, IM_Region(), false);
    }
    if (!submitted)
    {
        endRun();
        return;
    }
    if (myStatus)
        myStatus->update(myAnalysis ? CAP_RetimingStatus::ANALYSIS : CAP_RetimingStatus::RETIME,
                         elapsed, myStep, myFirstSource, myLastSource, false);
    myStepStart.setToNow();
}

void
CAP_RetimingDialog::nextFrameStep()
{
    const float elapsed = takeElapsed();
    PRM_Parm *curve = myNode ? myNode->getRetimeParm() : nullptr;
    bool submitted = false;
    std::string failure;
    if (curve && myOutput >= myRunStart && myOutput <= myRunEnd)
    {
        {
            UT_QuietErrors errors;
            float s = 0.0f;
            std::vector<IM_Op *> ops;
            IM_Region window;
            bool made = false;
            if (curve->getFloat(s, UT_Frame(float(myOutput))) && std::isfinite(s))
            {
                const IM_Context out{UT_Frame(float(myOutput))};
                if (myMode == FRAME_AVERAGING)
                {
                    int below = 0, above = 0;
                    float mix = 0.0f;
                    CAP_RetimeFrameMap::averagingFrames(s, below, above, mix);
                    IM_ImgDesc a, b, mixed;
                    IM_Read *first = myNode->createReadOp(IM_Context(UT_Frame(float(below))), a);
                    IM_Read *second =
                        first ? myNode->createReadOp(IM_Context(UT_Frame(float(above))), b)
                              : nullptr;
                    IM_Dissolve *dissolve = nullptr;
                    IM_Write *writer = nullptr;
                    if (first && second)
                    {
                        dissolve = new IM_Dissolve;
                        dissolve->setMix(mix);
                        if (dissolve->computeResultDesc({a, b}, mixed))
                            writer = myNode->createWriteOp(out, mixed);
                        window = mixed.getWindow();
                    }
                    for (IM_Op *op : {static_cast<IM_Op *>(first), static_cast<IM_Op *>(second),
                                      static_cast<IM_Op *>(dissolve),
                                      static_cast<IM_Op *>(writer)})
                        if (op)
                            ops.push_back(op);
                    made = ops.size() == 4;
                }
                else
                {
                    IM_ImgDesc desc;
                    IM_Read *reader = myNode->createReadOp(
                        IM_Context(UT_Frame(float(CAP_RetimeFrameMap::roundingFrame(s)))), desc);
                    IM_Write *writer = reader ? myNode->createWriteOp(out, desc) : nullptr;
                    window = desc.getWindow();
                    if (reader)
                        ops.push_back(reader);
                    if (writer)
                        ops.push_back(writer);
                    made = ops.size() == 2;
                }
            }
            if (made)
                submitted = submit(ops, window, false);
            else
            {
                // A writer made but not used removes its file.
                for (IM_Op *op : ops)
                    if (auto *writer = dynamic_cast<IM_Write *>(op))
                        writer->finish(false);
                releaseOps(ops);
            }
            if (!submitted)
                failure = messagesOf(errors.getErrors());
        }
        if (!submitted && failure.empty())
            failure = "Couldn't read or write output frame " + std::to_string(myOutput);
    }
    if (!submitted)
    {
        endRun();
        if (!failure.empty())
            showErrors(failure);
        return;
    }
    if (myStatus)
        myStatus->update(CAP_RetimingStatus::RETIME, elapsed, myOutput, myRunStart, myRunEnd,
                         true);
    myStepStart.setToNow();
    ++myOutput;
}

void
CAP_RetimingDialog::endRun()
{
    myRunning = false;
    myRequest = 0;
    myEmptyRequest = false;
    if (myStatus)
    {
        myStatus->close();
        delete myStatus;
        myStatus = nullptr;
    }
    IM_Op::decRef(myAnalysis);
    myAnalysis = nullptr;
    IM_Op::decRef(myInterp);
    myInterp = nullptr;
    releaseOps(myHeldOps);
    releaseOps(myStepOps);
}
