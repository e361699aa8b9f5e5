/*
 * Works out which of a main window's views can follow a node: the window collects its drop targets
 * for the node, and the render-control views among them are dropped.
 */
#include "cap_WSState.h"

#include "DOCK_Dock.h"
#include "RC_Dock.h"
#include "UI_Object.h"

#include <algorithm>

cap_WSState::cap_WSState(DOCK_Dock *mainWindow)
    : myMainWindow(mainWindow ? mainWindow->getAddress() : MSG_Address())
{
}

cap_WSState::~cap_WSState() = default;

void
cap_WSState::getFollowingViews(const MSG_Address &node, std::vector<MSG_Address> &views)
{
    auto *window = dynamic_cast<DOCK_Dock *>(UI_Object::lookup(myMainWindow));
    if (!window)
        return;
    // Filtering a list of its own leaves alone whatever the caller already had in views, since the
    // result is appended.
    std::vector<MSG_Address> found;
    window->collectDropTargets(node, found);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const MSG_Address &view) {
                                   return dynamic_cast<RC_Dock *>(UI_Object::lookup(view)) !=
                                          nullptr;
                               }),
                found.end());
    views.insert(views.end(), found.begin(), found.end());
}
