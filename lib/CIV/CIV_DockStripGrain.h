#ifndef CIV_DockStripGrain_h
#define CIV_DockStripGrain_h

#include "CIV_DockChild.h"
#include "MSG_Handlers.h"

class DOCK_ChildCreator;
class IV_Notify;
class SI_Button;
class SI_Label;
class UI_Event;
class UI_Value;

// The viewer's "Grain" strip: "  Analyze  ", "Undo" and "Reset" for the
// grain overlay's boxes, and the outcome of the last analysis. It writes
// the overlay's values of the viewer's value table and announces them;
// "  Analyze  " and "Undo" are enabled only while there are boxes.
class CIV_DockStripGrain : public CIV_DockChild
{
public:
    CIV_DockStripGrain(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CIV_DockStripGrain() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    SI_Button *getAnalyzeButton() const { return myAnalyze; }
    SI_Button *getUndoButton() const { return myUndo; }
    SI_Label *getStatus() const { return myStatus; }
    UI_Value *getAnalyzeValue() const { return myAnalyzeValue; }
    UI_Value *getUndoValue() const { return myUndoValue; }
    UI_Value *getResetValue() const { return myResetValue; }

    static DOCK_ChildCreator *getCreator();
    static bool makeCreator();
    static void deleteCreator();

private:
    static const MSG_Handlers<CIV_DockStripGrain> theHandlers;
    void onValues(const IV_Notify &note);
    void onAnalyze(UI_Event *event);
    void onUndo(UI_Event *event);
    void onReset(UI_Event *event);
    void refreshButtons();

    UI_Value *myAnalyzeValue;
    UI_Value *myUndoValue;
    UI_Value *myResetValue;
    UI_Value *myWidth;
    SI_Button *myAnalyze = nullptr;
    SI_Button *myUndo = nullptr;
    SI_Label *myStatus = nullptr;
};

#endif
