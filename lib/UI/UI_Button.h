#ifndef UI_Button_h
#define UI_Button_h

#include "UI_Feel.h"

class CMD_Command;
class MSG_Address;

// The clickable feel: push buttons, buttons that repeat while held,
// toggles, selecting and radio buttons, with an optional value and an
// optional command run each time the button fires.
//
// A press arms the button; leaving it while the mouse button is held puts
// the on/off state back as it was at the press and disarms it; coming back
// with the mouse button held presses again. A release inside fires, as the
// kind decides. One repeat timer serves every button: only one button can
// be pressed at a time.
class UI_Button : public UI_Feel
{
public:
    enum Type
    {
        PUSH = 0,
        REPEAT = 1,
        TOGGLE = 2,
        SELECT = 3,
        RADIO = 4
    };

    UI_Button(int type, LO_Look *look, int width, int height);
    // A pressed button gives up the press and the repeat timer.
    ~UI_Button() override;

    // The repeat timer's notices; the rest is the feel's.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Toggles, selecting and radio buttons follow their value.
    void valueChanged(int reason) override;
    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;

    // Called at the start of every press.
    virtual void buttonPressed(RE_Event &event);
    // Called when the pointer leaves the pressed button.
    virtual void pressCancelled(RE_Event &event);
    // Fires: the value takes newValue's contents (unless it is the value
    // itself) and announces the change with the reason; then the command
    // runs with the modifiers of the event (none without one).
    virtual void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason);

    int getType() const { return myType; }
    CMD_Command *getCommand() const { return myCommand; }
    // A text look that shows a command learns the button and the command,
    // so that it shows the command's hot key.
    void setCommand(CMD_Command *command);
    // A menu item fires only while armed and is not pressed again when the
    // pointer comes back.
    void setMenuItem(bool on) { myMenuItem = on; }
    bool isMenuItem() const { return myMenuItem; }

    // The button being pressed now, or null.
    static UI_Button *getPressedButton();
    // Whether the program-wide repeat timer runs.
    static bool isRepeating();

    // How a fired command is run: the command manager's runCommand unless
    // another runner is set (null restores it). Tests record with it.
    typedef bool (*CommandRunner)(const CMD_Command *command, const MSG_Address &target,
                                  int modifiers);
    static void setCommandRunner(CommandRunner runner);

protected:
    // Runs the command, when there is one, with the modifiers of the event.
    void runCommand(RE_Event *event);

private:
    bool onTimer(const MSG_TimerNotify &notice);
    static const MSG_Handlers<UI_Button> theHandlers;

    void startRepeat(float seconds);
    static void stopRepeat();

    int myType;
    bool myPressState = false;
    bool myMenuItem = false;
    CMD_Command *myCommand = nullptr;
};

#endif
