/*
 * Makes one small picture per frame on demand and keeps the finished ones in a cache list of its
 * own. Callers poll getThumbnail: it records the frame as pending, moves the context to it and
 * calls update; generate then either finds the picture in the cache or starts the base generator,
 * and notifyImageReady marks the frame done and stores the result. The status map holds no
 * pictures, only progress and error text. A frame that is done, without an error and missing from
 * the cache has therefore been dropped there and is made again.
 */
#include "IS_ThumbnailGenerator.h"

#include "IM_Cache.h"
#include "IM_CacheEntry.h"
#include "IM_CacheList.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_Pad.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgSource.h"
#include "IS_Notify.h"
#include "PI_LUT.h"
#include "PI_PluginMgr.h"
#include "PI_Table.h"
#include "UT_FrameRange.h"

#include <algorithm>

IS_ThumbnailGenerator::IS_ThumbnailGenerator() : myCacheList(new IM_CacheList("thumbnail cache"))
{
    setSubmitFlag(false);
    setPriority(20);
    setRegion(IM_Region(myThumbWidth, myThumbHeight, 0, 0));
    IM_Context context;
    context.setQuality(IM_Context::LOW);
    context.setReferenceIndex(0);
    context.setReferenceKind(IM_Context::OUTPUT);
    setContext(context);
    clearPendingChanges();
}

IS_ThumbnailGenerator::~IS_ThumbnailGenerator()
{
    myFrameStatus.clear();
    IM_Cache::releaseList(myCacheList);
    myCacheList = nullptr;
}

// Pictures and statuses go together: a pending status left behind would make hasPending hold back
// every other frame.
void
IS_ThumbnailGenerator::dropAll()
{
    if (IM_Cache *cache = IM_Cache::get())
        cache->removeList(myCacheList);
    myFrameStatus.clear();
}

IS_ImgConverter *
IS_ThumbnailGenerator::makeConverter(const UT_CharString &name)
{
    PI_LUT lut(name.buffer());
    return new IS_ImgConverterPlugin(name.buffer(), lut.createContext());
}

bool
IS_ThumbnailGenerator::determineConverter(IS_ImgSource *source, UT_CharString &name)
{
    name.clear();
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    IM_ImgDesc desc;
    if (!source || !mgr || !source->getImageDesc(desc, getContext()))
        return false;
    CPI_ImageDesc pluginDesc;
    if (!desc.toPluginDesc(&pluginDesc))
        return false;
    PI_Table::EntryList names;
    mgr->getLUTEntries(names);
    int best = 0;
    for (const auto &entry : names)
    {
        PI_LUT lut(entry.first.buffer());
        int rating = lut.rate(pluginDesc);
        // Strictly greater, so ratings of 10, 85 and 85 leave the second entry's name.
        if (rating > best)
        {
            best = rating;
            name = entry.first;
        }
    }
    return best > 0;
}

// The caller owns the images put in out and deletes them; without a cache nothing is added.
void
IS_ThumbnailGenerator::fetchCached(const IM_Context &context, std::vector<IM_Img *> &out)
{
    IM_Cache *cache = IM_Cache::get();
    if (!cache)
        return;
    cache->lock();
    cache->fetchOverlapping(myCacheList, context, getRegion(), out, "Thumbnail Cache");
    cache->unlock();
}

bool
IS_ThumbnailGenerator::getThumbnail(IM_Img *&image, UT_CharString &error, const UT_Frame &frame)
{
    image = nullptr;
    if (!getConverter())
    {
        setContextFrame(frame);
        // markChanged chooses a converter as it runs, so the attempt below is reached only when
        // that found none, and supplies the error text.
        markChanged(CHANGED_FRAME, IS_Notify::wholeTime());
        if (!getConverter())
        {
            UT_CharString name;
            if (!determineConverter(getSource(), name))
            {
                error = "Unable to determine converter";
                return false;
            }
            setConverter(makeConverter(name));
        }
    }
    auto found = myFrameStatus.find(frame);
    if (found != myFrameStatus.end())
    {
        if (!found->second.myDone)
            return false;
        IM_Context context(getContext());
        // The generator's own context may stand on another frame, so the look-up uses a copy set
        // to the frame asked for.
        context.setFrame(frame);
        std::vector<IM_Img *> images;
        fetchCached(context, images);
        if (!images.empty())
        {
            // The first image passes to the caller; the others were fetched for this call only and
            // are deleted here.
            image = images[0];
            for (size_t i = 1; i < images.size(); ++i)
                delete images[i];
            error.clear();
            return true;
        }
        // A failed frame keeps answering with its error and is not started again from here until
        // its status is dropped.
        if (!found->second.myError.isEmpty())
        {
            error = found->second.myError;
            return true;
        }
        // Made once, since dropped by the cache: made again below.
        myFrameStatus.erase(found);
    }
    // One frame at a time: while frame 5 is pending, a call for frame 6 returns false and records
    // nothing, so the caller has to ask for 6 again.
    if (hasPending())
        return false;
    // Recorded as pending before update: set afterwards, it would overwrite a result delivered
    // during that call and leave the frame pending.
    myFrameStatus[frame] = Status();
    setContextFrame(frame);
    markChanged(CHANGED_FRAME, IS_Notify::wholeTime());
    update();
    return false;
}

void
IS_ThumbnailGenerator::getThumbnailSize(int &width, int &height) const
{
    width = myThumbWidth;
    height = myThumbHeight;
}

void
IS_ThumbnailGenerator::setThumbnailSize(int width, int height)
{
    if (width == myThumbWidth && height == myThumbHeight)
        return;
    myThumbWidth = width;
    myThumbHeight = height;
    setRegion(IM_Region(width, height, 0, 0));
}

