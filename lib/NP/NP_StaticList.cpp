/*
 * Presents a fixed list of parameters as one widget. createFeels chooses between a single row and
 * an expandable tree, has the children build their own feels inside it, then links the members of
 * a grouped list. State queries and key operations run over the children that numLookedAt admits.
 * For grouped lists, updateGroupMasters and forwardToLinked refresh the masters and show their
 * value in the deltas.
 */
#include "NP_StaticList.h"

#include "NP_AlignedContainer.h"
#include "NP_Hierarchy.h"
#include "NP_ParmUnary.h"
#include "NP_State.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "SI_Expandable.h"
#include "UI_Container.h"
#include "UT_CharString.h"

namespace {

const unsigned FLAG_GROUPED = PRM_FLAG_MASTER_DELTA_LIST;
// The first member becomes the title in the tree's header, and editExpression goes to it.
const unsigned FLAG_FIRST_TITLE = 0x8000000u;
const unsigned FLAG_FIRST_ONLY = 0x10000000u;
// Permits a single row, but decideOneRow still checks the members and the scroll area.
const unsigned FLAG_UNIFORM_ROW = 0x20000000u;

} // namespace

NP_StaticList::~NP_StaticList() = default;

// A list of three gives 3, or 1 when either flag is set. An empty list gives 0, so the loops over
// it do nothing.
int
NP_StaticList::numLookedAt() const
{
    const unsigned flags = getDecl() ? getDecl()->getFlags() : 0u;
    const int n = getNumChildren();
    return (flags & (FLAG_FIRST_ONLY | FLAG_GROUPED)) ? (n > 0 ? 1 : 0) : n;
}

// Supplies a whole function body: true at the first child that answers yes, otherwise false, also
// for an empty list. Null children are skipped.
#define NP_ANY(query)                                                                  \
    for (int i = 0; i < numLookedAt(); ++i)                                            \
        if (getChild(i) && getChild(i)->query())                                       \
            return true;                                                               \
    return false

bool NP_StaticList::isAnimated() const { NP_ANY(isAnimated); }
bool NP_StaticList::isKeyAtCurrentTime() const { NP_ANY(isKeyAtCurrentTime); }
bool NP_StaticList::hasCurrentSegment() const { NP_ANY(hasCurrentSegment); }
bool NP_StaticList::isInError() const { NP_ANY(isInError); }
bool NP_StaticList::canScaleAsFloat() const { NP_ANY(canScaleAsFloat); }
bool NP_StaticList::isScaledAsFloat() const { NP_ANY(isScaledAsFloat); }

#undef NP_ANY

// Here every child looked at must agree, so an empty list counts as being at its default, unlike
// the queries above.
bool
NP_StaticList::isAtDefault() const
{
    for (int i = 0; i < numLookedAt(); ++i)
        if (getChild(i) && !getChild(i)->isAtDefault())
            return false;
    return true;
}

void
NP_StaticList::setScaledAsFloat(bool on)
{
    for (int i = 0; i < numLookedAt(); ++i)
        if (getChild(i))
            getChild(i)->setScaledAsFloat(on);
}

void
NP_StaticList::addKey()
{
    // The members' keys are one undo step.
    beginChange("Add key");
    // Members that already have a key at this time are passed over, which leaves those keys as
    // they are.
    for (int i = 0; i < numLookedAt(); ++i)
        if (getChild(i) && !getChild(i)->isKeyAtCurrentTime())
            getChild(i)->addKey();
    endChange();
}

void
NP_StaticList::deleteKey()
{
    beginChange("Delete key");
    for (int i = 0; i < numLookedAt(); ++i)
        if (getChild(i) && getChild(i)->isKeyAtCurrentTime())
            getChild(i)->deleteKey();
    endChange();
}

void
NP_StaticList::deleteAllKeys()
{
    beginChange("Delete all keys");
    for (int i = 0; i < numLookedAt(); ++i)
        if (getChild(i) && getChild(i)->isAnimated())
            getChild(i)->deleteAllKeys();
    endChange();
}

void
NP_StaticList::setSegmentType(int code)
{
    // Members without a current segment are passed over.
    for (int i = 0; i < numLookedAt(); ++i)
        if (getChild(i) && getChild(i)->hasCurrentSegment())
            getChild(i)->setSegmentType(code);
}

void
NP_StaticList::editExpression()
{
    if (getDecl() && (getDecl()->getFlags() & FLAG_FIRST_TITLE) && getChild(0))
        getChild(0)->editExpression();
}

UI_Value *
NP_StaticList::getLabelWidth(int column, NP_Base *widget)
{
    // In one-row form the list's own label takes the panel's shared column width, which lines it
    // up with other rows. Other widgets, and the tree form, get the base class's answer.
    if (widget == this && myOneRow && getState())
        return getState()->getLabelWidth(column);
    return NP_List::getLabelWidth(column, widget);
}

void
NP_StaticList::addExtraControls(UI_Container *, UI_Container *)
{
}

