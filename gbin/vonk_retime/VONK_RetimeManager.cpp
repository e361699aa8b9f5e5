#include "VONK_RetimeManager.h"

#include "COP_Reader.h"
#include "COP_Retime.h"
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
#include "FM_VectorFile.h"
#include "PI_FileIDList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <set>
#include <memory>
#include <string>

namespace
{

const UT_Frame theFrameOne(1.0f);
// The priority of every request of a retime.
const int theRetimePriority = 10;

struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};
typedef std::unique_ptr<PI_Metadata, MetadataDeleter> MetadataPtr;

void
failedBecause(const char *text)
{
    OSprintf("failed because : '%s'\n", text ? text : "");
}

// Every message of the list, one "failed because" line each.
void
printFailures(const UT_ErrorList &errors)
{
    for (int i = 0; i < errors.getNumErrors(); ++i)
    {
        UT_CharString text;
        errors.getError(i)->getMessage(text);
        failedBecause(text.buffer());
    }
}

void
quitLoop()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->quit(0);
}

// Lets the error list of the scope collect what the calling thread
// reports.
class ErrorScope
{
public:
    explicit ErrorScope(UT_ErrorList &list) : myMgr(UT_ErrorMgr::get())
    {
        if (myMgr)
            myMgr->pushErrorList(&list);
    }
    ~ErrorScope()
    {
        if (myMgr)
            myMgr->popErrorList();
    }
    ErrorScope(const ErrorScope &) = delete;
    ErrorScope &operator=(const ErrorScope &) = delete;

private:
    UT_ErrorMgr *myMgr;
};

void
addText(const std::string &text)
{
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addCommonAbort(5, text.c_str());
}

// The times of the curve's first and last keys, each rounded to the
// nearest frame; false for a parameter without keys (any frame lies
// within it).
bool
keyRange(const PRM_Parm &parm, int &first, int &last)
{
    const FC_Curve *curve = parm.getCurve();
    if (!curve || curve->getNumKeys() == 0)
        return false;
    first = int(std::floor(float(curve->getKey(0).getTime()) + 0.5f));
    last = int(std::floor(float(curve->getKey(curve->getNumKeys() - 1).getTime()) + 0.5f));
    return true;
}

// The retime curve of a text in the braced form of parameter values
// ("float" "constant" {{1} {1}} "linear" {{9} {5}} "constant") as the
// stream form the node reader takes (constant 1@1 linear 5@9 constant);
// false for a text that is not in the braced form or does not load.
bool
bracedToStream(const std::string &text, std::string &stream)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] != '"' || text.find('{') == std::string::npos)
        return false;
    UT_CharString copy(text.c_str());
    std::vector<char *> words;
    if (copy.buffer())
        UTsplitWords(copy.buffer(), words);
    FC_Curve curve(UT_Value::FLOAT);
    UT_StrStream out;
    if (words.empty() || !curve.load(words) || curve.getNumKeys() == 0 || !curve.write(out) ||
        !out.getString())
        return false;
    stream = out.getString();
    return true;
}

// The text of a .retime file with a braced "retime" statement rewritten in
// the stream form; other statements, comments and quoted texts stay as
// they are, and so do the line numbers.
std::string
withStreamCurve(const std::string &text)
{
    std::string out;
    size_t at = 0, statement = 0;
    bool quoted = false;
    while (at < text.size())
    {
        const char c = text[at];
        if (quoted)
        {
            quoted = !(c == '"' && text[at - 1] != '\\');
            ++at;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/')
        {
            at = std::min(text.find('\n', at), text.size());
            statement = at;
            continue;
        }
        else if (c == ';' || c == '{' || c == '}' || c == '\n')
            statement = at + 1;
        else if (c == ':' && text.compare(text.find_first_not_of(" \t\r\n", statement),
                                          6, "retime") == 0 &&
                 text.find_first_not_of(" \t", text.find_first_not_of(" \t\r\n", statement) + 6) == at)
        {
            // The value runs to the ';' outside quotes.
            size_t end = at + 1;
            for (bool q = false; end < text.size() && (q || text[end] != ';'); ++end)
                if (text[end] == '"' && text[end - 1] != '\\')
                    q = !q;
            std::string stream;
            if (bracedToStream(text.substr(at + 1, end - at - 1), stream))
            {
                out.append(text, 0, at + 1);
                out += " " + stream;
                out.append(text, end, std::string::npos);
                return out;
            }
        }
        ++at;
    }
    return text;
}

} // namespace

