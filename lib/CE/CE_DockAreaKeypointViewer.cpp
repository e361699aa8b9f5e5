#include "CE_DockAreaKeypointViewer.h"

#include "CE_Dock.h"
#include "CE_KeypointContainer.h"
#include "SI_Container.h"
#include "UI_LayoutVertical.h"

namespace
{

SI_Container *
makeContents(CE_Dock *dock)
{
    // The list of keys fills the view and scrolls inside it.
    auto *contents = new SI_Container(true, 0, new UI_LayoutVertical(0, 0, 0, 0, false));
    auto *list = new CE_KeypointContainer(dock ? dock->getState() : nullptr);
    // The strip beside the graph is narrow: the fields take what their
    // texts need.
    list->setFitsFields(true);
    list->setStretchHorizontal(true);
    list->setStretchVertical(true);
    contents->addChild(list);
    return contents;
}

} // namespace

CE_DockAreaKeypointViewer::CE_DockAreaKeypointViewer(DOCK_ChildCreator *creator,
                                                     const char *name, CE_Dock *dock)
    : DOCK_Child(creator, name, dock, makeContents(dock)), myDock(dock)
{
    if (auto *contents = dynamic_cast<SI_Container *>(getChild()))
        myList = dynamic_cast<CE_KeypointContainer *>(contents->getChild(0));
    if (myDock)
        myDock->setKeypointViewer(this);
    if (myList)
        myList->rebuild();
}

CE_DockAreaKeypointViewer::~CE_DockAreaKeypointViewer()
{
    // The dock must not keep a view that is gone.
    if (myDock && myDock->getKeypointViewer() == this)
        myDock->setKeypointViewer(nullptr);
}
