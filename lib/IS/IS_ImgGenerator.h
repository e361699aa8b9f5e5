#ifndef IS_ImgGenerator_h
#define IS_ImgGenerator_h

#include "IM_Context.h"
#include "IM_Region.h"
#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"

class EXEC_ErrorNotify;
class EXEC_Notify;
class EXEC_ProcessList;
class EXEC_ProcessNode;
class IM_Img;
class IM_ImgDesc;
class IM_KeepImg;
class IS_ImgConverter;
class IS_ImgSource;
class IS_Notify;
class UT_FrameRange;

// Joins one image source and one converter into a pair of images a widget
// can show: the source image of a frame in a context and region, and the
// converted image made from it.
//
// The generator listens to its source and converter and gathers what they
// report in blocs: each change opens a bloc and closes it again, and the
// close posts "bloc_end" to the generator itself, so that any number of
// changes in one turn of the main loop lead to one decision. A decision
// submits one executioner request computing both images (the source's
// result feeds the kept source image and the converter in the same
// request); while it runs, further changes only gather, and the decision
// that follows its outcome starts at most one more. Listeners then get
// "image_ready" or "image_error" through the main queue and read the
// images.
//
// Main thread only: the images and the keep operations are touched here,
// the request runs on the executioner thread.
class IS_ImgGenerator
{
public:
    // The change flags gathered between generations; the mask selects the
    // ones that call for a new generation.
    enum
    {
        CHANGED_CONTEXT = 1,
        CHANGED_REGION = 2,
        CHANGED_FRAME = 4,
        CHANGED_SOURCE = 8,
        CHANGED_CONVERTER = 16,
        CHANGED_CONTINUOUS = 32,
        CHANGED_ALL = 63
    };

    IS_ImgGenerator();
    // Deletes the source, the converter and both images.
    virtual ~IS_ImgGenerator();
    IS_ImgGenerator(const IS_ImgGenerator &) = delete;
    IS_ImgGenerator &operator=(const IS_ImgGenerator &) = delete;

    virtual void setChangeMask(int mask) { myChangeMask = mask; }
    // Takes the source over (null is allowed) and deletes the one it
    // replaces; nothing when it is the current one.
    virtual void setSource(IS_ImgSource *source);
    // The source's description and size in the context with the frame
    // replaced; the full forms at scale 1. False without a source.
    virtual bool getImageDesc(IM_ImgDesc &desc, const UT_Frame &frame);
    virtual bool getFullImageDesc(IM_ImgDesc &desc, const UT_Frame &frame);
    virtual bool getImageSize(int &width, int &height, const UT_Frame &frame);
    virtual bool getFullImageSize(int &width, int &height, const UT_Frame &frame);
    virtual bool getFrameRange(UT_FrameRange &range);
    virtual void continuousBegan() {}
    virtual void continuousEnded() {}
    // Changes the mask selects are pending, or a request runs.
    virtual bool needsUpdate() const;
    virtual bool hasPendingChanges() const { return myPendingChanges != 0; }
    // Adds the flags to the pending changes; the base ignores the range.
    virtual void markChanged(int flags, const UT_FrameRange &range);
    virtual MSG_Message *handleMessage(MSG_Message *msg);
    // Listeners get "image_ready" and "image_error".
    virtual void addListener(const MSG_Address &address);
    virtual void removeListener(const MSG_Address &address);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    IS_ImgSource *getSource() const { return mySource; }
    IS_ImgConverter *getConverter() const { return myConverter; }
    // Takes the converter over, as setSource does the source.
    void setConverter(IS_ImgConverter *converter);
    const IM_Region &getRegion() const { return myRegion; }
    void setRegion(const IM_Region &region);
    const IM_Context &getContext() const { return myContext; }
    void setContext(const IM_Context &context);
    int getChangeMask() const { return myChangeMask; }
    bool isContinuous() const { return myContinuous; }
    bool isBusy() const { return myBusy; }
    bool isRoiCopyOver() const { return myRoiCopyOver; }
    void setRoiCopyOver(bool on) { myRoiCopyOver = on; }
    int getPriority() const { return myPriority; }
    void setPriority(int priority) { myPriority = priority; }
    // The current images stay the generator's.
    IM_Img *getSourceImage() const { return mySourceImage; }
    IM_Img *getConvertedImage() const { return myConvertedImage; }
    // Take the image over, deleting the one replaced.
    void setSourceImage(IM_Img *image);
    void setConvertedImage(IM_Img *image);
    void clearPendingChanges() { myPendingChanges = 0; }
    void beginBloc();
    void endBloc();
    // The decision at once.
    void update();
    // Acts on the pending changes whatever the mask and the blocs, unless
    // a request runs.
    void forceUpdate();
    // The source's name, "NULL" without one.
    const char *getSourceName() const;

protected:
    // The process list of one generation: the source's steps kept by one
    // keep operation, the converter's steps on them kept by another, and a
    // join of the two. Null steps when a part could not be built.
    virtual EXEC_ProcessList *buildRequest(const IM_ImgDesc &sourceDesc,
                                           const IM_Context &context,
                                           EXEC_ProcessNode *&sourceStep,
                                           EXEC_ProcessNode *&convertedStep);
    // The steps of the source's image in the context, the last one its
    // result; null when the source cannot deliver. A subclass may add steps
    // of its own after the source's.
    virtual EXEC_ProcessNode *buildSourceSteps(const IM_Context &context, EXEC_ProcessList *list);
    // After the source was replaced: drops both images.
    virtual void sourceChanged();
    virtual void converterChanged() {}
    virtual bool canSubmit() { return true; }
    // Starts one generation.
    virtual void generate();
    // Posts "image_error" with the text, or "image_ready" without one.
    virtual void notifyImageReady(const char *error);

    // Drops both current images.
    void dropImages();
    // Puts the frame into the context without marking anything.
    void setContextFrame(const UT_Frame &frame) { myContext.setFrame(frame); }
    void setSubmitFlag(bool flag) { mySubmitFlag = flag; }
    bool getSubmitFlag() const { return mySubmitFlag; }

private:
    void onSourceOutOfDate(const IS_Notify &msg);
    void onSourceContinuous(const IS_Notify &msg);
    void onConverterOutOfDate(const IS_Notify &msg);
    void onBlocEnd(const IS_Notify &msg);
    void onDone(const EXEC_Notify &msg);
    void onError(const EXEC_ErrorNotify &msg);
    void onAbort(const EXEC_Notify &msg);
    // The decision step and its action.
    void decide();
    void act();
    void releaseKeeps();
    // The current image grown to enclose the new one, the new one pasted
    // over it; the current image is deleted.
    static IM_Img *copyOver(IM_Img *current, const IM_Img *fresh);

    static const MSG_Handlers<IS_ImgGenerator> theHandlers;

    MSG_OwnedInterface<IS_ImgGenerator> myInterface;
    // Kept for subclasses that tell requests apart; the executioner here
    // takes no such flag.
    bool mySubmitFlag = true;
    int myPriority = 10;
    IM_Img *mySourceImage = nullptr;
    IM_Img *myConvertedImage = nullptr;
    IS_ImgSource *mySource = nullptr;
    IS_ImgConverter *myConverter = nullptr;
    IM_Region myRegion;
    IM_Context myContext;
    IM_KeepImg *mySourceKeep = nullptr;
    IM_KeepImg *myConvertedKeep = nullptr;
    int myPendingChanges = 0;
    int myChangeMask = CHANGED_ALL;
    int myBlocDepth = 0;
    bool myBusy = false;
    bool myContinuous = false;
    bool myRoiCopyOver = false;
};

#endif
