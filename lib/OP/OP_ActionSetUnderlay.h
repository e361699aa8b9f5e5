#ifndef OP_ActionSetUnderlay_h
#define OP_ActionSetUnderlay_h

#include "OP_ActionTarget.h"
#include "UT_CharString.h"

// "setunderlay": changes the display settings of one underlay of the
// network, named by its address. Each setting is optional; a flag says
// whether it was given, and only the given ones are written, as an option
// word followed by its values:
//     op_action setunderlay 12 wh 640 480 color_index 3
class OP_ActionSetUnderlay : public OP_ActionTarget
{
public:
    // Address 0, every value 0 or empty and not given.
    explicit OP_ActionSetUnderlay(int code);
    OP_ActionSetUnderlay(const MSG_Address &sender, int code, const MSG_Address &node);
    ~OP_ActionSetUnderlay() override;

    // The keyword, the address, then " text {text} ", " xy x y",
    // " wh width height" and " color_index index" for those given.
    void saveToString(UT_CharString &out) const override;
    // The keyword, an address that resolves, then options ("text", "xy",
    // "wh", "color_index") with their values; the first bad option fails.
    bool loadFromString(const MSG_WordList &words) override;

    // The setters mark their values as given.
    const UT_CharString &getText() const { return myText; }
    void setText(const char *text) { myText = text; myHasText = true; }
    bool hasText() const { return myHasText; }
    float getWidth() const { return myWidth; }
    float getHeight() const { return myHeight; }
    void setSize(float width, float height);
    bool hasSize() const { return myHasSize; }
    float getXOffset() const { return myXOffset; }
    float getYOffset() const { return myYOffset; }
    void setOffset(float x, float y);
    bool hasOffset() const { return myHasOffset; }
    unsigned getColorIndex() const { return myColorIndex; }
    void setColorIndex(unsigned index) { myColorIndex = index; myHasColorIndex = true; }
    bool hasColorIndex() const { return myHasColorIndex; }

private:
    UT_CharString myText;
    float myWidth = 0.0f;
    float myHeight = 0.0f;
    float myXOffset = 0.0f;
    float myYOffset = 0.0f;
    unsigned myColorIndex = 0;
    bool myHasText = false;
    bool myHasSize = false;
    bool myHasOffset = false;
    bool myHasColorIndex = false;
};

#endif
