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
    virtual bool handleToggle(const UI_ActionToggleValue &action);
    virtual bool handleSetValue(const UI_ActionSetValue &action);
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
    // The rows of the names set_value sets (theValues): the plug-in of the
    // converter's own buffer, false for the other's.
    bool onConversionPlugin(const UI_ActionSetValue &action);
    bool onReferenceConversionPlugin(const UI_ActionSetValue &action);
    bool choosePlugin(const UI_ActionSetValue &action);
    static const MSG_Handlers<IV_DisplayConverter> theHandlers;
    static const MSG_Handlers<IV_DisplayConverter> theValues;

    IV_State *myState;
    int myBuffer;
    IV_DisplayConverterPages myPages;
};

#endif
