#ifndef copui_BrowserTree_h
#define copui_BrowserTree_h

#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Notify.h"
#include "UI_ScrollFinite.h"

class OP_Node;
class SI_ScrollFinite;
class SI_State;
class UI_Object;
class UI_Value;

// What the parameter and the input/output browser share: the scroll
// area's set-up, the search of a node's entry and the setting of a toggle
// to a tick.
class copui_BrowserTree
{
public:
    // The browser joins the state's listeners and gets the browsers' look
    // and sizing.
    static void setUp(SI_ScrollFinite &browser, SI_State *state);
    // Leaves the state's listeners; nothing without a state.
    static void leave(SI_ScrollFinite &browser, SI_State *state);
    // Empties the tree.
    static void clear(SI_ScrollFinite &browser);
    // True when the notice is from the browser's state.
    template <class State>
    static bool fromState(const State *state, const SI_Notify &note)
    {
        return state && note.getSender() == state->getAddress();
    }
    // "state_deleted" of the browser's state: the state is forgotten (the
    // pointer cleared) and the tree emptied, so that no toggle reaches it.
    template <class State>
    static void stateDeleted(SI_ScrollFinite &browser, State *&state, const SI_Notify &note)
    {
        if (!fromState(state, note))
            return;
        state = nullptr;
        clear(browser);
    }
    // Empties the tree and adds every node of the state, in name order.
    template <class Browser, class State>
    static void build(Browser &browser, State *state)
    {
        clear(browser);
        if (!state)
            return;
        for (const auto &entry : state->getNodes())
            browser.addNode(entry.second);
    }

    // The section of the node's entry, whose title is a Title of that node.
    template <class Title>
    static SI_Expandable *findNode(SI_ScrollFinite &browser, const OP_Node *node)
    {
        UI_ScrollFinite *area = getArea(browser);
        for (int i = 0; area && i < area->getNumChildren(); ++i)
        {
            auto *tree = dynamic_cast<SI_Hierarchy *>(area->getChild(i));
            auto *section = tree ? dynamic_cast<SI_Expandable *>(tree->getChild(0)) : nullptr;
            auto *title = section ? dynamic_cast<Title *>(section->getChild(0)) : nullptr;
            if (title && title->getNode() == node)
                return section;
        }
        return nullptr;
    }

    // A toggle's value that differs from the tick takes it and announces
    // the change from the toggle (reason 1).
    static void setToggle(UI_Value *value, bool ticked, UI_Object *toggle);

private:
    static UI_ScrollFinite *getArea(SI_ScrollFinite &browser);
};

#endif
