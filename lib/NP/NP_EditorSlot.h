#ifndef NP_EditorSlot_h
#define NP_EditorSlot_h

#include <vector>

class NP_EditorWindow;
class OP_Node;
class UI_Object;
class UI_Value;

// The one window of an editor kind that the node panels keep open: the
// extra-parameter editor and the group input/output editor. Opening it for
// the node it shows raises it; for another node the open one is closed
// first, so there is never more than one window of a kind.
//
// The editor windows themselves are installed by their module (an opener
// and a raiser); until one is installed opening does nothing.
class NP_EditorSlot
{
public:
    // Makes the window for the node on the screen, bound to the open value
    // (which it sets to 1 while shown and to 0, with a final change, when
    // it closes); null when it makes none.
    typedef UI_Object *(*Opener)(OP_Node *node, UI_Value *openValue, int screen);
    typedef void (*Raiser)(UI_Object *window);

    NP_EditorSlot();
    ~NP_EditorSlot();
    NP_EditorSlot(const NP_EditorSlot &) = delete;
    NP_EditorSlot &operator=(const NP_EditorSlot &) = delete;

    void setOpener(Opener opener, Raiser raiser);
    // The single-window rule, then a new window for the node.
    void open(OP_Node *node, int screen);
    // Closes the current window and deletes every closed one.
    void closeAll();
    // The current window, none when none is open.
    UI_Object *getWindow() const;
    int getNumWindows() const;

    // A window closed itself; forgotten when it is the current one.
    void closed(NP_EditorWindow *window);

    // The slots of the two editors the panels open.
    static NP_EditorSlot &extraParms();
    static NP_EditorSlot &groupIO();

private:
    void sweep();

    Opener myOpener = nullptr;
    Raiser myRaiser = nullptr;
    NP_EditorWindow *myCurrent = nullptr;
    // Closed windows, deleted outside their own notices.
    std::vector<NP_EditorWindow *> myClosed;
};

#endif
