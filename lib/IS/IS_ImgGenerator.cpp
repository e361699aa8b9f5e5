/*
 * Turns pending change flags into images for listeners. Setters and the source's and converter's
 * messages add flags through markChanged; message handlers also wrap theirs in a bloc, whose
 * posted end leads to decide. From there act either reports empty images or calls generate, which
 * submits one process list and sets myBusy. The outcome comes back as a message to onDone, onError
 * or onAbort, which clears myBusy, replaces or drops the images, notifies the listeners and looks
 * at the flags again. The two keep operations carry the results from the request to onDone.
 */
#include "IS_ImgGenerator.h"

#include "EXEC_ErrorNotify.h"
#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_KeepImg.h"
#include "IM_Paste.h"
#include "IM_Set.h"
#include "IS_ImgConverter.h"
#include "IS_ImgSource.h"
#include "IS_Notify.h"
#include "IS_NotifyError.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"

using Handlers = MSG_Handlers<IS_ImgGenerator>;

// Pairs a message table and code with the member that handles it. Codes without an entry, such as
// NAME_CHANGED, end in the fallback of handleMessage, which returns null.
const Handlers IS_ImgGenerator::theHandlers = {
    Handlers::on<&IS_ImgGenerator::onSourceOutOfDate>(IS_Notify::getTable(),
                                                      IS_Notify::SRC_OUTOFDATE),
    Handlers::on<&IS_ImgGenerator::onSourceContinuous>(IS_Notify::getTable(),
                                                       IS_Notify::SRC_CONTINUOUS),
    Handlers::on<&IS_ImgGenerator::onConverterOutOfDate>(IS_Notify::getTable(),
                                                         IS_Notify::CVT_OUTOFDATE),
    Handlers::on<&IS_ImgGenerator::onBlocEnd>(IS_Notify::getTable(), IS_Notify::BLOC_END),
    Handlers::on<&IS_ImgGenerator::onDone>(EXEC_Notify::getTable(), EXEC_Notify::ALLDONE),
    Handlers::on<&IS_ImgGenerator::onError>(EXEC_Notify::getTable(), EXEC_Notify::ERROR),
    Handlers::on<&IS_ImgGenerator::onAbort>(EXEC_Notify::getTable(), EXEC_Notify::USERABORT),
};

IS_ImgGenerator::IS_ImgGenerator() : myInterface(this) {}

IS_ImgGenerator::~IS_ImgGenerator()
{
    myInterface.clearOwner();
    // The generator's address is taken off the source and converter before they are deleted, while
    // both pointers are still valid.
    if (mySource)
        mySource->removeListener(getAddress());
    if (myConverter)
        myConverter->removeListener(getAddress());
    delete mySource;
    delete myConverter;
    dropImages();
    // A request still running holds its own references on the keep
    // operations.
    releaseKeeps();
}

void
IS_ImgGenerator::setSource(IS_ImgSource *source)
{
    // Without this test, setting the current source again would delete it and then keep the
    // dangling pointer.
    if (source == mySource)
        return;
    if (mySource)
    {
        mySource->removeListener(getAddress());
        delete mySource;
    }
    mySource = source;
    if (mySource)
        mySource->addListener(getAddress());
    // This only records the change; no generation starts here. Until update or a bloc end reaches
    // decide, both images stay null, because sourceChanged drops them.
    markChanged(CHANGED_SOURCE, IS_Notify::wholeTime());
    sourceChanged();
}

void
IS_ImgGenerator::setConverter(IS_ImgConverter *converter)
{
    if (converter == myConverter)
        return;
    if (myConverter)
    {
        myConverter->removeListener(getAddress());
        delete myConverter;
    }
    myConverter = converter;
    if (myConverter)
        myConverter->addListener(getAddress());
    markChanged(CHANGED_CONVERTER, IS_Notify::wholeTime());
    converterChanged();
}

bool
IS_ImgGenerator::getImageDesc(IM_ImgDesc &desc, const UT_Frame &frame)
{
    if (!mySource)
        return false;
    // The frame goes into a copy, so asking about another frame neither alters myContext nor marks
    // a change.
    IM_Context context(myContext);
    context.setFrame(frame);
    return mySource->getImageDesc(desc, context);
}

bool
IS_ImgGenerator::getFullImageDesc(IM_ImgDesc &desc, const UT_Frame &frame)
{
    if (!mySource)
        return false;
    IM_Context context(myContext);
    context.setFrame(frame);
    context.setScale(1.0f, 1.0f);
    return mySource->getImageDesc(desc, context);
}

bool
IS_ImgGenerator::getImageSize(int &width, int &height, const UT_Frame &frame)
{
    if (!mySource)
        return false;
    IM_Context context(myContext);
    context.setFrame(frame);
    return mySource->getImageSize(width, height, context);
}

