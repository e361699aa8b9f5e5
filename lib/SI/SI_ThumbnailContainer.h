#ifndef SI_ThumbnailContainer_h
#define SI_ThumbnailContainer_h

#include "SI_Container.h"

class IS_Notify;
class IS_ThumbnailGenerator;
class SI_ThumbnailLook;
class UI_Layout;
class UT_Frame;
class UT_UserTime;
template <class T>
class MSG_Handlers;

// A container whose look draws a row of frame thumbnails: it owns the
// thumbnail generator and hands it, the frames and its areas to its
// thumbnail look, and redraws when the generator reports "image_ready" or
// "image_error". The timeline's strip and the file browser's previews
// build on it.
class SI_ThumbnailContainer : public SI_Container
{
public:
    // A flat container without layout, drawn by a new thumbnail look of
    // the toolkit's first attribute set.
    explicit SI_ThumbnailContainer(bool vertical);
    // A container with that layout (owned) and, when given, that look.
    SI_ThumbnailContainer(bool flat, UI_Layout *layout, LO_Look *look);
    // Deletes the generator.
    ~SI_ThumbnailContainer() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // A new place or size means new areas at the next draw.
    void invalidatePlacement() override;
    bool offsetPlacement(int dx, int dy) override;
    void draw(RE_Render &r) override;
    // Gives the look the generator, the container's rectangle and its
    // visible part.
    virtual void updateAreas();

    // Takes the generator over, listening to it, and hands it to the look;
    // the one it replaces is deleted. Nothing when it is the current one.
    void setGenerator(IS_ThumbnailGenerator *generator);
    IS_ThumbnailGenerator *getGenerator() const { return myGenerator; }
    // Makes the look the container's, handing the generator over from the
    // previous look.
    void setThumbLook(SI_ThumbnailLook *look);
    SI_ThumbnailLook *getThumbLook() const { return myThumbLook; }

    void setShowLabels(bool on);
    void setTimeFormat(const UT_UserTime *format);
    void clearFrames();
    void addFrame(const UT_Frame &frame);

private:
    void onImageNotify(const IS_Notify &notice);
    static const MSG_Handlers<SI_ThumbnailContainer> theHandlers;

    bool myLayoutValid = false;
    IS_ThumbnailGenerator *myGenerator = nullptr;
    SI_ThumbnailLook *myThumbLook = nullptr;
};

#endif
