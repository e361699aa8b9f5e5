#include "WS_ScrollInfinite.h"

#include "MSG_Handlers.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "SI_Looks.h"
#include "SI_Notify.h"
#include "UI_ActionDirection.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "WS_Network.h"
#include "WS_Preferences.h"
#include "WS_StackingLayer.h"
#include "WS_State.h"

#include <algorithm>

namespace {

// The worksheet preferences, or their defaults before they are started.
struct Sizes
{
    int nodeW = 80, nodeH = 22, gridW = 10, gridH = 10;
    Sizes()
    {
        if (const WS_Preferences *p = WS_Preferences::get())
        {
            nodeW = std::max(1, p->getNodeHorizontalSize());
            nodeH = std::max(1, p->getNodeVerticalSize());
            gridW = std::max(1, p->getGridHorizontalSize());
            gridH = std::max(1, p->getGridVerticalSize());
        }
    }
};

float
valueOf(const UI_Value *value, float fallback)
{
    return value ? value->getFloat() : fallback;
}

LO_Look *
canvasLook()
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(1) : nullptr;
}

} // namespace

const MSG_Handlers<WS_ScrollInfinite> WS_ScrollInfinite::theHandlers = {
    MSG_Handlers<WS_ScrollInfinite>::on<&WS_ScrollInfinite::onNudge>(UI_Action::getTable(),
                                                                    UI_Action::NUDGE),
};

WS_ScrollInfinite::WS_ScrollInfinite(WS_Network *network)
    : UI_ScrollInfinite(nullptr, canvasLook(), 0, 0), myNetwork(network)
{
    for (WS_StackingLayer *&layer : myLayers)
    {
        layer = new WS_StackingLayer();
        addChild(layer);
    }
    setHelpTag("worksheet.scrollinfinite");
}

WS_ScrollInfinite::~WS_ScrollInfinite()
{
    if (myGrabbed)
        setGrab(false);
}

WS_State *
WS_ScrollInfinite::state() const
{
    return myNetwork ? myNetwork->getState() : nullptr;
}

MSG_Message *
WS_ScrollInfinite::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_ScrollInfinite::handleMessage(msg); });
}

void
WS_ScrollInfinite::onNudge(const UI_ActionDirection &action)
{
    const UI_Settings *settings = UI_Settings::get();
    float step = action.getLarge() ? (settings ? settings->getPanSizeLarge() : 40.0f)
                                   : (settings ? settings->getPanSizeSmall() : 10.0f);
    UI_Value *value = nullptr;
    switch (action.getDirection())
    {
    case UI_Action::UP: value = getScrollY(); step = -step; break;
    case UI_Action::DOWN: value = getScrollY(); break;
    case UI_Action::LEFT: value = getScrollX(); step = -step; break;
    case UI_Action::RIGHT: value = getScrollX(); break;
    default: return;
    }
    if (!value)
        return;
    value->setFloat(value->getFloat() + step);
    value->changed(this, 1);
    invalidatePlacement();
    setLayoutValidUp(false);
    refresh(2);
}

void
WS_ScrollInfinite::setSize(int width, int height)
{
    UI_ScrollInfinite::setSize(width, height);
    if (WS_State *s = state())
        s->setVisibleSize(float(width), float(height));
}

bool
WS_ScrollInfinite::setGeometry(int x, int y, int width, int height)
{
    const bool changed = UI_ScrollInfinite::setGeometry(x, y, width, height);
    if (WS_State *s = state())
        s->setVisibleSize(float(width), float(height));
    return changed;
}

void
WS_ScrollInfinite::layout()
{
    const int w = getRequestedWidth(), h = getRequestedHeight();
    for (WS_StackingLayer *layer : myLayers)
    {
        layer->setGeometry(0, 0, w, h);
        layer->layout();
    }
    setLayoutValid(true);
}