bool
IS_ImgGenerator::getFullImageSize(int &width, int &height, const UT_Frame &frame)
{
    if (!mySource)
        return false;
    IM_Context context(myContext);
    context.setFrame(frame);
    context.setScale(1.0f, 1.0f);
    return mySource->getImageSize(width, height, context);
}

bool
IS_ImgGenerator::getFrameRange(UT_FrameRange &range)
{
    if (!mySource)
        return false;
    return mySource->getFrameRange(range, myContext.getReferenceKind(),
                                   myContext.getReferenceIndex());
}

bool
IS_ImgGenerator::needsUpdate() const
{
    // A running request counts as needing an update even with no flags pending, so callers that
    // want to start work must look at myBusy separately, as decide does.
    return (myPendingChanges & myChangeMask) != 0 || myBusy;
}

void
IS_ImgGenerator::markChanged(int flags, const UT_FrameRange &)
{
    myPendingChanges |= flags;
}

MSG_Message *
IS_ImgGenerator::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

void
IS_ImgGenerator::addListener(const MSG_Address &address)
{
    myInterface.addListener(address);
}

void
IS_ImgGenerator::removeListener(const MSG_Address &address)
{
    myInterface.removeListener(address);
}

void
IS_ImgGenerator::setRegion(const IM_Region &region)
{
    if (region == myRegion)
        return;
    myRegion = region;
    markChanged(CHANGED_REGION, IS_Notify::wholeTime());
}

void
IS_ImgGenerator::setContext(const IM_Context &context)
{
    if (context == myContext)
        return;
    // Marked before the assignment, so an override of markChanged still finds the old context in
    // myContext.
    markChanged(CHANGED_CONTEXT, IS_Notify::wholeTime());
    myContext = context;
}

void
IS_ImgGenerator::setSourceImage(IM_Img *image)
{
    // Setting the image already held must not delete it, since the same pointer is stored again
    // below.
    if (image != mySourceImage)
        delete mySourceImage;
    mySourceImage = image;
}

void
IS_ImgGenerator::setConvertedImage(IM_Img *image)
{
    if (image != myConvertedImage)
        delete myConvertedImage;
    myConvertedImage = image;
}

void
IS_ImgGenerator::dropImages()
{
    setSourceImage(nullptr);
    setConvertedImage(nullptr);
}

void
IS_ImgGenerator::beginBloc()
{
    // Only the outermost begin announces itself. With two nested blocs the depth goes 0, 1, 2 and
    // back, giving one BLOC_BEGIN and one BLOC_END.
    if (myBlocDepth++ == 0)
    {
        auto *msg = new IS_Notify(getAddress(), IS_Notify::BLOC_BEGIN);
        myInterface.sendMessage(msg, getAddress());
        delete msg;
    }
}

void
IS_ImgGenerator::endBloc()
{
    // An end without a begin is ignored; a negative depth would make the next begin miss the test
    // for 0.
    if (myBlocDepth <= 0)
        return;
    // Posted rather than sent, so the decision comes after the current call has finished. Three
    // separate changes in a row post three ends: the first can start a request, and the other two
    // then find myBusy set or no flags left.
    if (--myBlocDepth == 0)
        myInterface.postMessage(new IS_Notify(getAddress(), IS_Notify::BLOC_END), getAddress());
}

void
IS_ImgGenerator::update()
{
    decide();
}

void
IS_ImgGenerator::forceUpdate()
{
    // Tests the raw flags instead of needsUpdate, so changes outside the mask count here too. An
    // open bloc does not hold it back.
    if (!myBusy && myPendingChanges != 0)
        act();
}

const char *
IS_ImgGenerator::getSourceName() const
{
    return mySource ? mySource->getName() : "NULL";
}

void
IS_ImgGenerator::decide()
{
    // Flags stay pending when this returns early; the end of the bloc or the outcome of the
    // request calls for the decision again.
    if (myBusy || myBlocDepth > 0 || !needsUpdate())
        return;
    act();
}

void
IS_ImgGenerator::act()
{
    if (mySource && myConverter)
        generate();
    else
    {
        // With the source or converter absent this is not an error: listeners get IMAGE_READY and
        // find both images null.
        dropImages();
        notifyImageReady(nullptr);
    }
    // Clears flags outside the mask as well, and does so even when generate failed. A failed or
    // aborted generation is therefore not repeated until something new is marked.
    myPendingChanges = 0;
}

void
IS_ImgGenerator::sourceChanged()
{
    dropImages();
}

