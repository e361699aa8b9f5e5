#ifndef DOCK_DockCreator_h
#define DOCK_DockCreator_h

class DOCK_Dock;

// The record of one kind of dock (one kind of editor window contents): its
// label, its tag (the window type in layout files and the folder of its
// layouts), its built-in layout texts and, for the main window, the
// function that makes a new dock of the kind. extra is an integer that is
// stored and given back; it never carries a pointer.
class DOCK_DockCreator
{
public:
    typedef DOCK_Dock *(*CreateFunc)(DOCK_DockCreator *creator, const char *name, int option);

    DOCK_DockCreator(const char *label, const char *tag, CreateFunc create = nullptr,
                     const char *defaultLayout = nullptr, const char *restLayout = nullptr,
                     int extra = 0);
    virtual ~DOCK_DockCreator();

    DOCK_DockCreator(const DOCK_DockCreator &) = delete;
    DOCK_DockCreator &operator=(const DOCK_DockCreator &) = delete;

    const char *getLabel() const { return myLabel; }
    const char *getTag() const { return myTag; }
    const char *getDefaultLayout() const { return myDefaultLayout; }
    const char *getRestLayout() const { return myRestLayout; }
    CreateFunc getCreateFunc() const { return myCreate; }
    int getExtra() const { return myExtra; }

    // A new dock from the create function; null without one.
    DOCK_Dock *create(const char *name, int option);

private:
    const char *myLabel;
    const char *myTag;
    const char *myDefaultLayout;
    const char *myRestLayout;
    CreateFunc myCreate;
    int myExtra;
};

#endif
