#ifndef NP_EditorWindow_h
#define NP_EditorWindow_h

#include "MSG_Address.h"
#include "UI_Object.h"

class NP_EditorSlot;
class UI_Event;
class UI_Value;

// One editor window that the panel opened (extra parameters, group inputs
// and outputs), with the open value bound to it and the node it edits.
// It owns both. When its own open value reads 0 after a final change (the
// window closed) it deletes them and tells its slot, which forgets it only
// when it is the slot's current window: closing an old window can never
// take the current one with it.
class NP_EditorWindow : public UI_Object
{
public:
    NP_EditorWindow(NP_EditorSlot *slot, const MSG_Address &node);
    ~NP_EditorWindow() override;

    // The window made for the open value; owned from then on.
    void setWindow(UI_Object *window) { myWindow = window; }
    UI_Object *getWindow() const { return myWindow; }
    UI_Value *getOpenValue() const { return myOpenValue; }
    const MSG_Address &getNode() const { return myNode; }
    bool isClosed() const { return myWindow == nullptr; }
    // Deletes the window and its value at once.
    void close();

protected:
    void openChanged(UI_Event *event);

private:
    NP_EditorSlot *mySlot;
    MSG_Address myNode;
    UI_Value *myOpenValue;
    UI_Object *myWindow = nullptr;
};

#endif
