#include "SI_FB_InfoPanel.h"

SI_FB_InfoPanel::SI_FB_InfoPanel(bool flat, int lookKind, UI_Layout *layout)
    : SI_Container(flat, lookKind, layout)
{
}

SI_FB_InfoPanel::~SI_FB_InfoPanel() = default;

void
SI_FB_InfoPanel::layout()
{
    if (isLayoutValid())
        return;
    if (getLayout())
    {
        SI_Container::layout();
        return;
    }
    bool previous = beginLayout();
    if (getRequestedWidth() <= 0 || getRequestedHeight() <= 0)
        setNaturalSize();
    int width = getRequestedWidth(), height = getRequestedHeight();
    setSize(width, height);
    int left = 0, bottom = 0, right = 0, top = 0;
    getLookBorders(left, bottom, right, top);
    for (UI_Feel *child : getChildren())
    {
        if (!child)
            break;
        child->setGeometry(left, top, width - left - right, height - top - bottom);
        child->layout();
    }
    endLayout(previous);
}
