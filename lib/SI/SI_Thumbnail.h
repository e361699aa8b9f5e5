#ifndef SI_Thumbnail_h
#define SI_Thumbnail_h

#include "SI_Container.h"
#include "SI_ThumbnailStrip.h"

class IS_Notify;
class IS_ThumbnailGenerator;
class UI_Layout;
template <class T>
class MSG_Handlers;

// A container feel that shows a row of frame thumbnails made by its
// thumbnail generator, drawn by the feel itself inside a bevelled frame:
// the visible frames' ready thumbnails are converted into one strip image
// and each frame's part of it copied to the window; a frame that is not
// ready shows an outline, and each frame its label. It redraws when the
// generator reports "image_ready" or "image_error". The worksheet's node
// tiles build on it.
class SI_Thumbnail : public SI_Container
{
public:
    // A flat container without look and without layout.
    SI_Thumbnail(bool vertical, int bevel);
    // A container of those settings; the layout is owned.
    SI_Thumbnail(bool vertical, int bevel, bool flat, UI_Layout *layout);
    // Deletes the generator.
    ~SI_Thumbnail() override;

    // The generator's notices redraw; everything else goes to the
    // container.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // A new place or size means new areas at the next draw.
    void invalidatePlacement() override;
    bool offsetPlacement(int dx, int dy) override;
    void draw(RE_Render &r) override;
    // Takes the feel's rectangle and its visible part as the strip's areas.
    virtual void updateAreas();

    // Takes the generator over, listening to it; the one it replaces is
    // deleted. Nothing when it is the current one.
    void setGenerator(IS_ThumbnailGenerator *generator);
    IS_ThumbnailGenerator *getGenerator() const { return myStrip.getGenerator(); }

    // The frames shown. Changing them does not redraw; the owner
    // invalidates the placement and refreshes.
    void clearFrames() { myStrip.clearFrames(); }
    void addFrame(const UT_Frame &frame) { myStrip.addFrame(frame); }
    int getFrameCount() const { return myStrip.getFrameCount(); }

    bool isVertical() const { return myStrip.isVertical(); }
    int getBevel() const { return myBevel; }
    void setShowLabels(bool on) { myStrip.setShowLabels(on); }
    bool getShowLabels() const { return myStrip.getShowLabels(); }
    void setDisplayMode(int mode) { myStrip.setDisplayMode(mode); }
    int getDisplayMode() const { return myStrip.getDisplayMode(); }
    void setTimeFormat(const UT_UserTime *format) { myStrip.setTimeFormat(format); }
    const UT_UserTime *getTimeFormat() const { return myStrip.getTimeFormat(); }
    RE_BaseDisplayImg *getStripImage() const { return myStrip.getStripImage(); }
    bool isStripValid() const { return myStrip.isStripValid(); }
    // The visible frames as the last draw's areas give them.
    void getVisibleFrames(int &first, int &count) const { myStrip.getVisibleFrames(first, count); }

    // For subclasses that draw single thumbnails themselves.
    void updateStripImage(RE_Render &r);
    // The base draws no bevel of its own around one thumbnail; the bevel
    // is for subclasses.
    void drawThumbnail(RE_Render &r, int bevel, const UT_Color &foreground,
                       const UT_Color &background, int index, int x, int y, int sx, int sy,
                       int w, int h, bool label, bool outline);

protected:
    SI_ThumbnailStrip &getStrip() { return myStrip; }

private:
    class BevelFrame;
    void onImageNotify(const IS_Notify &notice);
    static const MSG_Handlers<SI_Thumbnail> theHandlers;

    bool myLayoutValid = false;
    IS_ThumbnailGenerator *myOwnedGenerator = nullptr;
    int myBevel;
    SI_ThumbnailStrip myStrip;
};

#endif
