#ifndef CIV_Commands_h
#define CIV_Commands_h

// The compositing viewer's command table: the figure modes of the shape
// overlays, stepping buffer 0's viewer source, buffer 0's update modes and
// the updates of the front and reference buffers. The commands stay
// registered until the program ends.
class CIV_Commands
{
public:
    // Registers the table in order; false at the first command that
    // cannot be registered (the rest are not).
    static bool registerTable();
    // Whether every command of the table is registered with the table's
    // text (a command of another text under one of its names is not it).
    static bool isRegistered();
    // Nothing: the commands stay.
    static void unregisterTable();
    static int getNumCommands();
    static const char *getLabel(int index);
    static const char *getCategory(int index);
};

#endif
