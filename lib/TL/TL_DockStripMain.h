#ifndef TL_DockStripMain_h
#define TL_DockStripMain_h

#include "TL_DockChild.h"

class SI_Button;
class SI_Container;
class SI_Notify;
class UI_Event;
class UI_Value;

// The tool strip "Main Clip Edit Controls": the "Thumbnails" toggle of the
// state's thumbnail display, in a row or, docked at a side, a column.
class TL_DockStripMain : public TL_DockChild
{
public:
    TL_DockStripMain(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~TL_DockStripMain() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The buttons' layout follows the view's orientation; the buttons are
    // made the first time.
    void updateChildBar() override;

    UI_Value *getThumbnailValue() const { return myThumbnails; }
    SI_Button *getThumbnailButton() const { return myButton; }
    SI_Container *getButtons() const { return myButtons; }

private:
    void thumbnailsChanged(UI_Event *event);

    static const MSG_Handlers<TL_DockStripMain> theHandlers;
    void onStateChanged(const SI_Notify &note);
    void onStateDeleted(const SI_Notify &note);

    UI_Value *myThumbnails;
    SI_Button *myButton = nullptr;
    SI_Container *myButtons = nullptr;
    TL_State *myState;
};

#endif
