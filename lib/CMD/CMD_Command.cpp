#include "CMD_Command.h"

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
