/*
 * Maps a position on the strip to a colour and hands it out in two ways. A left drag copies it
 * into the one shared drag colour and starts a drag and drop with a swatch of it, while a pick
 * writes it straight into the target colour. Both go through rgbAt and hsvAt, which read the
 * current view, so panning changes the colour found at a position. The shared colour must have
 * been created before a drag can start.
 */
#include "SI_HSVColorPicker.h"

#include "LO_ColorSwatchColor.h"
#include "LO_HSVRectangle.h"
#include "RE_Event.h"
#include "UI_Color.h"
#include "UI_PopupWindow.h"
#include "UT_Color.h"

#include <algorithm>
#include <vector>

namespace {

UI_Color *theDragColor = nullptr;

// "EyeDropperFull" over a target that takes the colour, "EyeDropperFullND"
// elsewhere.
const int theAcceptCursor = 8;
const int theRejectCursor = 10;

} // namespace

SI_HSVColorPicker::SI_HSVColorPicker(int width, int height)
    : SI_PanRendered(new LO_HSVRectangle(attributeSet(0), 0x07), width, height)
{
    // Hue runs over 0 to 360 across the view; vertically -1 is black, 0 the full colour and 1
    // white.
    setView(0.0f, -1.0f, 360.0f, 2.0f);
}

SI_HSVColorPicker::~SI_HSVColorPicker() = default;

void
SI_HSVColorPicker::createDragColor()
{
    if (!theDragColor)
        theDragColor = new UI_Color();
}

void
SI_HSVColorPicker::destroyDragColor()
{
    delete theDragColor;
    theDragColor = nullptr;
}

UI_Color *
SI_HSVColorPicker::getDragColor()
{
    return theDragColor;
}

void
SI_HSVColorPicker::hsvAt(int x, int y, float &hue, float &saturation, float &value)
{
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int innerW = getPlacedWidth() - left - right;
    int innerH = getPlacedHeight() - top - bottom;
    const Rect &view = getView();
    // The first and last inner pixels hit the view's ends exactly, hence the size less one: with
    // 361 inner columns and the starting view, column 90 gives hue 90. A size of one pixel would
    // divide by zero and gives 0 instead.
    float fu = innerW - 1 != 0 ? float(x - left) / float(innerW - 1) : 0.0f;
    float fv = innerH - 1 != 0 ? float(innerH - 1 - (y - top)) / float(innerH - 1) : 0.0f;
    hue = view.x + view.w * fu;
    float m = view.y + view.h * fv;
    // The sign picks the half: m = -0.25 gives value 0.75 at saturation 1, m = 0.25 gives
    // saturation 0.75 at value 1.
    if (m < 0.0f)
    {
        saturation = 1.0f;
        value = std::max(0.0f, std::min(m + 1.0f, 1.0f));
    }
    else
    {
        value = 1.0f;
        saturation = std::max(0.0f, std::min(1.0f - m, 1.0f));
    }
}

void
SI_HSVColorPicker::rgbAt(int x, int y, float rgb[3])
{
    float h, s, v;
    hsvAt(x, y, h, s, v);
    UT_Color color(UT_Color::HSV, h, s, v);
    color.setType(UT_Color::RGB);
    color.getValue(rgb[0], rgb[1], rgb[2]);
}

void
SI_HSVColorPicker::leftDrag(RE_Event &event)
{
    // The press is cleared ahead of the null check, so the feel does not stay pressed when no drag
    // can start.
    setPressed(false);
    setLocated(false);
    refresh(UI_REFRESH_POSTED);
    if (!theDragColor)
        return;
    float rgb[3];
    rgbAt(event.getX(), event.getY(), rgb);
    std::vector<float> components(rgb, rgb + 3);
    theDragColor->setComponents(components);
    auto *swatch = new UI_PopupWindow(getScreen(), false, nullptr);
    swatch->setLook(new LO_ColorSwatchColor(components, attributeSet(6), 2, 2, 0x07));
    swatch->setSize(24, 24);
    beginDrag(event, theDragColor->getAddress(), nullptr, swatch, theAcceptCursor,
              theRejectCursor);
}

UI_Feel *
SI_HSVColorPicker::pickAccepts(const MSG_Address &data, RE_Event &event)
{
    if (UI_Color::lookup(data))
        return this;
    return SI_PanRendered::pickAccepts(data, event);
}

void
SI_HSVColorPicker::pickNotify(const MSG_Address &data, int, RE_Event &event)
{
    UI_Color *target = UI_Color::lookup(data);
    if (!target)
        return;
    int x = event.getX(), y = event.getY();
    // hsvAt expects positions of the feel, so the screen position is converted first.
    toLocal(x, y);
    float rgb[3];
    rgbAt(x, y, rgb);
    target->setComponents(std::vector<float>(rgb, rgb + 3));
}
