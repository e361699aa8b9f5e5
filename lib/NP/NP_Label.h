#ifndef NP_Label_h
#define NP_Label_h

#include "SI_Label.h"

// A caption of the panel in the label look, found under the pointer as a
// plain feel is (where the look draws), unlike a toolkit label.
class NP_Label : public SI_Label
{
public:
    // The text in a look of the kind (17, the label look, by default).
    explicit NP_Label(const char *text, int lookKind = 17);
    ~NP_Label() override;

    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    int getLookKind() const { return myLookKind; }

private:
    int myLookKind;
};

#endif
