#ifndef TL_DragStripWindow_h
#define TL_DragStripWindow_h

#include "UI_PopupWindow.h"

class LO_Text;

// The small window that follows the pointer while a strip is dragged out
// of the timeline: the node's name in the strips' colours, at its natural
// size.
class TL_DragStripWindow : public UI_PopupWindow
{
public:
    TL_DragStripWindow(int screen, const char *name);
    ~TL_DragStripWindow() override;

    // The shown name; empty for none.
    const char *getText() const;

private:
    LO_Text *myText;
};

#endif
