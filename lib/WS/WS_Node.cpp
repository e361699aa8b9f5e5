#include "WS_Node.h"

#include "COPUI_Action.h"
#include "COPUI_Looks.h"
#include "LO_Icon.h"
#include "OP_BlocType.h"
#include "RE_Font.h"
#include "LO_AttrCache.h"
#include "LO_RenderStyle.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyBloc.h"
#include "OP_Operator.h"
#include "RE_Render.h"
#include "WS_AttributesList.h"
#include "WS_Connection.h"
#include "WS_Input.h"
#include "WS_Network.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"
#include "UI_MenuPopper.h"
#include "UI_Value.h"
#include "WS_Action.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"

#include <cmath>

typedef WS_TileGeometry G;

WS_Node::WS_Node(WS_Network *network) : SI_Thumbnail(false, 2), myNetwork(network)
{
    // The tile is a flat container, which is never itself under the
    // pointer by its rectangle: it is found through the pick image, where
    // it draws its whole rectangle, above the wires that run beneath it.
    setPickRendered(true);
    setHelpTag("worksheet.node");
    computeColors();
}

typedef MSG_Handlers<WS_Node> H;
const MSG_Handlers<WS_Node> WS_Node::theHandlers = {
    H::on<&WS_Node::onBlocBegin>(OP_Notify::getTable(), OP_NOTIFY_BLOC_BEGIN),
    H::on<&WS_Node::onBlocEnd>(OP_Notify::getTable(), OP_NOTIFY_BLOC_END),
    H::on<&WS_Node::onExecBegin>(OP_Notify::getTable(), OP_NOTIFY_EXEC_BEGIN),
    H::on<&WS_Node::onExecExecuting>(OP_Notify::getTable(), OP_NOTIFY_EXEC_EXECUTING),
    H::on<&WS_Node::onExecCaching>(OP_Notify::getTable(), OP_NOTIFY_EXEC_CACHING),
    H::on<&WS_Node::onExecEnd>(OP_Notify::getTable(), OP_NOTIFY_EXEC_END),
    H::on<&WS_Node::onDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
    H::on<&WS_Node::onShown>(OP_Notify::getTable(), OP_NOTIFY_DISABLED),
    H::on<&WS_Node::onShown>(OP_Notify::getTable(), OP_NOTIFY_ENABLED),
    H::on<&WS_Node::onShown>(OP_Notify::getTable(), OP_NOTIFY_NAME_CHANGED),
    H::on<&WS_Node::onShown>(OP_Notify::getTable(), OP_NOTIFY_ERROR_OCCURRED),
    H::on<&WS_Node::onShown>(OP_Notify::getTable(), OP_NOTIFY_ERROR_CLEARED),
    H::on<&WS_Node::onOutOfDate>(OP_Notify::getTable(), OP_NOTIFY_OUT_OF_DATE),
    H::on<&WS_Node::onDisplayChanged>(OP_Notify::getTable(), OP_NOTIFY_DISPLAY_CHANGED),
    H::on<&WS_Node::onGroupReplaced>(OP_Notify::getTable(), OP_NOTIFY_GROUP_REPLACED),
    H::on<&WS_Node::onInputs>(OP_Notify::getTable(), OP_NOTIFY_INPUT_ADDED),
    H::on<&WS_Node::onInputs>(OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
    H::on<&WS_Node::onInputs>(OP_Notify::getTable(), OP_NOTIFY_INPUT_REMOVED),
    H::on<&WS_Node::onInputs>(OP_Notify::getTable(), OP_NOTIFY_INPUT_EXPORTED),
    H::on<&WS_Node::onOutputs>(OP_Notify::getTable(), OP_NOTIFY_OUTPUT_ADDED),
    H::on<&WS_Node::onOutputs>(OP_Notify::getTable(), OP_NOTIFY_OUTPUT_CHANGED),
    H::on<&WS_Node::onOutputs>(OP_Notify::getTable(), OP_NOTIFY_OUTPUT_REMOVED),
    H::on<&WS_Node::onOutputs>(OP_Notify::getTable(), OP_NOTIFY_OUTPUT_EXPORTED),
    H::on<&WS_Node::onSelectAllInputs>(WS_Action::getTable(), WS_Action::SELECT_ALL_INPUTS),
    H::on<&WS_Node::onSelectAllOutputs>(WS_Action::getTable(), WS_Action::SELECT_ALL_OUTPUTS),
    H::on<&WS_Node::onOpAction>(OP_Action::getTable(), OP_ACTION_CLONE_NODE),
    H::on<&WS_Node::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
    H::on<&WS_Node::onSelectMenu>(UI_Action::getTable(), UI_Action::SELECT_MENU),
    H::on<&WS_Node::onToggleValue>(UI_Action::getTable(), UI_Action::TOGGLE_VALUE),
    H::on<&WS_Node::onUngroup>(UI_Action::getTable(), UI_Action::UNGROUP),
    H::on<&WS_Node::onNetworkPushIn>(COPUI_Action::getTable(), COPUI_Action::NETWORK_PUSH_IN),
    H::on<&WS_Node::onExport>(COPUI_Action::getTable(), COPUI_Action::EXPORT),
    H::on<&WS_Node::onUnexport>(COPUI_Action::getTable(), COPUI_Action::UNEXPORT),
    H::on<&WS_Node::onDeclone>(COPUI_Action::getTable(), COPUI_Action::DECLONE),
};

WS_Node::~WS_Node()
{
    if (myGrabbed)
        setGrab(false);
    delete myPopper;
    setNode(nullptr);
    delete myIcon;
    if (WS_State *state = myNetwork ? myNetwork->getState() : nullptr)
        state->nodeLocations().removeLocation(*this);
}

MSG_Message *
WS_Node::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Thumbnail::handleMessage(msg); });
}

