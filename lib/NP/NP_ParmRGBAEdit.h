#ifndef NP_ParmRGBAEdit_h
#define NP_ParmRGBAEdit_h

#include "NP_ParmUnary.h"

// One colour component: a value slider in the look of its channel
// ("red", "green", "blue", or any other name), over the declared range.
class NP_ParmRGBAEdit : public NP_ParmUnary
{
public:
    using NP_ParmUnary::NP_ParmUnary;
    ~NP_ParmRGBAEdit() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmRGBAEdit"; }

    // The slider look kind of a parameter name.
    static int lookKindOf(const char *name);
    // The class name of a row for reports: the type name without its
    // leading length digits, "NULL CLASS" for none.
    static const char *className(const UI_Feel *row);
};

#endif
