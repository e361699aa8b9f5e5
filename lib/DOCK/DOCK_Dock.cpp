/*
 * Sets up and tears down a dock and answers questions about its views, commands and paths. Two
 * stores track views: myViews holds this dock's own by identifier, while the name registry is
 * shared by every dock in the program. Both must drop a view when it dies, which interestDeleted
 * does for views destroyed elsewhere. Layout is suspended by a counter that beginUpdate raises and
 * endUpdate lowers before asking for a new layout. Value actions go straight to the holders that
 * the state and views register.
 */
#include "DOCK_Dock.h"

#include "CMD_Manager.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "DOCK_Looks.h"
#include "DOCK_WorkArea.h"
#include "LO_Look.h"
#include "MSG_Name.h"
#include "RE_Event.h"
#include "SI_Looks.h"
#include "SI_State.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"

#include <cstring>

namespace {

DOCK_DNDDrawMove *theDropDraw = nullptr;

CMD_Command *
findVerbCommand(const char *verb, const DOCK_ChildCreator *creator)
{
    // The verb carries its own trailing space, so "Open " and a label "Notes" look up "Open Notes"
    // in the "Window" group.
    CMD_Manager *commands = CMD_Manager::get();
    if (!commands || !creator || !creator->getLabel())
        return nullptr;
    std::string name(verb);
    name += creator->getLabel();
    return commands->findCommand("Window", name.c_str());
}

} // namespace

DOCK_Dock::NameRegistry &
DOCK_Dock::viewNames()
{
    // Built on the first call, so the registry does not depend on the order in which static
    // objects of other files are initialised.
    static NameRegistry theNames;
    return theNames;
}

void
DOCK_Dock::forgetName(const DOCK_Child *view)
{
    // Walks the whole map because it is keyed by name, not by view; erase returns the next entry,
    // which keeps the iterator valid.
    for (auto it = viewNames().begin(); it != viewNames().end();)
        it = it->second == view ? viewNames().erase(it) : std::next(it);
}

DOCK_Dock::DOCK_Dock(int dockType, const char *name, DOCK_DockCreator *creator,
                     UI_Object *embeddedIn, uint32_t flags, SI_State *state,
                     UI_Container *workArea)
    : UI_Container(nullptr, nullptr, 0, 0), myState(state), myFlags(flags),
      myDockType(dockType), myEmbeddedIn(embeddedIn), myDockCreator(creator),
      myMenuPopper(this, 7)
{
    // Must exist before the state is handed a reference to it below.
    myValueHolders = std::make_unique<UI_ValueHolders>();
    if (!getLook())
        if (LO_Look *look = SI_Looks::lookOf(1))
            setLook(look);
    if (workArea)
    {
        myWorkArea = workArea;
        if (DOCK_Looks *looks = DOCK_Looks::get())
            if (LO_Look *look = looks->getLook(7))
                myWorkArea->setLook(look);
    }
    else
        myWorkArea = new DOCK_WorkArea(this);
    if (myState)
    {
        myState->addListener(getAddress());
        myState->addValueHolders(*myValueHolders);
    }
    addChild(myWorkArea);
    setStretchHorizontal(true);
    setStretchVertical(true);
    makeToggleValues();
    setName(name);
}

DOCK_Dock::DOCK_Dock(DOCK_DockCreator *creator, int dockType)
    : DOCK_Dock(dockType, nullptr, creator)
{
}

DOCK_Dock::~DOCK_Dock()
{
    // The layout stays held for the rest of the dock's life.
    holdLayout();
    // A named work area leaves the name service (only its own entry).
    UT_CharString areaName;
    if (myWorkArea && myWorkArea->getName(areaName) && areaName.length() > 0)
    {
        MSG_Address named;
        if (MSG_Name::resolvePath(MSG_WordList{areaName.buffer()}, named)
            && named == myWorkArea->getAddress())
            MSG_Name::removeName(areaName.buffer());
    }
    // A shared look belongs to others as well, so only an unshared one is deleted here.
    if (myOutlineLook && !myOutlineLook->hasKindFlag(LO_Look::KIND_SHARED))
        delete myOutlineLook;
    myOutlineLook = nullptr;
    // Called from a destructor, this virtual call runs DOCK_Dock's own version; an override in a
    // derived dock is not reached.
    closeAllChildren();
    // Nothing is bound to the toggle values once the views are gone.
    for (auto &entry : myToggleValues)
        delete entry.second;
    myToggleValues.clear();
    removeAllChildren();
    myWorkArea = nullptr;
    if (myState)
    {
        // The listener entry and the value holders are withdrawn while the state is still alive,
        // since both calls use it.
        myState->removeListener(getAddress());
        myValueHolders->remove(myState);
        delete myState;
        myState = nullptr;
    }
    myPending.clear();
    myViews.clear();
}

