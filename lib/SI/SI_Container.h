#ifndef SI_Container_h
#define SI_Container_h

#include "UI_Container.h"

// The container nearly every standard panel is built on: a container whose
// look comes from the look catalogue by kind, framed or flat. A framed
// container draws its frame (kind 0 gives the plain container frame), has
// a window of its own and is itself hit where no child is. A flat one only
// groups its children: it draws into an ancestor's window, is never itself
// the feel under the pointer, and with kind 0 has no look at all and shows
// what is behind it.
class SI_Container : public UI_Container
{
public:
    // The layout (may be null) is owned; the size follows the natural one.
    SI_Container(bool flat, int lookKind, UI_Layout *layout);
    ~SI_Container() override;

    // The container's own hit test, except that a flat container never
    // answers itself.
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    // Only a framed container makes a window of its own.
    void createWindow() override;

    bool isFlat() const { return myFlat; }

private:
    bool myFlat;
};

#endif
