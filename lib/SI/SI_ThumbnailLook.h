#ifndef SI_ThumbnailLook_h
#define SI_ThumbnailLook_h

#include "LO_Look.h"
#include "SI_ThumbnailStrip.h"

// The look of a thumbnail container: draws the container's row of frame
// thumbnails inside its bevel, as the thumbnail feel does, from the
// generator the container owns and hands it. Its labels are off at first.
class SI_ThumbnailLook : public LO_Look
{
public:
    SI_ThumbnailLook(bool vertical, LO_Attributes *attributes, unsigned kind);
    ~SI_ThumbnailLook() override;

    // With a generator the strip of all frames, else 1 by 1; the borders
    // added on each side.
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // Not owned; another one makes the strip out of date.
    void setGenerator(IS_ThumbnailGenerator *generator) { myStrip.setGenerator(generator); }
    IS_ThumbnailGenerator *getGenerator() const { return myStrip.getGenerator(); }
    void clearFrames() { myStrip.clearFrames(); }
    void addFrame(const UT_Frame &frame) { myStrip.addFrame(frame); }
    int getFrameCount() const { return myStrip.getFrameCount(); }
    void invalidate() { myStrip.invalidate(); }
    void setAreas(const RE_Rect &area, const RE_Rect &visible) { myStrip.setAreas(area, visible); }

    bool isVertical() const { return myStrip.isVertical(); }
    void setShowLabels(bool on) { myStrip.setShowLabels(on); }
    bool getShowLabels() const { return myStrip.getShowLabels(); }
    void setDisplayMode(int mode) { myStrip.setDisplayMode(mode); }
    int getDisplayMode() const { return myStrip.getDisplayMode(); }
    void setTimeFormat(const UT_UserTime *format) { myStrip.setTimeFormat(format); }
    const UT_UserTime *getTimeFormat() const { return myStrip.getTimeFormat(); }
    RE_BaseDisplayImg *getStripImage() const { return myStrip.getStripImage(); }
    bool isStripValid() const { return myStrip.isStripValid(); }
    void getVisibleFrames(int &first, int &count) const { myStrip.getVisibleFrames(first, count); }

protected:
    SI_ThumbnailStrip &getStrip() { return myStrip; }

private:
    class LookFrame;

    SI_ThumbnailStrip myStrip;
};

#endif
