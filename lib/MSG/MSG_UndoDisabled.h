#ifndef MSG_UndoDisabled_h
#define MSG_UndoDisabled_h

#include "MSG_Undo.h"

// Keeps undo recording off for its lifetime, when there is an undo
// manager: for changes nobody could undo (a new node's defaults) or that
// another record already undoes.
class MSG_UndoDisabled
{
public:
    MSG_UndoDisabled() : myUndo(MSG_Undo::get())
    {
        if (myUndo)
            myUndo->disable();
    }
    ~MSG_UndoDisabled()
    {
        if (myUndo)
            myUndo->enable();
    }
    MSG_UndoDisabled(const MSG_UndoDisabled &) = delete;
    MSG_UndoDisabled &operator=(const MSG_UndoDisabled &) = delete;

private:
    MSG_Undo *myUndo;
};

#endif
