#ifndef OP_ActionString_h
#define OP_ActionString_h

#include "OP_Action.h"
#include "UT_CharString.h"

// "createitem": asks the node parameter panel in use to create a sub-item
// of a node; the text is the operator name, a dot and the sub-item name,
// written as it is:
//     op_action createitem blur.mask
class OP_ActionString : public OP_Action
{
public:
    explicit OP_ActionString(int code);
    OP_ActionString(const MSG_Address &sender, int code, const char *text);
    ~OP_ActionString() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and the text (one word, braced when it holds
    // blanks).
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getText() const { return myText; }
    void setText(const char *text) { myText = text; }

private:
    UT_CharString myText;
};

#endif
