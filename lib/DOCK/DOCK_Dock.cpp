#include "DOCK_Dock.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_Container.h"
#include "UT_String.h"

#include <cstring>

namespace {

// Every view of every dock under its name, unique in the whole program.
std::map<std::string, DOCK_Child *> &
viewNames()
{
    static std::map<std::string, DOCK_Child *> theNames;
    return theNames;
}

} // namespace

DOCK_Dock::DOCK_Dock(DOCK_DockCreator *creator, int dockType, UI_Layout *layout, LO_Look *look)
    : UI_Container(layout, look, 0, 0), myDockCreator(creator), myDockType(dockType)
{
}

DOCK_Dock::~DOCK_Dock()
{
    // The layout is held for good; the views leave the registries.
    holdLayout();
    for (auto &entry : myViews)
        for (auto it = viewNames().begin(); it != viewNames().end();)
            it = it->second == entry.second ? viewNames().erase(it) : std::next(it);
    myViews.clear();
}

void
DOCK_Dock::buildWindowMenu(SI_MenuStrip *, bool, bool, DOCK_Child *)
{
}

DOCK_ChildCreator *
DOCK_Dock::findCreator(const DOCK_ChildId &id)
{
    return DOCK_ChildCreator::findById(id);
}

bool
DOCK_Dock::findCreatorId(const char *tag, DOCK_ChildId &id)
{
    if (!tag)
        return false;
    for (int i = 0; i < DOCK_ChildCreator::getNumCreators(); ++i)
    {
        DOCK_ChildCreator *creator = DOCK_ChildCreator::getCreator(i);
        if (creator && creator->getTag() && std::strcmp(creator->getTag(), tag) == 0)
        {
            id = creator->getId();
            return true;
        }
    }
    return false;
}

DOCK_Child *
DOCK_Dock::findViewByName(const char *name)
{
    auto it = viewNames().find(name ? name : "");
    return it == viewNames().end() ? nullptr : it->second;
}

DOCK_Child *
DOCK_Dock::findChild(const DOCK_ChildId &id) const
{
    auto it = myViews.find(keyOf(id));
    return it == myViews.end() ? nullptr : it->second;
}

bool
DOCK_Dock::ownsView(const DOCK_Child *view) const
{
    if (!view)
        return false;
    for (const auto &entry : myViews)
        if (entry.second == view)
            return true;
    return false;
}

DOCK_Child *
DOCK_Dock::findOrCreateChild(const DOCK_ChildId &id, bool withoutDefaultContents)
{
    DOCK_ChildCreator *creator = findCreator(id);
    if (!creator)
        return nullptr;
    if (creator->isToggle())
        if (DOCK_Child *existing = findChild(id))
            return existing;

    UT_CharString name(creator->getTag() ? creator->getTag() : "");
    do
        UTincrementName(name);
    while (viewNames().count(name.buffer()) != 0);

    DOCK_Child *view = creator->create(name.buffer(), this, true);
    if (!view)
        return nullptr;
    viewNames()[name.buffer()] = view;
    myViews.emplace(keyOf(id), view);
    if (!withoutDefaultContents)
        view->restoreContentsLayout();
    return view;
}

void
DOCK_Dock::forget(DOCK_Child *view)
{
    for (auto it = myViews.begin(); it != myViews.end();)
        it = it->second == view ? myViews.erase(it) : std::next(it);
    for (auto it = viewNames().begin(); it != viewNames().end();)
        it = it->second == view ? viewNames().erase(it) : std::next(it);
}

void
DOCK_Dock::removeChild(DOCK_Child *view)
{
    if (!view || !ownsView(view))
        return;
    forget(view);
    // A nested tiled container left empty goes with the view.
    auto *parent = dynamic_cast<UI_Container *>(view->getParent());
    if (parent && parent->hasChild(view))
        DOCK_Container::collapsingRemove(view, parent, true);
    else
        delete view;
}