void
DOCK_Dock::makeToggleValues()
{
    for (int i = 0; i < DOCK_ChildCreator::getNumCreators(); ++i)
    {
        DOCK_ChildCreator *creator = DOCK_ChildCreator::getCreator(i);
        // Only dockable toggle creators of this dock's type get a value. The count test keeps a
        // second call from replacing, and so leaking, a value already made.
        if (!creator || !creator->isToggle() || !creator->isDockable()
            || creator->getId().getDockType() != myDockType || myToggleValues.count(creator))
            continue;
        auto *value = new UI_Value(0);
        value->setInt(0);
        myToggleValues[creator] = value;
    }
}

UI_Value *
DOCK_Dock::getToggleValue(const DOCK_ChildCreator *creator) const
{
    auto it = myToggleValues.find(creator);
    return it == myToggleValues.end() ? nullptr : it->second;
}

std::string
DOCK_Dock::nameOr(const char *fallback) const
{
    return feelName(this, fallback);
}

std::string
DOCK_Dock::feelName(const UI_Feel *feel, const char *fallback)
{
    // An empty name counts as none. The fallback becomes a std::string, so it must not be null.
    UT_CharString name;
    if (feel && feel->getName(name) && name.buffer() && *name.buffer())
        return name.buffer();
    return fallback;
}

std::string
DOCK_Dock::addressName(const MSG_Address &address)
{
    UT_CharString name;
    address.getName(name);
    return name.buffer() ? name.buffer() : "";
}

// ---------------------------------------------------------------------------
// Registries and look-ups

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
        // The first creator with the tag wins; id is left untouched when none matches.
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

DOCK_DNDDrawMove *
DOCK_Dock::getDropDraw()
{
    return theDropDraw;
}

void
DOCK_Dock::setDropDraw(DOCK_DNDDrawMove *draw)
{
    // Only the pointer is stored: the previous drawer is not deleted, so its lifetime stays with
    // the caller.
    theDropDraw = draw;
}

CMD_Command *
DOCK_Dock::findOpenCommand(const DOCK_ChildCreator *creator)
{
    return findVerbCommand("Open ", creator);
}

CMD_Command *
DOCK_Dock::findToggleCommand(const DOCK_ChildCreator *creator)
{
    return findVerbCommand("Toggle ", creator);
}

CMD_Command *
DOCK_Dock::findReplaceCommand(const DOCK_ChildCreator *creator)
{
    return findVerbCommand("Replace ", creator);
}

DOCK_Child *
DOCK_Dock::findChild(const DOCK_ChildId &id) const
{
    // myViews is a multimap, so several views may share an identifier; find returns one of them
    // without promising which.
    auto it = myViews.find(keyOf(id));
    return it == myViews.end() ? nullptr : it->second;
}

