#ifndef MSG_UndoScope_h
#define MSG_UndoScope_h

#include "MSG_Undo.h"

// One named undo block open for its lifetime, when there is an undo
// manager.
class MSG_UndoScope
{
public:
    explicit MSG_UndoScope(const char *name) : myUndo(MSG_Undo::get())
    {
        if (myUndo)
            myUndo->beginUndo(name);
    }
    ~MSG_UndoScope()
    {
        if (myUndo)
            myUndo->endUndo();
    }
    MSG_UndoScope(const MSG_UndoScope &) = delete;
    MSG_UndoScope &operator=(const MSG_UndoScope &) = delete;

private:
    MSG_Undo *myUndo;
};

#endif
