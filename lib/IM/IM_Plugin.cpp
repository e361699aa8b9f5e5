#include "IM_Plugin.h"

#include "IM_Img.h"
#include "IM_MetaMap.h"
#include "IM_SetOutside.h"
#include "OS_AutoLock.h"
#include "OS_Printf.h"
#include "PI_ImageOp.h"
#include "PI_PluginMgr.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "imPluginContext.h"

#include <cmath>
#include <cstring>

namespace {

// Makes a context current on the calling thread for the length of a scope.
class ContextScope
{
public:
    explicit ContextScope(imPluginContext *context) : myMgr(PI_PluginMgr::get())
    {
        if (myMgr)
            myMgr->pushImContext(context);
    }
    ~ContextScope()
    {
        if (myMgr)
            myMgr->popImContext();
    }

private:
    PI_PluginMgr *myMgr;
};

// The record of an image, or all zeros without one.
CPI_Image
imageRecord(const IM_Img *image)
{
    CPI_Image record;
    std::memset(&record, 0, sizeof(record));
    if (image)
        image->toPluginImage(&record);
    return record;
}

// The description with which the plug-in starts a result of no inputs.
CPI_ImageDesc
defaultDesc()
{
    CPI_ImageDesc d;
    std::memset(&d, 0, sizeof(d));
    d.width = -1;
    d.height = -1;
    d.pixelRatio = 1.0f;
    d.dataKind = 0;
    d.referenceBlack = 0.0f;
    d.referenceWhite = 0.010452f;
    d.linearWhite = 1.0f;
    d.displayGamma = 1.0f;
    d.filmGamma = 0.6f;
    d.videoGamma = 1.0f;
    d.premultiplied = 0;
    return d;
}

// A description from a plug-in may only size an image when its extents
// and channel count are not negative.
bool
usableDesc(const CPI_ImageDesc &d)
{
    return d.width >= 0 && d.height >= 0 && d.channels >= 0;
}

} // namespace

IM_Plugin::IM_Plugin(const char *name) : myHandle(new PI_ImageOp(name))
{
    myHandle->create();
}

IM_Plugin::IM_Plugin(const char *name, void *privateData) : myHandle(new PI_ImageOp(name))
{
    myHandle->setPrivateData(privateData);
}

IM_Plugin::~IM_Plugin()
{
    myHandle->destroy();
    delete myHandle;
    for (IM_Img *image : myWorkInputs)
        delete image;
    delete myWorkResult;
}

//---------------------------------------------------------------------------
// Registration.

bool
IM_Plugin::start()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    IM_MetaMap *map = IM_MetaMap::get();
    if (!mgr || !map)
        return true;
    PI_Table::EntryList entries;
    mgr->getImageOpEntries(entries);
    for (const auto &entry : entries)
    {
        const char *name = entry.first.buffer();
        if (name && mgr->findImageOp(name))
            map->addOp(name, &IM_Plugin::createDataCallback, &IM_Plugin::destroyDataCallback,
                       &IM_Plugin::createOpCallback);
    }
    return true;
}

void
IM_Plugin::stop()
{
}

void *
IM_Plugin::createDataCallback(const char *name)
{
    PI_ImageOp handle(name);
    handle.create();
    return handle.getPrivateData();
}

bool
IM_Plugin::destroyDataCallback(const char *name, void *data)
{
    PI_ImageOp handle(name);
    handle.setPrivateData(data);
    return handle.destroy() != 0;
}

IM_Op *
IM_Plugin::createOpCallback(const char *name, void *data)
{
    return new IM_Plugin(name, data);
}

//---------------------------------------------------------------------------
// Settings.

void
IM_Plugin::setFrameSize(int width, int height)
{
    myFrameWidth = width;
    myFrameHeight = height;
}

void
IM_Plugin::setScale(float xScale, float yScale)
{
    myXScale = xScale;
    myYScale = yScale;
}

void
IM_Plugin::setInputFrameSize(int index, int width, int height)
{
    if (index < 0)
        return;
    if (size_t(index) >= myInputFrames.size())
        myInputFrames.resize(size_t(index) + 1, std::make_pair(0, 0));
    myInputFrames[size_t(index)] = std::make_pair(width, height);
}

void *
IM_Plugin::getPrivateData() const
{
    return myHandle->getPrivateData();
}

