#ifndef RE_ImageWindow_h
#define RE_ImageWindow_h

#include "IM_Region.h"
#include "OS_Time.h"
#include "RE_DblBfrWindow.h"
#include "RE_ImageBlit.h"
#include "UT_Color.h"

#include <vector>

class IM_Img;
class RE_BaseDisplayImg;

// A double-buffered window that shows one or two images through its own
// image blitter and a display image of the window's size. The images are
// copies sharing the pixels of those given; the frames are boxes in image
// coordinates. The display image is made when first needed, dropped on
// every size change and blitted again whenever an image or setting changed
// or the last blit failed (the dirty flag). Every setter marks the window
// dirty only when the value changes. Main thread only; the blit runs on the
// display-image pool.
class RE_ImageWindow : public RE_DblBfrWindow
{
public:
    RE_ImageWindow(const MSG_Address &owner, RE_Window *parent);
    // Releases the images and the display image.
    ~RE_ImageWindow() override;

    int getType() const override;
    // A new size drops the display image.
    void geometryChanged(int x, int y, int width, int height) override;

    // Each frame from (0, 0) to the far corner of its image's data window
    // (empty for a null image).
    void setImages(IM_Img *a, IM_Img *b);
    void setImages(IM_Img *a, const IM_Region &frameA, IM_Img *b, const IM_Region &frameB);
    IM_Img *getImageA() const { return myImageA; }
    IM_Img *getImageB() const { return myImageB; }
    const IM_Region &getFrameA() const { return myFrameA; }
    const IM_Region &getFrameB() const { return myFrameB; }

    // The blitter's settings (RE_ImageBlit).
    void setChannelA(int view);
    int getChannelA() const { return myBlit.getChannelA(); }
    void setLuminanceTypeA(int type);
    int getLuminanceTypeA() const { return myBlit.getLuminanceTypeA(); }
    void setChannelB(int view);
    int getChannelB() const { return myBlit.getChannelB(); }
    void setLuminanceTypeB(int type);
    int getLuminanceTypeB() const { return myBlit.getLuminanceTypeB(); }
    void setWipeType(int type);
    int getWipeType() const { return myBlit.getWipeType(); }
    // A change below 0.00001 is no change.
    void setWipeAmount(float amount);
    float getWipeAmount() const { return myBlit.getWipeAmount(); }
    void setWipeRegion(int x, int y, int width, int height);
    void getWipeRegion(int &x, int &y, int &width, int &height) const
    {
        myBlit.getWipeRegion(x, y, width, height);
    }
    void setPan(int x, int y);
    int getPanX() const { return myBlit.getPanX(); }
    int getPanY() const { return myBlit.getPanY(); }
    void setZoom(int x, int y);
    int getZoomX() const { return myBlit.getZoomX(); }
    int getZoomY() const { return myBlit.getZoomY(); }
    void setBackgroundColor(const UT_Color &color);
    const UT_Color &getBackgroundColor() const { return myBlit.getBackgroundColor(); }
    void getBackingColorA(UT_Color &out) const { myBlit.getBackingColorA(out); }
    void getBackingColorB(UT_Color &out) const { myBlit.getBackingColorB(out); }

    // Makes the display image when it is missing and the display size is
    // positive, then blits a dirty window; a failed blit leaves it dirty.
    void updateDisplayImage();
    // The same, with a dirty window blitted in strips that done is told of
    // (see RE_ImageBlit); false when no blit was made.
    bool updateDisplayImage(const RE_ImageBlit::RowsDone &done);
    // The display image brought up to date (may be null).
    RE_BaseDisplayImg *getDisplayImage();
    // The display image as it is, without a blit (may be null).
    RE_BaseDisplayImg *getCurrentDisplayImage() const { return myDisplayImage; }
    // The blitter's rectangles to paint for a window rectangle
    // ({x, y, width, height}), after bringing the display image up to date.
    bool getDrawLists(std::vector<int> &background, std::vector<int> &backingA,
                      std::vector<int> &backingB, std::vector<int> &image, const int clip[4]);

    // The draw time: now at the start, the time elapsed since at the stop
    // (which leaves an unset time unset).
    void startDrawTimer() { myDrawTime.setToNow(); }
    void stopDrawTimer()
    {
        if (!myDrawTime.isNever())
            myDrawTime.setToElapsed();
    }
    const OS_Time &getDrawTime() const { return myDrawTime; }

    bool isDirty() const { return myDirty; }
    int getDisplayWidth() const { return myDisplayWidth; }
    int getDisplayHeight() const { return myDisplayHeight; }
    const RE_ImageBlit &getBlitter() const { return myBlit; }

private:
    void releaseImages();

    OS_Time myDrawTime;
    IM_Img *myImageA = nullptr;
    IM_Img *myImageB = nullptr;
    IM_Region myFrameA;
    IM_Region myFrameB;
    RE_BaseDisplayImg *myDisplayImage = nullptr;
    RE_ImageBlit myBlit;
    int myDisplayWidth = 0;
    int myDisplayHeight = 0;
    bool myDirty = true;
};

#endif
