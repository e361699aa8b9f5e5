/*
 * Turns a viewer state's notices into image requests for one buffer and gives the results back to
 * the state. A notice handler changes the context or marks a change and calls update; generate
 * then works out the region and either shows a cached image or has the base make a request, and
 * notifyImageReady stores and publishes the result. What generate decides about storing travels to
 * notifyImageReady in myStoreResult, myCachedContext and myCacheKey, so these are set before the
 * base starts. Playing swaps the change mask and the eviction class, and stopping puts them back.
 */
#include "IV_ImgGenerator.h"

#include <cstring>

#include "EXEC_ProcessList.h"
#include "IM_Cache.h"
#include "IM_CacheEntry.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_Scale.h"
#include "IS_ImgSource.h"
#include "IS_Notify.h"
#include "IV_CacheList.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "UT_FrameRange.h"
#include "UT_Matrix3.h"

#include <climits>
#include <cmath>
#include <vector>

namespace {

// The process lists of a viewer store the results of the last two cached
// steps of each path.
constexpr int theCacheDepth = 2;
constexpr int theWeight = 300;
// Eviction classes: a playing viewer's frames stay longer.
constexpr int theStoppedClass = 0;
constexpr int thePlayingClass = 2;

// An aspect within 0.00001 of 1 counts as square, and zero or a negative one as unusable; in both
// cases the image is left as it is. An aspect of 2 or 0.9 is corrected.
bool
correctsAspect(float aspect)
{
    return std::fabs(aspect - 1.0f) >= 0.00001f && aspect > 0.0f;
}

} // namespace

using Handlers = MSG_Handlers<IV_ImgGenerator>;

// The source, converter and name notices go on to the base after our method, because the base has
// its own work to do on them. The viewer's notices end in our methods. A message that fits no row
// goes to the base through the function passed in handleMessage.
const Handlers IV_ImgGenerator::theHandlers = {
    Handlers::onThenBase<&IV_ImgGenerator::onSourceChange>(IS_Notify::getTable(),
                                                           IS_Notify::SRC_OUTOFDATE,
                                                           IS_Notify::SRC_CONTINUOUS),
    Handlers::onThenBase<&IV_ImgGenerator::onConverterChange>(IS_Notify::getTable(),
                                                              IS_Notify::CVT_OUTOFDATE),
    Handlers::onThenBase<&IV_ImgGenerator::onNameChange>(IS_Notify::getTable(),
                                                         IS_Notify::NAME_CHANGED),
    Handlers::on<&IV_ImgGenerator::onRegionOfInterest>(IV_Notify::getTable(),
                                                       IV_Notify::REGION_OF_INTEREST),
    Handlers::on<&IV_ImgGenerator::onScaleFactor>(IV_Notify::getTable(),
                                                  IV_Notify::SCALE_FACTOR),
    Handlers::on<&IV_ImgGenerator::onPixelRatioMode>(IV_Notify::getTable(),
                                                     IV_Notify::PIXEL_RATIO_MODE),
    Handlers::on<&IV_ImgGenerator::onCurrentTime>(IV_Notify::getTable(),
                                                  IV_Notify::CURRENT_TIME),
    Handlers::on<&IV_ImgGenerator::onPlayModeChanged>(IV_Notify::getTable(),
                                                      IV_Notify::PLAY_MODE),
};

IV_ImgGenerator::IV_ImgGenerator(IV_State *state, int buffer)
    : myCacheList(nullptr), myBuffer(buffer), myState(state)
{
    myCacheList = new IV_CacheList(getAddress(), "image viewer cache");
    myCacheList->setWeight(theWeight);
    myCacheList->setPriority(theStoppedClass);
    // Listening starts only once the cache list exists, since a notice can lead to markChanged or
    // setEvictionClass, which use it.
    if (myState)
        myState->addListener(getAddress());
    IM_Context context;
    context.setQuality(IM_Context::HIGH);
    context.setReferenceIndex(0);
    if (myState)
        context.setFrame(myState->getCurrentTime());
    setContext(context);
}

