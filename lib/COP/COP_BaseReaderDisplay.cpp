#include "COP_BaseReader.h"

#include "COP_BaseReaderPrivate.h"
#include "COP_Error.h"
#include "COP_Network.h"

#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_Selection.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclChoices.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_LoadFixups.h"
#include "PRM_StaticList.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

OP_Node *
COP_BaseReader::guiTop(bool &present) const
{
    present = !myGUI.empty() && myGUIPresent.back();
    return present ? OP_Node::lookup(myGUI.back()) : nullptr;
}

void
COP_BaseReader::beginNodeDisplay(const char *name)
{
    if (myGUI.empty())
    {
        error("No network to find node");
        return;
    }
    bool present;
    OP_Node *top = guiTop(present);
    OP_Node *node = nullptr;
    if (top)
    {
        if (top->isNetwork())
            node = top->findNodeByPath(mapName(name));
        if (!node)
            error(("Node " + text(name) + " not found").c_str());
    }
    // An entry for a block its network kept goes back with that block; one
    // for a node the network does not have goes back as it was written.
    myGUIKept.push_back(top && !node ? text(name) : std::string());
    myGUI.push_back(node ? node->getAddress() : MSG_Address());
    myGUIPresent.push_back(node != nullptr);
}

void
COP_BaseReader::endNodeDisplay()
{
    // The bottom entry is the reader's network.
    if (myGUI.size() > 1)
    {
        myGUI.pop_back();
        myGUIPresent.pop_back();
        if (!myGUIKept.empty())
            myGUIKept.pop_back();
    }
}

void
COP_BaseReader::setNodePosition(float x, float y)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setXY(x, y);
}

void
COP_BaseReader::setNodeSize(float width, float height)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setSize(width, height);
}

void
COP_BaseReader::setThumbnail(bool on)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setThumbnail(on);
}

void
COP_BaseReader::setIcon(bool on)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setIcon(on);
}

void
COP_BaseReader::setTimeline(bool on)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setTimeline(on);
}

void
COP_BaseReader::setAutoKey(bool on)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setAutoKey(on);
}

void
COP_BaseReader::addUnderlay(const char *caption, float x, float y, float width, float height,
                            unsigned long color)
{
    bool present;
    OP_Node *node = guiTop(present);
    if (!node)
        return;
    OP_QueryAddUnderlay query(node->getAddress(), 10);
    query.setText(caption ? caption : "");
    query.setOffset(x, y);
    query.setSize(width, height);
    query.setColorIndex(unsigned(color));
    MSG_Message *reply = node->handleMessage(&query);
    if (reply && reply != &query)
        delete reply;
}

void
COP_BaseReader::addSelected(const char *)
{
}

void
COP_BaseReader::setTimeRange(float, float)
{
}

void
COP_BaseReader::setCurrentTime(float)
{
}

bool
COP_BaseReader::checkVersion(const FRD_Version &version)
{
    myVersion = version;
    if (version != FRD_Version::getCurrent())
        myVersionDiffers = true;
    return !(FRD_Version::getCurrent() < version);
}

void
COP_BaseReader::selectCreatedNodes(OP_Selection &selection) const
{
    for (const Record &record : myRecords)
        if (record.made && OP_Node::lookup(record.node))
            selection.add(record.node);
}
