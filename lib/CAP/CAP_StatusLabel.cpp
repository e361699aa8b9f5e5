#include "CAP_StatusLabel.h"

#include "LO_Text.h"

CAP_StatusLabel::CAP_StatusLabel(UI_Value *value, int lookKind) : SI_Label(value, lookKind) {}

CAP_StatusLabel::~CAP_StatusLabel() = default;

void
CAP_StatusLabel::valueChanged(int reason)
{
    SI_Label::valueChanged(reason);
    const char *text = getText();
    // An empty bar (the pointer moved on) keeps the cut message for the tip.
    if (!text || !*text)
        return;
    if (isCut())
        myWhole = text;
    else
        myWhole.clear();
}

bool
CAP_StatusLabel::isCut()
{
    LO_Text *look = textLook();
    if (!look || !isLayoutValid())
        return false;
    int width = 0, height = 0;
    look->getNaturalSize(width, height);
    return width > getPlacedWidth() || height > getPlacedHeight();
}

UI_Feel *
CAP_StatusLabel::findFeel(RE_Event &event, int &detail)
{
    return myWhole.empty() ? nullptr : UI_Feel::findFeel(event, detail);
}

const char *
CAP_StatusLabel::getHelpTag() const
{
    return myWhole.empty() ? nullptr : myWhole.c_str();
}