VONK_RetimeManager::VONK_RetimeManager() : myInterface(this)
{
    myRetimeType = COP_Retime::buildOperator();
    if (myRetimeType)
    {
        myNode = new COP_Retime("retiming1", nullptr, myRetimeType);
        myNode->addListener(getAddress());
    }
}

VONK_RetimeManager::~VONK_RetimeManager()
{
    myInterface.clearOwner();
    releaseFlowmoticOps();
    releaseHeld(myHeldOps);
    releaseHeld(myStepOps);
    if (myNode)
    {
        myNode->removeListener(getAddress());
        delete myNode;
    }
    delete myRetimeType;
}

void
VONK_RetimeManager::releaseHeld(std::vector<IM_Op *> &ops)
{
    for (IM_Op *op : ops)
        IM_Op::decRef(op);
    ops.clear();
}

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

bool
VONK_RetimeManager::setCurve(const char *text)
{
    if (!myNode)
        return false;
    std::string curve = text ? text : "";
    std::string converted;
    if (bracedToStream(curve, converted))
        curve = converted;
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
    OS_FileStream file;
    if (!file.open(path, 1))
    {
        OSprintf("failed because : 'Couldn't open file \"%s\"'\n", path);
        quitLoop();
        return false;
    }
    myNode->revertToDefaults();
    // The curve may be given in the braced form of parameter values.
    std::string content;
    {
        char buffer[65536];
        int64_t n;
        while ((n = file.read(buffer, sizeof buffer)) > 0)
            content.append(buffer, size_t(n));
    }
    UT_StrStream text;
    text.setString(withStreamCurve(content).c_str());
    UT_ErrorList errors;
    {
        ErrorScope scope(errors);
        COP_Reader reader(myNode);
        FRD_Reader::readSection(text, &reader, nullptr, nullptr);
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

void
VONK_RetimeManager::start()
{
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
        myCurrentOutput = myStart;

        if (!failed)
        {
            PI_FileMgr manager(outMgr.buffer());
            UT_CharString directory, name;
            if (manager.splitPath(directory, name, outFile.buffer()) && !directory.isEmpty())
            {
                MetadataPtr info(manager.getFileInfo(directory.buffer()));
                if (!info)
                {
                    if (errors.getNumErrors() == 0)
                        addText(std::string("Output directory '") + directory.buffer() +
                                "' does not exist");
                    failed = true;
                }
            }
        }
        if (!failed)
            removeLeftovers(outFile, outMgr);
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
            if (!curve->getFloat(s, UT_Frame(float(i))) || !std::isfinite(s))
            {
                addText("Output frame " + std::to_string(i) +
                        " is out of range of the defined curve");
                failed = true;
                break;
            }
            // The source frames the curve reaches, whichever way it runs.
            const int below = int(std::floor(s)), above = int(std::ceil(s));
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
            myCurrent = myFirstSource;
            if (myAnalysis && submitOne(myAnalysis))
            {
                printProgress(0, 0.0f, myCurrent, myFirstSource, myLastSource, false);
                myStepClock.setToNow();
            }
            else
            {
                OSprintf("failed because : 'Error computing motion analysis'");
                failed = true;
            }
        }
        else if (!failed)
        {
            // The empty request's answer starts the first frame.
            failed = !submitEmpty();
            myStepClock.setToNow();
        }
    }
    if (errors.getNumErrors() > 0)
        printFailures(errors);
    if (failed)
    {
        myFailed = true;
        quitLoop();
    }
}

