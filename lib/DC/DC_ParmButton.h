#ifndef DC_ParmButton_h
#define DC_ParmButton_h

#include "MSG_Address.h"
#include "SI_Button.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

// A push button of a toolbar plug-in: when it fires it calls its callback
// (when one is set) with its address, its name and its frame.
class DC_ParmButton : public SI_Button
{
public:
    typedef void (*Callback)(const MSG_Address &address, const char *name,
                             const UT_Frame &frame);

    DC_ParmButton(const char *name, const char *label, int lookKind, Callback callback,
                  const MSG_Address &address);
    ~DC_ParmButton() override;

    void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason) override;

    void setFrame(const UT_Frame &frame) { myFrame = frame; }
    const UT_Frame &getFrame() const { return myFrame; }
    // The parameter's name (the feel itself has none).
    const char *getParmName() const { return myName.buffer() ? myName.buffer() : ""; }

private:
    UT_CharString myName;
    UT_CharString myLabel;
    UT_Frame myFrame;
    Callback myCallback;
    MSG_Address myAddress;
};

#endif