void
WS_Node::setNode(OP_Node *node)
{
    if (node == myNode)
        return;
    if (myNode)
    {
        myNode->removeListener(getAddress());
        if (myHearsCookState)
            myNode->removeCookStateListener(getAddress());
    }
    myHearsCookState = false;
    myCookCount = 0;
    myExecuting = myCaching = false;
    forgetParts();
    delete myIcon;
    myIcon = nullptr;
    myNode = node;
    myNodeAddress = node ? node->getAddress() : MSG_Address();
    if (myNode)
    {
        // The tile only shows what a change leaves stale: it hears of one
        // after the viewers, which a change along a long chain would
        // otherwise keep waiting for a notice per tile.
        myNode->addLateListener(getAddress());
        // The tile's colour shows the node's cooking state.
        catchUpCookState();
        // The icon of the type, by its label, else its name.
        if (COPUI_Looks *looks = COPUI_Looks::get())
            if (const OP_Operator *op = myNode->getOperator())
            {
                const char *label = op->getLabel().buffer();
                const char *name = label && *label ? label : op->getName().buffer();
                myIcon = looks->createNodeIconLook(name, myNode->isNetwork(), 0);
            }
    }
    updateGeometry();
    rebuildInputs();
    rebuildExports();
    computeColors();
    updateThumbnail();
}

bool
WS_Node::fromNode(const OP_Notify &note) const
{
    return myNode && note.getSender() == myNodeAddress;
}

void
WS_Node::onExecBegin(const OP_Notify &note)
{
    if (fromNode(note))
    {
        execBegin();
        stopHearingUnseen();
    }
}

void
WS_Node::onExecExecuting(const OP_Notify &note)
{
    if (fromNode(note))
    {
        execExecuting();
        stopHearingUnseen();
    }
}

void
WS_Node::onExecCaching(const OP_Notify &note)
{
    if (fromNode(note))
    {
        execCaching();
        stopHearingUnseen();
    }
}

void
WS_Node::onExecEnd(const OP_Notify &note)
{
    if (fromNode(note))
    {
        execEnd();
        stopHearingUnseen();
    }
}