MSG_Message *
VONK_RetimeManager::handleMessage(MSG_Message *msg)
{
    auto *outcome = dynamic_cast<EXEC_Notify *>(msg);
    if (!outcome || myRequest == 0 || outcome->getRequestNumber() != unsigned(myRequest))
        return nullptr;
    if (outcome->getType() != EXEC_Notify::ALLDONE && outcome->getType() != EXEC_Notify::ERROR)
        return nullptr;
    // This request ran after the list of the one before was deleted.
    releaseHeld(myHeldOps);
    myHeldOps.swap(myStepOps);
    myRequest = 0;
    if (myDraining)
    {
        releaseHeld(myHeldOps);
        myDraining = false;
        myDone = true;
        quitLoop();
        return nullptr;
    }
    // A list without steps has nothing to plan and is answered as an
    // error; only its completion counts.
    const bool empty = myEmptyRequest;
    myEmptyRequest = false;
    // A signal stops the retime after the step in flight, which let go of
    // its files when it was aborted.
    if (VONK_BatchSignals::getSignal() != 0)
    {
        releaseFlowmoticOps();
        finish(true);
        return nullptr;
    }
    if (outcome->getType() == EXEC_Notify::ERROR && !empty)
    {
        auto *error = dynamic_cast<EXEC_ErrorNotify *>(msg);
        const char *text = error ? error->getText() : nullptr;
        // A step that failed without a word still names what failed.
        std::string step;
        if (!text || !*text)
        {
            if (myMode == COP_Retime::FLOWMOTIC)
                step = std::string(myAnalysis ? "Analysis of input frames "
                                              : "Interpolation between source frames ") +
                       std::to_string(myCurrent) + " and " + std::to_string(myCurrent + 1) +
                       " failed";
            else
                step = "Couldn't read or write output frame " + std::to_string(myCurrentOutput - 1);
            text = step.c_str();
        }
        releaseFlowmoticOps();
        failedBecause(text);
        finish(true);
        return nullptr;
    }
    if (myMode == COP_Retime::FLOWMOTIC)
        stepFlowmotic();
    else
        stepFrame();
    return nullptr;
}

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
    float smoothness = 0.0f, apertureIn = 0.0f, apertureOut = 0.0f;
    int breaking = 0, quality = 0, overwrite = 0, motionBlur = 0;
    if (!myNode->getRetimeSettings(smoothness, breaking, quality, overwrite, motionBlur,
                                   apertureIn, apertureOut))
    {
        OSprintf("failed because : 'Couldn't get retiming parameters(s)'\n");
        return false;
    }
    releaseFlowmoticOps();
    myAnalysis = new FM_Analysis;
    if (breaking >= 0 && breaking <= 3)
        myAnalysis->setBreaking(breaking);
    myAnalysis->setSmoothness(std::clamp(smoothness, -4.0f, 4.0f));
    myAnalysis->setHighQuality(quality);
    myAnalysis->setFrameRange(myFirstSource, myLastSource, inFile.buffer(), inMgr.buffer(), "",
                              "");
    myAnalysis->setVectorPath(vectors.buffer(), vectorMgr.buffer());
    myAnalysis->setOverwriteVectors(static_cast<unsigned char>(overwrite != 0));

    myInterp = new FM_Interp;
    myInterp->setMotionBlur(motionBlur != 0, apertureIn, apertureOut);
    myInterp->setInterpMode(0);
    myInterp->setSource(myFirstSource, myLastSource, inFile.buffer(), inMgr.buffer(), "", "");
    myInterp->setVectorPath(vectors.buffer(), vectorMgr.buffer());
    std::vector<FM_RetimePair> pairs;
    for (const auto &p : myFramePairs)
        pairs.push_back({p.first, p.second});
    PRM_Parm *curve = myNode->getRetimeParm();
    myInterp->setRetimeCurve(pairs, curve ? curve->getCurve() : nullptr);
    myInterp->setOutput(outFile.buffer(), outMgr.buffer(), outFormat.buffer());
    return true;
}

void
VONK_RetimeManager::releaseFlowmoticOps()
{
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
    const float elapsed = takeElapsed();
    ++myCurrent;
    bool submitted = false;
    if (myCurrent < myLastSource)
    {
        // The next pair of the pass in progress.
        if (myAnalysis)
            submitted = submitOne(myAnalysis);
        else if (myInterp)
            submitted = submitOne(myInterp);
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
            submitted = submitOne(myInterp);
        }
    }
    else
    {
        IM_Op::decRef(myInterp);
        myInterp = nullptr;
        printProgress(1, elapsed, myCurrent, myFirstSource, myLastSource, false);
    }
    if (submitted)
    {
        printProgress(myAnalysis ? 0 : 1, elapsed, myCurrent, myFirstSource, myLastSource, false);
        myStepClock.setToNow();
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
    if (!outputFrames)
        --last;
    if (kind == 1)
    {
        if (current != first)
        {
            OSprintf("completed in %g seconds\n", double(seconds));
            if (last < current)
                return false;
        }
        OSprintf("Interpolating %s%d of %d to %d ",
                 outputFrames ? "output frame " : "from source frame ", current, first, last);
        return true;
    }
    else if (kind == 0)
    {
        if (current != first)
        {
            OSprintf("completed in %g seconds\n", double(seconds));
            if (last < current)
                return false;
        }
        OSprintf("Analyzing input frame %d of %d to %d ", current, first, last);
        return true;
    }
    return false;
}
