#ifndef COP_Text_h
#define COP_Text_h

#include "COP_MaskSimple.h"

#include <string>

class OP_Operator;
class UT_Frame;

// Draws a block of text over its input, inside the optional mask. The
// text may hold the frame number ($F, $F4 zero-padded to four digits) and
// the project's globals ($NAME); a backslash makes the next character
// literal. Sizes are fractions of the image's sides; the block is scaled
// and rotated about a pivot given as a fraction of the block, then moved.
class COP_Text : public COP_MaskSimple
{
public:
    COP_Text(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Text() override;

    // One IM_Text with its font loaded and text laid out. A parameter that
    // cannot be evaluated is COP error 7; a font that cannot be loaded
    // leaves the text operation's error and no operation.
    IM_Op *getImOp(const IM_Context &context) override;
    // The text block's size in pixels for the context, as the viewer's
    // handles need it; false without a text step or with a font that
    // cannot be loaded.
    bool getTextSize(const IM_Context &context, int &width, int &height);

    // The text with its variables expanded for the frame (rounded to the
    // nearest whole frame).
    std::string expandText(const char *text, const UT_Frame &frame) const;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
