/*
 * Edits a list parameter as a header row plus one child widget per member. Most calls from the
 * panel run the base's part first and then pass to the children in list order. The header's
 * toggles and title are bound to values that this widget owns and creates when a header first
 * needs them. User edits go out as messages to the node, and update brings the node's flags and
 * name back into those values, so the node's state decides what is shown.
 */
#include "NP_List.h"

#include "CMD_Manager.h"
#include "COPUI_Request.h"
#include "NP_AlignedContainer.h"
#include "NP_AnimateControls.h"
#include "NP_Label.h"
#include "NP_ParmUnary.h"
#include "NP_State.h"
#include "NP_VarListTitle.h"
#include "OP_Action.h"
#include "OP_ActionParmFlag.h"
#include "OP_ActionParmRename.h"
#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_VarList.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_IconButton.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueName.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <cstring>
#include <strings.h>

namespace {

// These bits are tested against the declaration's flags, unlike the PRM_Base flags, which are the
// parameter's current state. Either of these two makes the header a layer's.
const unsigned FLAG_ACTIVE_TOGGLE = 0x400000u;
const unsigned FLAG_LAYER_TOGGLES = 0x800000u;
// Aggregate queries and key actions look at the first member only.
const unsigned FLAG_FIRST_MEMBER_KEYS = 0x10000000u;

// Null when there is no command manager; the name is looked up in the "Parameter Editing" group.
CMD_Command *
command(const char *name)
{
    CMD_Manager *manager = CMD_Manager::get();
    return manager ? manager->findCommand("Parameter Editing", name) : nullptr;
}

PRM_List *
asList(PRM_Base *parm)
{
    return dynamic_cast<PRM_List *>(parm);
}

// Takes the pointer by reference so that the first call creates the value and stores it in the
// member. Later calls return the same value without reading the flag again; keeping it current is
// update's work.
UI_Value *
flagValue(UI_Value *&value, PRM_Base *parm, unsigned flag)
{
    if (!value)
        value = new UI_Value(parm && parm->hasFlag(flag) ? 1 : 0);
    return value;
}

} // namespace

NP_List::~NP_List()
{
    // The children's rows sit in this widget's feels: they leave them
    // first. The header feels are bound to the values: they go next.
    deleteChildren();
    delete getTopFeel();
    setTopFeel(nullptr);
    delete mySelected;
    delete myActive;
    delete myVisible;
    delete myLocked;
    // The interest was registered in buildHeader when the value was made, so it is withdrawn while
    // the value still exists.
    if (myName)
        myName->removeInterest(this);
    delete myName;
}

// The vector is emptied as well, because initialize calls this on a live widget and the destructor
// calls it again later.
void
NP_List::deleteChildren()
{
    for (NP_Base *child : myChildren)
        delete child;
    myChildren.clear();
}

// Null for an index out of range, and possibly for a valid one: the other methods also allow for
// null children.
NP_Base *
NP_List::getChild(int i) const
{
    return i >= 0 && i < int(myChildren.size()) ? myChildren[size_t(i)] : nullptr;
}

// Rebuilds the children from scratch, so pointers to earlier ones are invalid afterwards. Child i
// stands for member i; setParm and dropValue count on that match. A parameter that is not a list
// gets no children.
void
NP_List::initialize()
{
    NP_Expandable::initialize();
    deleteChildren();
    PRM_List *list = asList(getParm());
    for (unsigned i = 0; list && i < list->getNumParms(); ++i)
        myChildren.push_back(NP_Base::create(getNode(), list->getParm(i), getState()));
}

void
NP_List::setOwner(OP_Node *owner)
{
    NP_Expandable::setOwner(owner);
    for (NP_Base *child : myChildren)
        if (child)
            child->setOwner(owner);
}

// Searches depth first: this list's own address, then each child's subtree in order. The first
// match wins.
NP_Base *
NP_List::findWidget(const PRM_Id &parm)
{
    if (parm == getParmId())
        return this;
    for (NP_Base *child : myChildren)
        if (NP_Base *found = child ? child->findWidget(parm) : nullptr)
            return found;
    return nullptr;
}

