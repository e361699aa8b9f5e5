#include "IV_BuiltIns.h"

#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "PI_HostFunctions.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"

#include <cstring>

namespace {

// A record with the texts of the built-ins and no callbacks.
CPI_LUTInfo
IVbuiltInRecord(const char *name, const char *label)
{
    CPI_LUTInfo info;
    memset(&info, 0, sizeof(info));
    info.name = name;
    info.label = label;
    info.vendor = "Tarnwick";
    info.version = "1.0";
    info.helpFile = "manual/VONK_V2.2_Manual.html";
    return info;
}

// The print's black points of red, green and blue, as code value / 65535
// (codes 140, 145 and 90), and its white (code 685).
const float thePrintBlack[3] = {0.002136263f, 0.002212558f, 0.001373312f};
const float thePrintWhite = 0.01045243f;

int
succeed()
{
    return 1;
}

void *
kinopticOpen(CPI_ImageDesc desc)
{
    void *copy = fpiInternalAlloc(sizeof(CPI_ImageDesc), __FILE__, __LINE__);
    if (copy)
        memcpy(copy, &desc, sizeof(CPI_ImageDesc));
    return copy;
}

void
kinopticClose(void *data)
{
    fpiFree(data);
}

int
kinopticRate(void *, CPI_ImageDesc desc)
{
    const bool filmLike = desc.dataKind == 1 || desc.linearWhite < 1.0f;
    return filmLike && desc.bitsPerChannel >= 10 && desc.bitsPerChannel <= 16 ? 85 : 10;
}

void
kinopticApply(void *data, float *dst, const float *src, int count, int channels)
{
    if (!dst || !src || count <= 0 || channels <= 0)
        return;
    // Without the description it was opened for there are no conversion
    // values to bring the image into log form: the values pass unchanged.
    if (!data)
    {
        if (dst != src)
            memmove(dst, src, size_t(count) * size_t(channels) * sizeof(float));
        return;
    }
    CPI_ImageDesc desc;
    memcpy(&desc, data, sizeof(desc));
    const float *input = src;
    if (desc.dataKind != 1)
    {
        IM_LinToLogFilter toLog;
        for (int c = 0; c < 3; ++c)
            toLog.setChannel(c, desc.referenceBlack, desc.referenceWhite, desc.linearWhite,
                             desc.displayGamma, desc.filmGamma);
        toLog.apply(dst, src, count, channels);
        input = dst;
    }
    IM_LogToLinFilter toLinear;
    for (int c = 0; c < 3; ++c)
        toLinear.setChannel(c, thePrintBlack[c], thePrintWhite, 1.0f, 1.0f, 0.6f, 1.0f);
    toLinear.apply(dst, input, count, channels);
}

CPI_LUTInfo
makeKinoptic()
{
    CPI_LUTInfo info = IVbuiltInRecord("kinoptic", "Kinoptic Emulation");
    info.initialize = &succeed;
    info.cleanup = &succeed;
    info.open = &kinopticOpen;
    info.close = &kinopticClose;
    info.rate = &kinopticRate;
    info.apply = &kinopticApply;
    return info;
}

const CPI_LUTInfo theKinoptic = makeKinoptic();

} // namespace

CPI_LUTInfo
IV_BuiltIns::makeLHG()
{
    CPI_LUTInfo info = IVbuiltInRecord("LHG", "Low High Gamma");
    info.initialize = &lhgInitialize;
    info.cleanup = &succeed;
    info.rate = &lhgRate;
    info.process = &lhgProcess;
    info.apply = &lhgApply;
    return info;
}

const CPI_LUTInfo &
IV_BuiltIns::getLHGInfo()
{
    static const CPI_LUTInfo theLHG = makeLHG();
    return theLHG;
}

const CPI_LUTInfo &
IV_BuiltIns::getKinopticInfo()
{
    return theKinoptic;
}

bool
IV_BuiltIns::start()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return false;
    auto *lhg = new PI_PluginLUT(getLHGInfo());
    auto *kinoptic = new PI_PluginLUT(theKinoptic);
    // The manager owns a record once it is handed over, whatever the
    // answer.
    bool ok = mgr->addLUT(lhg);
    ok = mgr->addLUT(kinoptic) && ok;
    return ok;
}

void
IV_BuiltIns::stop()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    mgr->removeLUT("LHG");
    mgr->removeLUT("kinoptic");
}