int
IM_Plugin::getLineCount() const
{
    return int(std::floor(double(myYScale) * double(myFrameHeight) + 0.5));
}

int
IM_Plugin::getNumInputs() const
{
    int n = myHandle->getNumInputs();
    return n > 0 ? n : 0;
}

bool
IM_Plugin::prepare()
{
    return myHandle->prepare() != 0;
}

bool
IM_Plugin::finish(bool success)
{
    return myHandle->finish(success ? 1 : 0) != 0;
}

//---------------------------------------------------------------------------
// Descriptors and regions.

bool
IM_Plugin::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    imPluginContext context(this, myHandle, nullptr);
    ContextScope scope(&context);

    CPI_ImageDesc desc = defaultDesc();
    std::vector<CPI_ImageDesc> inputs(inputDescs.size());
    for (size_t i = 0; i < inputDescs.size(); ++i)
        inputDescs[i].toPluginDesc(&inputs[i]);
    if (!inputs.empty())
        desc = inputs[0];

    if (myHandle->computeResultDesc(desc, inputs.empty() ? nullptr : inputs.data(),
                                    int(inputs.size())))
    {
        if (!usableDesc(desc))
        {
            error(ERR_PLUGIN, "result description", "plugin");
            return false;
        }
        // A channel count beyond what the engine holds is refused there,
        // with its message.
        if (!IM_ImgDesc::checkChannels(desc.channels, "Channel count of plug-in result"))
            return false;
        result.fromPluginDesc(&desc);
        return true;
    }
    if (inputDescs.empty())
        return false;
    result = inputDescs[0];
    return true;
}

bool
IM_Plugin::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    imPluginContext context(this, myHandle, nullptr);
    ContextScope scope(&context);

    IM_ImgDesc wantedDesc;
    wantedDesc.setWindow(wanted);
    CPI_ImageDesc wantedRecord;
    std::memset(&wantedRecord, 0, sizeof(wantedRecord));
    wantedDesc.toPluginDesc(&wantedRecord);

    for (int i = 0, n = getNumInputs(); i < n; ++i)
    {
        CPI_ImageDesc desc = wantedRecord;
        if (myHandle->computeInputDesc(desc, wantedRecord, i))
        {
            if (!usableDesc(desc))
            {
                error(ERR_PLUGIN, "input description", "plugin");
                return false;
            }
            needed.emplace_back(desc.width, desc.height, desc.x, desc.y);
        }
        else
            needed.push_back(wanted);
    }
    return true;
}

//---------------------------------------------------------------------------
// Execution.

bool
IM_Plugin::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    myResult = result;
    myInputs = inputs;
    if (!prepareResult("Result", result))
    {
        myInputs.clear();
        return false;
    }

    UT_ErrorList errors;
    myErrors = &errors;
    bool ok;
    if (myHandle->hasExecute())
    {
        imPluginContext context(this, myHandle, result);
        ContextScope scope(&context);
        CPI_Image resultRecord = imageRecord(result);
        std::vector<CPI_Image> records;
        records.reserve(inputs.size());
        for (IM_Img *input : inputs)
            records.push_back(imageRecord(input));
        ok = myHandle->execute(&resultRecord, records.empty() ? nullptr : records.data(),
                               int(records.size())) != 0;
    }
    else
        ok = computeLines();

    {
        OS_AutoLock lock(myLock);
        myErrors = nullptr;
    }
    if (errors.getNumErrors() > 0)
        UT_ErrorMgr::get()->addErrors(errors);
    myResult = nullptr;
    myInputs.clear();
    return ok;
}

void
IM_Plugin::releaseWorkImages()
{
    for (IM_Img *image : myWorkInputs)
        delete image;
    myWorkInputs.clear();
    delete myWorkResult;
    myWorkResult = nullptr;
    myIntersecting = false;
}

