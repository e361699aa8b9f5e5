/*
 * Builds an unbounded scroll area from a set of flags, connecting the wrapped content and the jog
 * sliders through shared value objects. The constructor first reduces the flags to a usable
 * combination, then makes the values, the sliders and the centre button, and attaches the content
 * last. A slider and the content hold the same scroll and scale values, which is how moving one
 * moves the other. The values are not stored in fields: the destructor asks the content for them,
 * so it must do that before deleting the content. Layout reserves a left column and a bottom row
 * for the sliders and gives the content the remainder.
 */
#include "SI_ScrollInfinite.h"

#include "CMD_Manager.h"
#include "LO_Look.h"
#include "OS_Printf.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "SI_SliderInfinite.h"
#include "UI_Action.h"
#include "UI_Button.h"
#include "UI_LayoutVertical.h"
#include "UI_ScrollInfinite.h"
#include "UI_ScrollValue.h"

#include <algorithm>

namespace {

UI_Value *
makeScale()
{
    auto *scale = new UI_ScrollValue(0.01f, 0.1f, 0.25f, 1.0f);
    // Scaling starts at 1, which leaves the content at its own size.
    scale->setFloat(1.0f);
    return scale;
}

// A jog slider needs its partner: one alone has no corner to share with
// the other, so it is dropped with a warning, given once.
int
checkSliders(int flags)
{
    // A slider also needs its scroll flag. Flags 0x0033 pass unchanged, 0x0011 becomes 0x0001 for
    // want of the partner, and 0x0031 becomes 0x0001 as well because SCROLL_Y is missing. Scroll
    // and scale flags survive in all cases.
    int sliders = flags & (SI_ScrollInfinite::SLIDER_X | SI_ScrollInfinite::SLIDER_Y);
    bool both = (flags & SI_ScrollInfinite::SLIDER_X) && (flags & SI_ScrollInfinite::SCROLL_X)
                && (flags & SI_ScrollInfinite::SLIDER_Y) && (flags & SI_ScrollInfinite::SCROLL_Y);
    if (!sliders || both)
        return flags;
    static bool warned = false;
    if (!warned)
    {
        OSerrorPrintf("Warning: a scroll area takes both jog sliders or neither; "
                      "the single one is left out\n");
        warned = true;
    }
    return flags & ~(SI_ScrollInfinite::SLIDER_X | SI_ScrollInfinite::SLIDER_Y);
}

} // namespace

const MSG_Handlers<SI_ScrollInfinite> SI_ScrollInfinite::theHandlers = {
    MSG_Handlers<SI_ScrollInfinite>::on<&SI_ScrollInfinite::onGoHome>(UI_Action::getTable(),
                                                                      UI_Action::GO_HOME),
    MSG_Handlers<SI_ScrollInfinite>::on<&SI_ScrollInfinite::onGoCenter>(UI_Action::getTable(),
                                                                        UI_Action::GO_CENTER),
    MSG_Handlers<SI_ScrollInfinite>::on<&SI_ScrollInfinite::onGoCentroid>(
        UI_Action::getTable(), UI_Action::GO_CENTROID),
};

