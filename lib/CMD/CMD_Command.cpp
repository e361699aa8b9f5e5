#include "CMD_Command.h"

#include "UT_String.h"

#include <cstring>

CMD_Command::CMD_Command(const char *name, const char *context, int interpreter,
                         const char *text, bool hidden)
    : myName(name),
      myContext(context ? context : ""),
      myInterpreter(interpreter),
      myText(text),
      myHasVariables(text && std::strstr(text, "$CMD") != nullptr),
      myHidden(hidden)
{
    if (myInterpreter != INTERP_MESSAGE)
        return;
    // Every state of Alt, Ctrl and Shift when the text names them.
    const int states = myHasVariables ? 8 : 1;
    myParsed.resize(size_t(states));
    for (int bits = 0; bits < states; ++bits)
    {
        UT_CharString text;
        expand(text, bits);
        if (!text.buffer())
            continue;
        // Split as the message factory splits a text: white space separates,
        // a run in double quotes or braces is one word.
        std::vector<char> copy(text.buffer(), text.buffer() + std::strlen(text.buffer()) + 1);
        std::vector<char *> split;
        UTsplitWords(copy.data(), split);
        if (split.empty())
            continue;
        Parsed &parsed = myParsed[size_t(bits)];
        parsed.type = split[0];
        parsed.words.assign(split.begin() + 1, split.end());
    }
}

const CMD_Command::Parsed &
CMD_Command::getParsed(int modifiers) const
{
    static const Parsed theNone;
    if (myParsed.empty())
        return theNone;
    const int bits = modifiers & (MODIFIER_ALT | MODIFIER_CTRL | MODIFIER_SHIFT);
    return myParsed.size() == 1 ? myParsed[0] : myParsed[size_t(bits)];
}

MSG_WordList
CMD_Command::wordsOf(const Parsed &parsed)
{
    MSG_WordList words;
    words.reserve(parsed.words.size());
    for (const std::string &word : parsed.words)
        words.push_back(word.c_str());
    return words;
}

CMD_Command::~CMD_Command() = default;

const char *
CMD_Command::getContextItem(int index) const
{
    if (index < 0 || index >= int(myContextItems.size()))
        return nullptr;
    return myContextItems[size_t(index)].buffer();
}

void
CMD_Command::expand(UT_CharString &out, int modifiers) const
{
    out = myText;
    if (!myHasVariables)
        return;

    static const struct
    {
        const char *name;       // the variable without its "$"
        int bit;
    } theVariables[] = {
        {"CMD_SHIFT_KEY", MODIFIER_SHIFT},
        {"CMD_CTRL_KEY", MODIFIER_CTRL},
        {"CMD_ALT_KEY", MODIFIER_ALT},
    };

    // The search starts again at the first "$" each time, so a "$" that
    // begins no variable stops every later replacement.
    for (int pass = 0; pass < 4; ++pass)
    {
        int dollar = out.findChar('$');
        if (dollar < 0)
            return;
        const char *after = out.buffer(dollar + 1);
        for (const auto &v : theVariables)
        {
            size_t n = std::strlen(v.name);
            if (std::strncmp(after, v.name, n) == 0)
            {
                out.replace(dollar, int(n + 1), (modifiers & v.bit) ? "true" : "false");
                break;
            }
        }
    }
}
