/*
 * Puts the timeline canvas, its ruler and the centre button together and ties them to one set of
 * values. The canvas's horizontal scroll value also becomes the ruler's value, and the state
 * receives both scroll values and the view scale, so all of them work on the same objects. The
 * destructor undoes these links before the scale is deleted.
 */
#include "TL_WorkArea.h"

#include "CMD_Manager.h"
#include "SI_IconButton.h"
#include "SI_ScrollBar.h"
#include "TL_State.h"
#include "TL_Timeline.h"
#include "TL_TimelineLook.h"
#include "UI_Button.h"
#include "UI_ScrollValue.h"
#include "UI_SliderInfinite.h"

namespace {

UI_SliderInfinite *
makeRuler(COPUI_Environment *environment, TL_State *state)
{
    return new UI_SliderInfinite(false, new TL_TimelineLook(environment, state, true), 0, 0);
}

SI_IconButton *
makeCenter()
{
    auto *button = new SI_IconButton("Scroll/Center", nullptr, UI_Button::PUSH, 8, 0, 0, 0, 0);
    button->setHelpTag("scrollinfinite.center");
    if (CMD_Manager *commands = CMD_Manager::get())
        button->setCommand(commands->findCommand("Movement", "Go Center"));
    return button;
}

} // namespace

TL_WorkArea::TL_WorkArea(COPUI_Environment *environment, TL_State *state)
    : SI_ScrollFinite(new TL_Timeline(environment, state), makeRuler(environment, state),
                      new SI_ScrollBar(true), makeCenter(), new UI_Value(0.0f),
                      new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f), false),
      myScale(new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f))
{
    TL_Timeline *canvas = getTimeline();
    UI_SliderInfinite *ruler = getRuler();
    // Sharing the value object itself keeps ruler and canvas at the same offset without any
    // copying between them.
    if (canvas && ruler)
        ruler->setValue(canvas->getScrollX());
    myScale->setFloat(1.0f);
    if (ruler)
    {
        ruler->setHelpTag("sliderinfinite.scrollandscale");
        ruler->setScaleValue(myScale);
    }
    if (state && canvas)
    {
        state->setViewOffsetXValue(canvas->getScrollX());
        state->setViewOffsetYValue(canvas->getScrollY());
        state->setViewScaleValue(myScale);
    }
}

TL_WorkArea::~TL_WorkArea()
{
    // The base class is destroyed only after this body, so the ruler is still there and must let
    // go of the scale first.
    if (UI_SliderInfinite *ruler = getRuler())
        ruler->setScaleValue(nullptr);
    // The canvas forgets a state that went before the work area.
    TL_Timeline *canvas = getTimeline();
    TL_State *state = canvas ? canvas->getState() : nullptr;
    // The state is cleared only while it still holds this work area's scale; values set since by
    // another owner are left in place.
    if (state && state->getViewScaleValue() == myScale)
    {
        state->setViewOffsetXValue(nullptr);
        state->setViewOffsetYValue(nullptr);
        state->setViewScaleValue(nullptr);
    }
    delete myScale;
    myScale = nullptr;
}

TL_Timeline *
TL_WorkArea::getTimeline() const
{
    return dynamic_cast<TL_Timeline *>(getScrollArea());
}

UI_SliderInfinite *
TL_WorkArea::getRuler() const
{
    return dynamic_cast<UI_SliderInfinite *>(getHorizontalBar());
}
