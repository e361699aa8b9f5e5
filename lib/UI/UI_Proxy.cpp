/*
 * Stands in for a child feel: calls about children, layout object and name go on to the child when
 * it is a container, while the proxy keeps the child in its own container part. Each forwarding
 * method asks target() where to go and falls back to UI_Container on null. Layout, drawing and the
 * search for a feel concern the proxy's own child, so they run with myForwarding off for their
 * scope.
 */
#include "UI_Proxy.h"

#include "UT_CharString.h"
#include "UT_ScopedFlag.h"

namespace {

// Forwarding off for the proxy's own container machinery.
class NoForwarding : public UT_ScopedFlag
{
public:
    explicit NoForwarding(bool &flag) : UT_ScopedFlag(flag, false) {}
};

} // namespace

UI_Proxy::UI_Proxy(UI_Feel *child, UI_Layout *layout, LO_Look *look, int width, int height)
    : UI_Container(layout, look, width, height), myChild(child)
{
    // Qualified, so the child is added to the proxy; the plain call would forward and add the
    // child to itself.
    if (child)
        UI_Container::addChild(child);
}

UI_Proxy::~UI_Proxy()
{
    myChild = nullptr;
}

// Decided afresh on each call. Null covers three cases: forwarding is off, there is no child, or
// the child is not a container.
UI_Container *
UI_Proxy::target() const
{
    // A plain feel as the child has no container part to forward to.
    return myForwarding ? dynamic_cast<UI_Container *>(myChild) : nullptr;
}

// The old child is detached while myChild still points at it, so forwarding has to be off or the
// removal could be passed to that child. With add false the new child receives forwarded calls but
// is not placed among the proxy's own children.
void
UI_Proxy::setChild(UI_Feel *child, bool add)
{
    if (myChild)
    {
        NoForwarding off(myForwarding);
        UI_Container::removeChild(myChild);
    }
    myChild = child;
    if (child && add)
    {
        NoForwarding off(myForwarding);
        UI_Container::addChild(child);
    }
}

void
UI_Proxy::interestDeleted(UI_Object *deleted)
{
    // Cleared before the base class acts on the notice, so nothing is forwarded to the deleted
    // child.
    if (deleted && deleted == myChild)
        myChild = nullptr;
    UI_Container::interestDeleted(deleted);
}

bool
UI_Proxy::getInterfaceName(UT_CharString &out) const
{
    if (UI_Container *c = target())
        return c->getInterfaceName(out);
    return UI_Container::getInterfaceName(out);
}

bool
UI_Proxy::findInterfaceChild(const MSG_WordList &path, MSG_Address &out)
{
    if (UI_Container *c = target())
        return c->findInterfaceChild(path, out);
    return UI_Container::findInterfaceChild(path, out);
}

bool
UI_Proxy::getName(UT_CharString &out) const
{
    if (UI_Container *c = target())
        return c->getName(out);
    return UI_Container::getName(out);
}

bool
UI_Proxy::getPath(UT_CharString &out, bool full) const
{
    // The proxy puts the child's name where its own would stand. With a parent path of "/a" and a
    // child named "b", full gives "/a/b" and otherwise "/a". Without a parent, full gives "/b" and
    // the short form fails.
    if (!target())
        return UI_Container::getPath(out, full);
    out = UT_CharString();
    UI_Feel *parent = getParent();
    if (!full)
        return parent ? parent->getPath(out, false) : false;
    UT_CharString name;
    if (!myChild->getName(name))
        return false;
    if (parent && !parent->getPath(out, false))
        return false;
    out.append('/');
    out.append(name.buffer());
    return true;
}

void
UI_Proxy::layout()
{
    // While this runs, a query for children answers with the proxy's own child, not with the items
    // inside that child.
    NoForwarding off(myForwarding);
    UI_Container::layout();
}

UI_Feel *
UI_Proxy::findFeel(RE_Event &event, int &detail)
{
    NoForwarding off(myForwarding);
    return UI_Container::findFeel(event, detail);
}

void
UI_Proxy::draw(RE_Render &r)
{
    NoForwarding off(myForwarding);
    UI_Container::draw(r);
}

void
UI_Proxy::drawChildren(RE_Render &r)
{
    NoForwarding off(myForwarding);
    UI_Container::drawChildren(r);
}

void
UI_Proxy::setLayout(UI_Layout *layout)
{
    // The layout is handed to the child container; the proxy's own stays as it was.
    if (UI_Container *c = target())
        c->setLayout(layout);
    else
        UI_Container::setLayout(layout);
}

UI_Layout *
UI_Proxy::getLayout() const
{
    if (UI_Container *c = target())
        return c->getLayout();
    return UI_Container::getLayout();
}

bool
UI_Proxy::addChild(UI_Feel *feel)
{
    // A feel added through the proxy lands inside the child container, or beside the child when
    // that is a plain feel.
    if (UI_Container *c = target())
        return c->addChild(feel);
    return UI_Container::addChild(feel);
}

bool
UI_Proxy::insertChild(int index, UI_Feel *feel)
{
    if (UI_Container *c = target())
        return c->insertChild(index, feel);
    return UI_Container::insertChild(index, feel);
}

bool
UI_Proxy::removeChild(UI_Feel *feel)
{
    // Looks among the child's children, so the child itself is detached with setChild instead.
    if (UI_Container *c = target())
        return c->removeChild(feel);
    return UI_Container::removeChild(feel);
}

bool
UI_Proxy::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    if (UI_Container *c = target())
        return c->replaceChild(oldFeel, newFeel, keepGeometry);
    return UI_Container::replaceChild(oldFeel, newFeel, keepGeometry);
}

bool
UI_Proxy::hasChild(const UI_Feel *feel) const
{
    if (UI_Container *c = target())
        return c->hasChild(feel);
    return UI_Container::hasChild(feel);
}

UI_Feel *
UI_Proxy::getChild(int index) const
{
    if (UI_Container *c = target())
        return c->getChild(index);
    return UI_Container::getChild(index);
}

UI_Feel *
UI_Proxy::findChildByAddress(const MSG_Address &address) const
{
    if (UI_Container *c = target())
        return c->findChildByAddress(address);
    return UI_Container::findChildByAddress(address);
}

bool
UI_Proxy::findChildIndex(const UI_Feel *feel, int &index) const
{
    if (UI_Container *c = target())
        return c->findChildIndex(feel, index);
    return UI_Container::findChildIndex(feel, index);
}

int
UI_Proxy::getNumChildren() const
{
    // Count, index and getChild use the same target, so a loop over them stays consistent. A child
    // container with 3 items reports 3 here.
    if (UI_Container *c = target())
        return c->getNumChildren();
    return UI_Container::getNumChildren();
}

void
UI_Proxy::setName(const char *name)
{
    // Stored in the child, where getName and getPath read it back.
    if (UI_Container *c = target())
        c->setName(name);
    else
        UI_Container::setName(name);
}