bool
IS_ThumbnailGenerator::hasPending() const
{
    for (const auto &entry : myFrameStatus)
        if (!entry.second.myDone)
            return true;
    return false;
}

void
IS_ThumbnailGenerator::setSource(IS_ImgSource *source)
{
    if (source == getSource())
        return;
    UT_CharString name;
    if (determineConverter(source, name))
        setConverter(makeConverter(name));
    // Statuses are kept by frame alone, so those of the old source would be taken for the new
    // one's.
    dropAll();
    IS_ImgGenerator::setSource(source);
}

void
IS_ThumbnailGenerator::markChanged(int flags, const UT_FrameRange &range)
{
    // A picture still under way was begun before this change, so notifyImageReady must not store
    // it; generate sets the flag again for a new request.
    myStoring = false;
    UT_CharString name;
    if (determineConverter(getSource(), name))
    {
        // The cast gives null for no converter as well as for one of another class; both are
        // replaced.
        auto *current = dynamic_cast<IS_ImgConverterPlugin *>(getConverter());
        if (!current || name.compare(current->getLutName()) != 0)
        {
            setConverter(makeConverter(name));
            dropAll();
        }
    }
    // CHANGED_FRAME alone makes the first test zero, so nothing is dropped. getThumbnail relies on
    // this, as it reports its frame change for the whole time range. Another flag counts only if
    // it is also in the change mask.
    if ((flags & ~CHANGED_FRAME) && (flags & getChangeMask()))
    {
        if (IM_Cache *cache = IM_Cache::get())
            cache->removeFrames(myCacheList, range);
        for (auto it = myFrameStatus.begin(); it != myFrameStatus.end();)
            if (range.contains(it->first))
                it = myFrameStatus.erase(it);
            else
                ++it;
    }
    IS_ImgGenerator::markChanged(flags, range);
}

EXEC_ProcessList *
IS_ThumbnailGenerator::buildRequest(const IM_ImgDesc &sourceDesc, const IM_Context &context,
                                    EXEC_ProcessNode *&sourceStep,
                                    EXEC_ProcessNode *&convertedStep)
{
    sourceStep = nullptr;
    convertedStep = nullptr;
    IM_Context request(context);
    request.setQuality(IM_Context::LOW);
    request.setReferenceIndex(0);
    request.setReferenceKind(IM_Context::OUTPUT);
    int width = 0, height = 0;
    if (!IS_ImgGenerator::getImageSize(width, height, context.getFrame()))
        return nullptr;
    // The smaller ratio keeps the whole image inside the box: 1920 x 1080 in 60 x 45 gives 0.03125
    // and 0.0417, so 0.03125 is used and the picture is 60 x 33.75. A side of zero gives scale 0
    // instead of a division by zero.
    float sx = width ? float(myThumbWidth) / float(width) : 0.0f;
    float sy = height ? float(myThumbHeight) / float(height) : 0.0f;
    float scale = std::min(sx, sy);
    request.setScale(scale, scale);
    return IS_ImgGenerator::buildRequest(sourceDesc, request, sourceStep, convertedStep);
}

void
IS_ThumbnailGenerator::generate()
{
    std::vector<IM_Img *> images;
    fetchCached(getContext(), images);
    // Kept for notifyImageReady, which may run after the generator's context has moved to another
    // frame.
    myThumbContext = getContext();
    // Also creates the entry again if a converter change in markChanged has just emptied the map.
    myFrameStatus[myThumbContext.getFrame()].myDone = false;
    if (images.empty())
    {
        myStoring = true;
        // The list's generation when the request starts; notifyImageReady hands it to the cache
        // along with the finished picture.
        myCacheStamp = IM_Cache::get() ? IM_Cache::get()->getGeneration(myCacheList) : 0;
        IS_ImgGenerator::generate();
    }
    else
    {
        dropImages();
        // The cache already has this picture, so the notification below only marks the frame done
        // and adds no second entry.
        myStoring = false;
        clearPendingChanges();
        notifyImageReady(nullptr);
    }
    for (IM_Img *image : images)
        delete image;
}

void
IS_ThumbnailGenerator::notifyImageReady(const char *error)
{
    IS_ImgGenerator::notifyImageReady(error);
    Status &status = myFrameStatus[myThumbContext.getFrame()];
    status.myDone = true;
    status.myError = error ? error : "";
    IM_Img *converted = getConvertedImage();
    IM_Cache *cache = IM_Cache::get();
    if (!error && converted && myStoring && cache)
    {
        auto *entry = new IM_CacheEntry;
        const IM_Region &window = converted->getWindow();
        // Being short in one direction is enough: a 60 x 33 picture is padded to 60 x 45, while
        // one that fills the box is stored as it is.
        if (window.getWidth() < myThumbWidth || window.getHeight() < myThumbHeight)
        {
            IM_ImgDesc desc(*converted);
            IM_Region box(myThumbWidth, myThumbHeight, 0, 0);
            desc.setWindow(box);
            if (IM_Img *padded = IM_Img::create(desc, "Thumbnail Cache"))
            {
                IM_Pad pad;
                pad.setRegion(box);
                if (pad.execute(padded, std::vector<IM_Img *>{converted}))
                    entry->setImage(padded);
                delete padded;
            }
        }
        else
            entry->setImage(converted);
        entry->setContext(myThumbContext);
        cache->add(myCacheList, myCacheStamp, entry);
    }
    // Each request stores at most once; a further notification adds nothing until generate sets
    // the flag again.
    myStoring = false;
}
