/*
 * One creator record serves every dock here: start() makes it, the constructor passes it to the
 * base class, and stop() deletes it, so a dock is built between the two. A dragged node meets the
 * same output test while it hovers and again when it is dropped. The drop itself creates nothing
 * directly: it fills in a creation request and sends it through the environment to the network
 * holding the dropped node.
 */
#include "RC_Dock.h"

#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "DOCK_DockCreator.h"
#include "OP_Node.h"
#include "OP_QueryCreate.h"
#include "RC_RenderDialog.h"

namespace
{
DOCK_DockCreator *theCreator = nullptr;

// An editor dock whose pane a tap of the key-menu key maximizes.
constexpr uint32_t theDockFlags = DOCK_Dock::FLAG_EDITOR | DOCK_Dock::FLAG_TAP_MAXIMIZES;

// How far right of a dropped node its new output goes, in worksheet units.
constexpr float theOutputOffset = 1.5f;

// The node a drop names when it has outputs to feed an output node from.
OP_Node *
nodeWithOutputs(const MSG_Address &data)
{
    OP_Node *node = OP_Node::lookup(data);
    // A node with no outputs at present still passes when its maximum is not 0.
    return node && (node->getNumOutputs() > 0 || node->getMaxOutputs() != 0) ? node : nullptr;
}
} // namespace

bool
RC_Dock::start()
{
    // A repeated start keeps the record that exists.
    if (!theCreator)
        theCreator = new DOCK_DockCreator("Render Control", "rendercontrol", nullptr, "");
    return theCreator != nullptr;
}

void
RC_Dock::stop()
{
    delete theCreator;
    theCreator = nullptr;
}

DOCK_DockCreator *
RC_Dock::getCreator()
{
    return theCreator;
}

RC_Dock::RC_Dock(COPUI_Environment *environment, const char *name, UI_Object *parent,
                 bool restoring)
    : DOCK_Dock(DOCK_TYPE, name, theCreator, parent, theDockFlags, nullptr,
                new RC_RenderDialog(environment)),
      myEnvironment(environment),
      myDialog(static_cast<RC_RenderDialog *>(getWorkArea()))
{
    // The dialog is made among the base's arguments, before the members, so myDialog is read back
    // from the work area.
    if (!restoring)
        restoreDefaultLayout();
}

RC_Dock::~RC_Dock() = default;

MSG_Message *
RC_Dock::handleMessage(MSG_Message *msg)
{
    return DOCK_Dock::handleMessage(msg);
}

bool
RC_Dock::saveChildren(int indent, UT_CharString &out, int flags)
{
    return DOCK_Dock::saveChildren(indent, out, flags);
}

UI_Feel *
RC_Dock::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    if (nodeWithOutputs(data))
        return this;
    return DOCK_Dock::dragOver(data, event, outline);
}

void
RC_Dock::dropped(const MSG_Address &data, RE_Event &event)
{
    OP_Node *node = OP_Node::lookup(data);
    if (!node)
    {
        DOCK_Dock::dropped(data, event);
        return;
    }
    auto *network = dynamic_cast<COP_Network *>(node->getParentNode());
    // From here the base no longer gets the drop: an unsuitable node simply creates nothing.
    if (!network || !myEnvironment || !nodeWithOutputs(data))
        return;
    OP_QueryCreate create(getAddress(), OP_QUERY_CREATE);
    create.setNodeType("imageout");
    create.setLocation(node->getX() + theOutputOffset, node->getY());
    create.setOutputNode(node->getAddress());
    create.setOutputIndex(0);
    myEnvironment->sendAndSelect(create, network->getAddress());
}
