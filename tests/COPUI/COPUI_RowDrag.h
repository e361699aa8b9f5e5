#ifndef COPUI_RowDrag_h
#define COPUI_RowDrag_h

// A pointer drag of one list row's title onto another's, as the user
// makes it in a shown dialog: a press on the title, a motion past the
// drag threshold to the middle of the other title (in the pressed title's
// coordinates, as the toolkit delivers them to the grab), and the
// release there. The insertion line the drag shows is left for the test
// to read between the motion and the release.

#include "RE_Event.h"
#include "UI_Feel.h"

#include <functional>

inline void
COPUIdragTitle(UI_Feel *title, UI_Feel *onto, const std::function<void()> &overTarget = {})
{
    int fx = 0, fy = 0, tx = 0, ty = 0;
    title->toWindow(fx, fy);
    onto->toWindow(tx, ty);
    const int x = tx - fx + onto->getPlacedWidth() / 2;
    const int y = ty - fy + onto->getPlacedHeight() / 2;
    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, title->getWindow(), RE_Event::LEFT_BUTTON,
                   3, 3);
    title->leftPress(press);
    RE_Event motion(MSG_Address(), RE_Event::MOTION, title->getWindow(), RE_Event::LEFT_BUTTON,
                    x, y);
    title->leftDrag(motion);
    if (overTarget)
        overTarget();
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, title->getWindow(), 0, x, y);
    title->buttonRelease(release);
}

#endif