void
WS_Node::stopHearingUnseen()
{
    // A closed tile is in no view to come back to: it goes on hearing.
    RE_Rect seen;
    if (!myHearsCookState || !isOpen() || getVisibleRect(seen))
        return;
    myHearsCookState = false;
    myNode->removeCookStateListener(getAddress());
    // Should the tile be in view after all, its drawing catches up.
    refresh(UI_REFRESH_POSTED);
}

void
WS_Node::catchUpCookState()
{
    if (!myNode || myHearsCookState)
        return;
    // The node tells a new listener the state of the uses open.
    myCookCount = 0;
    myExecuting = myCaching = false;
    myHearsCookState = true;
    myNode->addCookStateListener(getAddress());
    computeColors();
}

// A parameter bloc (type 0) holds back the links until it ends.
void
WS_Node::onBlocBegin(const OP_NotifyBloc &note)
{
    if (myNode && note.getBlocType() == OP_BlocType::PARM)
        myParmBloc = true;
}

void
WS_Node::onBlocEnd(const OP_NotifyBloc &note)
{
    if (!myNode || note.getBlocType() != OP_BlocType::PARM)
        return;
    myParmBloc = false;
    updateLinks();
}

void
WS_Node::onDeleted(const OP_Notify &note)
{
    if (myNode && note.getSender() == myNode->getAddress())
    {
        // The node is going: forget it without touching it again.
        myNode = nullptr;
        myNodeAddress = MSG_Address();
        forgetParts();
        if (isOpen())
            refresh(UI_REFRESH_POSTED);
    }
}

void
WS_Node::onShown(const OP_Notify &)
{
    if (myNode && isOpen())
        refresh(UI_REFRESH_POSTED);
}

// Inside a parameter bloc the links wait for its end. A change that came
// only from upstream (the node's own parameters changed no more since the
// links were last brought up to date) leaves the tile, its links and its
// wires' ends as they were: only the channels its wires show may differ,
// and the network looks them up a moment later, so that an edit at the top
// of a long chain does not have every tile below describe its input before
// the viewer shows the edit.
void
WS_Node::onOutOfDate(const OP_Notify &)
{
    if (!myNode || myParmBloc)
        return;
    if (myNode->getChangeCount() == myLinksChangeCount)
    {
        if (myWireLevelsStale)
            return;
        // Set first: a wire that looks its level up at once (no timers)
        // clears it again.
        myWireLevelsStale = true;
        for (WS_Input *input : myInputs)
            if (WS_Connection *wire = input->getConnection())
                wire->levelOutOfDate();
        return;
    }
    redrawUnlessMoved(updateLinks());
}

void
WS_Node::onDisplayChanged(const OP_Notify &)
{
    if (!myNode)
        return;
    bool moved = updateLinks();
    updateThumbnail();
    moved = updateFedTiles() || moved;
    redrawUnlessMoved(moved);
}

void
WS_Node::onGroupReplaced(const OP_Notify &)
{
    if (myNode)
        redrawUnlessMoved(updateLinks());
}

// A tile that moved was redrawn by its move.
void
WS_Node::redrawUnlessMoved(bool moved)
{
    if (!moved && isOpen())
        refresh(UI_REFRESH_POSTED);
}

bool
WS_Node::setSelected(bool on)
{
    if (on == mySelected)
        return false;
    mySelected = on;
    // Only colours change: the body's, and those of the wires into the
    // node and out of it.
    computeColors();
    for (WS_Input *input : myInputs)
        if (WS_Connection *wire = input->getConnection())
            wire->updateSelection();
    if (myNode && myNetwork)
        for (unsigned out = 0; out < myNode->getNumOutputs(); ++out)
            for (unsigned k = 0; k < myNode->getNumOutputConnections(out); ++k)
            {
                OP_Node *fedNode = myNode->getOutputNode(out, k);
                WS_Node *fed = myNetwork->findTile(fedNode);
                if (!fed || fed == this)
                    continue;
                // Only the fed node's wires from this node change.
                for (WS_Input *input : fed->getInputs())
                    if (WS_Connection *wire = input->getConnection())
                        if (input->getIndex() >= 0 &&
                            unsigned(input->getIndex()) < fedNode->getNumInputs() &&
                            fedNode->getInputNode(unsigned(input->getIndex())) == myNode)
                            wire->updateSelection();
            }
    return true;
}

