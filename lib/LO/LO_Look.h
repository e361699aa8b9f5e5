#ifndef LO_Look_h
#define LO_Look_h

#include "UT_MemPool.h"

class LO_Attributes;
class RE_Font;
class RE_Render;

// How a feel is drawn: a theme attribute set (not owned), the feel's state
// copied in before each draw, and a kind word saying which parts the look
// draws. All pixel work goes through the current render style. The base of
// every look; looks come from "LO_MemPool".
class LO_Look
{
public:
    UT_POOL_ALLOCATION(UTgetLOPool())

    // State bits.
    enum
    {
        ENABLED = 0x01,
        SELECTED = 0x02,
        PRESSED = 0x04,
        LOCATED = 0x08,
        LOCATE_SENSITIVE = 0x10,
        PRESS_SENSITIVE = 0x20
    };
    // Kind bits.
    enum
    {
        KIND_FILL = 0x01,
        KIND_BEVEL = 0x02,
        KIND_STATE_COLORS = 0x04,       // selected and located change the colours
        KIND_BEVEL_WHEN_PRESSED = 0x08,
        KIND_FILL_WHEN_PRESSED = 0x10,
        KIND_PRESSED_COLORS = 0x20,
        KIND_SHARED = 0x80              // its holders never delete it
    };

    // Enabled only.
    LO_Look(LO_Attributes *attributes, unsigned kind);
    virtual ~LO_Look();

    LO_Look(const LO_Look &) = delete;
    LO_Look &operator=(const LO_Look &) = delete;

    virtual void getNaturalSize(int &width, int &height);
    // Background, then the bevel of the attributes' type. data is what the
    // look asks of its feel: null, or the feel's LO_CompositeSource for a
    // look that draws composites.
    virtual void draw(RE_Render *r, int x, int y, int width, int height, void *data);
    // Whether draw wants the container's LO_CompositeSource as its data.
    virtual bool drawsComposite() const { return false; }
    // The render's colour becomes the state-adjusted foreground or
    // background.
    virtual void setForegroundColor(RE_Render *r);
    virtual void setBackgroundColor(RE_Render *r);
    // The render's colour becomes a shade of the background, under the
    // classic style only.
    virtual void setLightColor(RE_Render *r);
    virtual void setDarkColor(RE_Render *r);
    virtual void setShadowColor(RE_Render *r);
    virtual void setInnerLightColor(RE_Render *r);
    virtual void setInnerDarkColor(RE_Render *r);
    virtual void setInnerShadowColor(RE_Render *r);

    LO_Attributes *getAttributes() const { return myAttributes; }
    void setAttributes(LO_Attributes *attributes) { myAttributes = attributes; }
    // Null, and bevel type 0, without attributes.
    RE_Font *getFont() const;
    int getBevelType() const;

    unsigned getKind() const { return myKind; }
    void setKind(unsigned kind) { myKind = kind; }
    void setKindFlag(unsigned mask, bool on) { myKind = on ? myKind | mask : myKind & ~mask; }
    bool hasKindFlag(unsigned mask) const { return (myKind & mask) != 0; }

    unsigned char getState() const { return myState; }
    bool isEnabled() const { return myState & ENABLED; }
    bool isSelected() const { return myState & SELECTED; }
    bool isPressed() const { return myState & PRESSED; }
    bool isLocated() const { return myState & LOCATED; }
    bool isLocateSensitive() const { return myState & LOCATE_SENSITIVE; }
    bool isPressSensitive() const { return myState & PRESS_SENSITIVE; }
    void setEnabled(bool on) { setBit(ENABLED, on); }
    void setSelected(bool on) { setBit(SELECTED, on); }
    void setPressed(bool on) { setBit(PRESSED, on); }
    void setLocated(bool on) { setBit(LOCATED, on); }
    void setLocateSensitive(bool on) { setBit(LOCATE_SENSITIVE, on); }
    void setPressSensitive(bool on) { setBit(PRESS_SENSITIVE, on); }
    // The feel's flags: pressed and located only while enabled, located
    // only for a kind whose colours follow the state.
    void setState(bool enabled, bool located, bool selected, bool pressed, bool locateSensitive,
                  bool pressSensitive);

    // The current style's borders of the bevel type; zeros without
    // attributes or style.
    void getBorders(int &left, int &bottom, int &right, int &top) const;
    // The rectangle inside the borders; a size that would be 0 or less is 0.
    void getInterior(int x, int y, int width, int height, int &ix, int &iy, int &iwidth,
                     int &iheight) const;

    void fillBackground(RE_Render *r, int x, int y, int width, int height);
    void drawBevel(RE_Render *r, int x, int y, int width, int height);
    void drawBevel(RE_Render *r, int bevelType, int x, int y, int width, int height);

    // n widest digits and a blank, or n widest digits and "+. ", in the
    // attributes' font; 0 without a font.
    int getDigitsWidth(int n) const;
    int getNumberWidth(int n) const;

protected:
    // The state as the colours see it.
    bool selectedShown() const { return hasKindFlag(KIND_STATE_COLORS) && isSelected(); }
    bool locatedShown() const { return hasKindFlag(KIND_STATE_COLORS) && isLocated(); }
    bool pressedShown() const { return hasKindFlag(KIND_PRESSED_COLORS) && isPressed(); }

private:
    void setBit(unsigned char bit, bool on) { myState = on ? myState | bit : myState & ~bit; }
    void setShade(RE_Render *r, int shade);

    LO_Attributes *myAttributes;
    unsigned myKind;
    unsigned char myState;
};

#endif
