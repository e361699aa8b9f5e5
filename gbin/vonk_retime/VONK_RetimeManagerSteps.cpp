#include "VONK_RetimeManager.h"

#include "COP_Reader.h"
#include "COP_Retime.h"
#include "COP_RetimeFlowmotic.h"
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
#include <ctime>
#include <set>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// True when the name is a leftover of one of the targets: a motion-blur
// partial sum "<target>_tmp<interval>", a reserved name "tmp.<6>.<target>"
// or the device's ".tmp.<6>.<target>.<6>" beside it, where <6> are six
// letters or digits and the target may carry a partial sum's suffix.
bool
isLeftoverOf(const std::string &name, const std::set<std::string> &targets)
{
    auto partialOf = [&](const std::string &s) {
        const size_t mark = s.rfind("_tmp");
        return mark != std::string::npos && mark + 4 < s.size() &&
               s.find_first_not_of("0123456789", mark + 4) == std::string::npos &&
               targets.count(s.substr(0, mark));
    };
    if (partialOf(name))
        return true;
    auto unique = [&](const std::string &s, size_t at) {
        if (s.size() < at + 6)
            return false;
        for (size_t i = at; i < at + 6; ++i)
            if (!std::isdigit((unsigned char)s[i]) && !std::islower((unsigned char)s[i]))
                return false;
        return true;
    };
    std::string rest = name;
    if (rest.size() > 8 && rest[0] == '.' && rest[rest.size() - 7] == '.' &&
        unique(rest, rest.size() - 6))
        rest = rest.substr(1, rest.size() - 8);
    if (rest.compare(0, 4, "tmp.") != 0 || !unique(rest, 4) || rest.size() < 12 || rest[10] != '.')
        return false;
    rest = rest.substr(11);
    return targets.count(rest) || partialOf(rest);
}
} // namespace

bool
VONK_RetimeManager::sourcesMatch(const UT_CharString &inFile, const UT_CharString &inMgr)
{
    PI_FileMgr manager(inMgr.buffer());
    auto nameOf = [&](int frame) {
        MetadataPtr record(manager.getMetadata(inFile.buffer(), float(frame)));
        char name[2048];
        return record && fpiGetFilename(record.get(), name, sizeof name) ? std::string(name)
                                                                          : std::string();
    };
    std::string firstName;
    int width = 0, height = 0;
    for (int frame = myFirstSource; frame <= myLastSource; ++frame)
    {
        IM_ImgDesc desc;
        IM_Read *reader = nullptr;
        {
            // A frame that cannot be opened is reported where it is read.
            UT_ErrorList quiet;
            ErrorScope scope(quiet);
            reader = myNode->createReadOp(IM_Context(UT_Frame(float(frame))), desc);
        }
        if (!reader)
            continue;
        reader->finish(true);
        IM_Op::decRef(reader);
        const int w = desc.getWindow().getWidth(), h = desc.getWindow().getHeight();
        if (firstName.empty())
        {
            firstName = nameOf(frame);
            width = w;
            height = h;
        }
        else if (w != width || h != height)
        {
            // Mixed or copied into one sequence, frames of another size
            // would come out at the wrong size or not line up.
            addText("The images " + firstName + " (" + std::to_string(width) + "x" +
                    std::to_string(height) + ") and " + nameOf(frame) + " (" + std::to_string(w) +
                    "x" + std::to_string(h) + ") have different sizes");
            return false;
        }
    }
    return true;
}

void
VONK_RetimeManager::removeLeftovers(const UT_CharString &outFile, const UT_CharString &outMgr)
{
    // Only files older than this run: a file made since belongs to it.
    const int64_t started = int64_t(std::time(nullptr));
    PI_FileMgr manager(outMgr.buffer());
    std::set<std::string> targets;
    UT_CharString directory;
    for (int frame = myStart; frame <= myEnd && frame - myStart < 100000; ++frame)
    {
        MetadataPtr record(manager.getMetadata(outFile.buffer(), float(frame)));
        char name[2048];
        UT_CharString folder, base;
        if (!record || !fpiGetFilename(record.get(), name, sizeof name) ||
            !manager.splitPath(folder, base, name) || base.isEmpty())
            continue;
        directory = folder;
        targets.insert(base.buffer());
    }
    if (targets.empty())
        return;
    PI_FileIDList folders, files;
    UT_ErrorList quiet;
    {
        ErrorScope scope(quiet);
        if (!manager.listDirectory(folders, files, directory.isEmpty() ? "." : directory.buffer(),
                                   0, nullptr))
            return;
    }
    for (const UT_CharString &entry : files.getNames())
    {
        if (!entry.buffer() || !isLeftoverOf(entry.buffer(), targets))
            continue;
        UT_CharString path;
        if (!manager.makePath(path, directory.buffer(), entry.buffer()))
            continue;
        MetadataPtr info(manager.getFileInfo(path.buffer()));
        int64_t changed = 0;
        if (info && FMfileTime(info.get(), changed) && changed < started)
            manager.removeFile(path.buffer());
    }
}

