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

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Shows the state's value.
    virtual void update();

protected:
    void itemChosen(int item) override;

private:
    // The current buffer's source, generator or image changed (its size
    // may have), the viewer's size, or the state's scale factor.
    void onShownImage(const IV_Notify &notice);
    void onViewerSize(const IV_Notify &notice);
    void onScaleFactor(const IV_Notify &notice);
    static const MSG_Handlers<IV_SizeSelect> theHandlers;

    IV_SizeMenu &menu() const;
    // Takes the current image's full size; true when it changed.
    bool takeImageSize();
    void applyChosenScale();
    // Whether the item is "Fit", whose factor frames the image.
    bool isFit(int item);
};

#endif
