/*
 * Adds a bloc type as word 2, behind the keyword and the target address. Saving turns the type
 * number into a name and loading turns the name back.
 */
#include "OP_NotifyBloc.h"

#include "MSG_WordWriter.h"
#include "OP_BlocType.h"

OP_NotifyBloc::OP_NotifyBloc(int code)
    : OP_NotifyTarget(code), myBlocType(OP_BlocType::UNKNOWN)
{
}

OP_NotifyBloc::OP_NotifyBloc(const MSG_Address &sender, int code, const MSG_Address &target,
                             int blocType, const char *blocName)
    : OP_NotifyTarget(sender, code, target), myBlocType(blocType), myBlocName(blocName)
{
}

OP_NotifyBloc::~OP_NotifyBloc() = default;

void
OP_NotifyBloc::saveToString(UT_CharString &out) const
{
    OP_NotifyTarget::saveToString(out);
    MSG_WordWriter(out).word(OP_BlocType::getName(myBlocType));
}

bool
OP_NotifyBloc::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // The base loader is not called because it accepts exactly two words. The count comes first,
    // so word 2 exists below.
    if (!in.needExactly(3) || !readTarget(in))
        return false;
    // Stored before it is tested: a refused name leaves UNKNOWN here, with the target already
    // replaced.
    myBlocType = OP_BlocType::fromName(in.word(2));
    if (myBlocType != OP_BlocType::UNKNOWN)
        return true;
    in.reportBadArgument("bloc type", in.word(2), "bloc type string");
    return false;
}
