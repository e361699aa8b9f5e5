#ifndef GE_ColorEditor_h
#define GE_ColorEditor_h

#include "MSG_Handlers.h"
#include "SI_Container.h"

class GE_State;
class SI_ColorEditor;
class SI_Notify;
class UI_Event;
class UI_Vector;

// The colour of a gradient editor's selected key: a colour editor of four
// components, enabled exactly while one existing key is selected. The
// user's changes recolour the key at once; they reach the node at every
// step inside one "color change" bloc while a viewer updates live, else
// once at the end of the change.
class GE_ColorEditor : public SI_Container
{
public:
    GE_ColorEditor();
    ~GE_ColorEditor() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Listens to the state (leaving the previous one) and shows its key.
    void setState(GE_State *state);
    GE_State *getState() const { return myState; }
    UI_Vector *getVector() const { return myVector; }
    SI_ColorEditor *getEditor() const { return myEditor; }

private:
    void showKey();
    void colorChanged(UI_Event *event);
    void onStateChanged(const SI_Notify &notify);
    void onStateDeleted(const SI_Notify &notify);
    static const MSG_Handlers<GE_ColorEditor> theHandlers;

    GE_State *myState = nullptr;
    UI_Vector *myVector;
    SI_ColorEditor *myEditor;
    bool myShowing = false;
};

#endif
