#ifndef PRM_PlaceHolder_h
#define PRM_PlaceHolder_h

#include "PRM_Base.h"
#include "UT_CharString.h"

// A button or a line of text that a plug-in shows in the parameter panel:
// it holds only its text, is always at its default and is never saved.
class PRM_PlaceHolder : public PRM_Base
{
public:
    PRM_PlaceHolder(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_PlaceHolder(PRM_OwnerList *owners, PRM_Base *parent, const PRM_PlaceHolder &source);
    ~PRM_PlaceHolder() override;

    // The text becomes the given one; a VALUE_CHANGED notification follows.
    void setText(const char *text);
    void setText(const UT_CharString &text);
    // The text; null when it is empty.
    const char *getName() const { return myText.isEmpty() ? nullptr : myText.buffer(); }

    bool isAtDefault() const override;
    bool isAnimated() const override;
    bool hasExpression() const override;
    // A string default becomes the text, silently.
    void revertToDefault() override;
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;

private:
    UT_CharString myText;
};

#endif
