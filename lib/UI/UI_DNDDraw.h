#ifndef UI_DNDDraw_h
#define UI_DNDDraw_h

class RE_Event;
class RE_Render;
class UI_Feel;

// Draws the outline that follows the pointer during a drag. Drawing is
// usually in xor mode, so that drawing the same outline again erases it.
// The widgets and docks that drag supply the concrete drawers.
class UI_DNDDraw
{
public:
    virtual ~UI_DNDDraw() = default;
    // Erases the previous outline and draws the one for the event; target
    // is the feel that would take the drop (null when none).
    virtual void drawOutline(RE_Render &r, RE_Event &event, UI_Feel *target) = 0;
    // Removes the outline when one is drawn.
    virtual void eraseOutline(RE_Render &r) = 0;
};

#endif
