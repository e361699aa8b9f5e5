#ifndef SI_ScrollInfinite_h
#define SI_ScrollInfinite_h

#include "UI_Proxy.h"

class SI_IconButton;
class SI_SliderInfinite;
class UI_ScrollInfinite;

// The standard infinite scroll area: wraps a scroll area, makes its scroll
// and scale values as its flags say, and places a vertical jog slider on
// its left edge, a horizontal one along its bottom edge and a centre
// button in the corner between them. Children added afterwards go to the
// wrapped area.
class SI_ScrollInfinite : public UI_Proxy
{
public:
    enum Flags
    {
        SCROLL_X = 0x0001,
        SCROLL_Y = 0x0002,
        SLIDER_X = 0x0010,  // with SCROLL_X
        SLIDER_Y = 0x0020,  // with SCROLL_Y
        SCALE_X = 0x0100,
        SCALE_Y = 0x0200,
        UNIFORM_SCALE = 0x1000  // with SCALE_X and SCALE_Y: one scale value
    };

    // Without a content, a scroll area with a vertical layout.
    SI_ScrollInfinite(UI_ScrollInfinite *content, int flags, LO_Look *horizontalLook = nullptr,
                      LO_Look *verticalLook = nullptr);
    // Deletes the children, then the values it made.
    ~SI_ScrollInfinite() override;

    // "go_home", "go_center" and "go_centroid" move the content.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void layout() override;
    void getNaturalSize(int &width, int &height) override;

    void setTicksMajorX(int pixels);
    void setTicksMinorX(int pixels);
    void setTicksMajorY(int pixels);
    void setTicksMinorY(int pixels);

    UI_ScrollInfinite *getContent() const { return myContent; }
    SI_SliderInfinite *getHorizontalSlider() const { return myHorizontal; }
    SI_SliderInfinite *getVerticalSlider() const { return myVertical; }
    SI_IconButton *getCenterButton() const { return myCenter; }
    int getFlags() const { return myFlags; }

private:
    void onGoHome(const UI_Action &action);
    void onGoCenter(const UI_Action &action);
    void onGoCentroid(const UI_Action &action);
    static const MSG_Handlers<SI_ScrollInfinite> theHandlers;

    UI_ScrollInfinite *myContent;
    SI_SliderInfinite *myHorizontal = nullptr;
    SI_SliderInfinite *myVertical = nullptr;
    SI_IconButton *myCenter = nullptr;
    int myFlags;
};

#endif