bool
VONK_RetimeManager::makeFlowmoticOps(const UT_CharString &inFile, const UT_CharString &inMgr,
                                     const UT_CharString &outFile, const UT_CharString &outMgr,
                                     const UT_CharString &outFormat,
                                     const UT_CharString &vectors,
                                     const UT_CharString &vectorMgr)
{
    myEarly.clear();
    const COP_RetimeFlowmotic::Paths paths{inFile.buffer(),    inMgr.buffer(),
                                           outFile.buffer(),   outMgr.buffer(),
                                           outFormat.buffer(), vectors.buffer(),
                                           vectorMgr.buffer()};
    if (!myRunner.makeFlowmoticOps(*myNode, false, myFirstSource, myLastSource, paths,
                                   myFramePairs))
    {
        OSprintf("failed because : 'Couldn't get retiming parameters(s)'\n");
        return false;
    }
    FM_Analysis *analysis = myRunner.getAnalysis();
    FM_Interp *interp = myRunner.getInterp();
    // As many pairs at once as the pool has threads.
    analysis->setLaneCount(poolThreadCount());
    // Lanes analyse every pair in one request: the line of each pair is
    // ended, and the next one's begun, as the pair is kept; the last one's
    // is ended by the pass.
    analysis->setPairKeptHook([this](int pair, float seconds) {
        if (myFirstSource + pair < myLastSource)
            printProgress(0, seconds, myFirstSource + pair, myFirstSource, myLastSource, false);
    });
    // Without motion blur an interval depends on its own pair alone: a
    // lane done with its pair interpolates it while the others still
    // analyse theirs.
    if (poolThreadCount() > 1 && !interp->getMotionBlur())
        myEarly.attach(*analysis, *interp, poolThreadCount(), myFirstSource, myLastSource);
    return true;
}

int
VONK_RetimeManager::submitList(EXEC_ProcessList *list)
{
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec)
    {
        delete list;
        return -1;
    }
    return exec->submit(list, getAddress(), theRetimePriority, 1);
}

void
VONK_RetimeManager::flowmoticAnswered(float &elapsed)
{
    FM_Analysis *analysis = myRunner.getAnalysis();
    // An interval interpolated while the analysis ran took the pass no
    // time: its line tells the time it took then.
    float early = 0.0f;
    if (!analysis && myRunner.getInterp() && myEarly.doneEarly(myRunner.getCurrent(), early))
        elapsed = early;
    if (!analysis)
        return;
    myEarly.checked(*analysis);
    // A request of lanes analysed several pairs, whose lines the pair-kept
    // hook printed as they came but the last one's: that one is ended with
    // the pair's own time.
    const std::vector<std::pair<int, float>> &pairs = analysis->getLastPairs();
    if (pairs.size() > 1)
    {
        elapsed = pairs.back().second;
        myRunner.setCurrent(myFirstSource + pairs.back().first - 1);
    }
}

void
VONK_RetimeManager::interpolationBegins(FM_Interp &interp)
{
    myEarly.handOver(interp);
}

void
VONK_RetimeManager::stepBegun(const COP_RetimeRunner::Progress &progress)
{
    // A Flowmotic step's line is begun before its request goes: what its
    // work prints on the executioner's thread comes after it.
    if (progress.pass != COP_RetimeRunner::FRAMES)
        printProgress(progress.pass == COP_RetimeRunner::ANALYSIS ? 0 : 1, progress.elapsed,
                      progress.current, progress.first, progress.last, false);
}

void
VONK_RetimeManager::stepSubmitted(const COP_RetimeRunner::Progress &progress)
{
    if (progress.pass == COP_RetimeRunner::FRAMES)
        printProgress(1, progress.elapsed, progress.current, progress.first, progress.last,
                      true);
}

void
VONK_RetimeManager::passEnded(const COP_RetimeRunner::Progress &progress)
{
    // Past the last step the line counts no frames: it only ends the one
    // before.
    printProgress(progress.pass == COP_RetimeRunner::ANALYSIS ? 0 : 1, progress.elapsed,
                  progress.current, progress.first, progress.last, false);
}

void
VONK_RetimeManager::frameFailed(const COP_RetimeRunner::Progress &progress,
                                const UT_ErrorList &errors)
{
    // The frame's line is ended, then why the frame could not be made.
    if (printProgress(1, progress.elapsed, progress.current, progress.first, progress.last,
                      true))
        OSprintf("\n");
    if (errors.getNumErrors() > 0)
        printFailures(errors);
    else
        failedBecause(
            COP_RetimeRunner::failedStep(COP_RetimeRunner::FRAMES, progress.current, "").c_str());
}

void
VONK_RetimeManager::stepFailed(COP_RetimeRunner::Pass pass, int step, const char *text)
{
    // A step that failed without a word still names what failed.
    const std::string named = COP_RetimeRunner::failedStep(pass, step, "input");
    if (!text || !*text)
        text = named.c_str();
    failedBecause(text);
}

bool
VONK_RetimeManager::stopRequested()
{
    // A signal stops the retime after the step in flight, which let go of
    // its files when it was aborted.
    return VONK_BatchSignals::getSignal() != 0;
}

void
VONK_RetimeManager::runEnded(COP_RetimeRunner::Outcome outcome)
{
    myEarly.clear();
    // Only a signal aborts the step in flight; its handler ends the loop.
    if (outcome == COP_RetimeRunner::ABORTED)
        return;
    if (outcome != COP_RetimeRunner::DONE)
        myFailed = true;
    myDone = true;
    quitLoop();
}

bool
VONK_RetimeManager::printProgress(int kind, float seconds, int current, int first, int last,
                                  bool outputFrames)
{
    if (kind != 0 && kind != 1)
        return false;
    if (!outputFrames)
        --last;
    if (current != first)
    {
        OSprintf("completed in %g seconds\n", double(seconds));
        if (last < current)
            return false;
    }
    // On a terminal the line stays open for its time; in a log (standard
    // output not a terminal) every event gets a line of its own.
    const char *end = isatty(STDOUT_FILENO) == 1 ? " " : "\n";
    if (kind == 1)
        OSprintf("Interpolating %s%d of %d to %d%s",
                 outputFrames ? "output frame " : "from source frame ", current, first, last,
                 end);
    else
        OSprintf("Analyzing input frame %d of %d to %d%s", current, first, last, end);
    return true;
}
