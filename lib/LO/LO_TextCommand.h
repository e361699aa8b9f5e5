#ifndef LO_TextCommand_h
#define LO_TextCommand_h

#include "LO_Text.h"

class CMD_Command;
class UI_Feel;

// A menu command's label with the stroke of the hot key bound to the
// command at the right edge ("Ctrl-c"), as the hot-key manager gives it
// for the context feel (null: the global bindings only). Without a command
// or a binding only the label shows. The selected state does not change
// the background.
//
// The bindings belong to the toolkit's hot-key manager, a module above the
// looks: while it exists it gives every command look its strokes through
// setKeyTextSource. Main thread only.
class LO_TextCommand : public LO_Text
{
public:
    LO_TextCommand(const char *text, LO_Attributes *attributes, int horizontalMargin,
                   int verticalMargin, int justification, unsigned kind);
    ~LO_TextCommand() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
    // The label's size, wider by the key text and four blanks when the
    // command has a binding.
    void computeSize(int &width, int &height, const char *text) override;

    void setCommand(CMD_Command *command) { myCommand = command; }
    CMD_Command *getCommand() const { return myCommand; }
    void setContextFeel(UI_Feel *feel) { myContextFeel = feel; }
    UI_Feel *getContextFeel() const { return myContextFeel; }

    // The readable stroke bound to a command for a context feel, null for
    // none; the text lasts until the source's next call.
    typedef const char *(*KeyTextSource)(UI_Feel *context, const CMD_Command *command);
    // Null (the default): no look shows a stroke.
    static void setKeyTextSource(KeyTextSource source);

private:
    // The readable stroke bound to the command; false when there is none.
    bool getKeyText(UT_CharString &text) const;

    CMD_Command *myCommand = nullptr;
    UI_Feel *myContextFeel = nullptr;
};

#endif