void
IS_ImgGenerator::releaseKeeps()
{
    IM_Op::decRef(mySourceKeep);
    IM_Op::decRef(myConvertedKeep);
    // Nulling the pointers keeps a later call from giving up the same reference twice.
    mySourceKeep = nullptr;
    myConvertedKeep = nullptr;
}

EXEC_ProcessNode *
IS_ImgGenerator::buildSourceSteps(const IM_Context &context, EXEC_ProcessList *list)
{
    return mySource ? mySource->buildSteps(context, list) : nullptr;
}

EXEC_ProcessList *
IS_ImgGenerator::buildRequest(const IM_ImgDesc &sourceDesc, const IM_Context &context,
                              EXEC_ProcessNode *&sourceStep, EXEC_ProcessNode *&convertedStep)
{
    sourceStep = nullptr;
    convertedStep = nullptr;
    auto *list = new EXEC_ProcessList;
    EXEC_ProcessNode *sourceFinal = buildSourceSteps(context, list);
    if (sourceFinal)
    {
        // Gives up the reference to the previous generation's keep operation; the member holds its
        // own reference to the new one, so that onDone can fetch the image from it.
        IM_Op::decRef(mySourceKeep);
        mySourceKeep = new IM_KeepImg;
        // The kept image must not be overwritten by the converter's
        // operations taking the source's result over.
        sourceFinal->setCombinable(false);
        sourceStep = list->addOp(mySourceKeep, sourceFinal);
    }
    if (sourceStep && myConverter)
    {
        // The converter continues from sourceFinal, not from the keep step, so the kept source
        // image and the conversion both branch off the same result.
        EXEC_ProcessNode *converterFinal =
            myConverter->buildSteps(context, sourceDesc, sourceFinal, list);
        if (converterFinal)
        {
            IM_Op::decRef(myConvertedKeep);
            myConvertedKeep = new IM_KeepImg;
            converterFinal->setCombinable(false);
            convertedStep = list->addOp(myConvertedKeep, converterFinal);
        }
    }
    // The join has no operation of its own; it depends on both keep steps, so the list ends in a
    // single step that needs both images.
    if (sourceStep && convertedStep)
        list->addOp(nullptr, sourceStep, convertedStep);
    return list;
}

void
IS_ImgGenerator::generate()
{
    IM_ImgDesc sourceDesc, convertedDesc;
    if (mySource)
        getImageDesc(sourceDesc, myContext.getFrame());
    if (myConverter)
        myConverter->convertDesc(sourceDesc, convertedDesc);

    // Errors raised while the steps are built land in this local list, to be judged below and
    // passed on as text. The push and pop must stay paired around buildRequest.
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    EXEC_ProcessNode *sourceStep = nullptr, *convertedStep = nullptr;
    EXEC_ProcessList *list = buildRequest(sourceDesc, myContext, sourceStep, convertedStep);
    UT_ErrorMgr::get()->popErrorList();

    EXEC_Executioner *exec = EXEC_Executioner::get();
    // Both steps must exist and nothing worse than a warning may have been raised. An executioner
    // is required only when the region has pixels to compute.
    if (list && sourceStep && convertedStep && canSubmit() &&
        errors.getSeverity() <= UT_Error::WARNING && (exec || myRegion.isEmpty()))
    {
        if (myRegion.isEmpty())
        {
            // Nothing to compute: images without pixels of the region.
            delete list;
            releaseKeeps();
            dropImages();
            sourceDesc.setWindow(myRegion);
            convertedDesc.setWindow(myRegion);
            setSourceImage(IM_Img::create(sourceDesc, "empty source image"));
            setConvertedImage(IM_Img::create(convertedDesc, "empty converted image"));
            notifyImageReady(nullptr);
            return;
        }
        list->setResultRegion(myRegion);
        // Set before submitting, so that no later decision starts a second request alongside this
        // one. The list is not deleted on this path, unlike the other two.
        myBusy = true;
        exec->submit(list, getAddress(), myPriority);
        return;
    }
    // Reached when a step is null, canSubmit refuses, building raised an error or no executioner
    // exists. The latter cases may leave no message, hence the fallback text.
    delete list;
    dropImages();
    UT_CharString text;
    errors.getMessages(text);
    notifyImageReady(text.isEmpty() ? "Unknown error" : text.buffer());
}

void
IS_ImgGenerator::notifyImageReady(const char *error)
{
    IS_Notify *msg;
    if (error)
        msg = new IS_NotifyError(getAddress(), IS_Notify::IMAGE_ERROR, error);
    else
        msg = new IS_Notify(getAddress(), IS_Notify::IMAGE_READY);
    // Posted, so a handler may finish its cleanup after this call before listeners react and read
    // the images.
    myInterface.postToListeners(msg);
}