// Moves the existing children to the new list's members by position without creating or deleting
// any. The new list therefore has to have the same layout as the old one; if the parameter is no
// list, the children get null.
void
NP_List::setParm(OP_Node *node, PRM_Base *parm)
{
    NP_Expandable::setParm(node, parm);
    PRM_List *list = asList(parm);
    for (size_t i = 0; i < myChildren.size(); ++i)
        if (myChildren[i])
            myChildren[i]->setParm(node, list ? list->getParm(unsigned(i)) : nullptr);
}

// Also called with a null note, from nameChanged, to put the stored state back on show; the base
// and the children receive that null too.
void
NP_List::update(const OP_Notify *note)
{
    NP_Expandable::update(note);
    struct Mirror
    {
        UI_Value *value;
        unsigned flag;
    };
    const Mirror mirrors[] = {{mySelected, PRM_Base::FLAG_SELECTED},
                              {myActive, PRM_Base::FLAG_ACTIVE},
                              {myVisible, PRM_Base::FLAG_VISIBLE},
                              {myLocked, PRM_Base::FLAG_LOCKED}};
    for (const Mirror &m : mirrors)
    {
        // A value is null until a header has asked for it, so a list without that toggle has
        // nothing to mirror.
        if (!m.value || !getParm())
            continue;
        const int on = getParm()->hasFlag(m.flag) ? 1 : 0;
        // Only a real difference is announced, with this widget as the source. An unchanged flag
        // causes no event.
        if (m.value->getInt() != on)
        {
            m.value->setInt(on);
            m.value->changed(this, UI_VALUE_CHANGED);
        }
    }
    // The layer's name as the node keeps it (renamed elsewhere, or made
    // unique after the user's edit).
    const char *name = storedName();
    const char *shown = myName ? myName->getString() : nullptr;
    if (myName && name && std::strcmp(name, shown ? shown : "") != 0)
    {
        myName->setString(name);
        myName->changed(this, UI_VALUE_CHANGED);
    }
    for (NP_Base *child : myChildren)
        if (child)
            child->update(note);
}

void
NP_List::showFlags(const OP_NotifyParmFlag &note)
{
    NP_Expandable::showFlags(note);
    for (NP_Base *child : myChildren)
        if (child)
            child->showFlags(note);
}

void
NP_List::outOfDate()
{
    NP_Expandable::outOfDate();
    for (NP_Base *child : myChildren)
        if (child)
            child->outOfDate();
}

void
NP_List::refresh()
{
    NP_Expandable::refresh();
    for (NP_Base *child : myChildren)
        if (child)
            child->refresh();
}

// Only asks the node for the change. The shown value is not touched here; it follows in update.
void
NP_List::postFlag(const PRM_Id &parm, unsigned flag, bool on) const
{
    post(new OP_ActionParmFlag(getAddress(), OP_ACTION_SET_FLAG, parm, int(flag), on));
}

// Binds the names of the header's toggle values to the flags they stand for. Selection is not
// among them: it goes through selectEntry.
const MSG_Handlers<NP_List> NP_List::theValues = {
    MSG_Handlers<NP_List>::on<&NP_List::onFlag<PRM_Base::FLAG_ACTIVE>>(UI_ValueName::getTable(),
                                                                       UI_ValueName::ACTIVE),
    MSG_Handlers<NP_List>::on<&NP_List::onFlag<PRM_Base::FLAG_VISIBLE>>(UI_ValueName::getTable(),
                                                                        UI_ValueName::VISIBLE),
    MSG_Handlers<NP_List>::on<&NP_List::onFlag<PRM_Base::FLAG_LOCKED>>(UI_ValueName::getTable(),
                                                                       UI_ValueName::LOCKED),
};

// The named toggles are tried first; an action that none of them takes goes on to the base.
bool
NP_List::handleToggleAction(const UI_ActionToggleValue &action)
{
    return UI_ValueName::handle(theValues, *this, action) ||
           NP_Expandable::handleToggleAction(action);
}

template <unsigned Flag>
void
NP_List::onFlag(const UI_ActionToggleValue &action)
{
    if (!getParm())
        return;
    // The toggle is applied to a copy of the node's flag, and a message goes out only if that
    // turns out different. Asking for "on" when the flag is already on posts nothing.
    const bool was = getParm()->hasFlag(Flag);
    bool now = was;
    if (action.applyToggle(now) && now != was)
        postFlag(getParmId(), Flag, now);
}

