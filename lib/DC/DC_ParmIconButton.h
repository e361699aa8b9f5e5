#ifndef DC_ParmIconButton_h
#define DC_ParmIconButton_h

#include "DC_ParmButton.h"
#include "SI_IconButton.h"

// The icon form of DC_ParmButton: a push button showing an icon of the
// catalogue's set, calling its callback in the same way.
class DC_ParmIconButton : public SI_IconButton
{
public:
    DC_ParmIconButton(const char *name, const char *iconSet, int lookKind,
                      DC_ParmButton::Callback callback, const MSG_Address &address);
    ~DC_ParmIconButton() override;

    void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason) override;

    void setFrame(const UT_Frame &frame) { myFrame = frame; }
    const UT_Frame &getFrame() const { return myFrame; }
    // The parameter's name (the feel itself has none).
    const char *getParmName() const { return myName.buffer() ? myName.buffer() : ""; }

private:
    UT_CharString myName;
    UT_Frame myFrame;
    DC_ParmButton::Callback myCallback;
    MSG_Address myAddress;
};

#endif