void
WS_Node::execBegin()
{
    ++myCookCount;
    myExecuting = myCaching = false;
    computeColors(UI_REFRESH_YIELDING);
}

void
WS_Node::execExecuting()
{
    myExecuting = true;
    myCaching = false;
    computeColors(UI_REFRESH_YIELDING);
}

void
WS_Node::execCaching()
{
    myCaching = true;
    myExecuting = false;
    computeColors(UI_REFRESH_YIELDING);
}

void
WS_Node::execEnd()
{
    if (myCookCount > 0)
        --myCookCount;
    myExecuting = myCaching = false;
    computeColors(UI_REFRESH_YIELDING);
}

bool
WS_Node::computeColors(UI_RefreshMode mode)
{
    WS_AttributesList *list = WS_AttributesList::get();
    if (!list)
        return false;
    UT_Color body;
    switch (G::bodyColor(myCookCount, myExecuting, myCaching, mySelected))
    {
    case G::BODY_EXECUTING:
        body = list->getExecutingColor();
        break;
    case G::BODY_CACHING:
        body = list->getCachingColor();
        break;
    case G::BODY_PENDING:
        body = list->getPendingColor();
        break;
    case G::BODY_SELECTED:
        body = list->getSelectedColor();
        break;
    default:
        body = list->getNormalStateColor();
        break;
    }
    const UT_Color &text = list->getNodeColor();
    bool changed = !(body == myBodyColor) || !(text == myTextColor);
    myBodyColor = body;
    myTextColor = text;
    if (changed && isOpen())
        refresh(mode);
    return changed;
}

G::Rect
WS_Node::computeRect() const
{
    if (!myNode)
        return G::Rect{0, 0, 0, 0};
    WS_Preferences::Sizes s;
    bool states = !myNetwork || !myNetwork->getState() || myNetwork->getState()->getShowStates();
    return G::tileRect(G::Place{myNode->getX(), myNode->getY(), myNode->getWidth(),
                                myNode->getHeight()},
                       s.nodeW, s.nodeH, states);
}

bool
WS_Node::updateGeometry()
{
    // A tile without a node keeps the place it was given.
    if (!myNode)
        return false;
    G::Rect r = computeRect();
    if (r.x == getRequestedX() && r.y == getRequestedY() && r.width == getRequestedWidth() &&
        r.height == getRequestedHeight())
        return false;
    setGeometry(r.x, r.y, r.width, r.height);
    // The navigator reads the tiles' places from the view state.
    if (WS_State *state = myNetwork ? myNetwork->getState() : nullptr)
        state->nodeLocations().setLocation(*this);
    return true;
}

bool
WS_Node::isFedBy(const OP_Node *node) const
{
    if (!myNode || !node)
        return false;
    for (unsigned i = 0; i < myNode->getNumInputs(); ++i)
        if (myNode->getInputNode(i) == node)
            return true;
    return false;
}

int
WS_Node::getInputSlots() const
{
    if (!myNode)
        return 0;
    const OP_Operator *op = myNode->getOperator();
    int inputs = int(myNode->getNumInputs());
    int declared = op && op->getMaxInputs() >= 0 ? op->getMaxInputs() : inputs;
    return G::inputSlots(inputs, declared, op && op->isNetwork(), op && op->isGrowable());
}

G::Pixel
WS_Node::getOutputPoint(int output) const
{
    int count = myNode ? int(myNode->getNumOutputs()) : 0;
    return G::outputPoint(computeRect(), BORDER, BORDER, count, output);
}