bool
IM_Plugin::computeLines()
{
    if (!myResult)
        return false;
    bool full = myHandle->getProcessFlag() != 0;
    myIntersecting = !full;
    if (myIntersecting)
    {
        IM_Region common = myResult->getWindow();
        for (IM_Img *input : myInputs)
        {
            if (!input)
            {
                OSprintf("Trying to intersect with a NULL image!");
                myIntersecting = false;
                return false;
            }
            if (!common.intersect(input->getWindow()))
            {
                OSprintf("Regions hold no intersection!\n");
                myIntersecting = false;
                return false;
            }
        }
        bool ok = true;
        if (!myHandle->hasExecute())
        {
            IM_SetOutside *fill = new IM_SetOutside;
            fill->setValues(myResult->getBackingColor());
            ok = fill->execute(myResult, common);
            IM_Op::decRef(fill);
        }
        if (ok)
        {
            myWorkResult = myResult->getSubImage(common);
            ok = myWorkResult != nullptr;
            for (size_t i = 0; ok && i < myInputs.size(); ++i)
            {
                IM_Img *sub = myInputs[i]->getSubImage(common);
                if (!sub)
                    ok = false;
                else
                    myWorkInputs.push_back(sub);
            }
            if (!ok)
                error(ERR_OUT_OF_MEMORY);
        }
        if (!ok)
        {
            releaseWorkImages();
            return false;
        }
    }

    const IM_Img *work = myIntersecting ? myWorkResult : myResult;
    bool ok;
    if (myHandle->isMultiThreaded())
        ok = runShares();
    else
    {
        int h = getLineCount();
        ok = processLines(h - work->getY() - work->getHeight(), h - work->getY() - 1);
    }

    if (myIntersecting)
        releaseWorkImages();
    return ok;
}

bool
IM_Plugin::processShare(int threadIndex)
{
    if (!myHandle->isMultiThreaded())
        return false;
    const IM_Img *work = myIntersecting ? myWorkResult : myResult;
    if (!work)
        return false;
    int first = work->getY();
    int last = first + work->getHeight() - 1;
    if (!getThreadLines(threadIndex, last, first))
        return true;
    int h = getLineCount();
    return processLines(h - 1 - last, h - 1 - first);
}

void
IM_Plugin::lineRecord(const IM_Img *image, int h, int first, int last, CPI_Image &record)
{
    record = imageRecord(image);
    record.data = nullptr;
    record.y = first;
    record.height = 0;
    if (!image)
        return;
    // Engine rows of the band, top first, cut to the image's rows.
    long long top = (long long)h - 1 - first;
    long long bottom = (long long)h - 1 - last;
    if (top > image->getTopY())
        top = image->getTopY();
    if (bottom < image->getY())
        bottom = image->getY();
    if (top < bottom)
        return;
    record.y = int((long long)h - 1 - top);
    record.height = int(top - bottom + 1);
    record.data = const_cast<void *>(image->getLineAddr(int(top)));
}

bool
IM_Plugin::processLines(int first, int last)
{
    IM_Img *work = myIntersecting ? myWorkResult : myResult;
    if (!work || last < first)
        return false;
    const int h = getLineCount();
    // The lines must be rows of the result: the records address its rows.
    long long top = (long long)h - 1 - first;
    long long bottom = (long long)h - 1 - last;
    if (top > work->getTopY() || bottom < work->getY())
        return false;

    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    mgr->pushErrorList(&errors);

    CPI_Image result = imageRecord(work);
    result.data = work->getLineAddr(int(top));
    result.y = first;
    result.height = last - first + 1;

    std::vector<CPI_Image> inputs(myInputs.size());
    for (size_t i = 0; i < myInputs.size(); ++i)
    {
        if (myIntersecting)
        {
            inputs[i] = imageRecord(myWorkInputs[i]);
            inputs[i].data = const_cast<void *>(myWorkInputs[i]->getLineAddr(int(top)));
            inputs[i].y = first;
            inputs[i].height = last - first + 1;
        }
        else
        {
            int hi = i < myInputFrames.size() ? myInputFrames[i].second : 0;
            lineRecord(myInputs[i], hi, first, last, inputs[i]);
        }
    }

    bool ok = myHandle->processLines(&result, inputs.empty() ? nullptr : inputs.data(),
                                     int(inputs.size())) != 0;
    mgr->popErrorList();

    if (errors.getNumErrors() > 0)
    {
        // A band that raised an error has failed, whatever it answered.
        if (errors.getSeverity() >= UT_Error::ABORT)
            ok = false;
        OS_AutoLock lock(myLock);
        if (myErrors)
            myErrors->append(errors);
    }
    return ok;
}
