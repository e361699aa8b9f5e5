/*
 * Computes sizes and rectangles for a framed icon and label, and keeps the widths of grouped
 * buttons equal. It holds no state: callers pass in their looks and their group value, and
 * measuring and placing must treat the arrangement number alike.
 */
#include "SI_InsetLayout.h"

#include "LO_Look.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>

namespace {

// A missing look measures 0 by 0, so the sums need no special case for it.
void
sizeOf(LO_Look *look, int &width, int &height)
{
    width = height = 0;
    if (look)
        look->getNaturalSize(width, height);
}

} // namespace

void
SI_InsetLayout::naturalSize(LO_Look *frame, LO_Look *icon, LO_Look *label, int arrangement,
                            int labelWidth, int &width, int &height)
{
    int left = 0, bottom = 0, right = 0, top = 0;
    if (frame)
        frame->getBorders(left, bottom, right, top);
    width = left + right;
    height = top + bottom;
    int iconW, iconH, labelW, labelH;
    sizeOf(icon, iconW, iconH);
    sizeOf(label, labelW, labelH);
    if (labelWidth)
        labelW = labelWidth;
    // With borders of 2, a 16 x 16 icon and a 40 x 12 label, arrangement 0 gives 60 x 20 and
    // arrangement 1 gives 44 x 32. Any other number leaves just the borders, without the label.
    if (arrangement == 0)
    {
        width += labelW + iconW;
        height += std::max(labelH, iconH);
    }
    else if (arrangement == 1 || arrangement == 2)
    {
        width += std::max(labelW, iconW);
        height += labelH + iconH;
    }
}

bool
SI_InsetLayout::placeIcon(LO_Look *icon, int arrangement, int &x, int &y, int &w, int &h,
                          int &iconX, int &iconY, int &iconW, int &iconH)
{
    // The icon outputs stay unset on this path, so callers may read them only after true.
    if (!icon || arrangement < 0 || arrangement > 2)
        return false;
    int naturalW, naturalH;
    sizeOf(icon, naturalW, naturalH);
    if (arrangement == 0)
    {
        iconX = x, iconY = y, iconW = naturalW, iconH = h;
        x += naturalW;
        w -= naturalW;
    }
    else if (arrangement == 1)
    {
        iconX = x, iconY = y, iconW = w, iconH = naturalH;
        y += naturalH;
        h -= naturalH;
    }
    else
    {
        iconX = x, iconY = y + h - naturalH, iconW = w, iconH = naturalH;
        h -= naturalH;
    }
    return true;
}

void
SI_InsetLayout::deleteOwned(LO_Look *&look)
{
    if (look && !look->hasKindFlag(LO_Look::KIND_SHARED))
        delete look;
    look = nullptr;
}

void
SI_InsetLayout::raiseWidthGroup(UI_Value *group, UI_Object *source, int width)
{
    if (group && group->getInt() < width)
    {
        // Set before the announcement, so that listeners read the new width.
        group->setInt(width);
        group->changed(source, UI_VALUE_CHANGED);
    }
}

void
SI_InsetLayout::applyWidthGroup(UI_Value *group, UI_Object *source, int &width)
{
    // A group at 60 widens a width of 50 to 60, while a width of 75 raises the group to 75.
    // Without a group the width stays as it is.
    if (group && group->getInt() >= width)
        width = group->getInt();
    else
        raiseWidthGroup(group, source, width);
}
