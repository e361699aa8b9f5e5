#ifndef IV_ToolConverter_h
#define IV_ToolConverter_h

#include "IV_DisplayConverterPages.h"
#include "IV_Tool.h"
#include "MSG_Handlers.h"

class SI_Notify;
class UI_Event;

// The viewer tool "Display Conversion": the display conversion of every
// buffer of the viewer, showing the current buffer's plug-in, automatic
// mode and parameter page. Its saved lines are its expanded state,
// "conversion_automatic" (the current buffer's mode), "conversion_plugin"
// (when the chosen plug-in is not the first) and every page's lines.
//
// The tool kind is started by the viewer dock's start: the converter names
// are read then from the plug-in manager's look-up-table plug-ins, in
// order of name; plug-ins registered later are not offered.
class IV_ToolConverter : public IV_Tool
{
public:
    // Makes the creator and fills the converter names; false when the
    // creator cannot be made.
    static bool start();
    // Empties the names and deletes the creator.
    static void stop();
    static IV_ToolCreator *getCreator();
    static IV_Tool *create(IV_ToolCreator *creator, IV_State *state);

    IV_ToolConverter(IV_ToolCreator *creator, IV_State *state);
    ~IV_ToolConverter() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool hasChanges() override;
    bool save(int indent, OS_Stream &os) override;
    // The base's, the plug-in name, the automatic key and every page's
    // parameters.
    void addValueHolders(UI_ValueHolders &holders) override;
    // Made by the constructor; run again it shows every buffer's state.
    virtual void buildContents();

    IV_DisplayConverterPages &getPages() { return myPages; }

private:
    int currentBuffer() const;
    // The buffer a notice names; one of no buffer (a time change) is about
    // the current one.
    int bufferOf(const IV_Notify &notice) const;
    // A new or changed source, and a time change, choose the converter
    // again; a new or changed converter shows its page; a change of the
    // current buffer shows that buffer's flag and page.
    void onSourceChanged(const IV_Notify &notice);
    void onConverterChanged(const IV_Notify &notice);
    void onNewSource(const IV_Notify &notice);
    void onNewConverter(const IV_Notify &notice);
    void onCurrentBuffer(const IV_Notify &notice);
    void onCurrentTime(const IV_Notify &notice);
    void onMenuChange(UI_Event *event);
    void onAutomaticChange(UI_Event *event);
    bool onPageChange(const UI_Event &event);
    void onStateChanged(const SI_Notify &notice);
    // The row of the name set_value sets (theValues).
    void onConversionPlugin(const UI_ActionSetValue &action);
    // The automatic key's toggle: the current buffer's mode.
    bool toggleAutomatic(const UI_ActionToggleValue &action);
    static const MSG_Handlers<IV_ToolConverter> theHandlers;
    static const MSG_Handlers<IV_ToolConverter> theValues;

    IV_DisplayConverterPages myPages;
};

#endif
