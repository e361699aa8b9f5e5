#ifndef CIV_ToolBuffer_h
#define CIV_ToolBuffer_h

#include "IV_Tool.h"

#include <string>

class IV_DisplayConverter;
class SI_Expandable;
class SI_Notify;
class UI_Value;

// What the front and reference buffer tools share: a folding "Display
// Conversion" panel holding the buffer's display converter. Its expanded
// state is saved under the tool's panel key (only when expanded) after
// the tool's own, then the converter's lines.
class CIV_ToolBuffer : public IV_Tool
{
public:
    CIV_ToolBuffer(IV_ToolCreator *creator, IV_State *state, int buffer, const char *panelKey);
    ~CIV_ToolBuffer() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool hasChanges() override;
    bool save(int indent, OS_Stream &os) override;
    // The base's, the panel key and the display converter's names.
    void addValueHolders(UI_ValueHolders &holders) override;

    int getBuffer() const { return myBuffer; }
    IV_DisplayConverter *getConverter() const { return myConverter; }
    SI_Expandable *getPanel() const { return myPanel; }
    bool isPanelExpanded() const;
    void setPanelExpanded(bool on);

protected:
    // Adds the conversion panel to the tool.
    void addConversionPanel();

private:
    void onStateNotice(SI_Notify *notice);
    // A change of the source, the converter or the time has the display
    // converter choose again.
    void onSourceChanged(const IV_Notify &notice);
    void onConverterChanged(const IV_Notify &notice);
    void onNewSource(const IV_Notify &notice);
    void onNewConverter(const IV_Notify &notice);
    void onCurrentTime(const IV_Notify &notice);
    void chooseConverterAgain();
    // The panel key's toggle: opens or closes the conversion panel.
    bool togglePanel(const UI_ActionToggleValue &action);
    static const MSG_Handlers<CIV_ToolBuffer> theHandlers;

    int myBuffer;
    std::string myPanelKey;
    IV_DisplayConverter *myConverter = nullptr;
    SI_Expandable *myPanel = nullptr;
    UI_Value *myPanelValue;
};

#endif
