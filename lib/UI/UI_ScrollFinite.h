#ifndef UI_ScrollFinite_h
#define UI_ScrollFinite_h

#include "UI_ScrollInfinite.h"

class UI_ScrollValue;

// A bounded scroll area: the range, the page fraction and the steps of its
// scroll values follow the size of its contents, so that scroll bars can
// show and drive it.
class UI_ScrollFinite : public UI_ScrollInfinite
{
public:
    UI_ScrollFinite(UI_Layout *layout, LO_Look *look, int width, int height);
    ~UI_ScrollFinite() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void layout() override;

    // The scroll value as a ranged value, or null when it is another kind.
    UI_ScrollValue *getScrollRangeX() const;
    UI_ScrollValue *getScrollRangeY() const;
    // Ranges, page fractions and steps from the contents and the area.
    void updateScrollRanges();

private:
    void onValueChange(const UI_Event &event);
    static const MSG_Handlers<UI_ScrollFinite> theHandlers;

    void updateAxis(UI_ScrollValue *value, int extent, UI_Value *scale, int min, int max);
};

#endif
