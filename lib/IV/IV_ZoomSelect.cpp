/*
 * Keeps a zoom menu in step with the viewer state. Construction and the ZOOM_FACTOR notice both
 * lead to update, which reads the state, while a chosen item is written back to the state.
 */
#include "IV_ZoomSelect.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_ZoomMenu.h"

using IV_ZoomSelectHandlers = MSG_Handlers<IV_ZoomSelect>;

const IV_ZoomSelectHandlers IV_ZoomSelect::theHandlers = {
    IV_ZoomSelectHandlers::on<&IV_ZoomSelect::onZoomFactor>(
        IV_Notify::getTable(), IV_Notify::ZOOM_FACTOR),
};

IV_ZoomSelect::IV_ZoomSelect(IV_State *state, UI_Value *widthGroup)
    : IV_StateSelect(state, new IV_ZoomMenu(), "Zoom", "Zoom Select", widthGroup)
{
    update();
}

IV_ZoomSelect::~IV_ZoomSelect() = default;

MSG_Message *
IV_ZoomSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_StateSelect::handleMessage(msg); });
}

IV_ZoomMenu &
IV_ZoomSelect::menu() const
{
    // The cast holds because the constructor gives the base an IV_ZoomMenu.
    return static_cast<IV_ZoomMenu &>(*getMenu());
}

void
IV_ZoomSelect::update()
{
    if (!getState())
        return;
    int x = 0, y = 0;
    getState()->getZoomFactor(false, x, y);
    // A zoom the table lacks becomes the other zoom, shown first.
    IV_ZoomMenu &zoom = menu();
    // Both values are compared because going from one unlisted zoom to another, say 5 to 7, leaves
    // item 0 chosen and changes only its label.
    const int before = zoom.getInt();
    const int other = zoom.getOtherZoom();
    zoom.showZoom(y);
    if (zoom.getInt() != before || zoom.getOtherZoom() != other)
        redraw();
}

void
IV_ZoomSelect::onZoomFactor(const IV_Notify &)
{
    update();
}

void
IV_ZoomSelect::itemChosen(int item)
{
    int zoom = menu().getItemZoom(item);
    getState()->setZoomFactor(zoom, zoom);
}