bool
NP_StaticList::decideOneRow() const
{
    const PRM_Decl *decl = getDecl();
    if (!decl)
        return false;
    // These three widget codes give a row whatever the members are, even inside a scroll area.
    const int code = decl->getUserType();
    if (code == PRM_UI_SIZE_LIST || code == PRM_UI_STATIC_LIST || code == PRM_UI_STATIC_LIST2)
        return true;
    auto *list = dynamic_cast<PRM_List *>(getParm());
    if (!list || (getState() && getState()->hasScrollArea()) ||
        !(decl->getFlags() & FLAG_UNIFORM_ROW) || list->getNumParms() < 2)
        return false;
    const PRM_Decl *first = list->getParm(0) ? list->getParm(0)->getDecl() : nullptr;
    if (!first || first->getUserType() == PRM_UI_MENU)
        return false;
    // Each member is compared with the first: three floats of one widget type make a row, while
    // two floats and an integer do not. A menu member rules the row out.
    for (unsigned i = 1; i < list->getNumParms(); ++i)
    {
        const PRM_Decl *member = list->getParm(i) ? list->getParm(i)->getDecl() : nullptr;
        if (!member || member->getBaseType() != first->getBaseType() ||
            member->getUserType() != first->getUserType() ||
            member->getUserType() == PRM_UI_MENU)
            return false;
    }
    return true;
}

UI_Feel *
NP_StaticList::createFeels(int column, NP_Base *owner, bool flat, bool)
{
    // Any other parameter is reported as an error and gets no feels; the top feel is left
    // untouched.
    if (!dynamic_cast<PRM_List *>(getParm()))
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n",
                      OSreportPath(__FILE__), __LINE__, "Something is masquerading as a parm list");
        return nullptr;
    }
    // Decided before any feel is built, because getLabelWidth answers from this flag.
    myOneRow = decideOneRow();
    UI_Feel *top = myOneRow ? buildListRow(column, owner, flat) : buildTree(column, owner);
    setTopFeel(top);
    if (top && getParm())
        top->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    linkGroup();
    return top;
}

void
NP_StaticList::linkGroup()
{
    if (!getDecl() || !(getDecl()->getFlags() & FLAG_GROUPED))
        return;
    // The cast gives null for a null child or another widget class, so only unary members learn of
    // their group.
    for (NP_Base *child : getChildren())
        if (auto *unary = dynamic_cast<NP_ParmUnary *>(child))
            unary->setGroup(this);
}

UI_Feel *
NP_StaticList::buildListRow(int column, NP_Base *owner, bool flat)
{
    UT_CharString label;
    getParmLabel(label);
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    // A row of its own is a tree level of this list, so that the key
    // menu's requests (add key, delete keys) reach the list, which passes
    // them to its members.
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, true);
    if (!row)
        return nullptr;
    // Starts from the list's own flag and is switched on by any animatable member, so one such
    // member among three is enough.
    bool animatable = getDecl() && (getDecl()->getFlags() & PRM_FLAG_ANIMATE);
    for (NP_Base *child : getChildren())
    {
        if (!child)
            continue;
        if (UI_Feel *feel = child->createFeels(column + 1, this, true, true))
            row->addChild(feel);
        if (child->getDecl() && (child->getDecl()->getFlags() & PRM_FLAG_ANIMATE))
            animatable = true;
    }
    // Rows share the panel's align value for this container, which lets their key columns line up.
    auto *keys = new NP_AlignedContainer(getState() ? getState()->getAlignValue() : nullptr);
    addExtraControls(row, keys);
    // One key button for the whole row, which the animatable members share.
    addAnimateControls(keys, animatable);
    // Sized once the extra and key controls are both in, so that the size covers them.
    keys->setNaturalSize();
    row->addChild(keys);
    return top;
}

UI_Feel *
NP_StaticList::buildTree(int column, NP_Base *owner)
{
    (void)owner;
    auto *level = new NP_Hierarchy(this);
    auto *expandable = new SI_Expandable();
    const bool firstTitle = getDecl() && (getDecl()->getFlags() & FLAG_FIRST_TITLE);
    UI_Feel *title = nullptr;
    int first = 0;
    if (firstTitle && getChild(0))
    {
        title = getChild(0)->createFeels(column + 1, this, true, false);
        // The title member is already built, so the loop below starts at 1 and does not build it
        // twice.
        first = 1;
    }
    UI_Feel *header = buildHeader(title, false, 17);
    if (header)
    {
        // The header serves as both row and column here, so a subclass's extra controls go
        // straight into it.
        if (auto *container = dynamic_cast<UI_Container *>(header))
            addExtraControls(container, container);
        expandable->addChild(header);
    }
    for (int i = first; i < getNumChildren(); ++i)
        if (NP_Base *child = getChild(i))
            if (UI_Feel *feel = child->createFeels(column + 1, this, false, false))
                expandable->addChild(feel);
    level->addChild(expandable);
    // Without a header the expandable itself is attached in its place.
    attachHierarchy(level, header ? header : expandable);
    return level;
}

void
NP_StaticList::updateGroupMasters()
{
    for (NP_Base *child : getChildren())
        if (child && child->getDecl() && (child->getDecl()->getFlags() & PRM_FLAG_MASTER))
            child->update(nullptr);
}

// Shows the value in the delta members without storing it in their parameters here; members of
// other classes are skipped.
void
NP_StaticList::forwardToLinked(const UT_Value &masterValue)
{
    for (NP_Base *child : getChildren())
        if (auto *unary = dynamic_cast<NP_ParmUnary *>(child))
            if (unary->getDecl() && (unary->getDecl()->getFlags() & PRM_FLAG_DELTA))
                unary->showValue(&masterValue);
}
