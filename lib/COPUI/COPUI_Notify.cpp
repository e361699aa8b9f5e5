/*
 * Ties the notification sub-types to keywords and to the functions that make an empty message of
 * each. The constructors set the sub-type through the same table that getTypeKeyword later reads.
 */
#include "COPUI_Notify.h"

#include "COPUI_NotifyParmBrowser.h"
#include "MSG_MessageFactory.h"

namespace {

template <typename T>
MSG_Message *
make(int type)
{
    return new T(type);
}

// This class has no constructor taking a type, so make cannot serve it; receivers must expect the
// null node given here.
MSG_Message *
makeParmBrowser(int)
{
    return new COPUI_NotifyParmBrowser(MSG_Address(), nullptr, MSG_Address());
}

// IO_BROWSER_CHANGE has no entry, so the table cannot make one.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"environment_change", COPUI_Notify::ENVIRONMENT_CHANGE, make<COPUI_Notify>},
    {"environment_close", COPUI_Notify::ENVIRONMENT_CLOSE, make<COPUI_Notify>},
    {"parm_browser_change", COPUI_Notify::PARM_BROWSER_CHANGE, makeParmBrowser},
};

} // namespace

const MSG_SubTypeTable COPUI_Notify::theTable("copui_notify", "COPUI Notify", COPUI_Notify::NO_TYPE,
                                              theTypes);

COPUI_Notify::COPUI_Notify(int type)
{
    setSubType(theTable, type);
}

COPUI_Notify::COPUI_Notify(const MSG_Address &source, int type) : MSG_Family(source)
{
    setSubType(theTable, type);
}

COPUI_Notify::~COPUI_Notify() = default;

bool
COPUI_Notify::loadFromString(const MSG_WordList &)
{
    return false;
}

const char *
COPUI_Notify::getTypeKeyword() const
{
    return theTable.getName(getType());
}
