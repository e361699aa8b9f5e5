#ifndef TL_DockAreaSequenceBrowser_h
#define TL_DockAreaSequenceBrowser_h

#include "TL_DockChild.h"

class OP_Notify;
class OP_NotifyParmFlag;
class OP_NotifyTarget;
class SI_Notify;
class SI_ScrollFinite;
class TL_BrowserEntry;
class UI_Container;
class UI_Value;

// The "Clip Browser": one entry per clip node of the state, in the
// state's order, in a scrolling list. Entries come from the entry factory;
// the browser keeps those of nodes that are still clip nodes, follows
// renames and timing changes of the nodes it shows, and forgets the state
// when it goes.
class TL_DockAreaSequenceBrowser : public TL_DockChild
{
public:
    TL_DockAreaSequenceBrowser(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~TL_DockAreaSequenceBrowser() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // The entries in step with the state.
    void rebuild();
    int getNumEntries() const;
    TL_BrowserEntry *getEntry(int index) const;
    TL_BrowserEntry *findEntry(const MSG_Address &node) const;
    UI_Value *getLabelWidth() const { return myLabelWidth; }

private:
    UI_Container *list() const;
    void forgetAll();

    static const MSG_Handlers<TL_DockAreaSequenceBrowser> theHandlers;
    void onStateChanged(const SI_Notify &note);
    void onStateDeleted(const SI_Notify &note);
    void onDeleted(const OP_NotifyTarget &note);
    void onRenamed(const OP_Notify &note);
    void onChanged(const OP_NotifyParmFlag &note);

    TL_State *myState;
    UI_Value *myLabelWidth;
    SI_ScrollFinite *myScroll;
};

#endif
