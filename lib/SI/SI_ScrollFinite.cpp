/*
 * Wraps a feel with optional scroll bars and hands the arrangement to a dedicated layout object.
 * Both constructors end in build, which prepares the contents, gives the scroll values to the area
 * and installs the layout. That layout is also the record of the bars, corner and values: the
 * getters and the destructor look them up there, as this class has no fields for them. Home,
 * centre and centroid actions are passed to the wrapped area when there is one.
 */
#include "SI_ScrollFinite.h"

#include "SI_Looks.h"
#include "SI_ScrollBar.h"
#include "UI_Action.h"
#include "UI_LayoutVertical.h"
#include "UI_ScrollFinite.h"
#include "UI_ScrollValue.h"
#include "si_LayoutScrollFinite.h"

namespace {

// The replacement area gets a null look here; build then gives it the panel look.
UI_Feel *
contentsOrArea(UI_Feel *contents)
{
    if (contents)
        return contents;
    return new UI_ScrollFinite(new UI_LayoutVertical(UI_Layout::LEFT, 0, 0, 0, false), nullptr,
                               0, 0);
}

// A scroll value before the scrolled feel sets its own: the whole range
// 0 to 1, all of it visible.
UI_ScrollValue *
makeScrollValue()
{
    return new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f);
}

} // namespace

const MSG_Handlers<SI_ScrollFinite> SI_ScrollFinite::theHandlers = {
    MSG_Handlers<SI_ScrollFinite>::on<&SI_ScrollFinite::onGoHome>(UI_Action::getTable(),
                                                                  UI_Action::GO_HOME),
    MSG_Handlers<SI_ScrollFinite>::on<&SI_ScrollFinite::onGoCenter>(UI_Action::getTable(),
                                                                    UI_Action::GO_CENTER),
    MSG_Handlers<SI_ScrollFinite>::on<&SI_ScrollFinite::onGoCentroid>(UI_Action::getTable(),
                                                                      UI_Action::GO_CENTROID),
};

SI_ScrollFinite::SI_ScrollFinite(UI_Feel *contents, bool horizontalBar, bool verticalBar,
                                 int width, int height, bool verticalBarLeft)
    : UI_Proxy(contentsOrArea(contents), nullptr, SI_Looks::lookOf(SI_Looks::PANEL), width, height)
{
    // A direction without a bar gets no scroll value either, so the area is not scrolled that way.
    // A corner is made when both bars exist, since a single bar has no meeting point to fill.
    UI_Value *h = horizontalBar ? makeScrollValue() : nullptr;
    UI_Value *v = verticalBar ? makeScrollValue() : nullptr;
    UI_Feel *hb = horizontalBar ? new SI_ScrollBar(false) : nullptr;
    UI_Feel *vb = verticalBar ? new SI_ScrollBar(true) : nullptr;
    UI_Feel *corner = hb && vb ? new UI_Feel(SI_Looks::lookOf(SI_Looks::PANEL), 0, 0) : nullptr;
    build(hb, vb, corner, h, v, verticalBarLeft);
}

SI_ScrollFinite::SI_ScrollFinite(UI_Feel *contents, UI_Feel *horizontalBar,
                                 UI_Feel *verticalBar, UI_Feel *corner,
                                 UI_Value *horizontalValue, UI_Value *verticalValue,
                                 bool verticalBarLeft)
    : UI_Proxy(contents, nullptr, nullptr, 0, 0)
{
    // The bar and the area must share one value for dragging to move the contents. A value given
    // without a bar still reaches the area and the layout through build, and is still deleted by
    // the destructor.
    if (horizontalBar)
        horizontalBar->setValue(horizontalValue);
    if (verticalBar)
        verticalBar->setValue(verticalValue);
    build(horizontalBar, verticalBar, corner, horizontalValue, verticalValue, verticalBarLeft);
}

