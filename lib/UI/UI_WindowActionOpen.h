#ifndef UI_WindowActionOpen_h
#define UI_WindowActionOpen_h

#include "UI_WindowActionPlacement.h"
#include "UT_CharString.h"

class UI_WindowReturn;

// window_open and window_open_internal: open a window of a registered
// type, or an existing window, with a placement and optional layout data
// to apply to it. window_open is answered with the address of what was
// opened. Text: window_open {type} and the placement options; the window
// address and the layout data are not written.
class UI_WindowActionOpen : public UI_WindowActionPlacement
{
public:
    // The reply, when it is queried: the windows opened or found open.
    using Reply = UI_WindowReturn;

    explicit UI_WindowActionOpen(int type);
    UI_WindowActionOpen(const MSG_Address &sender, int type);
    // The layout data may be null: then none was given.
    UI_WindowActionOpen(const MSG_Address &sender, int type, const char *windowType,
                        const char *layoutData);
    UI_WindowActionOpen(const MSG_Address &sender, int type, const MSG_Address &window,
                        const char *layoutData);
    UI_WindowActionOpen(const UI_WindowActionOpen &other);
    ~UI_WindowActionOpen() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    UI_WindowAction *clone() const override;

    void setWindowType(const char *name);
    const char *getWindowType() const
    {
        return myWindowType.buffer() ? myWindowType.buffer() : "";
    }
    bool hasWindowType() const { return myHasWindowType; }

    // The has-window flag follows whether the address is not 0.
    void setWindow(const MSG_Address &window);
    const MSG_Address &getWindow() const { return myWindow; }
    bool hasWindow() const { return myHasWindow; }

    // Null clears the layout data.
    void setLayoutData(const char *data);
    const char *getLayoutData() const
    {
        return myLayoutData.buffer() ? myLayoutData.buffer() : "";
    }
    bool hasLayoutData() const { return myHasLayoutData; }

private:
    UT_CharString myWindowType;
    MSG_Address myWindow;
    UT_CharString myLayoutData;
    bool myHasWindowType = false;
    bool myHasWindow = false;
    bool myHasLayoutData = false;
};

#endif