SI_ScrollInfinite::SI_ScrollInfinite(UI_ScrollInfinite *content, int flags,
                                     LO_Look *horizontalLook, LO_Look *verticalLook)
    : UI_Proxy(nullptr, nullptr, SI_Looks::get() ? SI_Looks::get()->getLook(1) : nullptr, 0, 0),
      myContent(content), myFlags(checkSliders(flags))
{
    if (!myContent)
        myContent = new UI_ScrollInfinite(new UI_LayoutVertical(2, 0, 0, 0, false), nullptr, 0, 0);
    // After checkSliders either both slider flags are set or neither is, so this one test also
    // decides whether there is a corner for the button.
    bool sliders = myFlags & (SLIDER_X | SLIDER_Y);
    if (sliders)
    {
        myCenter = new SI_IconButton("Scroll/Center", nullptr, UI_Button::PUSH, 8, 0, 0, 0, 0);
        myCenter->setHelpTag("scrollinfinite.center");
        // Without a command manager the button is still made, but has no command attached here.
        if (CMD_Manager *commands = CMD_Manager::get())
            myCenter->setCommand(commands->findCommand("Movement", "Go Center"));
        // Added through UI_Container by name, because the proxy's own addChild would put the
        // button into the wrapped area.
        UI_Container::addChild(myCenter);
    }
    UI_Value *scrollX = (myFlags & SCROLL_X) ? new UI_Value(0.0f) : nullptr;
    UI_Value *scrollY = (myFlags & SCROLL_Y) ? new UI_Value(0.0f) : nullptr;
    UI_Value *scaleX = (myFlags & SCALE_X) ? makeScale() : nullptr;
    UI_Value *scaleY = nullptr;
    // With UNIFORM_SCALE both directions share one object, so scaling one scales the other. If
    // SCALE_X is not set there is nothing to share and the vertical direction gets its own value.
    if (myFlags & SCALE_Y)
        scaleY = (myFlags & UNIFORM_SCALE) && scaleX ? scaleX : makeScale();
    auto makeSlider = [&](bool vertical, UI_Value *scroll, UI_Value *scale, LO_Look *look) {
        auto *slider = new SI_SliderInfinite(vertical, scroll, scale, look);
        slider->setValue(scroll);
        slider->setScaleValue(scale);
        slider->setHelpTag(scale ? "sliderinfinite.scrollandscale" : "sliderinfinite.scroll");
        UI_Container::addChild(slider);
        return slider;
    };
    // A look handed in goes to the slider when one is made. Otherwise nobody would take it, so it
    // is deleted here unless it is marked as shared.
    if (scrollX && (myFlags & SLIDER_X))
        myHorizontal = makeSlider(false, scrollX, scaleX, horizontalLook);
    else if (horizontalLook && !horizontalLook->hasKindFlag(LO_Look::KIND_SHARED))
        delete horizontalLook;
    if (scrollY && (myFlags & SLIDER_Y))
        myVertical = makeSlider(true, scrollY, scaleY, verticalLook);
    else if (verticalLook && !verticalLook->hasKindFlag(LO_Look::KIND_SHARED))
        delete verticalLook;
    myContent->setScrollX(scrollX);
    myContent->setScrollY(scrollY);
    myContent->setScaleX(scaleX);
    myContent->setScaleY(scaleY);
    myContent->setStretchHorizontal(true);
    myContent->setStretchVertical(true);
    setChild(myContent, true);
}

SI_ScrollInfinite::~SI_ScrollInfinite()
{
    // Collected first, since the content is the only way to reach them once the constructor has
    // finished.
    UI_Value *values[4] = {myContent->getScrollX(), myContent->getScrollY(),
                           myContent->getScaleX(), myContent->getScaleY()};
    // A uniform scale appears in both slots and must be deleted once. Two missing scales are both
    // null and also match, which does no harm.
    if (values[3] == values[2])
        values[3] = nullptr;
    // The content is detached before it is deleted, so the proxy is not left with a pointer to it.
    // The sliders and the button follow, and the values go last because content and sliders refer
    // to them until then.
    setChild(nullptr, false);
    delete myContent;
    UI_Container::removeAllChildren();
    for (UI_Value *value : values)
        delete value;
}

MSG_Message *
SI_ScrollInfinite::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Container::handleMessage(msg); });
}

void
SI_ScrollInfinite::onGoHome(const UI_Action &)
{
    myContent->goHome(true);
}

void
SI_ScrollInfinite::onGoCenter(const UI_Action &)
{
    myContent->goCenter();
}

void
SI_ScrollInfinite::onGoCentroid(const UI_Action &)
{
    myContent->goCentroid();
}

