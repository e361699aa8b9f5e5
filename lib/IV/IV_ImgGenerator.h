#ifndef IV_ImgGenerator_h
#define IV_ImgGenerator_h

#include "IM_Context.h"
#include "IS_ImgGenerator.h"
#include "MSG_Handlers.h"
#include "UT_Frame.h"

#include <set>

class IS_Notify;
class IV_CacheList;
class IV_Notify;
class IV_State;

// The generator of one buffer of a viewer state. It follows the state
// (time, scale factor, region of interest, pixel-ratio mode, flipbook),
// resamples images with non-square pixels to square ones in the accurate
// pixel-ratio mode, hands every source and converted image to the state,
// and turns its source's and converter's notices into the state's.
//
// Converted images are kept in the image cache under the generator's list
// "image viewer cache", so that a playing flipbook shows frames it has
// made before without a new request; while the flipbook plays, the list is
// evicted after the images of stopped viewers and only frame changes (and
// continuous ones) start requests. Stopped, every change of time computes
// its frame.
//
// Main thread only; the cache tells the list's listeners of changes through
// the locked queue.
class IV_ImgGenerator : public IS_ImgGenerator
{
public:
    // The generator listens to the state; the state does not own it until
    // it is installed with IV_State::setImageGenerator.
    IV_ImgGenerator(IV_State *state, int buffer);
    ~IV_ImgGenerator() override;

    // While playing, the mask is only remembered for the stop.
    void setChangeMask(int mask) override;
    // In the accurate pixel-ratio mode, non-square pixels widen the window
    // and the size by the pixel aspect.
    bool getImageDesc(IM_ImgDesc &desc, const UT_Frame &frame) override;
    bool getImageSize(int &width, int &height, const UT_Frame &frame) override;
    bool getFullImageSize(int &width, int &height, const UT_Frame &frame) override;
    void continuousBegan() override;
    void continuousEnded() override;
    // Anything besides a frame change drops the cached images of the range.
    void markChanged(int flags, const UT_FrameRange &range) override;
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The cache list tells the same listeners.
    void addListener(const MSG_Address &address) override;
    void removeListener(const MSG_Address &address) override;

    // Adds the frame of every cached image of the generator.
    void getCachedFrames(std::set<UT_Frame, UT_FrameLess> &frames) const;

    IV_CacheList *getCacheList() const { return myCacheList; }
    int getBuffer() const { return myBuffer; }
    bool isPlaying() const { return myPlaying; }
    // Whether the last request resampled non-square pixels.
    bool hasAccurateScale() const { return myAccurateScale; }

protected:
    EXEC_ProcessList *buildRequest(const IM_ImgDesc &sourceDesc, const IM_Context &context,
                                   EXEC_ProcessNode *&sourceStep,
                                   EXEC_ProcessNode *&convertedStep) override;
    // The source's steps, and in the accurate mode a resampling to square
    // pixels after them.
    EXEC_ProcessNode *buildSourceSteps(const IM_Context &context, EXEC_ProcessList *list) override;
    void sourceChanged() override;
    void converterChanged() override;
    // A cached image while playing, else a request (whose result is stored
    // when the cache had none).
    void generate() override;
    void notifyImageReady(const char *error) override;

private:
    void onSourceChange(const IS_Notify &msg);
    void onConverterChange(const IS_Notify &msg);
    void onNameChange(const IS_Notify &msg);
    void onRegionOfInterest(const IV_Notify &msg);
    void onScaleFactor(const IV_Notify &msg);
    void onPixelRatioMode(const IV_Notify &msg);
    void onCurrentTime(const IV_Notify &msg);
    void onPlayModeChanged(const IV_Notify &msg);
    void onPlayMode();
    // The pixel aspect to correct at the frame; 1 when nothing is to be
    // corrected.
    float accurateAspect(const UT_Frame &frame);
    void setEvictionClass(int priority);

    static const MSG_Handlers<IV_ImgGenerator> theHandlers;

    IV_CacheList *myCacheList;
    IM_Context myCachedContext;
    int myDeferredMask = 0;
    int myCacheKey = 0;
    bool myStoreResult = false;
    bool myAccurateScale = false;
    bool myPlaying = false;
    int myBuffer;
    IV_State *myState;
};

#endif
