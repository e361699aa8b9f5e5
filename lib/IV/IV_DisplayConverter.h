#ifndef IV_DisplayConverter_h
#define IV_DisplayConverter_h

#include "IV_DisplayConverterPages.h"
#include "MSG_Handlers.h"
#include "SI_Container.h"

class IV_State;
class OS_Stream;
class SI_Notify;
class UI_ActionSetValue;
class UI_ActionToggleValue;
class UI_Event;
class UI_ValueHolders;

// The display conversion of one buffer (0 the front, 1 the reference
// buffer), as a panel another tool embeds: the plug-in menu, "Automatic"
// and the buffer's parameter pages. Its saved lines are
// "conversion_automatic" and "conversion_plugin" for the front buffer,
// "reference_conversion_automatic" and "reference_conversion_plugin" for
// the reference buffer, and the pages' lines. It does not listen to the
// state: its owner tells it when to choose again.
class IV_DisplayConverter : public SI_Container
{
public:
    IV_DisplayConverter(IV_State *state, int buffer);
    ~IV_DisplayConverter() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // After a change of the source, the converter or the time: in
    // automatic mode, chooses the buffer's converter again.
    virtual void chooseAgain();
    virtual bool hasChanges();
    virtual bool save(int indent, OS_Stream &os);
    // Registers the panel's named values in the holders with the owner
    // given (the tool that embeds it): its buffer's automatic key and
    // plug-in, and its pages' parameters.
    virtual void addValueHolders(UI_ValueHolders &holders, const void *owner);
    // A toggle_value or set_value of one of those names, taken by the
    // holders addValueHolders registers, for a panel outside a tool.
    bool handleToggle(const UI_ActionToggleValue &action);
    bool handleSetValue(const UI_ActionSetValue &action);
    // Made by the constructor; run again it shows the buffer's state.
    virtual void buildContents();

    int getBuffer() const { return myBuffer; }
    IV_State *getState() const { return myState; }
    bool isAutomatic() const { return myPages.getFlag(myBuffer); }
    IV_DisplayConverterPages &getPages() { return myPages; }

private:
    const char *automaticKey() const;
    const char *pluginKey() const;
    void onMenuChange(UI_Event *event);
    void onAutomaticChange(UI_Event *event);
    bool onPageChange(const UI_Event &event);
    void onStateChanged(const SI_Notify &notice);
    // The automatic key's toggle.
    bool toggleAutomatic(const UI_ActionToggleValue &action);
    // The row of the plug-in name of the panel's buffer (theFrontValues
    // for the front buffer, theReferenceValues for the reference buffer,
    // registered for its buffer only).
    void onChoosePlugin(const UI_ActionSetValue &action);
    static const MSG_Handlers<IV_DisplayConverter> theHandlers;
    static const MSG_Handlers<IV_DisplayConverter> theFrontValues;
    static const MSG_Handlers<IV_DisplayConverter> theReferenceValues;

    IV_State *myState;
    int myBuffer;
    IV_DisplayConverterPages myPages;
};

#endif