// Spreads a dropped value, such as a colour, over the members, one component to each.
void
NP_List::dropValue(UI_Value *value)
{
    if (!value)
        return;
    std::vector<float> components;
    value->getFloatVector(components);
    // The first member of a master-delta list takes no component. With four members and three
    // components, components 0, 1 and 2 go to members 1, 2 and 3. Surplus components or members
    // are ignored.
    const size_t skip = getDecl() && (getDecl()->getFlags() & PRM_FLAG_MASTER_DELTA_LIST) ? 1 : 0;
    bool begun = false;
    for (size_t i = 0; i < components.size() && i + skip < myChildren.size(); ++i)
    {
        auto *unary = dynamic_cast<NP_ParmUnary *>(myChildren[i + skip]);
        // A member of another kind is passed over, but its component is used up with it, so the
        // later ones keep their places.
        if (!unary)
            continue;
        // The undo step opens at the first member that can take a value, so a drop that fits
        // nothing leaves no empty step behind.
        if (!begun)
        {
            beginChange("color change");
            begun = true;
        }
        unary->setValue(components[i]);
    }
    if (begun)
        endChange();
}

// Toggle takes precedence over add. With neither, the entry becomes the only selected one: if A
// and C are selected and B is chosen, A off, C off and B on are posted in that order.
void
NP_List::selectEntry(bool add, bool toggle)
{
    PRM_Base *parm = getParm();
    if (!parm)
        return;
    const bool selected = parm->hasFlag(PRM_Base::FLAG_SELECTED);
    if (toggle)
    {
        postFlag(getParmId(), PRM_Base::FLAG_SELECTED, !selected);
        return;
    }
    if (!add)
    {
        PRM_List *owner = asList(parm->getParent());
        for (unsigned i = 0; owner && i < owner->getNumParms(); ++i)
        {
            PRM_Base *other = owner->getParm(i);
            if (other && other != parm && other->hasFlag(PRM_Base::FLAG_SELECTED))
                postFlag(other->getId(), PRM_Base::FLAG_SELECTED, false);
        }
    }
    // An entry that is already selected needs no message, though its siblings may just have been
    // cleared.
    if (!selected)
        postFlag(getParmId(), PRM_Base::FLAG_SELECTED, true);
}

