/*
 * Wraps a chooser with scroll bars and forwards calls to it. The constructor gives each scroll
 * value to both the chooser and its bar, so the two follow each other, and leaves placement to the
 * dual scroll layout. Layout requests from inside stop at this container. The chooser may be
 * deleted before its wrapper, which is why the pointer is tested before it is used.
 */
#include "SI_Chooser.h"

#include "SI_LayoutDualScroll.h"
#include "SI_Looks.h"
#include "SI_ScrollBar.h"
#include "UI_Chooser.h"
#include "UI_Event.h"
#include "UI_ScrollValue.h"

SI_Chooser::SI_Chooser(int rows, UI_ChooserQuery *query, bool horizontalBar, bool verticalBar)
    : UI_Container(nullptr, SI_Looks::lookOf(SI_Looks::LIST_AREA), 0, 0),
      myChooser(new UI_Chooser(SI_Looks::lookOf(SI_Looks::LIST), rows, query))
{
    UI_ScrollValue *h = horizontalBar ? new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f) : nullptr;
    UI_ScrollValue *v = verticalBar ? new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f) : nullptr;
    SI_ScrollBar *hb = horizontalBar ? new SI_ScrollBar(false) : nullptr;
    SI_ScrollBar *vb = verticalBar ? new SI_ScrollBar(true) : nullptr;
    // A corner is needed only where two bars can meet.
    UI_Feel *corner = hb && vb ? new UI_Feel(SI_Looks::lookOf(SI_Looks::PANEL), 0, 0) : nullptr;
    myChooser->setStretchHorizontal(true);
    myChooser->setStretchVertical(true);
    addChild(myChooser);
    myChooser->setHorizontalScroll(h);
    myChooser->setVerticalScroll(v);
    if (hb)
        hb->setValue(h);
    if (vb)
        vb->setValue(v);
    setLayout(new SI_LayoutDualScroll(myChooser, hb, vb, corner, h, v,
                                      SI_LayoutDualScroll::VERTICAL_RIGHT));
}

SI_Chooser::~SI_Chooser()
{
    UI_Feel *parts[3] = {nullptr, nullptr, nullptr};
    // Hidden bars are not children, so the layout is the only way to reach them; they are
    // collected before it is dropped.
    if (auto *layout = dynamic_cast<SI_LayoutDualScroll *>(getLayout()))
    {
        parts[0] = layout->getHorizontalBar();
        parts[1] = layout->getVerticalBar();
        parts[2] = layout->getCorner();
    }
    setLayout(nullptr);
    if (myChooser)
    {
        UI_ScrollValue *h = myChooser->getHorizontalScroll();
        UI_ScrollValue *v = myChooser->getVerticalScroll();
        // Detached first, so that the chooser never points to a deleted value.
        myChooser->setHorizontalScroll(nullptr);
        myChooser->setVerticalScroll(nullptr);
        delete h;
        // Keeps one value serving both directions from being deleted twice.
        if (v != h)
            delete v;
    }
    // The shown ones go with the other children.
    for (UI_Feel *part : parts)
        if (part && !hasChild(part))
            delete part;
}

void
SI_Chooser::valueChanged(int reason)
{
    UI_Value *value = getValue();
    if (reason == UI_VALUE_NEW && value)
    {
        if (myChooser)
            myChooser->setValue(value);
        // The container lets go of the value once the chooser has it. Should this call come back
        // here, the null value fails the test above and goes to the base class, so there is no
        // loop.
        setValue(nullptr);
        return;
    }
    UI_Container::valueChanged(reason);
}

void
SI_Chooser::interestDeleted(UI_Object *deleted)
{
    if (deleted && deleted == myChooser)
        myChooser = nullptr;
    UI_Container::interestDeleted(deleted);
}

void
SI_Chooser::layout()
{
    if (isLayoutValid())
        return;
    // Marks the chooser stale too, so that the container's pass lays it out again.
    if (myChooser)
        myChooser->setLayoutValid(false);
    UI_Container::layout();
}

void
SI_Chooser::relayoutTop()
{
    if (myChooser)
        myChooser->relayoutTop();
    else
        UI_Container::relayoutTop();
}

void
SI_Chooser::setLayoutValidUp(bool on)
{
    UI_Feel::setLayoutValid(on);
}

void
SI_Chooser::setQuery(UI_ChooserQuery *query)
{
    if (myChooser)
        myChooser->setQuery(query);
}

UI_ScrollValue *
SI_Chooser::getHorizontalValue() const
{
    return myChooser ? myChooser->getHorizontalScroll() : nullptr;
}

UI_ScrollValue *
SI_Chooser::getVerticalValue() const
{
    return myChooser ? myChooser->getVerticalScroll() : nullptr;
}

void
SI_Chooser::makeItemVisible(int row)
{
    if (myChooser)
        myChooser->makeRowVisible(row);
}

void
SI_Chooser::setStretchLastColumn(bool on)
{
    if (myChooser)
        myChooser->setStretchLastColumn(on);
}

void
SI_Chooser::scrollToStart()
{
    for (UI_ScrollValue *value : {getHorizontalValue(), getVerticalValue()})
        if (value)
        {
            value->setFloat(0.0f);
            value->changed(nullptr, UI_VALUE_CHANGED);
        }
    // Only this container's own flag is cleared here; layout() then marks the chooser in turn.
    UI_Feel::setLayoutValid(false);
    requestLayout();
}
