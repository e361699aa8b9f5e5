#ifndef LO_Text_h
#define LO_Text_h

#include "LO_Look.h"
#include "UT_CharString.h"

// A justified string inside the bevel: the base of every look that shows
// text. The justification is the render's text alignment (code / 3: the
// block centred, at the bottom or at the top; code % 3: each line left,
// centred or right). A plain look draws its text once in the foreground
// colour and lets the clip cut it; otherwise a text wider than its area
// is word-wrapped, and a disabled look draws a copy in the dark shade one
// pixel right and down under it. Margins are kept on every side of the
// text, inside the bevel.
class LO_Text : public LO_Look
{
public:
    LO_Text(const char *text, LO_Attributes *attributes, int horizontalMargin,
            int verticalMargin, int justification, unsigned kind);
    ~LO_Text() override;

    // The size computeSize gives for getText.
    void getNaturalSize(int &width, int &height) override;
    // Background, the text (data, else getText) inside the bevel with the
    // margins, then the bevel over the whole rectangle.
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // The string to draw; null when there is none.
    virtual const char *getText() const;
    // The size the text needs with margins and bevel borders; null and
    // empty texts are one line high and 0 wide.
    virtual void computeSize(int &width, int &height, const char *text);

    // Null empties it.
    void setText(const char *text);
    void setJustification(int code) { myJustification = code; }
    int getJustification() const { return myJustification; }
    void setMargins(int horizontal, int vertical)
    {
        myHorizontalMargin = horizontal;
        myVerticalMargin = vertical;
    }
    void getMargins(int &horizontal, int &vertical) const
    {
        horizontal = myHorizontalMargin;
        vertical = myVerticalMargin;
    }
    // The width limit of the natural size; below 0 the default screen's.
    void setWrapWidth(int pixels) { myWrapWidth = pixels; }
    int getWrapWidth() const { return myWrapWidth; }
    void setPlain(bool plain) { myPlain = plain; }
    bool isPlain() const { return myPlain; }

    // Draws a string into the rectangle, inside the margins when asked,
    // clipped to it; null, empty and no room draw nothing. Shared by the
    // text looks of every module.
    void draw(RE_Render *r, const char *text, int x, int y, int width, int height,
              bool applyMargins);
    // The text's wrapped size plus twice the margins.
    void measureText(int &width, int &height, const char *text) const;
    // The rectangle inside the bevel and the margins; sizes are at least 0.
    void getTextArea(int x, int y, int width, int height, int &ax, int &ay, int &awidth,
                     int &aheight) const;

protected:
    // The background with the selected state left out, as the looks whose
    // selection shows elsewhere fill it.
    void fillUnselected(RE_Render *r, int x, int y, int width, int height);

private:
    UT_CharString myText;
    int myJustification;
    bool myPlain = true;
    int myWrapWidth = -1;
    int myHorizontalMargin;
    int myVerticalMargin;
};

#endif