G::Pixel
WS_Node::getInputPoint(int input) const
{
    if (!myNode)
        return G::Pixel{0, 0};
    WS_Preferences::Sizes s;
    return G::tileInputPoint(G::Place{myNode->getX(), myNode->getY(), myNode->getWidth(),
                                      myNode->getHeight()},
                             getInputSlots(), input, s.nodeW, s.nodeH);
}

int
WS_Node::hitOutput(int x, int y) const
{
    if (!myNode)
        return -1;
    G::Rect tile{getRawPlacedX(), getRawPlacedY(), getRawPlacedWidth(), getRawPlacedHeight()};
    int column = myNetwork ? myNetwork->getOutputWidth() : 10;
    return G::hitOutput(tile, BORDER, BORDER, BORDER, column, int(myNode->getNumOutputs()), x,
                        y);
}

void
WS_Node::drawBody(RE_Render &r, const G::Rect &tile)
{
    WS_AttributesList *list = WS_AttributesList::get();
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    G::Rect body = G::body(tile);
    // The body: the bevel's face in the body colour, lit while the pointer
    // is over the tile and not over one of its outputs.
    const bool enabled = isEnabled();
    const bool located = isLocated();
    if (style)
        style->fillBackground(&r, BEVEL, body.x, body.y, body.width, body.height, enabled,
                              false, located, false, myBodyColor);
    else
    {
        r.pushColor(myBodyColor);
        r.fillRectI(body.x, body.y, body.width, body.height);
        r.popColor();
    }
    if (!myNode || !list)
    {
        if (style)
            style->drawBevel(&r, BEVEL, body.x, body.y, body.width, body.height, enabled, false,
                             located, false, myBodyColor);
        return;
    }

    G::Rect in{body.x + BORDER, body.y + BORDER, body.width - 2 * BORDER,
               body.height - 2 * BORDER};
    float zoom = myNetwork && myNetwork->getCanvas() ? myNetwork->getCanvas()->getScaleX()->getFloat()
                                                    : 1.0f;
    int column = myNetwork ? myNetwork->getOutputWidth() : 10;

    // The name, left of the output column.
    r.pushColor(myTextColor);
    WS_Preferences::Sizes s;
    int lineH = WS_Geometry::round(float(s.nodeH) * zoom) - 2 * BORDER;
    LO_AttrCache *cache = LO_AttrCache::get();
    if (RE_Font *font = cache ? cache->getScaledFont(myNetwork ? myNetwork->getNameFontSize()
                                                               : s.nodeH)
                              : nullptr)
        r.setFont(font);
    r.drawText(0, in.x + 1, in.y, in.width - column - 5, lineH, myNode->getName().buffer());
    r.popColor();

    // Outputs: boxes with their marks.
    std::vector<G::Rect> boxes = G::outputBoxes(in, column, int(myNode->getNumOutputs()));
    for (const G::Rect &b : boxes)
    {
        // A bevel of the output kind in the output colour.
        const UT_Color &face = list->getConnectionColor(0);
        if (style)
        {
            style->fillBackground(&r, OUTPUT_BEVEL, b.x, b.y, b.width, b.height, enabled, false,
                                  false, false, face);
            style->drawBevel(&r, OUTPUT_BEVEL, b.x, b.y, b.width, b.height, enabled, false,
                             false, false, face);
        }
        else
        {
            r.pushColor(face);
            r.fillRectI(b.x, b.y, b.width, b.height);
            r.popColor();
        }
        std::vector<int> xs, tops, heights;
        G::outputTriangle(b, xs, tops, heights);
        r.pushColor(list->getTextColor());
        r.pushLineWidth(1);
        for (size_t k = 0; k < xs.size(); ++k)
            r.drawLineI(xs[k], tops[k], xs[k], tops[k] + heights[k] - 1);
        r.popLineWidth();
        r.popColor();
    }

    // The bands above and below the body.
    G::Band upper, lower;
    G::bands(myNode->getErrorSeverity(), myNode->isInViewer(), upper, lower);
    auto bandColor = [&](G::Band b) -> const UT_Color & {
        return b == G::BAND_WARNING ? list->getWarningColor()
               : b == G::BAND_VIEWED ? list->getViewerColor()
                                     : list->getErrorColor();
    };
    if (upper != G::BAND_NONE)
    {
        r.pushColor(bandColor(upper));
        r.fillRectI(in.x, tile.y, in.width, 2);
        r.popColor();
    }
    if (lower != G::BAND_NONE)
    {
        r.pushColor(bandColor(lower));
        r.fillRectI(in.x, body.y + body.height, in.width, 2);
        r.popColor();
    }

    // The state marks at the bottom of the interior: animated parameters,
    // then a shared parameter group.
    WS_State *state = myNetwork ? myNetwork->getState() : nullptr;
    if (!state || state->getShowStates())
    {
        const int markSize = myNetwork ? myNetwork->getStateMarkSize() : 6;
        G::Rect animated, clone;
        G::stateMarks(in, column, markSize, animated, clone);
        auto mark = [&](const G::Rect &box, const UT_Color &fill) {
            if (box.width <= 0 || box.height <= 0)
                return;
            r.pushColor(fill);
            r.fillRectI(box.x, box.y, box.width, box.height);
            r.popColor();
            if (box.height > 3)
            {
                r.pushColor(myTextColor);
                r.pushLineWidth(1);
                // The outline covers one pixel more than its width.
                r.drawRectI(box.x, box.y, box.width - 1, box.height - 1);
                r.popLineWidth();
                r.popColor();
            }
        };
        if (myNode->hasAnimatedParms())
            mark(animated, list->getAnimatedColor());
        if (myNode->isParmGroupShared())
            mark(clone, list->getCloneColor());
    }

    // The picture, only at zoom 1, below the name and left of the
    // outputs: the thumbnail, else the type's icon.
    const bool picture = G::showsPicture(zoom);
    const G::Rect area = picture ? pictureArea(in) : G::Rect{0, 0, 0, 0};
    const bool thumbnail = picture && drawThumbnailIn(r, area);
    if (!thumbnail && myIcon && myNode->isIcon() && picture)
    {
        int iw = 0, ih = 0;
        myIcon->getNaturalSize(iw, ih);
        if (area.width > 0 && area.height > 0 && iw > 0 && ih > 0)
        {
            const G::Rect at = G::centred(area, std::min(iw, area.width), std::min(ih, area.height));
            myIcon->draw(&r, at.x, at.y, at.width, at.height, nullptr);
        }
    }

    // The pass-through cross over the whole interior.
    if (myNode->isDisabled() && in.width > 2 && in.height > 2)
    {
        r.pushColor(UT_Color(UT_Color::RGB, 1, 0, 0));
        r.pushLineWidth(3);
        r.drawLineI(in.x + 1, in.y + 1, in.x + in.width - 2, in.y + in.height - 2);
        r.drawLineI(in.x + 1, in.y + in.height - 2, in.x + in.width - 2, in.y + 1);
        r.popLineWidth();
        r.popColor();
    }

    // The outer bevel last, over whatever reached the borders.
    if (style)
    {
        r.pushColor(myBodyColor);
        style->drawBevel(&r, BEVEL, body.x, body.y, body.width, body.height, enabled, false,
                         located, false, myBodyColor);
        r.popColor();
    }
}

bool
WS_Node::isLocated() const
{
    return myPointerIn && myHoveredOutput < 0;
}

void
WS_Node::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    catchUpCookState();
    place(true);
    G::Rect tile{getOwnWindow() ? 0 : getRawPlacedX(), getOwnWindow() ? 0 : getRawPlacedY(),
                 getRawPlacedWidth(), getRawPlacedHeight()};
    if (r.isPicking())
    {
        r.fillRectI(tile.x, tile.y, tile.width, tile.height);
        return;
    }
    drawBody(r, tile);
}
