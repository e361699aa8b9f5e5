#ifndef si_EyeDropperButton_h
#define si_EyeDropperButton_h

#include "RE_Event.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"

// The eye-dropper button of a colour editor: released over itself, it
// starts the editor's pick (the editor's beginPick with one event) at the
// release position in the editor's coordinates. Released elsewhere it
// starts none.
template <class Editor>
class si_EyeDropperButton : public SI_IconButton
{
public:
    explicit si_EyeDropperButton(Editor *editor)
        : SI_IconButton("Eye Dropper", nullptr, 0, SI_Looks::INSET_BUTTON, 0, 0, 2, 1),
          myEditor(editor)
    {
    }

    void leftRelease(RE_Event &event) override
    {
        SI_IconButton::leftRelease(event);
        int x = event.getX(), y = event.getY();
        if (!myEditor || x < 0 || y < 0 || x >= getPlacedWidth() || y >= getPlacedHeight())
            return;
        toAncestor(myEditor, x, y);
        RE_Event press(getAddress(), RE_Event::LEFT_PRESS, event.getWindow(), event.getState(),
                       x, y);
        myEditor->beginPick(press);
    }

    Editor *getEditor() const { return myEditor; }

private:
    Editor *myEditor;
};

#endif