void
WS_ScrollInfinite::draw(RE_Render &r)
{
    if (myNetwork && myNetwork->isDrawingSuspended())
        return;
    UI_ScrollInfinite::draw(r);
}

void
WS_ScrollInfinite::goCenter()
{
    if (myNetwork)
        myNetwork->fitView();
}

WS_StackingLayer *
WS_ScrollInfinite::getLayer(int layer) const
{
    return layer >= 0 && layer < NUM_LAYERS ? myLayers[layer] : nullptr;
}

void
WS_ScrollInfinite::addToLayer(int layer, UI_Feel *feel)
{
    WS_StackingLayer *l = getLayer(layer);
    if (!l || !feel)
        return;
    l->addChild(feel);
    if (isOpen())
        l->refresh(2);
}

void
WS_ScrollInfinite::removeFromLayer(int layer, UI_Feel *feel)
{
    WS_StackingLayer *l = getLayer(layer);
    if (!l || !feel)
        return;
    l->removeChild(feel);
    if (isOpen())
        l->refresh(2);
}

void
WS_ScrollInfinite::relayoutLayers()
{
    for (int layer : {UNDERLAY_LAYER, TILE_LAYER, CONNECTION_LAYER, INPUT_LAYER})
    {
        myLayers[layer]->setLayoutValid(false);
        myLayers[layer]->layout();
    }
}

void
WS_ScrollInfinite::toCanvas(float wx, float wy, float &cx, float &cy) const
{
    const float zx = valueOf(getScaleX(), 1.0f), zy = valueOf(getScaleY(), 1.0f);
    cx = (wx + valueOf(getScrollX(), 0.0f)) / (zx != 0 ? zx : 1.0f);
    cy = (wy + valueOf(getScrollY(), 0.0f)) / (zy != 0 ? zy : 1.0f);
}

void
WS_ScrollInfinite::toWindow(float cx, float cy, float &wx, float &wy) const
{
    wx = cx * valueOf(getScaleX(), 1.0f) - valueOf(getScrollX(), 0.0f);
    wy = cy * valueOf(getScaleY(), 1.0f) - valueOf(getScrollY(), 0.0f);
}

void
WS_ScrollInfinite::toUnits(float wx, float wy, float &ux, float &uy) const
{
    const Sizes s;
    float cx, cy;
    toCanvas(wx, wy, cx, cy);
    ux = cx / float(s.nodeW);
    uy = cy / float(s.nodeH);
}

void
WS_ScrollInfinite::toSnappedUnits(float wx, float wy, float &ux, float &uy) const
{
    const Sizes s;
    float cx, cy;
    toCanvas(wx, wy, cx, cy);
    ux = float(WS_Geometry::snap(cx, s.gridW)) / float(s.nodeW);
    uy = float(WS_Geometry::snap(cy, s.gridH)) / float(s.nodeH);
}

void
WS_ScrollInfinite::snapToGrid(int &wx, int &wy) const
{
    const Sizes s;
    float cx, cy, x, y;
    toCanvas(float(wx), float(wy), cx, cy);
    toWindow(float(WS_Geometry::snap(cx, s.gridW)), float(WS_Geometry::snap(cy, s.gridH)), x, y);
    wx = WS_Geometry::round(x);
    wy = WS_Geometry::round(y);
}

void
WS_ScrollInfinite::lastPointerUnits(float &ux, float &uy) const
{
    toSnappedUnits(float(myPointerX), float(myPointerY), ux, uy);
}

void
WS_ScrollInfinite::enter(RE_Event &event)
{
    UI_ScrollInfinite::enter(event);
    myPointerX = event.getX();
    myPointerY = event.getY();
}

void
WS_ScrollInfinite::mouseMove(RE_Event &event)
{
    UI_ScrollInfinite::mouseMove(event);
    myPointerX = event.getX();
    myPointerY = event.getY();
}