void
SI_ScrollInfinite::layout()
{
    // A change inside the content can leave this area valid. The content is then laid out again
    // within its present geometry and the sliders stay where they are.
    if (isLayoutValid())
    {
        if (!myContent->isLayoutValid())
            myContent->layout();
        return;
    }
    bool previous = beginLayout();
    for (UI_Feel *child : getChildren())
    {
        // A null entry ends the walk over the children.
        if (!child)
            break;
        // Stretching directions give up their earlier size, as the geometry set below decides it
        // anew; the other directions keep what was requested.
        if (child->isStretchHorizontal() || child->isStretchVertical())
            child->setSize(child->isStretchHorizontal() ? 0 : child->getRequestedWidth(),
                           child->isStretchVertical() ? 0 : child->getRequestedHeight());
        child->layout();
    }
    if (getRequestedWidth() <= 0 || getRequestedHeight() <= 0)
        setNaturalSize();
    int left = 0, bottom = 0, right = 0, top = 0;
    getLookBorders(left, bottom, right, top);
    // vw is the width of the left column and hh the height of the bottom row; w and h just take
    // the measurements that are not needed.
    int vw = 0, hh = 0, w = 0, h = 0;
    if (myVertical)
        myVertical->getNaturalSize(vw, h);
    if (myHorizontal)
        myHorizontal->getNaturalSize(w, hh);
    if (myCenter)
    {
        myCenter->getNaturalSize(w, h);
        // The column and the row must be large enough for the button as well as for the sliders,
        // since it sits where they cross.
        vw = std::max(vw, w);
        hh = std::max(hh, h);
    }
    int width = getRequestedWidth(), height = getRequestedHeight();
    // For 400 by 300 without borders and with vw and hh both 20, the content gets 380 by 280 at
    // (20, 0). The vertical slider stands at (0, 0) with height 280, the horizontal one at (20,
    // 280) with width 380, and the button fills the 20 by 20 corner at (0, 280). Without sliders
    // vw and hh are 0 and the content takes everything inside the borders.
    int innerWidth = width - vw - left - right;
    int innerHeight = height - hh - top - bottom;
    if (myCenter)
        myCenter->setGeometry(left, height - hh - bottom, vw, hh);
    if (myHorizontal)
        myHorizontal->setGeometry(left + vw, top + innerHeight, innerWidth, hh);
    if (myVertical)
        myVertical->setGeometry(left, top, vw, innerHeight);
    myContent->setGeometry(left + vw, top, innerWidth, innerHeight);
    for (UI_Feel *child : getChildren())
    {
        if (!child)
            break;
        // Children that are still valid after getting their geometry need no second pass.
        if (!child->isLayoutValid())
            child->layout();
    }
    endLayout(previous);
}

void
SI_ScrollInfinite::getNaturalSize(int &width, int &height)
{
    int cw = 0, ch = 0, sw = 0, sh = 0;
    // Testing one slider is enough, as they are made in pairs. Without them the extra sizes stay 0
    // and the result is the content's own size.
    if (myVertical)
    {
        if (myCenter)
            myCenter->getNaturalSize(cw, ch);
        if (myHorizontal)
            myHorizontal->getNaturalSize(sw, sh);
    }
    int w = 0, h = 0;
    myContent->getNaturalSize(w, h);
    // Content of 300 by 200, a button of 20 by 20 and a horizontal slider of 100 by 20 give 320 by
    // 220.
    width = std::max(w, sw) + cw;
    height = std::max(h, ch) + sh;
}

void
SI_ScrollInfinite::setTicksMajorX(int pixels)
{
    // Without sliders the tick spacing is dropped, not remembered; the same holds for the three
    // setters below.
    if (myHorizontal)
        myHorizontal->setMajorTicks(pixels);
}

void
SI_ScrollInfinite::setTicksMinorX(int pixels)
{
    if (myHorizontal)
        myHorizontal->setMinorTicks(pixels);
}

void
SI_ScrollInfinite::setTicksMajorY(int pixels)
{
    if (myVertical)
        myVertical->setMajorTicks(pixels);
}

void
SI_ScrollInfinite::setTicksMinorY(int pixels)
{
    if (myVertical)
        myVertical->setMinorTicks(pixels);
}
