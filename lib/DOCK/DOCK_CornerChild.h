#ifndef DOCK_CornerChild_h
#define DOCK_CornerChild_h

#include "DOCK_Child.h"

class DOCK_CornerButton;
class DOCK_CursorButton;

// A view that sits in a corner of its dock's inner rectangle, above the
// docked areas. Instead of a title bar it has a corner button at its inner
// corner, which shuts it to a 16 by 16 square and opens it again, resizes
// it by dragging and moves it to another corner with Shift, and, while it
// is open, a close button beside it. Its layout entry records its corner,
// its size and whether it is shut.
//
// The view keeps its own size apart from the one it is shown at: a dock
// smaller than the view cuts the shown size to its inner rectangle, and
// the view comes back at its own size when the dock grows again.
class DOCK_CornerChild : public DOCK_Child
{
public:
    DOCK_CornerChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                     UI_Feel *contents);
    ~DOCK_CornerChild() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool writeLayout(int indent, UT_CharString &out) override;
    void layout() override;
    // A size or geometry set on the view becomes its own size while it is
    // open.
    void setSize(int width, int height) override;
    bool setGeometry(int x, int y, int width, int height) override;
    void createWindow() override;
    int getSide() const override { return myCorner; }
    void updateLook() override;
    void updateChildBar() override;

    // One of the corner sides 5, 6, 9 and 10.
    void setCorner(int side);
    // Open to shut (the size is remembered) and back.
    void toggleShutter();
    bool isShut() const;
    DOCK_CornerButton *getCornerButton() const { return myCornerButton; }
    DOCK_CursorButton *getCloseButton() const { return myCloseButton; }
    // The size of the view while open, whatever it is shown at.
    void getOwnSize(int &width, int &height) const
    {
        width = myOwnWidth;
        height = myOwnHeight;
    }
    // The size it asks of its dock: the shut square while shut, else its
    // own size.
    void getCornerSize(int &width, int &height) const;
    // The dock shows the view at this rectangle, its own size cut to the
    // dock's inner rectangle; the own size stays.
    void placeInCorner(int x, int y, int width, int height);

    // The side length of a shut corner view.
    static constexpr int theShutSize = 16;

private:
    void onShutter(const DOCK_Action &action);
    void onClose(const UI_WindowAction &action);
    static const MSG_Handlers<DOCK_CornerChild> theHandlers;

    DOCK_CornerButton *myCornerButton = nullptr;
    DOCK_CursorButton *myCloseButton = nullptr;
    UI_Value *myShutter;
    int myCorner;
    int myOwnWidth = 0;
    int myOwnHeight = 0;
};

#endif
