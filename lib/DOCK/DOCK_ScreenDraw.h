#ifndef DOCK_ScreenDraw_h
#define DOCK_ScreenDraw_h

class RE_Render;
class UI_Feel;

// The drawing pass of a feel that shows an outline over other feels (a bar
// being dragged, a split line): it draws on the whole screen its window is
// on, in the screen drawing mode, instead of in its own window.
class DOCK_ScreenDraw
{
public:
    // Starts a pass on the screen of the feel's window; whether it began.
    static bool begin(UI_Feel &feel, RE_Render &r);
    // One pass of the feel's own drawing over its whole rectangle: its
    // beginDraw, its draw when the screen pass began, its endDraw. False,
    // drawing nothing, for a closed feel or without a render.
    static bool redraw(UI_Feel &feel, const bool &screenPass);
};

#endif
