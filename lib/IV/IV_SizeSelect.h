#ifndef IV_SizeSelect_h
#define IV_SizeSelect_h

#include "IV_StateSelect.h"

class IV_SizeMenu;

// The viewer's computation-size selector ("Size"). While "Fit" is chosen the scale factor follows
// the image and viewer sizes.
class IV_SizeSelect : public IV_StateSelect
{
public:
    explicit IV_SizeSelect(IV_State *state, UI_Value *widthGroup = nullptr);
    ~IV_SizeSelect() override;

    // Shows the state's value.
    virtual void update();

protected:
    void stateChanged(int type, int value) override;
    void itemChosen(int item) override;

private:
    IV_SizeMenu &menu() const;
    // Takes the current image's full size; true when it changed.
    bool takeImageSize();
    void applyChosenScale();
};

#endif
