#ifndef WS_Commands_h
#define WS_Commands_h

// The fourteen commands of the worksheet, in the hot-key category
// "Worksheet": the toggles of the view state and the worksheet requests.
// Each is registered without a context, as message text.
class WS_Commands
{
public:
    struct Row
    {
        const char *name;
        const char *text;
    };

    static int getNumRows();
    static const Row &getRow(int index);

    // Registers the rows in order; stops at the first that the command
    // manager refuses (false), and is false without a command manager.
    static bool registerWorksheetCommands();
    // Removes every row; nothing without a command manager.
    static void unregisterWorksheetCommands();
};

#endif
