#ifndef si_LayoutTextDisplay_h
#define si_LayoutTextDisplay_h

#include "SI_LayoutDualScroll.h"

class UI_Container;
class UI_ScrollValue;
class UI_TextFeel;

// The dual-scroll layout of the scrolled texts (read-only displays and
// multi-line editors). With a bar in a direction the text asks for little
// room there (at most 50 pixels), so that it grows only when its container
// gives it more.
class si_LayoutTextDisplay : public SI_LayoutDualScroll
{
public:
    using SI_LayoutDualScroll::SI_LayoutDualScroll;
    ~si_LayoutTextDisplay() override;

    // The base's natural size, each dimension no larger than the text's
    // (capped at 50 in a direction with a bar) plus the bars'.
    void getNaturalSize(UI_Container &container, int &width, int &height) override;

    // Adds the text to the container, stretching both ways, with a scroll
    // value 0 to 1 (steps 0.01 and 0.1) and a scroll bar for each
    // direction asked for, a corner between two bars, and this layout over
    // them as the container's.
    static void addScrollBars(UI_Container &container, UI_TextFeel *text, bool horizontalBar,
                              bool verticalBar);
    // Undoes addScrollBars: the layout goes, the text lets go of the
    // scroll values, and the bars, the corner and the values are deleted.
    static void removeScrollBars(UI_Container &container, UI_TextFeel *text);
    // The horizontal (vertical) scroll value of a container laid out so;
    // null without one.
    static UI_ScrollValue *horizontalValueOf(const UI_Container &container);
    static UI_ScrollValue *verticalValueOf(const UI_Container &container);
};

#endif
