#ifndef IS_ThumbnailGenerator_h
#define IS_ThumbnailGenerator_h

#include "IS_ImgGenerator.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <map>

class IM_CacheList;

// The generator behind every small picture: one thumbnail per frame of its
// source, fitted into a box (60 x 45 by default) with its aspect kept and
// padded to the box, converted for display by the best-rated look-up-table
// plug-in. Finished thumbnails live in the generator's own list of the
// image cache ("thumbnail cache"), under the cache's memory limits; the
// generator remembers for every frame asked for whether its thumbnail is
// pending, ready or failed. One frame is generated at a time, at low
// quality and behind the viewers' requests.
class IS_ThumbnailGenerator : public IS_ImgGenerator
{
public:
    IS_ThumbnailGenerator();
    ~IS_ThumbnailGenerator() override;

    // Chooses the converter for the new source and drops every thumbnail.
    void setSource(IS_ImgSource *source) override;
    // Drops the thumbnails and statuses of the range for any change but a
    // frame change alone, and takes a new converter when another plug-in
    // now rates the source best.
    void markChanged(int flags, const UT_FrameRange &range) override;

    // The thumbnail of the frame. True with an image (a shared copy the
    // caller deletes) and an empty error; true without an image and with
    // the error of a failed generation. False while the frame is not ready
    // (its generation was started, or another frame's is pending); false
    // with "Unable to determine converter" when no plug-in takes the
    // source's images. A frame whose thumbnail the cache has dropped is
    // generated again.
    bool getThumbnail(IM_Img *&image, UT_CharString &error, const UT_Frame &frame);
    void getThumbnailSize(int &width, int &height) const;
    // A new size drops every thumbnail and status.
    void setThumbnailSize(int width, int height);
    // Some frame's generation has not finished.
    bool hasPending() const;
    // The name of the look-up-table plug-in that rates the source's images
    // highest (the first of equals; a rating of 0 never wins).
    bool determineConverter(IS_ImgSource *source, UT_CharString &name);

    IM_CacheList *getCacheList() const { return myCacheList; }

protected:
    // Low quality, the scale that fits the box.
    EXEC_ProcessList *buildRequest(const IM_ImgDesc &sourceDesc, const IM_Context &context,
                                   EXEC_ProcessNode *&sourceStep,
                                   EXEC_ProcessNode *&convertedStep) override;
    // Serves a thumbnail the cache still has without a request.
    void generate() override;
    // Marks the frame done and stores a new thumbnail.
    void notifyImageReady(const char *error) override;

private:
    struct Status
    {
        UT_CharString myError;
        bool myDone = false;
    };
    typedef std::map<UT_Frame, Status, UT_FrameLess> StatusMap;

    // The cached images of the base context and region.
    void fetchCached(const IM_Context &context, std::vector<IM_Img *> &out);
    void dropAll();
    IS_ImgConverter *makeConverter(const UT_CharString &name);

    IM_CacheList *myCacheList;
    IM_Context myThumbContext;
    bool myStoring = false;
    int myCacheStamp = 0;
    StatusMap myFrameStatus;
    int myThumbWidth = 60;
    int myThumbHeight = 45;
};

#endif