IV_ImgGenerator::~IV_ImgGenerator()
{
    // The list's images leave the cache while the list still exists; only then is our hold on it
    // released.
    if (IM_Cache *cache = IM_Cache::get())
        cache->removeList(myCacheList);
    IM_Cache::releaseList(myCacheList);
    myCacheList = nullptr;
    if (myState)
        myState->removeListener(getAddress());
    myState = nullptr;
    myBuffer = INT_MIN;
}

void
IV_ImgGenerator::setEvictionClass(int priority)
{
    // Eviction reads the class under the cache lock on any thread.
    IM_Cache *cache = IM_Cache::get();
    if (cache)
        cache->lock();
    myCacheList->setPriority(priority);
    if (cache)
        cache->unlock();
}

// A mask set during play takes effect in onPlayMode at the stop; a second one set meanwhile
// replaces the first.
void
IV_ImgGenerator::setChangeMask(int mask)
{
    if (myPlaying)
        myDeferredMask = mask;
    else
        IS_ImgGenerator::setChangeMask(mask);
}

// Each early return gives exactly 1, which the size methods compare against to leave the width
// untouched. The base's description is enough here, as only the pixel aspect is read from it.
float
IV_ImgGenerator::accurateAspect(const UT_Frame &frame)
{
    if (!myState || myState->getPixelRatioMode() != IV_State::RATIO_ACCURATE)
        return 1.0f;
    IM_ImgDesc desc;
    if (!IS_ImgGenerator::getImageDesc(desc, frame) || !correctsAspect(desc.getPixelAspect()))
        return 1.0f;
    return desc.getPixelAspect();
}

bool
IV_ImgGenerator::getImageDesc(IM_ImgDesc &desc, const UT_Frame &frame)
{
    if (!IS_ImgGenerator::getImageDesc(desc, frame))
        return false;
    if (myState && myState->getPixelRatioMode() == IV_State::RATIO_ACCURATE &&
        correctsAspect(desc.getPixelAspect()))
    {
        // Only the window is widened: at aspect 2 a window from 0 to 720 then runs from 0 to 1440.
        // The pixel aspect in desc keeps the source's value, so a caller that applied it to the
        // window would widen twice.
        UT_Matrix3 widen;
        widen.scale(desc.getPixelAspect(), 1.0f);
        IM_Region window = desc.getWindow();
        window.transform(widen);
        desc.setWindow(window);
    }
    return true;
}

bool
IV_ImgGenerator::getImageSize(int &width, int &height, const UT_Frame &frame)
{
    if (!IS_ImgGenerator::getImageSize(width, height, frame))
        return false;
    const float aspect = accurateAspect(frame);
    // Rounds to the nearest pixel, halves upwards: 101 pixels at aspect 1.5 make 151.5 and become
    // 152. The height stays.
    if (aspect != 1.0f)
        width = int(std::floor(double(aspect) * double(width) + 0.5));
    return true;
}

bool
IV_ImgGenerator::getFullImageSize(int &width, int &height, const UT_Frame &frame)
{
    if (!IS_ImgGenerator::getFullImageSize(width, height, frame))
        return false;
    const float aspect = accurateAspect(frame);
    // Rounded as in getImageSize, so that equal widths stay equal after the correction.
    if (aspect != 1.0f)
        width = int(std::floor(double(aspect) * double(width) + 0.5));
    return true;
}

void
IV_ImgGenerator::continuousBegan()
{
    // Without this bit in the mask, continuous changes start no requests and the quality need not
    // drop. The playing mask keeps the bit, so the test gives the same answer during play.
    if (!(getChangeMask() & CHANGED_CONTINUOUS))
        return;
    IM_Context context(getContext());
    context.setQuality(IM_Context::LOW);
    setContext(context);
}

void
IV_ImgGenerator::continuousEnded()
{
    if (!(getChangeMask() & CHANGED_CONTINUOUS))
        return;
    IM_Context context(getContext());
    context.setQuality(IM_Context::HIGH);
    setContext(context);
}

