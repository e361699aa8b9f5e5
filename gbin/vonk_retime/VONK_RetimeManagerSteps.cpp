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
    releaseFlowmoticOps();
    const COP_RetimeFlowmotic::Paths paths{inFile.buffer(),    inMgr.buffer(),
                                           outFile.buffer(),   outMgr.buffer(),
                                           outFormat.buffer(), vectors.buffer(),
                                           vectorMgr.buffer()};
    if (!COP_RetimeFlowmotic::makeOps(*myNode, false, myFirstSource, myLastSource, paths,
                                      myFramePairs, myAnalysis, myInterp))
    {
        OSprintf("failed because : 'Couldn't get retiming parameters(s)'\n");
        return false;
    }
    // As many pairs at once as the pool has threads.
    myAnalysis->setLaneCount(poolThreadCount());
    // Without motion blur an interval depends on its own pair alone: a
    // lane done with its pair interpolates it while the others still
    // analyse theirs.
    if (poolThreadCount() > 1 && !myInterp->getMotionBlur())
        myEarly.attach(*myAnalysis, *myInterp, poolThreadCount(), myFirstSource, myLastSource);
    return true;
}

void
VONK_RetimeManager::releaseFlowmoticOps()
{
    myEarly.clear();
    IM_Op::decRef(myAnalysis);
    myAnalysis = nullptr;
    IM_Op::decRef(myInterp);
    myInterp = nullptr;
}

bool
VONK_RetimeManager::submitOne(IM_Op *op)
{
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec || !op)
        return false;
    auto *list = new EXEC_ProcessList;
    IM_Op::incRef(op);
    list->addOp(op);
    list->setResultRegion(IM_Region());
    myStepOps = {op};
    myRequest = exec->submit(list, getAddress(), theRetimePriority, 1);
    return true;
}

void
VONK_RetimeManager::stepFlowmotic()
{
    float elapsed = takeElapsed();
    // An interval interpolated while the analysis ran took the pass no
    // time: its line tells the time it took then.
    float early = 0.0f;
    if (!myAnalysis && myInterp && myEarly.doneEarly(myCurrent, early))
        elapsed = early;
    if (myAnalysis)
    {
        myEarly.checked(*myAnalysis);
        // A request of lanes analysed several pairs: the line of each but
        // the last is ended with the pair's own time as the next one's is
        // begun.
        const std::vector<std::pair<int, float>> &pairs = myAnalysis->getLastPairs();
        if (pairs.size() > 1)
        {
            for (size_t i = 1; i < pairs.size(); ++i)
                printProgress(0, pairs[i - 1].second, myFirstSource + pairs[i].first - 1,
                              myFirstSource, myLastSource, false);
            elapsed = pairs.back().second;
            myCurrent = myFirstSource + pairs.back().first - 1;
        }
    }
    ++myCurrent;
    IM_Op *next = nullptr;
    if (myCurrent < myLastSource)
    {
        // The next pair of the pass in progress.
        next = myAnalysis ? static_cast<IM_Op *>(myAnalysis) : static_cast<IM_Op *>(myInterp);
    }
    else if (myAnalysis)
    {
        // Every pair is analysed: the interpolation starts again from the
        // first source frame.
        IM_Op::decRef(myAnalysis);
        myAnalysis = nullptr;
        printProgress(0, elapsed, myCurrent, myFirstSource, myLastSource, false);
        if (myInterp)
        {
            myCurrent = myFirstSource;
            myEarly.handOver(*myInterp);
            next = myInterp;
        }
    }
    else
    {
        IM_Op::decRef(myInterp);
        myInterp = nullptr;
        printProgress(1, elapsed, myCurrent, myFirstSource, myLastSource, false);
    }
    if (next)
    {
        // The line is begun before the request goes: what its work prints
        // on the executioner's thread comes after it.
        printProgress(myAnalysis ? 0 : 1, elapsed, myCurrent, myFirstSource, myLastSource, false);
        myStepClock.setToNow();
        if (submitOne(next))
            return;
    }
    finish(false);
}

float
VONK_RetimeManager::takeElapsed()
{
    if (myStepClock.isNever())
        return 0.0f;
    OS_Time elapsed = myStepClock;
    elapsed.setToElapsed();
    return float(elapsed.getSeconds()) + float(elapsed.getMicroseconds()) / 1000000.0f;
}