void
IS_ImgGenerator::onSourceOutOfDate(const IS_Notify &msg)
{
    beginBloc();
    if (myContinuous)
    {
        // The hook runs before the flag changes, so isContinuous still answers true inside
        // continuousEnded. Only the first out-of-date report after a continuous run calls it.
        continuousEnded();
        myContinuous = false;
    }
    markChanged(CHANGED_SOURCE, msg.getRange());
    endBloc();
}

void
IS_ImgGenerator::onSourceContinuous(const IS_Notify &msg)
{
    beginBloc();
    // A run of continuous reports calls continuousBegan once, at its first report.
    if (!myContinuous)
    {
        continuousBegan();
        myContinuous = true;
    }
    markChanged(CHANGED_CONTINUOUS, msg.getRange());
    endBloc();
}

void
IS_ImgGenerator::onConverterOutOfDate(const IS_Notify &)
{
    beginBloc();
    markChanged(CHANGED_CONVERTER, IS_Notify::wholeTime());
    endBloc();
}

void
IS_ImgGenerator::onBlocEnd(const IS_Notify &)
{
    decide();
}

IM_Img *
IS_ImgGenerator::copyOver(IM_Img *current, const IM_Img *fresh)
{
    // The result keeps the current image's description except for the window. If the current one
    // spans x 0 to 100 and the fresh one 50 to 150, the composed window spans 0 to 150.
    IM_ImgDesc desc(*current);
    IM_Region window = current->getWindow();
    window.unionWith(fresh->getWindow());
    desc.setWindow(window);
    IM_Img *composed = IM_Img::create(desc, "ROI copy over");
    // On failure the current image is kept unchanged and still belongs to the caller.
    if (!composed)
        return current;
    // When the window did not grow, the paste of the current image covers it all and no fill is
    // needed.
    if (window != current->getWindow() && !window.isEmpty())
    {
        // Where neither image has pixels the composed one shows its
        // backing colour.
        std::vector<float> values(size_t(desc.getChannels()), 0.0f);
        const std::vector<float> &backing = desc.getBackingColor();
        // Channels beyond the backing colour stay 0: with four channels and three backing values,
        // the fourth is filled with 0.
        for (size_t i = 0; i < values.size() && i < backing.size(); ++i)
            values[i] = backing[i];
        IM_Set set;
        set.setValues(values);
        set.execute(composed);
    }
    IM_Paste paste;
    // Order matters: the fresh image goes on last so that it wins where the two overlap.
    paste.execute(composed, current);
    paste.execute(composed, const_cast<IM_Img *>(fresh));
    delete current;
    return composed;
}

void
IS_ImgGenerator::onDone(const EXEC_Notify &)
{
    // Cleared first, since decide at the end would otherwise return without looking at changes
    // gathered during the run.
    myBusy = false;
    if (mySourceKeep && myConvertedKeep)
    {
        IM_Img *source = mySourceKeep->getImage("viewer source");
        IM_Img *converted = myConvertedKeep->getImage("viewer converted");
        // Pasting over needs a previous pair and a source of the same depth and channel count;
        // otherwise the new pair replaces the old one whole.
        if (myRoiCopyOver && mySourceImage && myConvertedImage && source && converted &&
            source->getBitDepth() == mySourceImage->getBitDepth() &&
            source->getChannels() == mySourceImage->getChannels())
        {
            // Assigned directly because copyOver has already deleted the old image or returned it;
            // setSourceImage would delete it a second time.
            mySourceImage = copyOver(mySourceImage, source);
            myConvertedImage = copyOver(myConvertedImage, converted);
            releaseKeeps();
            notifyImageReady(nullptr);
            delete source;
            delete converted;
        }
        else
        {
            dropImages();
            releaseKeeps();
            mySourceImage = source;
            myConvertedImage = converted;
            notifyImageReady(nullptr);
        }
    }
    else
    {
        dropImages();
        releaseKeeps();
        notifyImageReady(nullptr);
    }
    decide();
}

void
IS_ImgGenerator::onError(const EXEC_ErrorNotify &msg)
{
    dropImages();
    const char *text = msg.getText();
    // The text must not be null, because notifyImageReady takes null to mean success and would
    // post IMAGE_READY.
    notifyImageReady(text && *text ? text : "Unknown error");
    releaseKeeps();
    // Must precede needsUpdate, which answers true while myBusy is set and would start a new
    // generation after every error.
    myBusy = false;
    if (myBlocDepth == 0 && needsUpdate())
        act();
}

void
IS_ImgGenerator::onAbort(const EXEC_Notify &)
{
    dropImages();
    myBusy = false;
    notifyImageReady("Aborted by user");
    releaseKeeps();
    decide();
}
