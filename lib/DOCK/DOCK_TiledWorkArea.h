#ifndef DOCK_TiledWorkArea_h
#define DOCK_TiledWorkArea_h

#include "DOCK_TiledContainer.h"

class DOCK_Child;
class UI_WindowActionOpen;
class UI_WindowActionMove;

// The tiled work area of a dock: the topmost tiled container, which opens
// views beside a named view and moves views from one place of the tiling
// to another.
class DOCK_TiledWorkArea : public DOCK_TiledContainer
{
public:
    DOCK_TiledWorkArea(DOCK_Dock *dock, bool vertical);
    ~DOCK_TiledWorkArea() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool removeWhenEmpty() const override { return false; }
    bool handleWindowRequest(UI_WindowActionOpen &request, bool answer,
                             MSG_Message *&reply) override;
    bool handleWindowRequest(UI_WindowActionMove &request, MSG_Message *&reply) override;

private:
    // A window_open is answered with the view opened, an internal one not.
    MSG_Message *onWindowOpen(UI_WindowActionOpen *request);
    MSG_Message *onWindowOpenInternal(UI_WindowActionOpen *request);
    MSG_Message *openRequest(UI_WindowActionOpen &request, bool answer);
    MSG_Message *onWindowMove(UI_WindowActionMove *request);
    static const MSG_Handlers<DOCK_TiledWorkArea> theHandlers;

    // The tiled container of the reference view, wrapped into a nested one
    // of the wanted direction when its own direction differs; null when
    // the reference does not sit in a tiled container.
    DOCK_TiledContainer *containerFor(UI_Feel *reference, bool vertical);
    DOCK_Child *openBeside(UI_WindowActionOpen &request);
    bool moveBeside(UI_WindowActionMove &request);
};

#endif
