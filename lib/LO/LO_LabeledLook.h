#ifndef LO_LabeledLook_h
#define LO_LabeledLook_h

#include "LO_Text.h"

// A text beside an inner look (usually an icon). The placement code
// (LO_Placement) puts the inner look in the interior, below the text for
// codes 3 to 5, and leaves the rest to the text. The inner look is owned
// unless it is a shared look.
class LO_LabeledLook : public LO_Text
{
public:
    LO_LabeledLook(const char *text, LO_Look *inner, LO_Attributes *attributes,
                   int justification, int placement, unsigned kind);
    ~LO_LabeledLook() override;

    // The inner look gets this look's state; the selected state does not
    // change the background.
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
    // The text's size and the inner look's, side by side for placements 0
    // and 2, stacked for the others; an empty text counts nothing.
    void computeSize(int &width, int &height, const char *text) override;

    // The previous inner look is handed back to the caller, not deleted.
    void setLook(LO_Look *look) { myInner = look; }
    LO_Look *getLook() const { return myInner; }
    void setPlacement(int code) { myPlacement = code; }
    int getPlacement() const { return myPlacement; }
    // Sizes above 0 replace the inner look's natural width or height.
    void setLookSize(int width, int height)
    {
        myInnerWidth = width;
        myInnerHeight = height;
    }

private:
    // The inner look's natural size with the forced sizes applied.
    void innerSize(int &width, int &height);
    // While the stored text is empty the text takes no room.
    bool hasStoredText() const;
    [[noreturn]] void badPlacement() const;

    LO_Look *myInner;
    int myPlacement;
    int myInnerWidth = 0;
    int myInnerHeight = 0;
};

#endif
