#ifndef OP_Start_h
#define OP_Start_h

// The start and stop of the node module: the four node message types, the
// "Clone Node" command and the "OP" error table.
class OP_Start
{
public:
    // False when a message type or the command cannot be registered.
    static bool start();
    // Removes the message types and the command; the error table stays.
    static void stop();

    static bool registerCloneCommand();
    static void unregisterCloneCommand();
};

#endif
