#ifndef cap_RetimeCont_h
#define cap_RetimeCont_h

#include "SI_Container.h"

class UI_LayoutPercentHorizontal;

// The retiming dialog's contents: the parameter panel, the curve and the
// key list side by side, drawn in a double-buffered window of their own so
// that editing the curve does not flicker the panel.
class cap_RetimeCont : public SI_Container
{
public:
    explicit cap_RetimeCont(UI_LayoutPercentHorizontal *layout);
    ~cap_RetimeCont() override;

    // Makes its own window inside the dialog's once the dialog has one.
    void createWindow() override;
};

#endif
