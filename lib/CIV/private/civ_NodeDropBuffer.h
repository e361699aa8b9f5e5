#ifndef civ_NodeDropBuffer_h
#define civ_NodeDropBuffer_h

#include "SI_MenuButton.h"

#include <string>

class CIV_State;
class civ_BufferOpts;

// The drop target of the front (0) or reference (1) buffer: shows the
// buffer's name and the icon of its node's type, takes a dragged node into
// the buffer (the front one then stays pinned to it), and offers "Clear
// Buffer".
class civ_NodeDropBuffer : public SI_MenuButton
{
public:
    civ_NodeDropBuffer(CIV_State *state, int buffer);
    ~civ_NodeDropBuffer() override;

    void valueChanged(int reason) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;

    // The icon set the look shows.
    const char *getIconSet() const { return myIconSet.c_str(); }
    // Assigns the node (null clears), as a drop does.
    void assign(class OP_Node *node);
    // Rebuilds the look from the buffer's node; its tool calls it when the
    // viewer has a new source.
    void rebuildLook();

private:

    CIV_State *myState;
    int myBuffer;
    civ_BufferOpts *myMenu;
    std::string myIconSet;
};

#endif
