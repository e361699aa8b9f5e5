#ifndef UI_Expander_h
#define UI_Expander_h

#include "UI_Feel.h"

// The 16 x 16 control that opens and closes a section: a triangle pointing
// right (closed) or down (open), or a tree connector with a plus/minus box.
// Its value is the open state (any integer but 0 is open), kept in step
// with the feel's selected state; a release inside flips it.
class UI_Expander : public UI_Feel
{
public:
    enum Style
    {
        ARROW = 0,
        TREE = 1
    };

    UI_Expander(int style, int width, int height);
    ~UI_Expander() override;

    void valueChanged(int reason) override;
    // Always 16 x 16.
    void getNaturalSize(int &width, int &height) override;
    // The highlight and the help tag only with a value.
    void enter(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    void setStyle(int style);
    int getStyle() const { return myStyle; }
    // In the tree style the connector runs down the whole height (another
    // row follows) instead of stopping at the box.
    void setContinues(bool on);
    bool getContinues() const { return myContinues; }

private:
    int myStyle;
    bool myContinues = false;
};

#endif
