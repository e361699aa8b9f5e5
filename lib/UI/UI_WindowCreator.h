#ifndef UI_WindowCreator_h
#define UI_WindowCreator_h

class UI_TopLevelWindow;

// How the window manager opens a window of a type: a module registers one
// creator per type name at its start. The texts are not copied.
class UI_WindowCreator
{
public:
    // Open flags handed to the create function.
    enum
    {
        OPEN_NO_DEFAULT_LAYOUT = 0x1,   // the request skips the default layout
        OPEN_FIRST = 0x2                // no window of this creator is managed yet
    };
    // Creator flags.
    enum
    {
        SINGLE_INSTANCE = 0x1
    };
    typedef UI_TopLevelWindow *(*CreateFunction)(UI_WindowCreator *creator, const char *name,
                                                 int screen, int openFlags);

    UI_WindowCreator(const char *label, const char *typeName, CreateFunction create, int flags);
    virtual ~UI_WindowCreator();

    const char *getLabel() const { return myLabel; }
    const char *getTypeName() const { return myTypeName; }
    int getFlags() const { return myFlags; }
    bool isSingleInstance() const { return (myFlags & SINGLE_INSTANCE) != 0; }
    // A new window, or null.
    UI_TopLevelWindow *create(const char *name, int screen, int openFlags);

private:
    const char *myLabel;
    const char *myTypeName;
    CreateFunction myCreate;
    int myFlags;
};

#endif
