/*
 * Converts the bloc type between its code and its name, which follows the keyword in the text. The
 * label is neither written nor read, so loading leaves it as it was.
 */
#include "OP_ActionBloc.h"

#include "MSG_WordWriter.h"
#include "OP_BlocType.h"

OP_ActionBloc::OP_ActionBloc(int code)
    : OP_Action(code), myBlocType(OP_BlocType::UNKNOWN)
{
}

OP_ActionBloc::OP_ActionBloc(const MSG_Address &sender, int code, int blocType,
                             const char *label)
    : OP_Action(sender, code), myBlocType(blocType), myLabel(label)
{
}

OP_ActionBloc::~OP_ActionBloc() = default;

void
OP_ActionBloc::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).word(OP_BlocType::getName(myBlocType));
}

bool
OP_ActionBloc::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // Word 0 is the keyword and word 1 the type name; any other count leaves myBlocType unchanged.
    if (!in.needExactly(2))
        return false;
    myBlocType = OP_BlocType::fromName(in.word(1));
    if (myBlocType == OP_BlocType::UNKNOWN)
        in.reportBadArgument("bloc type", in.word(1), "bloc type string");
    return true;
}
