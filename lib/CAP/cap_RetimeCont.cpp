#include "cap_RetimeCont.h"

#include "RE_DblBfrWindow.h"
#include "UI_LayoutPercentHorizontal.h"

cap_RetimeCont::cap_RetimeCont(UI_LayoutPercentHorizontal *layout) : SI_Container(true, 1, layout)
{
}

cap_RetimeCont::~cap_RetimeCont() = default;

void
cap_RetimeCont::createWindow()
{
    if (getOwnWindow())
        return;
    RE_Window *parent = getWindow();
    if (!parent)
        return;
    setWindow(new RE_DblBfrWindow(getAddress(), parent));
}
