#ifndef SI_UserTimeSlider_h
#define SI_UserTimeSlider_h

#include "UI_Slider.h"
#include "UT_FrameRange.h"
#include "UT_UserTime.h"

#include <set>
#include <vector>

// A horizontal slider over frame numbers that also draws two lists of
// frame ranges as thin bars along its top, a set of frames as green ticks
// along its bottom, and, while the pointer is over it or it is selected,
// the frame under the pointer as text in the time style.
class SI_UserTimeSlider : public UI_Slider
{
public:
    // The shared time-slider look, or none with noLook; the theme's knob.
    SI_UserTimeSlider(bool noLook, int width, int height);
    ~SI_UserTimeSlider() override;

    // The pointer's frame follows it over the slider.
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    // The track, the bars, the ticks and the pointer's frame, then the
    // knob over them; nothing without a look.
    void draw(RE_Render &r) override;
    // The slider's, then the pointer's frame.
    bool locate(RE_Event &event, int reason) override;
    bool track(RE_Event &event, int reason) override;

    // Style, frames per second and per foot.
    void setUserTime(const UT_UserTime &time) { myTime = time; }
    const UT_UserTime &getUserTime() const { return myTime; }
    void setRangesA(const std::vector<UT_FrameRange> &ranges) { myRangesA = ranges; }
    void setRangesB(const std::vector<UT_FrameRange> &ranges) { myRangesB = ranges; }
    void setMarks(const std::set<float> &frames) { myMarks = frames; }
    const std::vector<UT_FrameRange> &getRangesA() const { return myRangesA; }
    const std::vector<UT_FrameRange> &getRangesB() const { return myRangesB; }
    const std::set<float> &getMarks() const { return myMarks; }

    float getHoverFrame() const { return myHoverFrame; }
    int getHoverPosition() const { return myHoverPosition; }
    // The pointer's frame as the slider shows it.
    void getHoverText(UT_CharString &out) const;

private:
    // The frame and knob position under the event; true when the frame
    // moved by 0.00001 or more.
    bool updateHover(const RE_Event &event);
    void drawRanges(RE_Render &r, const std::vector<UT_FrameRange> &ranges, int x0, int y);

    UT_UserTime myTime;
    std::vector<UT_FrameRange> myRangesA;
    std::vector<UT_FrameRange> myRangesB;
    std::set<float> myMarks;
    float myHoverFrame = 0.0f;
    int myHoverPosition = 0;
};

#endif
