// The levels of the worksheet's wires: a change upstream of a tile marks
// its wires' channel counts stale, and a moment later the wires the view
// shows look theirs up again.

#include "WS_Network.h"

#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Time.h"
#include "WS_Connection.h"
#include "WS_Node.h"
#include "WS_ScrollInfinite.h"
#include "WS_StackingLayer.h"
#include "WS_State.h"

#include <cmath>

namespace {
// How long stale wire levels wait before they are looked up.
const float theLevelDelay = 0.1f;
} // namespace

void
WS_Network::wireLevelsOutOfDate(WS_Node *tile)
{
    if (!tile)
        return;
    MSG_Timer *timer = MSG_Timer::get();
    if (!timer)
    {
        // Without timers (some tests) the levels are looked up at once.
        tile->updateStaleWireLevels();
        return;
    }
    if (myLevelTimer)
        return;
    OS_Time when = timer->getTime();
    when.addSeconds(theLevelDelay);
    myLevelTimer = timer->addTimer(getAddress(), when);
}

void
WS_Network::onLevelTimer(const MSG_TimerNotify &notice)
{
    if (notice.getId() == 0 || notice.getId() != myLevelTimer)
        return;
    myLevelTimer = 0;
    WS_StackingLayer *layer =
        myCanvas ? myCanvas->getLayer(WS_ScrollInfinite::CONNECTION_LAYER) : nullptr;
    if (!layer)
        return;
    // The view in the placed coordinates of the canvas's window, which its
    // layers' children share: the canvas's corner and its visible size.
    int x = 0, y = 0;
    if (!myCanvas->getOwnWindow())
    {
        x = myCanvas->getPlacedX();
        y = myCanvas->getPlacedY();
    }
    float visibleW = 0, visibleH = 0;
    myState->getVisibleSize(visibleW, visibleH);
    const int right = x + int(std::ceil(visibleW)), bottom = y + int(std::ceil(visibleH));
    const bool near = layer->childrenNear(x, y, right, bottom, myShownWires);
    // The grid's cells are coarse: each wire found is placed and its
    // rectangle looked at.
    for (UI_Feel *child : near ? myShownWires : layer->getChildren())
        if (auto *wire = dynamic_cast<WS_Connection *>(child))
            if (wire->isLevelStale())
            {
                const int wx = wire->getPlacedX(), wy = wire->getPlacedY();
                if (wx <= right && x <= wx + wire->getPlacedWidth() && wy <= bottom &&
                    y <= wy + wire->getPlacedHeight())
                    wire->updateLevel();
            }
}
