#ifndef NP_AlignedLabel_h
#define NP_AlignedLabel_h

#include "SI_AlignedLabel.h"

// The label of a parameter row, in the label look, bound to the shared
// width of its label column: every label of a column is as wide as the
// widest of them, so the value columns start at one x position.
class NP_AlignedLabel : public SI_AlignedLabel
{
public:
    // The width value is not owned (may be none).
    NP_AlignedLabel(const char *text, UI_Value *widthValue);
    ~NP_AlignedLabel() override;
};

#endif
