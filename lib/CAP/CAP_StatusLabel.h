#ifndef CAP_StatusLabel_h
#define CAP_StatusLabel_h

#include "SI_Label.h"

#include <string>

// The status bar's text. A message wider than the bar is cut at its edge;
// the label keeps the last such message, and the pointer resting on the
// label shows it whole, wrapped, in a help tip, also once the bar has been
// cleared on the pointer's way there. A later message that fits forgets it.
// Without such a message the label is never the feel under the pointer.
class CAP_StatusLabel : public SI_Label
{
public:
    CAP_StatusLabel(UI_Value *value, int lookKind);
    ~CAP_StatusLabel() override;

    void valueChanged(int reason) override;
    // The label while it keeps a cut message.
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    // The cut message; null when there is none.
    const char *getHelpTag() const override;

    // Whether the text is wider (or taller) than the label's room.
    bool isCut();

private:
    std::string myWhole;
};

#endif