void
VONK_RetimeManager::stepFrame()
{
    const float elapsed = takeElapsed();
    bool submitted = false;
    PRM_Parm *curve = myNode ? myNode->getRetimeParm() : nullptr;
    if (curve && myCurrentOutput >= myStart && myCurrentOutput <= myEnd)
    {
        UT_ErrorList errors;
        bool made = false;
        {
            ErrorScope scope(errors);
            float s = 0.0f;
            std::vector<IM_Op *> ops;
            IM_Region window;
            if (curve->getFloat(s, UT_Frame(float(myCurrentOutput))) && std::isfinite(s))
            {
                IM_Context out{UT_Frame(float(myCurrentOutput))};
                if (myMode == COP_Retime::FRAME_AVERAGING)
                {
                    const float below = std::floor(s);
                    IM_ImgDesc a, b, mixed;
                    IM_Read *first = myNode->createReadOp(IM_Context(UT_Frame(below)), a);
                    IM_Read *second =
                        first ? myNode->createReadOp(IM_Context(UT_Frame(std::ceil(s))), b)
                              : nullptr;
                    IM_Dissolve *mix = nullptr;
                    IM_Write *writer = nullptr;
                    if (first && second)
                    {
                        mix = new IM_Dissolve;
                        mix->setMix(s - below);
                        if (mix->computeResultDesc({a, b}, mixed))
                            writer = myNode->createWriteOp(out, mixed);
                        window = mixed.getWindow();
                    }
                    for (IM_Op *op : {static_cast<IM_Op *>(first), static_cast<IM_Op *>(second),
                                      static_cast<IM_Op *>(mix), static_cast<IM_Op *>(writer)})
                        if (op)
                            ops.push_back(op);
                    made = ops.size() == 4;
                }
                else
                {
                    IM_ImgDesc desc;
                    IM_Read *reader =
                        myNode->createReadOp(IM_Context(UT_Frame(std::floor(s + 0.5f))), desc);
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
                submitted = submit(ops, myMode == COP_Retime::FRAME_ROUNDING, window);
            else
            {
                // A writer that was made but is not used removes its file.
                for (IM_Op *op : ops)
                    if (auto *writer = dynamic_cast<IM_Write *>(op))
                        writer->finish(false);
                releaseHeld(ops);
            }
        }
        if (!made)
        {
            // The frame's line is ended, then why the frame could not be
            // made.
            if (printProgress(1, elapsed, myCurrentOutput, myStart, myEnd, true))
                OSprintf("\n");
            if (errors.getNumErrors() > 0)
                printFailures(errors);
            else
                failedBecause(("Couldn't read or write output frame " +
                               std::to_string(myCurrentOutput))
                                  .c_str());
            finish(true);
            return;
        }
    }
    if (submitted)
    {
        printProgress(1, elapsed, myCurrentOutput, myStart, myEnd, true);
        myStepClock.setToNow();
        ++myCurrentOutput;
        return;
    }
    printProgress(1, elapsed, myCurrentOutput, myStart, myEnd, false);
    finish(false);
}

bool
VONK_RetimeManager::submit(const std::vector<IM_Op *> &ops, bool chain, const IM_Region &window)
{
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec)
    {
        std::vector<IM_Op *> copy = ops;
        releaseHeld(copy);
        return false;
    }
    auto *list = new EXEC_ProcessList;
    // Rounding: reader, writer on it. Averaging: two readers, the mix of
    // both, the writer on the mix.
    if (chain)
    {
        EXEC_ProcessNode *read = list->addOp(ops[0]);
        list->addOp(ops[1], read);
    }
    else
    {
        EXEC_ProcessNode *a = list->addOp(ops[0]);
        EXEC_ProcessNode *b = list->addOp(ops[1]);
        EXEC_ProcessNode *mix = list->addOp(ops[2], a, b);
        list->addOp(ops[3], mix);
    }
    list->setResultRegion(window);
    myStepOps = ops;
    myRequest = exec->submit(list, getAddress(), theRetimePriority, 1);
    return true;
}

bool
VONK_RetimeManager::submitEmpty()
{
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec)
        return false;
    myRequest = exec->submit(new EXEC_ProcessList, getAddress(), theRetimePriority, 1);
    myEmptyRequest = true;
    return true;
}

void
VONK_RetimeManager::finish(bool failed)
{
    if (failed)
        myFailed = true;
    // The last list goes on the executioner's thread after its answer; an
    // empty request answered after it means every list is gone.
    if (myRequest == 0 && !myHeldOps.empty() && submitEmpty())
    {
        myDraining = true;
        return;
    }
    releaseHeld(myHeldOps);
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
