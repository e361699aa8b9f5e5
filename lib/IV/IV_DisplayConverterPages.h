#ifndef IV_DisplayConverterPages_h
#define IV_DisplayConverterPages_h

#include "IV_ConverterTypeMenu.h"
#include "UI_Value.h"

#include <string>
#include <vector>

class DC_Converter;
class IV_State;
class OS_Stream;
class SI_Button;
class SI_OptionMenuButton;
class UI_Container;
class UI_Event;
class UI_Switcher;
class UI_ValueHolders;

// What the viewer's display-conversion tool and the one-buffer conversion
// panel share: for some buffers of a viewer, the menu of every look-up-table
// plug-in, the "Automatic" toggle and one parameter page per buffer and
// plug-in, and the choice of plug-in and values they hand to each buffer's
// generator (a plug-in converter with a fresh context on the page).
//
// In automatic mode a buffer's plug-ins rate its image, the best one is
// chosen (a tie goes to the first, no rating above 0 to the first name)
// and may set its parameters for the image; the menu and the pages are
// disabled. In manual mode the user chooses. Switching automatic on
// remembers the buffer's page values, switching it off restores them.
//
// The owner listens to the two values and to the pages and calls the
// operations below; the buffers are those of the state (slot = buffer) or
// one buffer (slot 0).
class IV_DisplayConverterPages
{
public:
    // With oneBuffer -1 every buffer of the state has pages, else only that
    // buffer. The owner is the source of the helper's announcements and
    // the listener of every page.
    IV_DisplayConverterPages(IV_State *state, UI_Object *owner, int oneBuffer);
    ~IV_DisplayConverterPages();

    IV_DisplayConverterPages(const IV_DisplayConverterPages &) = delete;
    IV_DisplayConverterPages &operator=(const IV_DisplayConverterPages &) = delete;

    // Makes the menu, the toggle and the pages into the container, or,
    // when they exist, shows the buffer's state again.
    void build(UI_Container *container);
    bool isBuilt() const { return mySwitcher != nullptr; }

    void applyAutomatic(int buffer);
    void syncPage(int buffer);
    // The menu's choice for the buffer, whatever its automatic mode.
    void menuChanged(int buffer);
    // The automatic value's new flag for the buffer.
    void automaticChanged(int buffer);
    // A page's folded change: the buffer's converter gets a fresh context
    // and its converted image is made again.
    void parametersChanged(int buffer);

    // The buffer whose page has the address; -1 when none has.
    int findPageBuffer(const MSG_Address &page) const;
    // The page of the buffer and name index; null when there is none.
    DC_Converter *getPage(int buffer, int index) const;
    int getNumPages() const;
    // Every page of the buffer, in name order.
    std::vector<DC_Converter *> getPages(int buffer) const;

    bool getFlag(int buffer) const;
    void setFlag(int buffer, bool on);
    bool hasFlags() const { return !myFlags.empty(); }
    // The automatic value shows the buffer's flag; the owner is the source.
    void showFlag(int buffer);

    IV_ConverterTypeMenu &getChosen() { return myChosen; }
    UI_Value &getAutomatic() { return myAutomatic; }
    UI_Switcher *getSwitcher() const { return mySwitcher; }
    SI_OptionMenuButton *getMenuButton() const { return myMenuButton; }
    SI_Button *getToggle() const { return myToggle; }
    // The chosen plug-in's name; "" for none.
    const char *getChosenName() const;
    // Chooses the name when it is offered (announced, no source): true
    // when it was.
    bool chooseName(const char *name);

    // Pages of the buffer in page order: a page remembers its values before
    // it saves when the buffer is in manual mode.
    bool savePages(int buffer, int indent, OS_Stream &os);
    // Registers the parameter names of every page in the holders, with the
    // owner given: a page that takes an action while its buffer is
    // automatic remembers its values, so that they come back in manual
    // mode.
    void addValueHolders(UI_ValueHolders &holders, const void *owner);
    // Whether an event the owner hears is a page's folded change, not one
    // of the two values' notices.
    bool isPageEvent(const UI_Event &event);
    bool pagesHaveChanges() const;

private:
    int slotOf(int buffer) const;
    int bufferOf(int slot) const;
    // Whether the buffer's page is the one the menu and switcher show.
    bool isShown(int buffer) const;
    void setControlsEnabled(bool on);
    // The plug-in converter of the buffer on a fresh context of the page.
    void giveConverter(int buffer, int index, DC_Converter *page);

    IV_State *myState;
    UI_Object *myOwner;
    int myOneBuffer;
    int mySlots = 0;
    IV_ConverterTypeMenu myChosen;
    UI_Value myAutomatic;
    std::vector<char> myFlags;
    UI_Switcher *mySwitcher = nullptr;
    SI_OptionMenuButton *myMenuButton = nullptr;
    SI_Button *myToggle = nullptr;
};

#endif
