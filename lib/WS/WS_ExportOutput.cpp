/*
 * Shows one exported output as a marker widget and, on a Ctrl-click or an unexport action, posts a
 * request that clears the export. updateGeometry() derives the line and rectangle from the tile's
 * output point, and draw() converts the stored canvas pixels to placed ones. The pointer and key
 * handlers share a grab flag and the current cursor, which the destructor gives back. The node is
 * not changed here: the request goes to its parent network.
 */
#include "WS_ExportOutput.h"

#include "COPUI_Action.h"
#include "COPUI_Request.h"
#include "IM_Context.h"
#include "MSG_Handlers.h"
#include "OP_ActionExport.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "WS_NodeMenuContext.h"
#include "RE_Render.h"
#include "UI_Value.h"
#include "WS_FeelHelp.h"
#include "WS_ImportExportLook.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_State.h"
#include "WS_TileHelp.h"

namespace {
const int UNEXPORT_CURSOR = 25;
typedef WS_TileGeometry::Pixel Pixel;
} // namespace

typedef MSG_Handlers<WS_ExportOutput> H;
const MSG_Handlers<WS_ExportOutput> WS_ExportOutput::theHandlers = {
    H::on<&WS_ExportOutput::onUnexport>(COPUI_Action::getTable(), COPUI_Action::UNEXPORT),
};

// Without the shared looks the marker gets a null look, and draw() then shows nothing.
WS_ExportOutput::WS_ExportOutput(WS_Node *tile, int output)
    : UI_Feel(WS_Looks::get() ? WS_Looks::get()->getLook(WS_Looks::EXPORT_MARKER) : nullptr, 1,
              1),
      myTile(tile), myOutput(output)
{
    setHelpTag("worksheet.exported.conn");
    updateGeometry();
}

WS_ExportOutput::~WS_ExportOutput()
{
    // The marker may be deleted while pressed or while it shows its own cursor, so both are given
    // up here.
    WS_FeelHelp::release(*this, myGrabbed);
    WS_FeelHelp::showCursor(*this, myCursor, -1);
}

MSG_Message *
WS_ExportOutput::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

void
WS_ExportOutput::onUnexport(const COPUI_Action &)
{
    unexport();
}

void
WS_ExportOutput::unexport()
{
    OP_Node *node = myTile ? myTile->getNode() : nullptr;
    OP_Node *parent = node ? node->getParentNode() : nullptr;
    // A node without a parent has no network to send the request to.
    if (!parent)
        return;
    COPUI_Request(getAddress())
        .post(new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_OUTPUT, node->getAddress(),
                                  myOutput, false),
              parent->getAddress());
}

const char *
WS_ExportOutput::getHelpText() const
{
    if (const char *text = UI_Feel::getHelpText())
        return text;
    // The text is rebuilt on each call that gets this far, so a pointer returned from here holds
    // only until the next one.
    myHelp = "";
    OP_Node *node = myTile ? myTile->getNode() : nullptr;
    WS_Network *network = myTile ? myTile->getNetwork() : nullptr;
    PJ_Project *project = network ? network->getProject() : nullptr;
    if (project)
    {
        // With a project, the help is made for its current sample; otherwise it gets neither
        // environment nor context.
        IM_Context context(project->getCurrentSample());
        WS_TileHelp::exportHelp(network->getEnvironment(), &context, node, unsigned(myOutput),
                                myHelp);
    }
    else
        WS_TileHelp::exportHelp(nullptr, nullptr, node, unsigned(myOutput), myHelp);
    return myHelp.buffer();
}

bool
WS_ExportOutput::updateGeometry()
{
    if (!myTile || !myTile->getNode())
        return false;
    const WS_Preferences::Sizes s;
    const Pixel o = myTile->getOutputPoint(myOutput);
    myStart = o;
    // Smaller y lies higher. With inputW 8 and inputH 6, an output at (100, 50) gives a line to
    // (116, 44) and a rectangle at (100, 44), 16 wide and 6 high.
    myEnd = Pixel{o.x + 2 * s.inputW, o.y - s.inputH};
    return WS_FeelHelp::setRect(*this, WS_TileGeometry::Rect{o.x, o.y - s.inputH, 2 * s.inputW,
                                                             s.inputH});
}

void
WS_ExportOutput::layout()
{
    updateGeometry();
    setLayoutValid(true);
}

void
WS_ExportOutput::getNaturalSize(int &width, int &height)
{
    width = getRequestedWidth();
    height = getRequestedHeight();
}

void
WS_ExportOutput::setCursorFor(bool ctrl)
{
    WS_FeelHelp::showCursor(*this, myCursor, ctrl ? UNEXPORT_CURSOR : -1);
}

void
WS_ExportOutput::enter(RE_Event &event)
{
    UI_Feel::enter(event);
    setCursorFor(event.isCtrlDown());
}

void
WS_ExportOutput::leave(RE_Event &event)
{
    setCursorFor(false);
    UI_Feel::leave(event);
}

void
WS_ExportOutput::leftPress(RE_Event &)
{
    WS_FeelHelp::grab(*this, myGrabbed);
}

void
WS_ExportOutput::leftRelease(RE_Event &event)
{
    WS_FeelHelp::release(*this, myGrabbed);
    // Ctrl counts at the release, not at the press: holding it only while pressing withdraws
    // nothing.
    if (event.isCtrlDown())
    {
        unexport();
        setCursorFor(false);
    }
    UI_Feel::leftRelease(event);
}

bool
WS_ExportOutput::handleKey(RE_Event *event)
{
    WS_NodeMenuContext::noteKey(event, WS_NodeMenuContext::OUTPUT, getAddress());
    // Both conditions must hold, so any key release takes the cursor away, even if the event still
    // reports Ctrl as down.
    if (event)
        setCursorFor(event->isCtrlDown() && event->getType() == RE_Event::KEY_PRESS);
    return UI_Feel::handleKey(event);
}

void
WS_ExportOutput::draw(RE_Render &r)
{
    // Drawing needs the marker method of this look class, so a look of another class draws
    // nothing.
    auto *look = dynamic_cast<WS_ImportExportLook *>(getLook());
    if (!isOpen() || !look || !myTile)
        return;
    WS_Network *network = myTile->getNetwork();
    const int n = network ? network->getInputWidth() : WS_Preferences::Sizes().inputW;
    const Pixel a = WS_FeelHelp::toPlaced(*this, myStart), b = WS_FeelHelp::toPlaced(*this, myEnd);
    look->drawMarker(&r, a.x, a.y, b.x, b.y, n);
    WS_State *state = network ? network->getState() : nullptr;
    int dx = 0, dy = 0;
    // During a drag the marker is drawn a second time, with both ends moved by the drag offset.
    // Picking leaves this copy out, so only the marker at its real place can be hit.
    if (state && !r.isPicking() && myTile->getNode() &&
        state->dragOffsetOf(myTile->getNode()->getAddress(), dx, dy))
        look->drawMarker(&r, a.x + dx, a.y + dy, b.x + dx, b.y + dy, n);
}