DOCK_Child *
DOCK_Dock::findViewByAddress(const MSG_Address &address) const
{
    for (const auto &entry : myViews)
        if (entry.second->getAddress() == address)
            return entry.second;
    return nullptr;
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

std::vector<DOCK_Child *>
DOCK_Dock::getViews() const
{
    // The result is a copy, so a caller can go through it while views are added to or removed from
    // the dock.
    std::vector<DOCK_Child *> out;
    out.reserve(myViews.size());
    for (const auto &entry : myViews)
        out.push_back(entry.second);
    return out;
}

void
DOCK_Dock::getInnerRect(int &x, int &y, int &width, int &height) const
{
    x = myInnerX;
    y = myInnerY;
    width = myInnerW;
    height = myInnerH;
}

const char *
DOCK_Dock::getDockTypeName() const
{
    const char *tag = myDockCreator ? myDockCreator->getTag() : nullptr;
    return tag ? tag : "";
}

// ---------------------------------------------------------------------------
// Update brackets

void
DOCK_Dock::beginUpdate()
{
    // The layout waits for the end of the bracket, which lays the window
    // out once.
    if (!myUpdating)
        holdLayout();
    // Brackets do not nest: a second beginUpdate adds no hold, and the first endUpdate releases
    // the only one. From a count of 0, begin, begin, end goes 1, 1, 0.
    myUpdating = true;
    for (auto &entry : myViews)
        entry.second->beginUpdate();
}

void
DOCK_Dock::endUpdate()
{
    // The views finish while the layout is still held; relayoutTop comes last, once this bracket's
    // own hold is gone.
    for (auto &entry : myViews)
        entry.second->endUpdate();
    if (myUpdating)
        releaseLayout();
    myUpdating = false;
    relayoutTop();
}

// ---------------------------------------------------------------------------
// Deleted objects, paths

void
DOCK_Dock::interestDeleted(UI_Object *deleted)
{
    // The notice comes while the object is being destroyed, when it no
    // longer is a view by its type: views are told by their addresses.
    auto isIt = [deleted](const DOCK_Child *view) {
        // The cast converts to the base pointer before comparing and needs no run-time type,
        // unlike dynamic_cast, which would consult the partly destroyed object.
        return static_cast<const UI_Object *>(view) == deleted;
    };
    for (auto it = myViews.begin(); it != myViews.end();)
        it = isIt(it->second) ? myViews.erase(it) : std::next(it);
    for (auto it = myPending.begin(); it != myPending.end();)
        it = isIt(*it) ? myPending.erase(it) : std::next(it);
    // The registry spans all docks, so this also drops names of views that other docks made.
    for (auto it = viewNames().begin(); it != viewNames().end();)
        it = isIt(it->second) ? viewNames().erase(it) : std::next(it);
    // The null test matters: with no view being resized, a null argument would otherwise compare
    // equal.
    if (deleted && isIt(myResizedView))
        myResizedView = nullptr;
    // Clearing myState keeps the destructor from deleting a state that is already going away.
    if (deleted && deleted == myState)
    {
        myValueHolders->remove(myState);
        myState = nullptr;
    }
    UI_Container::interestDeleted(deleted);
}

bool
DOCK_Dock::getPath(UT_CharString &out, bool) const
{
    UT_CharString name;
    getName(name);
    // A dock inside a parent adds no component of its own: its path is the parent's, or empty if
    // the parent has none. A top dock named "main" gives "/main". The result is true in each case.
    if (UI_Feel *parent = getParent())
    {
        out = UT_CharString();
        if (!parent->getPath(out, false))
            out = UT_CharString();
        return true;
    }
    out = UT_CharString("/");
    if (name.buffer())
        out.append(name.buffer());
    return true;
}

bool
DOCK_Dock::findChildByPath(const MSG_WordList &components, MSG_Address &out)
{
    for (auto &entry : myViews)
    {
        DOCK_Child *view = entry.second;
        UT_CharString name;
        // An unnamed view is transparent to paths: it gets all the components, and the search goes
        // on to the next view if it finds nothing.
        if (!view->getName(name) || name.length() == 0)
        {
            if (view->findInterfaceChild(components, out))
                return true;
            continue;
        }
        // The empty test comes first because components[0] needs at least one element.
        if (components.empty() || std::strcmp(name.buffer(), components[0]) != 0)
            continue;
        // A named view uses up its own component: for {"panel", "list"}, the view "panel" is asked
        // for {"list"}. A failure there does not end the search.
        MSG_WordList rest(components.begin() + 1, components.end());
        if (view->findInterfaceChild(rest, out))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Value actions

bool
DOCK_Dock::handleToggleValue(const UI_ActionToggleValue &action)
{
    return myValueHolders->toggle(action);
}

bool
DOCK_Dock::handleSetValue(const UI_ActionSetValue &action)
{
    return myValueHolders->set(action);
}

// ---------------------------------------------------------------------------
// Drop targets

void
DOCK_Dock::collectDropTargets(const MSG_Address &object, std::vector<MSG_Address> &out)
{
    // The views are copied out first so that a name added or removed during the dragOver calls
    // cannot invalidate the loop's iterator.
    std::vector<DOCK_Child *> views;
    for (auto &entry : viewNames())
        views.push_back(entry.second);
    for (DOCK_Child *view : views)
    {
        DOCK_Dock *dock = view->getDock();
        // Embedded docks are skipped, as are views that are closed or have no dock.
        if (!dock || dock->isEmbedded() || !view->isOpen())
            continue;
        UI_Feel *contents = view->getChild();
        if (!contents)
            continue;
        // Only the contents' own answer counts, not one of its parents'.
        RE_Event none(MSG_Address(), RE_Event::MOTION, nullptr, 0, -1, -1);
        UI_Feel *taker = contents->dragOver(object, none, nullptr);
        // The taker may be the contents or something inside it, but the address added is the
        // contents' own.
        if (taker && (taker == contents || taker->isDescendantOf(contents)))
            out.push_back(contents->getAddress());
    }
}
