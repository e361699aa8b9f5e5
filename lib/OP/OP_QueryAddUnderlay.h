#ifndef OP_QueryAddUnderlay_h
#define OP_QueryAddUnderlay_h

#include "OP_Query.h"
#include "UT_CharString.h"

class OP_ReturnTarget;

// "addunderlay": asks a network to add an underlay. Each of the six values
// is optional and written only when present, in a fixed order; text may
// give them in any order:
//     op_query addunderlay  name {back plate}  xy 10 20 wh 640 480 color_index 2
class OP_QueryAddUnderlay : public OP_Query
{
public:
    // The reply: the address of the underlay made.
    using Reply = OP_ReturnTarget;

    // No value present.
    explicit OP_QueryAddUnderlay(int code);
    OP_QueryAddUnderlay(const MSG_Address &sender, int code);
    ~OP_QueryAddUnderlay() override;

    void saveToString(UT_CharString &out) const override;
    // Options from word 1 on; an option without its values, a value that
    // does not parse or a word that is no option refuses the text.
    bool loadFromString(const MSG_WordList &words) override;

    // Each setter marks its value present.
    const UT_CharString &getName() const { return myName; }
    void setName(const char *name);
    bool hasName() const { return myHasName; }
    const UT_CharString &getText() const { return myText; }
    void setText(const char *text);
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
    void setColorIndex(unsigned index);
    bool hasColorIndex() const { return myHasColorIndex; }
    unsigned getStackingIndex() const { return myStackingIndex; }
    void setStackingIndex(unsigned index);
    bool hasStackingIndex() const { return myHasStackingIndex; }

private:
    UT_CharString myName;
    UT_CharString myText;
    float myWidth;
    float myHeight;
    float myXOffset;
    float myYOffset;
    unsigned myColorIndex;
    unsigned myStackingIndex;
    bool myHasName;
    bool myHasText;
    bool myHasSize;
    bool myHasOffset;
    bool myHasColorIndex;
    bool myHasStackingIndex;
};

#endif
