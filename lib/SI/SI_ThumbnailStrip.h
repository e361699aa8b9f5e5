#ifndef SI_ThumbnailStrip_h
#define SI_ThumbnailStrip_h

#include "RE_Rect.h"
#include "UT_Frame.h"

#include <cstddef>
#include <vector>

class IS_ThumbnailGenerator;
class RE_BaseDisplayImg;
class RE_ImageBlit;
class RE_Render;
class UT_Color;
class UT_UserTime;

// What the thumbnail feel and the thumbnail look share: a row of frames,
// the part of it that is on screen, and the strip image into which the
// ready thumbnails of the visible frames are converted, from which each
// frame's picture is copied to the window. A frame whose thumbnail is not
// ready is drawn as an outline. The strip owns its blitter and its strip
// image, never the generator.
class SI_ThumbnailStrip
{
public:
    // How the widget around the strip draws itself.
    class Frame
    {
    public:
        virtual ~Frame() = default;
        // The rectangle inside the widget's borders (0 sizes when none).
        virtual void getInterior(int x, int y, int w, int h, int &ix, int &iy, int &iw,
                                 int &ih) = 0;
        // The widget's box: its background with its frame.
        virtual void drawBox(RE_Render &r, int x, int y, int w, int h) = 0;
        // The frame alone, drawn over the thumbnails.
        virtual void drawFrame(RE_Render &r, int x, int y, int w, int h) = 0;
    };

    SI_ThumbnailStrip(bool vertical, bool showLabels);
    ~SI_ThumbnailStrip();
    SI_ThumbnailStrip(const SI_ThumbnailStrip &) = delete;
    SI_ThumbnailStrip &operator=(const SI_ThumbnailStrip &) = delete;

    // Another generator makes the strip out of date.
    void setGenerator(IS_ThumbnailGenerator *generator);
    IS_ThumbnailGenerator *getGenerator() const { return myGenerator; }

    // A changed list makes the strip out of date: its places would show
    // the pictures of the frames that were there before.
    void clearFrames();
    void addFrame(const UT_Frame &frame);
    int getFrameCount() const { return int(myFrames.size()); }
    const UT_Frame &getFrame(int index) const { return myFrames[size_t(index)]; }

    // The whole area of the row and its part on screen, in the coordinates
    // the widget is drawn in. Drops the strip image when it no longer fits
    // the visible frames.
    void setAreas(const RE_Rect &area, const RE_Rect &visible);
    const RE_Rect &getArea() const { return myArea; }
    const RE_Rect &getVisibleArea() const { return myVisibleArea; }
    // The visible frames: first index and count (0 when none).
    void getVisibleFrames(int &first, int &count) const;

    void invalidate() { myStripValid = false; }
    bool isStripValid() const { return myStripValid; }
    RE_BaseDisplayImg *getStripImage() const { return myStripImage; }
    bool isVertical() const { return myVertical; }
    void setShowLabels(bool on) { myShowLabels = on; }
    bool getShowLabels() const { return myShowLabels; }
    // 2 shows no thumbnails; the other values are the widgets' own.
    void setDisplayMode(int mode);
    int getDisplayMode() const { return myDisplayMode; }
    // Not owned; null writes plain frame numbers.
    void setTimeFormat(const UT_UserTime *format) { myTimeFormat = format; }
    const UT_UserTime *getTimeFormat() const { return myTimeFormat; }

    // The generator's thumbnail size; 0 by 0 without one.
    void getThumbnailSize(int &w, int &h) const;
    // All frames side by side (or one above the other): w x n by h.
    void getStripSize(int &w, int &h) const;

    // Converts the ready thumbnails of the visible frames into the strip
    // image (a display image of the screen), unless it is up to date.
    void updateStripImage(int screen);
    // One frame at (x, y): its part of the strip image (from the source
    // offset on, w x h) when its thumbnail is ready, else an outline in the
    // foreground colour; its label when asked for. Nothing for a frame
    // that is not visible.
    void drawThumbnail(RE_Render &r, const UT_Color &foreground, const UT_Color &background,
                       int index, int x, int y, int sx, int sy, int w, int h, bool label,
                       bool outline);
    // The whole widget over the rectangle: box, thumbnails centred in the
    // interior, frame.
    void draw(RE_Render &r, Frame &frame, int x, int y, int w, int h, int screen,
              const UT_Color &foreground, const UT_Color &background);

    // The label of a frame as drawn under the time format.
    void getLabel(int index, class UT_CharString &out) const;

    // Deletes the owned generator (after the listener has left it) and
    // takes the new one, which the listener joins; false when it is the
    // owned one.
    static bool replaceGenerator(IS_ThumbnailGenerator *&owned, IS_ThumbnailGenerator *generator,
                                 const class MSG_Address &listener);
    // The visible part of a feel's rectangle through the windows of its
    // parents, in the coordinates the feel is drawn in; false when nothing
    // of it shows.
    static bool clipToParents(class UI_Feel &feel, RE_Rect &area, RE_Rect &visible);

private:
    void computeVisible(int &first, int &count) const;
    void deleteStripImage();
    void drawLabel(RE_Render &r, const UT_Color &foreground, const UT_Color &background,
                   int index, int x, int y, int w, int h);

    IS_ThumbnailGenerator *myGenerator = nullptr;
    RE_ImageBlit *myBlitter;
    RE_BaseDisplayImg *myStripImage = nullptr;
    const UT_UserTime *myTimeFormat = nullptr;
    std::vector<UT_Frame> myFrames;
    RE_Rect myArea;
    RE_Rect myVisibleArea;
    // The visible frames as setAreas last found them.
    int myFirstVisible = 0;
    int myVisibleCount = 0;
    // Which places of the strip image hold a picture.
    std::vector<bool> myFilled;
    int myDisplayMode = 0;
    bool myStripValid = false;
    bool myVertical;
    bool myShowLabels;
};

#endif
