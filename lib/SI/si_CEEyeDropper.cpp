#include "si_CEEyeDropper.h"

#include "RE_Event.h"
#include "SI_ColorEditor.h"
#include "SI_Looks.h"

si_CEEyeDropper::si_CEEyeDropper(SI_ColorEditor *editor)
    : SI_IconButton("Eye Dropper", nullptr, 0, SI_Looks::INSET_BUTTON, 0, 0, 2, 1),
      myEditor(editor)
{
}

si_CEEyeDropper::~si_CEEyeDropper() = default;

void
si_CEEyeDropper::leftRelease(RE_Event &event)
{
    SI_IconButton::leftRelease(event);
    int x = event.getX(), y = event.getY();
    if (!myEditor || x < 0 || y < 0 || x >= getPlacedWidth() || y >= getPlacedHeight())
        return;
    toAncestor(myEditor, x, y);
    RE_Event press(getAddress(), RE_Event::LEFT_PRESS, event.getWindow(),
                   event.getState(), x, y);
    myEditor->beginPick(press);
}
