#ifndef IV_ROISelect_h
#define IV_ROISelect_h

#include "IV_StateSelect.h"

class IV_ROIMenu;

// The viewer's region-of-interest selector ("ROI"): off, active (used) or edit (used and edited).
class IV_ROISelect : public IV_StateSelect
{
public:
    explicit IV_ROISelect(IV_State *state, UI_Value *widthGroup = nullptr);
    ~IV_ROISelect() override;

    // Shows the state's value.
    virtual void update();

protected:
    void stateChanged(int type, int value) override;
    void itemChosen(int item) override;

private:
    IV_ROIMenu &menu() const;
};

#endif
