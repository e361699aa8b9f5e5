#ifndef CMD_Command_h
#define CMD_Command_h

#include "MSG_WordList.h"
#include "UT_CharString.h"

#include <string>
#include <vector>

// A named text that a key, button or menu entry runs: a message text, or a
// system command, by its interpreter. The text may hold $CMD_SHIFT_KEY,
// $CMD_CTRL_KEY and $CMD_ALT_KEY, replaced by "true" or "false" from the
// modifier keys held when it runs. Commands are made by
// CMD_Manager::registerCommand.
//
// A message command is split into its message type and argument words when
// it is made, once for each state of the modifier keys its variables name,
// so running it builds the message from those words without reading the
// text again. The text stays what preference files and scripts show.
class CMD_Command
{
public:
    enum
    {
        INTERP_MESSAGE = 0,     // the text is a message text
        INTERP_SYSTEM = 1,      // the text is a system command
        INTERP_NONE = 2         // nothing to run
    };

    // Modifier bits handed to expand.
    enum
    {
        MODIFIER_ALT = 1,
        MODIFIER_CTRL = 2,
        MODIFIER_SHIFT = 4
    };

    CMD_Command(const char *name, const char *context, int interpreter,
                const char *text, bool hidden);
    virtual ~CMD_Command();

    const char *getName() const { return myName.buffer(); }
    const char *getContext() const { return myContext.buffer(); }
    int getInterpreter() const { return myInterpreter; }
    bool isHidden() const { return myHidden; }
    const char *getCommandText() const { return myText.buffer(); }
    bool hasVariables() const { return myHasVariables; }
    int getNumContextItems() const { return int(myContextItems.size()); }
    // Null when out of range.
    const char *getContextItem(int index) const;

    // out = the text with up to four variables replaced by the text of the
    // modifier bits.
    void expand(UT_CharString &out, int modifiers) const;

    // The split form of a message command's text under the modifier bits:
    // the message type and the words after it. Empty for a text of no
    // words and for the other interpreters.
    struct Parsed
    {
        std::string type;
        std::vector<std::string> words;
    };
    const Parsed &getParsed(int modifiers) const;
    // The argument words of the parsed form, valid while the command lives.
    static MSG_WordList wordsOf(const Parsed &parsed);

private:
    friend class CMD_Manager;

    UT_CharString myName;
    UT_CharString myContext;
    std::vector<UT_CharString> myContextItems;
    int myInterpreter;
    UT_CharString myText;
    bool myHasVariables;
    bool myHidden;
    // One entry without variables; with them, one for each of the eight
    // modifier states, by bits.
    std::vector<Parsed> myParsed;
};

#endif