void
WS_ScrollInfinite::leftPress(RE_Event &event)
{
    myPointerX = event.getX();
    myPointerY = event.getY();
    float cx, cy;
    if (myMode == NEW_UNDERLAY || event.isCtrlDown())
    {
        int x = event.getX(), y = event.getY();
        snapToGrid(x, y);
        toCanvas(float(x), float(y), cx, cy);
        myStartX = myCurrentX = WS_Geometry::round(cx);
        myStartY = myCurrentY = WS_Geometry::round(cy);
        WS_State *s = state();
        const int index = s ? s->getUnderlayColorIndex() : 0;
        myNewUnderlayColor = ((index % myPaletteSize) + myPaletteSize) % myPaletteSize;
        updateNewUnderlay();
        myMode = NEW_UNDERLAY;
        refresh(2);
    }
    else
    {
        toCanvas(float(event.getX()), float(event.getY()), cx, cy);
        myStartX = myCurrentX = WS_Geometry::round(cx);
        myStartY = myCurrentY = WS_Geometry::round(cy);
        myKept.clear();
        PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
        if (!project)
            return;
        if (event.isShiftDown() && project->getSelection())
            myKept = project->getSelection()->getAddresses();
        myMode = BAND_SELECT;
    }
    setGrab(true);
    myGrabbed = true;
}

void
WS_ScrollInfinite::leftDrag(RE_Event &event)
{
    myPointerX = event.getX();
    myPointerY = event.getY();
    float cx, cy;
    switch (myMode)
    {
    case BAND_SELECT:
        toCanvas(float(event.getX()), float(event.getY()), cx, cy);
        myCurrentX = WS_Geometry::round(cx);
        myCurrentY = WS_Geometry::round(cy);
        refresh(2);
        break;
    case NEW_UNDERLAY:
    {
        int x = event.getX(), y = event.getY();
        snapToGrid(x, y);
        toCanvas(float(x), float(y), cx, cy);
        myCurrentX = WS_Geometry::round(cx);
        myCurrentY = WS_Geometry::round(cy);
        updateNewUnderlay();
        refresh(2);
        break;
    }
    default:
        break;
    }
}

void
WS_ScrollInfinite::leftRelease(RE_Event &event)
{
    stopAutoScroll();
    if (myGrabbed)
    {
        leftDrag(event);
        setGrab(false);
        myGrabbed = false;
        switch (myMode)
        {
        case BAND_SELECT: applySelection(); break;
        case NEW_UNDERLAY: createUnderlay(); break;
        default: break;
        }
        refresh(2);
    }
    myMode = IDLE;
}

void
WS_ScrollInfinite::updateNewUnderlay()
{
    const Sizes s;
    myNewUnderlay = WS_Geometry::newUnderlayRect(myStartX, myStartY, myCurrentX, myCurrentY,
                                                 s.nodeW, s.nodeH, s.gridW, s.gridH);
}

// The band's rectangle in node units goes to the network as an
// "addunderlay"; the next underlay takes the next palette colour.
void
WS_ScrollInfinite::createUnderlay()
{
    const Sizes s;
    const WS_Geometry::Rect &r = myNewUnderlay;
    if (myNetwork)
        myNetwork->createUnderlay(float(r.x) / float(s.nodeW), float(r.y) / float(s.nodeH),
                                  float(r.width) / float(s.nodeW),
                                  float(r.height) / float(s.nodeH), myNewUnderlayColor);
    if (WS_State *st = state())
    {
        st->setUnderlayColorIndex((myNewUnderlayColor + 1) % myPaletteSize);
        st->sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
    }
}

// The selection becomes the kept nodes and the nodes of the tiles under
// the band; no undo block.
void
WS_ScrollInfinite::applySelection()
{
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection)
        return;
    selection->clear();
    for (const MSG_Address &kept : myKept)
        selection->add(kept);
    for (const MSG_Address &hit :
         myNetwork->nodesInBand(myStartX, myStartY, myCurrentX, myCurrentY))
        selection->add(hit);
    myKept.clear();
    project->notifySelectionChanged();
}
