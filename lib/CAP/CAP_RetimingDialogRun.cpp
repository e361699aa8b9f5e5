// CAP_RetimingDialog: starting a retime and following its run on the executioner.

#include "CAP_RetimingDialog.h"

#include "CAP_RetimingStatus.h"
#include "CIV_ExecSubmit.h"
#include "COP_Retime.h"
#include "EXEC_Notify.h"
#include "COP_RetimeFlowmotic.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PRM_Parm.h"
#include "UI_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"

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
    if (!myRunner.makeFlowmoticOps(*myNode, true, myFirstSource, myLastSource, paths,
                                   myFrameMap.getPairs()))
    {
        message("Need to specify vector location");
        return false;
    }
    return true;
}

bool
CAP_RetimingDialog::startRetime()
{
    if (myRunner.isRunning())
        return false;
    bool failed = false, submitted = false;
    std::string shown;
    {
        UT_QuietErrors errors;
        myRunStart = myStart.getInt();
        myRunEnd = myEnd.getInt();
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
            if (myMode == FLOWMOTIC)
            {
                submitted = myRunner.startFlowmotic(myFirstSource, myLastSource);
                if (!submitted)
                    message("Error computing motion analysis");
            }
            else
                submitted = myRunner.startFrames(*myNode, myMode == FRAME_AVERAGING, myRunStart,
                                                 myRunEnd);
            if (submitted)
            {
                if (!myStatus)
                    myStatus = new CAP_RetimingStatus(this);
                myStatus->update(CAP_RetimingStatus::ANALYSIS, 0.0f, myFirstSource,
                                 myFirstSource, myLastSource, false);
                myStatus->open();
            }
        }
        if (!submitted)
            myRunner.releaseFlowmoticOps();
        shown = messagesOf(errors.getErrors());
    }
    if (!shown.empty())
        showErrors(shown);
    return submitted;
}

int
CAP_RetimingDialog::submitList(EXEC_ProcessList *list)
{
    return CIV_ExecSubmit::submit(list, getAddress(), thePriority, 1);
}

void
CAP_RetimingDialog::onExec(const EXEC_Notify &note)
{
    myRunner.answer(note);
}

void
CAP_RetimingDialog::stepSubmitted(const COP_RetimeRunner::Progress &progress)
{
    if (myStatus)
        myStatus->update(progress.pass == COP_RetimeRunner::ANALYSIS
                             ? CAP_RetimingStatus::ANALYSIS
                             : CAP_RetimingStatus::RETIME,
                         progress.elapsed, progress.current, progress.first, progress.last,
                         progress.pass == COP_RetimeRunner::FRAMES);
}

void
CAP_RetimingDialog::frameFailed(const COP_RetimeRunner::Progress &progress,
                                const UT_ErrorList &errors)
{
    myFailure = messagesOf(errors);
    if (myFailure.empty())
        myFailure = COP_RetimeRunner::failedStep(COP_RetimeRunner::FRAMES, progress.current, "");
}

void
CAP_RetimingDialog::stepFailed(COP_RetimeRunner::Pass pass, int step, const char *text)
{
    myFailure = text && *text ? text : COP_RetimeRunner::failedStep(pass, step, "source");
}

void
CAP_RetimingDialog::runEnded(COP_RetimeRunner::Outcome)
{
    closeStatus();
    // The failure is shown once the progress window is gone.
    std::string failure;
    failure.swap(myFailure);
    if (!failure.empty())
        showErrors(failure);
}

void
CAP_RetimingDialog::endRun()
{
    myRunner.cancel();
    myFailure.clear();
    closeStatus();
}

void
CAP_RetimingDialog::closeStatus()
{
    if (myStatus)
    {
        myStatus->close();
        delete myStatus;
        myStatus = nullptr;
    }
}