// Takes ownership of the title: it is deleted when there is no header, and otherwise returned or
// placed in the row. A null title is built here, and labelKind matters only for the plain label. A
// simple list returns the bare title; a layer, or forceRow, gets a row with toggles, title and key
// column.
UI_Feel *
NP_List::buildHeader(UI_Feel *title, bool forceRow, int labelKind)
{
    const PRM_Decl *decl = getDecl();
    if (!decl || (decl->getFlags() & PRM_FLAG_LABEL_IS_VALUE))
    {
        // The caller has handed the title over, so it must be freed here even though no header is
        // made.
        delete title;
        return nullptr;
    }
    if (!title)
    {
        UT_CharString label;
        getParmLabel(label);
        PRM_Base *owner = getParm() ? getParm()->getParent() : nullptr;
        // A layer's title selects it; a named layer's title shows its name,
        // which the user can edit.
        if (dynamic_cast<PRM_NamedVarList *>(owner))
        {
            const char *name = storedName();
            // The name value outlives a single header: a rebuilt header reuses it with the stored
            // name, and the interest is registered only once.
            if (!myName)
            {
                myName = new UI_Value(name ? name : "");
                myName->addInterest(this, static_cast<UI_EventMethod>(&NP_List::nameChanged));
            }
            else if (name)
                myName->setString(name);
            title = new NP_VarListTitle(
                myName, flagValue(mySelected, getParm(), PRM_Base::FLAG_SELECTED), this);
        }
        else if (dynamic_cast<PRM_VarList *>(owner))
            title = new NP_VarListTitle(
                label.buffer(), flagValue(mySelected, getParm(), PRM_Base::FLAG_SELECTED), this);
        else
            title = new NP_Label(label.buffer(), labelKind);
    }
    const unsigned flags = decl->getFlags();
    // The toggles are chosen separately below: a list with only the active bit gets that one
    // button before its title, without the visible and locked ones.
    const bool layer = (flags & (FLAG_ACTIVE_TOGGLE | FLAG_LAYER_TOGGLES)) != 0;
    if (!layer && !forceRow)
        return title;
    auto *outer = new SI_Container(true, 1, new UI_LayoutHorizontal(0, 0, 0, 0, false));
    auto *inner = new SI_Container(true, layer ? 6 : 1,
                                   new UI_LayoutHorizontal(0, 0, layer ? 1 : 0, 0, false));
    if (flags & FLAG_ACTIVE_TOGGLE)
    {
        auto *active = new SI_Button("", UI_Button::TOGGLE, 38, 0, 0, 0, 0, 0);
        // The button shares the widget's value, so a later flag change in update reaches it. This
        // is also why the destructor deletes the feels before the values.
        active->setValue(flagValue(myActive, getParm(), PRM_Base::FLAG_ACTIVE));
        active->setCommand(command("Toggle Layer Active"));
        inner->addChild(active);
    }
    if (flags & FLAG_LAYER_TOGGLES)
    {
        auto *visible = new SI_IconButton("Overlay", nullptr, UI_Button::TOGGLE, 37, 0, 0, 0, 0);
        visible->setValue(flagValue(myVisible, getParm(), PRM_Base::FLAG_VISIBLE));
        visible->setCommand(command("Toggle Layer Visible"));
        inner->addChild(visible);
        auto *locked = new SI_IconButton("Locked", nullptr, UI_Button::TOGGLE, 37, 0, 0, 0, 0);
        locked->setValue(flagValue(myLocked, getParm(), PRM_Base::FLAG_LOCKED));
        locked->setCommand(command("Toggle Layer Locked"));
        inner->addChild(locked);
    }
    inner->addChild(title);
    outer->addChild(inner);
    auto *column = new NP_AlignedContainer(getState() ? getState()->getAlignValue() : nullptr);
    NP_Base *first = getChild(0);
    // An empty list has no first member to give the button to and falls back to its own controls,
    // even with the flag set.
    if ((flags & FLAG_FIRST_MEMBER_KEYS) && first)
    {
        // The key actions of such a list go to its first member, so the
        // header's button is that member's.
        auto *controls = new NP_AnimateControls(first);
        column->addChild(controls);
        // The member is told about the controls because they sit in this header and not in the
        // member's own row.
        first->setAnimateControls(controls);
    }
    else
        addAnimateControls(column, false);
    column->setNaturalSize();
    outer->addChild(column);
    return outer;
}

// Null unless the parent is a named list. Callers use this to tell a layer with an editable name
// from other lists.
const char *
NP_List::storedName() const
{
    auto *named = dynamic_cast<PRM_NamedVarList *>(getParm() ? getParm()->getParent() : nullptr);
    return named ? named->getGroupNameById(getParmId()) : nullptr;
}

// Runs when the title's value changes and asks the node to rename the layer. A value that is
// merely new is not an edit.
void
NP_List::nameChanged(UI_Event *event)
{
    if (!myName || (event && event->getReason() == UI_VALUE_NEW))
        return;
    PRM_Base *owner = getParm() ? getParm()->getParent() : nullptr;
    const char *name = storedName();
    const char *text = myName->getString();
    // Text equal to the stored name ends here. This also stops the write-back in update from
    // returning as another rename, since it sets exactly that name.
    if (!owner || !name || !getNode() || std::strcmp(name, text ? text : "") == 0)
        return;
    // A layer without a name could not be referred to or saved: an empty
    // title is refused and the stored name shown again.
    if (!text || !*text)
    {
        update(nullptr);
        return;
    }
    // Sent at once, so that the title shows straight after what the node
    // made of the name (an identifier, unique in the list) or, when it
    // refused it, the old name again.
    OP_ActionParmRename rename(getAddress(), OP_ACTION_RENAME_LIST_PARM, owner->getId(),
                               getParmId(), text, true);
    COPUI_Request(getAddress()).send(rename, getNode()->getAddress());
    update(nullptr);
}