void
IV_ImgGenerator::markChanged(int flags, const UT_FrameRange &range)
{
    // True as soon as anything besides CHANGED_FRAME is set, so a frame change together with a
    // region change drops images, while a frame change alone keeps them: they are still right for
    // their own frames. The images go before the base hears of the change, so that nothing it does
    // can find the old ones.
    if ((flags & ~CHANGED_FRAME) && myCacheList)
        if (IM_Cache *cache = IM_Cache::get())
            cache->removeFrames(myCacheList, range);
    IS_ImgGenerator::markChanged(flags, range);
}

MSG_Message *
IV_ImgGenerator::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IS_ImgGenerator::handleMessage(msg); });
}

void
IV_ImgGenerator::addListener(const MSG_Address &address)
{
    IS_ImgGenerator::addListener(address);
    myCacheList->addListener(address);
}

void
IV_ImgGenerator::removeListener(const MSG_Address &address)
{
    IS_ImgGenerator::removeListener(address);
    myCacheList->removeListener(address);
}

void
IV_ImgGenerator::getCachedFrames(std::set<UT_Frame, UT_FrameLess> &frames) const
{
    IM_Cache *cache = IM_Cache::get();
    if (!cache)
        return;
    std::vector<IM_Context> contexts;
    cache->getContexts(myCacheList, contexts);
    // The set is added to, not cleared, and several cached images of one frame enter it once.
    for (const IM_Context &context : contexts)
        frames.insert(context.getFrame());
}

// --- Notices ---------------------------------------------------------------

void
IV_ImgGenerator::onSourceChange(const IS_Notify &)
{
    // The state's tools hear of the change before the base marks the
    // source changed: a tool that asks for an update meanwhile (the
    // automatic display converter) waits for the bloc's end, so that one
    // request goes out with both, not one now and a second one when it is
    // done.
    beginBloc();
    if (myState)
        myState->notify(IV_Notify::SOURCE_CHANGED, myBuffer);
    endBloc();
}

void
IV_ImgGenerator::onConverterChange(const IS_Notify &)
{
    if (myState)
        myState->notify(IV_Notify::CONVERTER_CHANGED, myBuffer);
}

void
IV_ImgGenerator::onNameChange(const IS_Notify &)
{
    if (myState && getSource())
        myState->setBufferName(getSource()->getName(), myBuffer);
}

void
IV_ImgGenerator::onRegionOfInterest(const IV_Notify &)
{
    if (!myState)
        return;
    // The region itself is not read here; generate asks the state for it. As this is more than a
    // frame change, markChanged also drops the cached images of the whole time range.
    markChanged(CHANGED_REGION, IS_Notify::wholeTime());
    update();
}

void
IV_ImgGenerator::onScaleFactor(const IV_Notify &)
{
    if (!myState)
        return;
    float sx, sy;
    myState->getScaleFactor(sx, sy);
    // The context is copied, changed and set as a whole, so that its frame and quality are kept.
    IM_Context context(getContext());
    context.setScale(sx, sy);
    setContext(context);
    update();
}

void
IV_ImgGenerator::onPixelRatioMode(const IV_Notify &)
{
    if (!myState)
        return;
    const bool accurate = myState->getPixelRatioMode() == IV_State::RATIO_ACCURATE;
    // Compares the mode with what the last request did, not with the previous mode. After an image
    // with square pixels nothing was resampled, so leaving the accurate mode marks no change and
    // the image stays.
    if (accurate != myAccurateScale)
        markChanged(CHANGED_CONTEXT, IS_Notify::wholeTime());
    update();
}

void
IV_ImgGenerator::onCurrentTime(const IV_Notify &)
{
    if (!myState)
        return;
    setContextFrame(myState->getCurrentTime());
    // Marked as a frame change only, so that the cache list keeps its images and a playing
    // flipbook can find the new frame there.
    markChanged(CHANGED_FRAME, IS_Notify::wholeTime());
    update();
}

void
IV_ImgGenerator::onPlayModeChanged(const IV_Notify &)
{
    if (myState)
        onPlayMode();
}

