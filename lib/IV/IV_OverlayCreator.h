#ifndef IV_OverlayCreator_h
#define IV_OverlayCreator_h

#include "UT_CharString.h"

#include <vector>

class CMD_Command;
class IV_Overlay;
class IV_State;
class UI_Object;

// One type of viewer overlay: its label (what the user sees), its name (the
// key in commands, overlay actions and window layouts) and the function
// that makes an overlay of the type. Node overlays are drawn above the
// others and are not written to layouts; an input overlay receives the
// viewer's pointer and key input. Each option names a dock child to open
// with the overlay, with two placement values.
//
// The registry is one process-wide list in registration order, made on the
// first registration and deleted when the last creator leaves it; a name
// may be registered twice, and find answers the first. Main thread only.
class IV_OverlayCreator
{
public:
    typedef IV_Overlay *(*CreateFunc)(UI_Object *dock, IV_State *state, const char *name);
    struct Option
    {
        UT_CharString name;
        int first = 0;
        int second = 0;
    };

    IV_OverlayCreator(const char *label, const char *name, CreateFunc create,
                      bool nodeOverlay = false, bool inputOverlay = false,
                      const std::vector<Option> &options = {});
    virtual ~IV_OverlayCreator();

    // A new overlay of the type for the dock and state, or null.
    IV_Overlay *create(UI_Object *dock, IV_State *state) const;

    const char *getLabel() const { return myLabel.buffer() ? myLabel.buffer() : ""; }
    const char *getName() const { return myName.buffer() ? myName.buffer() : ""; }
    const std::vector<Option> &getOptions() const { return myOptions; }
    bool isNodeOverlay() const { return myNodeOverlay; }
    bool isInputOverlay() const { return myInputOverlay; }

    // The name of the type's command: "Toggle Overlay " and the label.
    UT_CharString getCommandName() const;

    // Registers the command "Toggle Overlay <label>" (item "Image Viewer",
    // text "iv_action overlay_toggle {<name>}"), then appends the creator
    // to the registry, also when the command was refused (with a message).
    static void registerCommand(IV_OverlayCreator *creator);
    // Takes the creator out of the registry, keeping the others' order;
    // neither its command nor the creator itself is deleted.
    static void unregister(IV_OverlayCreator *creator);
    // The first registered creator of the name; null for a null name or
    // without a registry.
    static IV_OverlayCreator *find(const char *name);
    // Null before the first registration and after the last removal.
    static const std::vector<IV_OverlayCreator *> *getCreators();
    // The type's command, or null.
    static CMD_Command *findCommand(const IV_OverlayCreator *creator);

private:
    UT_CharString myLabel;
    UT_CharString myName;
    CreateFunc myCreate;
    bool myNodeOverlay;
    bool myInputOverlay;
    std::vector<Option> myOptions;
};

#endif
