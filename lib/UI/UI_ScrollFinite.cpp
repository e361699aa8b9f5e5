/*
 * Derives the range, proportion and steps of the scroll values from the contents' bounds and the
 * area's size. layout() lets the base class arrange the children first, because the bounds come
 * from their geometry. A value change repeats the work, since a new scale alters the scaled
 * bounds.
 */
#include "UI_ScrollFinite.h"

#include "UI_Event.h"
#include "UI_ScrollValue.h"

#include <cmath>
#include <cstdlib>

const MSG_Handlers<UI_ScrollFinite> UI_ScrollFinite::theHandlers = {
    MSG_Handlers<UI_ScrollFinite>::onThenBase<&UI_ScrollFinite::onValueChange>(
        UI_Event::getTable(), UI_Event::VALUE_CHANGE),
};

UI_ScrollFinite::UI_ScrollFinite(UI_Layout *layout, LO_Look *look, int width, int height)
    : UI_ScrollInfinite(layout, look, width, height)
{
}

UI_ScrollFinite::~UI_ScrollFinite() = default;

MSG_Message *
UI_ScrollFinite::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_ScrollInfinite::handleMessage(msg); });
}

void
UI_ScrollFinite::onValueChange(const UI_Event &)
{
    updateScrollRanges();
}

void
UI_ScrollFinite::layout()
{
    if (isLayoutValid())
        return;
    UI_ScrollInfinite::layout();
    updateScrollRanges();
}

UI_ScrollValue *
UI_ScrollFinite::getScrollRangeX() const
{
    return dynamic_cast<UI_ScrollValue *>(getScrollX());
}

UI_ScrollValue *
UI_ScrollFinite::getScrollRangeY() const
{
    return dynamic_cast<UI_ScrollValue *>(getScrollY());
}

void
UI_ScrollFinite::updateScrollRanges()
{
    int xmin, xmax, ymin, ymax;
    getContentsBounds(xmin, xmax, ymin, ymax);
    updateAxis(getScrollRangeX(), getRequestedWidth(), getScaleX(), xmin, xmax);
    updateAxis(getScrollRangeY(), getRequestedHeight(), getScaleY(), ymin, ymax);
}

void
UI_ScrollFinite::updateAxis(UI_ScrollValue *value, int extent, UI_Value *scale, int min,
                            int max)
{
    if (!value || extent == 0)
        return;
    if (scale)
    {
        // The bounds are unscaled while the scroll value counts scaled pixels, so both ends are
        // scaled and rounded to the nearest.
        float s = scale->getFloat();
        min = int(std::floor(float(min) * s + 0.5f));
        max = int(std::floor(float(max) * s + 0.5f));
    }
    int c = std::abs(max - min);
    float fraction = 1.0f;
    float end = float(min);
    // Contents from 0 to 1000 in an area of 200 give a fraction of 0.2 and a last offset of 800.
    // Smaller contents leave a range of one point and a fraction of 1.
    if (c >= extent && c > 0)
    {
        fraction = float(extent) / float(c);
        end = float(min + c - extent);
    }
    float low = 0.0f, high = 0.0f;
    value->getRange(low, high);
    // changed() below may lead back here through onValueChange(); finding nothing new ends the
    // round.
    if (low == float(min) && high == end && value->getProportion() == fraction)
        return;
    value->setRange(float(min), end);
    value->rangeChanged(this);
    value->setProportion(fraction, this);
    value->setSteps(float(extent) / 10.0f, float(extent));
    value->changed(this, UI_VALUE_CHANGED);
    invalidatePlacement();
}