// Needs a state; onPlayModeChanged checks for one before the call.
void
IV_ImgGenerator::onPlayMode()
{
    switch (myState->getPlayMode())
    {
    case IV_State::PLAY_STOPPED:
    {
        setEvictionClass(theStoppedClass);
        const bool wasPlaying = myPlaying;
        // Cleared before setChangeMask, which would otherwise only store the mask in
        // myDeferredMask again and leave the reduced one in force.
        myPlaying = false;
        if (wasPlaying)
            setChangeMask(myDeferredMask);
        // A frame shown from the cache has a converted image but no source image. If play stops on
        // one and no request is running, the frame is requested again to get both.
        if (!isBusy() && !getSourceImage())
        {
            markChanged(CHANGED_FRAME, IS_Notify::wholeTime());
            update();
        }
        break;
    }
    case IV_State::PLAY_FORWARD:
    case IV_State::PLAY_BACKWARD:
    case IV_State::PLAY_SCRUB:
        // Only the step from stopped to playing saves the mask. Going from forward to backward
        // would otherwise save the reduced mask and lose the one to restore.
        if (!myPlaying)
        {
            const int mask = getChangeMask();
            myDeferredMask = mask;
            // Frame changes are switched on even if the mask lacked them, continuous ones stay
            // only if they were set, and the other bits are off until the stop.
            IS_ImgGenerator::setChangeMask((mask & CHANGED_CONTINUOUS) | CHANGED_FRAME);
            myPlaying = true;
        }
        setEvictionClass(thePlayingClass);
        break;
    default:
        break;
    }
}

// --- Requests --------------------------------------------------------------

EXEC_ProcessList *
IV_ImgGenerator::buildRequest(const IM_ImgDesc &sourceDesc, const IM_Context &context,
                              EXEC_ProcessNode *&sourceStep, EXEC_ProcessNode *&convertedStep)
{
    EXEC_ProcessList *list =
        IS_ImgGenerator::buildRequest(sourceDesc, context, sourceStep, convertedStep);
    if (list)
        list->setCacheDepth(theCacheDepth);
    return list;
}

