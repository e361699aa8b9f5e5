#ifndef SI_ScrollFinite_h
#define SI_ScrollFinite_h

#include "UI_Proxy.h"

class UI_Action;
class UI_ScrollFinite;
class UI_Value;

// The standard scroll area: a bounded scroll area wrapped with a
// horizontal and a vertical scroll bar, each shown only while its
// direction has something to scroll, and a corner piece where both meet.
// Children added to it go to the wrapped area. It owns the area, the bars,
// the corner and both scroll values, also those a caller handed in. A
// change inside it re-lays out the scroll area alone, never the window
// around it.
class SI_ScrollFinite : public UI_Proxy
{
public:
    // Without contents, a bounded area with a vertical layout. Width and
    // height 0 follow the natural size.
    SI_ScrollFinite(UI_Feel *contents, bool horizontalBar, bool verticalBar, int width = 0,
                    int height = 0, bool verticalBarLeft = false);
    // Bars, corner and values made by the caller, each of them optional;
    // the contents is required.
    SI_ScrollFinite(UI_Feel *contents, UI_Feel *horizontalBar, UI_Feel *verticalBar,
                    UI_Feel *corner, UI_Value *horizontalValue, UI_Value *verticalValue,
                    bool verticalBarLeft);
    // Deletes both bars and the corner, shown or not, the scroll values and
    // the contents.
    ~SI_ScrollFinite() override;

    // "go_home", "go_center" and "go_centroid" move the contents.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Marks the scroll area alone.
    void setLayoutValidUp(bool on) override;

    // The contents as a bounded scroll area; null when it is another feel.
    UI_ScrollFinite *getScrollArea() const;
    UI_Feel *getHorizontalBar() const;
    UI_Feel *getVerticalBar() const;
    UI_Feel *getCorner() const;

private:
    void build(UI_Feel *horizontalBar, UI_Feel *verticalBar, UI_Feel *corner,
               UI_Value *horizontalValue, UI_Value *verticalValue, bool verticalBarLeft);
    bool onGoHome(const UI_Action &action);
    bool onGoCenter(const UI_Action &action);
    bool onGoCentroid(const UI_Action &action);
    static const MSG_Handlers<SI_ScrollFinite> theHandlers;
};

#endif
