// The motion-vector file readers: the input is written to a scratch file
// and read by the interpolation's header reader, its whole-file reader
// (all values, or two per layer when the selector's bit 0 is set) and the
// analysis' reader, against the state of an analysis of a pair of 128x96
// frames, whose files the seeds are.

#include "FM_Analysis.h"
#include "FM_Driver.h"
#include "FM_State.h"
#include "FM_VectorFile.h"
#include "FuzzSupport.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"

#include <cstdlib>

namespace
{
const char *const theFM = "filemanager";
FM_Analysis *theAnalysis = nullptr;

// The scratch file each input is written to; removed at exit.
const fuzz::ScratchFile &
scratch()
{
    static const fuzz::ScratchFile file("fuzz_motion");
    return file;
}

void
releaseAnalysis()
{
    IM_Op::decRef(theAnalysis);
    theAnalysis = nullptr;
}

// The analysis whose state the analysis' reader compares a file with.
FM_Analysis *
makeAnalysis()
{
    FM_Analysis *a = new FM_Analysis;
    a->setVectorPath("vec.$F.cimf", theFM);
    setEngineDefaults(*a);
    FM_Engine &e = a->engine();
    e.nch = 1;
    if (!allocFrameRecords(*a, 1, e.nspa, e.nop, e.nfl, 2, e.nlv))
        abort();
    for (FM_ImgData &f : a->state().imgd)
    {
        f.width = 128;
        f.height = 96;
    }
    fitGrid(*a, 128, 96, 8);
    e.dgn = 4 * e.nfl;
    e.nsp = 2;
    a->allocChannelRecords();
    a->linkPair(0, 1);
    if (initptr(*a, false) != 0)
        abort();
    a->state().imgd[0].vectorPath = scratch().path();
    theAnalysis = a;
    atexit(releaseAnalysis);
    return a;
}

bool
startUp()
{
    if (!OS_Env::start() || !MSG_Name::start() || !MSG_Queue::start() || !PREF_Manager::start() ||
        !PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER,
                             PI_PluginMgr::FileList()) ||
        !PI_BuiltIns::start())
        abort();
    scratch();
    return true;
}
} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = startUp();
    (void)started;
    static FM_Analysis *analysis = makeAnalysis();
    fuzz::ErrorScope errors;
    const char *path = scratch().path();
    scratch().put(data, size);

    FM_MotionInfo info;
    info.fileMgr = theFM;
    float displacement = 0;
    int nsp = 0, nop = 0, nfl = 0;
    readMotionHeader(info, path, displacement, nsp, nop, nfl);

    FM_Array<float> avtrs;
    int marginH = 0, marginV = 0, values = size && (data[0] & 1) ? 2 : 0;
    size_t bytes = 0;
    if (readMotionFile(info, path, avtrs, marginH, marginV, values, bytes) == 0 &&
        avtrs.size() != size_t(values) * size_t(info.nsp) * (size_t(info.nh) * size_t(info.nv) + 1))
        abort();

    rddtfl(*analysis, 0, 1);
    return 0;
}
