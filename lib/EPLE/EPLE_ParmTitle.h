#ifndef EPLE_ParmTitle_h
#define EPLE_ParmTitle_h

#include "COPUI_GroupEditorRowTitle.h"

class EPLE_Parm;

// An entry's editable name, drawn selected with the entry. All names of a
// list share one width, that of the widest name, so that they line up.
class EPLE_ParmTitle : public COPUI_GroupEditorRowTitle
{
public:
    explicit EPLE_ParmTitle(EPLE_Parm *entry);
    ~EPLE_ParmTitle() override;

    void valueChanged(int reason) override;
    void getNaturalSize(int &width, int &height) override;

private:
    void raiseSharedWidth(int width);

    EPLE_Parm *myEntry;
};

#endif