void
SI_ScrollFinite::build(UI_Feel *horizontalBar, UI_Feel *verticalBar, UI_Feel *corner,
                       UI_Value *horizontalValue, UI_Value *verticalValue,
                       bool verticalBarLeft)
{
    UI_Feel *contents = UI_Proxy::getChild();
    if (contents)
    {
        // The contents have to stretch in both directions to take up the room the bars leave.
        contents->setStretchHorizontal(true);
        contents->setStretchVertical(true);
        if (!contents->getLook())
            contents->setLook(SI_Looks::lookOf(SI_Looks::PANEL));
    }
    // Contents of another kind have no scroll values to set; the layout still receives the values
    // and the bars.
    if (UI_ScrollFinite *area = getScrollArea())
    {
        area->setScrollX(horizontalValue);
        area->setScrollY(verticalValue);
    }
    // The area's own layout: the proxy's layout slot would reach the
    // contents.
    UI_Container::setLayout(new si_LayoutScrollFinite(
        contents, horizontalBar, verticalBar, corner, horizontalValue, verticalValue,
        verticalBarLeft ? SI_LayoutDualScroll::VERTICAL_LEFT
                        : SI_LayoutDualScroll::VERTICAL_RIGHT));
}

SI_ScrollFinite::~SI_ScrollFinite()
{
    // The layout is the only place that lists these objects, so they are copied out before it is
    // removed.
    UI_Feel *parts[3] = {nullptr, nullptr, nullptr};
    UI_Value *values[2] = {nullptr, nullptr};
    if (auto *layout = dynamic_cast<SI_LayoutDualScroll *>(UI_Container::getLayout()))
    {
        parts[0] = layout->getHorizontalBar();
        parts[1] = layout->getVerticalBar();
        parts[2] = layout->getCorner();
        values[0] = layout->getHorizontalValue();
        values[1] = layout->getVerticalValue();
    }
    UI_Container::setLayout(nullptr);
    if (UI_ScrollFinite *area = getScrollArea())
    {
        // The area still exists at this point and must let go of the values before they are
        // deleted below.
        area->setScrollX(nullptr);
        area->setScrollY(nullptr);
    }
    // A shown part leaves the child list as it goes; a hidden one is no
    // child at all. Either way each is deleted here, once.
    for (UI_Feel *part : parts)
        delete part;
    // The values go after the bars because an SI_ScrollBar calls into its scroll value while being
    // destroyed, to remove its interest. They also have to go singly: a caller may have passed one
    // value for both directions, in which case the second delete is skipped.
    delete values[0];
    if (values[1] != values[0])
        delete values[1];
}

MSG_Message *
SI_ScrollFinite::handleMessage(MSG_Message *msg)
{
    // The lambda is the fallback for messages that the table does not take, including those whose
    // handler returned false.
    return theHandlers.handle(*this, msg, [&] { return UI_Container::handleMessage(msg); });
}

// Contents that are not a bounded scroll area leave the moves to the
// container.
bool
SI_ScrollFinite::onGoHome(const UI_Action &)
{
    UI_ScrollFinite *area = getScrollArea();
    if (area)
        area->goHome(true);
    // True marks the action as handled; false passes it on to the container.
    return area != nullptr;
}

bool
SI_ScrollFinite::onGoCenter(const UI_Action &)
{
    UI_ScrollFinite *area = getScrollArea();
    if (area)
        area->goCenter();
    return area != nullptr;
}

bool
SI_ScrollFinite::onGoCentroid(const UI_Action &)
{
    UI_ScrollFinite *area = getScrollArea();
    if (area)
        area->goCentroid();
    return area != nullptr;
}

void
SI_ScrollFinite::setLayoutValidUp(bool on)
{
    // Calls the setter of UI_Feel by name, so the mark is set on this feel and is not sent further
    // up from here.
    UI_Feel::setLayoutValid(on);
}

UI_ScrollFinite *
SI_ScrollFinite::getScrollArea() const
{
    // The cast is repeated on each call, so the answer follows whatever child the proxy currently
    // holds.
    return dynamic_cast<UI_ScrollFinite *>(UI_Proxy::getChild());
}

UI_Feel *
SI_ScrollFinite::getHorizontalBar() const
{
    // Without the expected layout there is no bar to report, so the result is null, as it is for a
    // bar that was left out.
    auto *layout = dynamic_cast<si_LayoutScrollFinite *>(UI_Container::getLayout());
    return layout ? layout->getHorizontalBar() : nullptr;
}

UI_Feel *
SI_ScrollFinite::getVerticalBar() const
{
    auto *layout = dynamic_cast<si_LayoutScrollFinite *>(UI_Container::getLayout());
    return layout ? layout->getVerticalBar() : nullptr;
}

UI_Feel *
SI_ScrollFinite::getCorner() const
{
    auto *layout = dynamic_cast<si_LayoutScrollFinite *>(UI_Container::getLayout());
    return layout ? layout->getCorner() : nullptr;
}