EXEC_ProcessNode *
IV_ImgGenerator::buildSourceSteps(const IM_Context &context, EXEC_ProcessList *list)
{
    // Reset first, because each early return below leaves the pixels as the source made them.
    // onPixelRatioMode relies on this flag.
    myAccurateScale = false;
    EXEC_ProcessNode *step = IS_ImgGenerator::buildSourceSteps(context, list);
    if (!step || !myState || myState->getPixelRatioMode() != IV_State::RATIO_ACCURATE)
        return step;
    IM_ImgDesc desc;
    if (!getSource()->getImageDesc(desc, context) || !correctsAspect(desc.getPixelAspect()))
        return step;
    IM_Scale *scale = IM_Scale::create(1, 11, 4, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    // Without a scaling step the image is still made, with its pixels uncorrected.
    if (!scale)
        return step;
    UT_Matrix3 widen;
    widen.scale(desc.getPixelAspect(), 1.0f);
    scale->setMatrix(widen);
    EXEC_ProcessNode *scaled = list->addOp(scale, step);
    // Gives up our own reference from create, now that the op is in the list.
    IM_Op::decRef(scale);
    myAccurateScale = true;
    return scaled;
}

void
IV_ImgGenerator::sourceChanged()
{
    if (myState)
    {
        myState->notify(IV_Notify::NEW_SOURCE, myBuffer);
        myState->notify(IV_Notify::SOURCE_CHANGED, myBuffer);
        IS_ImgSource *source = getSource();
        myState->setBufferName(source ? source->getName() : "empty", myBuffer);
        // The old source's images are taken from the state before the base goes on, so that they
        // do not stand under the new name while the next ones are made.
        myState->setConvertedImage(nullptr, myBuffer);
        myState->setSourceImage(nullptr, myBuffer);
    }
    IS_ImgGenerator::sourceChanged();
}

void
IV_ImgGenerator::converterChanged()
{
    if (myState)
        myState->notify(IV_Notify::NEW_CONVERTER, myBuffer);
}

void
IV_ImgGenerator::generate()
{
    const IM_Context context = getContext();
    IM_Region region;
    if (myState && myState->getUseROI())
    {
        // The state's region is brought to the context's scale: at 0.5, a region 200 pixels wide
        // becomes 100 wide.
        UT_Matrix3 scale;
        scale.scale(context.getScaleX(), context.getScaleY());
        region = myState->getROI();
        region.transform(scale);
    }
    else
    {
        // If the size cannot be found, the region stays empty and the data window is not asked
        // for.
        int w = 0, h = 0;
        if (getImageSize(w, h, context.getFrame()))
            region = IM_Region(w, h, 0, 0);
        // The whole data window is shown, also where it reaches past the
        // frame (a rotated or moved image).
        IM_ImgDesc desc;
        if (!region.isEmpty() && getImageDesc(desc, context.getFrame()) &&
            !desc.getWindow().isEmpty())
            region.unionWith(desc.getWindow());
    }

    IM_Cache *cache = IM_Cache::get();
    std::vector<IM_Img *> found;
    if (cache)
    {
        // The lookup is made only while the region equals that of the last request. For another
        // region the whole list is dropped, as its images cover the wrong area.
        if (region == getRegion())
        {
            cache->lock();
            cache->fetchOverlapping(myCacheList, context, region, found,
                                    "viewer image generator");
            cache->unlock();
        }
        else
            cache->removeList(myCacheList);
    }

    // Nothing found: request and store. Found but stopped: request all the same, without storing,
    // as the cache already has the image. Only a find during play skips the request. The fetched
    // images are ours, so those not shown are deleted.
    if (found.empty() || !myPlaying)
    {
        myCachedContext = context;
        myStoreResult = found.empty();
        for (IM_Img *image : found)
            delete image;
        // A new region drops the cached frames; the result made after it
        // belongs to the generation that follows.
        setRegion(region);
        // The generation is noted before the request starts and handed back with the result, so
        // that the image counts for the list as it was then, not as it is on arrival.
        if (myStoreResult && cache)
            myCacheKey = cache->getGeneration(myCacheList);
        IS_ImgGenerator::generate();
        return;
    }

    // A frame made before, while playing: shown without a request.
    setSourceImage(nullptr);
    // The first image is handed on here, so the loop that deletes the rest starts at 1.
    setConvertedImage(found[0]);
    for (size_t i = 1; i < found.size(); ++i)
        delete found[i];
    // The image came from the cache and must not be stored again by notifyImageReady. The pending
    // changes are cleared because no request will follow to answer them.
    myStoreResult = false;
    clearPendingChanges();
    notifyImageReady(nullptr);
}

void
IV_ImgGenerator::notifyImageReady(const char *error)
{
    IS_ImgGenerator::notifyImageReady(error);
    if (!myState)
        return;
    if (error)
    {
        // Each failed request is announced, also one that fails as the
        // last did, so that the flipbook counts the frame as arrived.
        if (std::strcmp(myState->getError(myBuffer), error) == 0)
            myState->notify(IV_Notify::ERROR_CHANGED, myBuffer);
        else
            myState->setError(error, myBuffer);
    }
    else if (myStoreResult && getConvertedImage())
    {
        if (IM_Cache *cache = IM_Cache::get())
        {
            auto *entry = new IM_CacheEntry;
            entry->setImage(getConvertedImage());
            // Stored under the context saved in generate; the generator's own may have moved to
            // another frame while the request ran.
            entry->setContext(myCachedContext);
            cache->add(myCacheList, myCacheKey, entry);
        }
        // Cleared so that another notice without a new generate does not store the image twice.
        myStoreResult = false;
    }
    // Also reached after an error: the state then gets whatever images the generator holds.
    myState->setSourceImage(getSourceImage(), myBuffer);
    myState->setConvertedImage(getConvertedImage(), myBuffer);
}
