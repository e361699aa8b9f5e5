#ifndef WS_UnderlayLook_h
#define WS_UnderlayLook_h

#include "LO_Text.h"
#include "UT_Color.h"
#include "WS_Geometry.h"

#include <vector>

// The look of underlays and of the band of a new one: the interior filled
// in the underlay's palette colour, on a selected underlay twelve resize
// handles (an L at each corner and a bar at the middle of each edge, only
// when the interior is at least 76 x 76 pixels), the text wrapped in the
// interior, then the frame. One look is shared by every underlay; each
// sets its colour and state before it draws.
class WS_UnderlayLook : public LO_Text
{
public:
    explicit WS_UnderlayLook(LO_Attributes *attributes);
    ~WS_UnderlayLook() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    void setColor(const UT_Color &color) { myColor = color; }
    const UT_Color &getColor() const { return myColor; }
    // The fill colour brightened once, and once more unless pressed: the
    // colour of the text, the selection outline and the handles.
    UT_Color getTextColor() const;

    // A colour moved a third of the way towards white.
    static UT_Color brighten(const UT_Color &color);
    // The smallest interior, along both axes, that shows handles.
    static constexpr int HANDLE_MIN_SIZE = 76;
    // The handle bars of an interior rectangle; none below the minimum.
    static std::vector<WS_Geometry::Rect> handleBars(int x, int y, int width, int height);

private:
    UT_Color myColor{UT_Color::RGB, 0.0f, 0.0f, 0.0f};
};

#endif
