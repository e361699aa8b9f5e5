#ifndef COPUI_ErrorDialog_h
#define COPUI_ErrorDialog_h

// Where the node user interface shows an error the user must see (a paste
// that went wrong, an autosave that cannot be written). Until the message
// dialogs exist the text is printed on standard output; the dialog layer
// installs its own hook in place of the printing.
class COPUI_ErrorDialog
{
public:
    typedef void (*Hook)(int severity, const char *text);

    static void show(int severity, const char *text);
    // Null restores the printing; the previous hook is returned.
    static Hook setHook(Hook hook);
};

#endif
