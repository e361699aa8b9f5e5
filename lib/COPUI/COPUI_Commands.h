#ifndef COPUI_Commands_h
#define COPUI_Commands_h

// The thirty commands of the node user interface: key-frame editing,
// network navigation, custom networks, export, footage import, and the
// toggles of the node editors' saved states. Each is registered without a
// context ("/" + label), as message text, in the hot-key categories of the
// editors in which it works.
class COPUI_Commands
{
public:
    struct Row
    {
        const char *label;
        const char *categories[2];  // null when fewer
        const char *text;
    };

    static int getNumRows();
    static const Row &getRow(int index);

    // Registers the rows in order; stops at the first that fails (false),
    // leaving the rows registered so far in place.
    static bool registerCommands();
    // The commands stay registered until the command manager stops.
    static void unregisterCommands() {}
};

#endif
