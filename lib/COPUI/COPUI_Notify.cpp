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

MSG_Message *
makeParmBrowser(int)
{
    return new COPUI_NotifyParmBrowser(MSG_Address(), nullptr, MSG_Address());
}

const MSG_SubTypeTable::Entry theTypes[] = {
    {"environment_change", COPUI_Notify::ENVIRONMENT_CHANGE, make<COPUI_Notify>},
    {"environment_close", COPUI_Notify::ENVIRONMENT_CLOSE, make<COPUI_Notify>},
    {"parm_browser_change", COPUI_Notify::PARM_BROWSER_CHANGE, makeParmBrowser},
};

const MSG_SubTypeTable theTable("copui_notify", "COPUI Notify", COPUI_Notify::NO_TYPE, theTypes);

} // namespace

COPUI_Notify::COPUI_Notify(int type)
{
    setSubType(theTable, type);
}

COPUI_Notify::COPUI_Notify(const MSG_Address &source, int type) : MSG_Message(source)
{
    setSubType(theTable, type);
}

COPUI_Notify::~COPUI_Notify() = default;

const char *
COPUI_Notify::getTypeName() const
{
    return "copui_notify";
}

void
COPUI_Notify::saveToString(UT_CharString &out) const
{
    theTable.appendName(getType(), out);
}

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

const MSG_SubTypeTable &
COPUI_Notify::getTable()
{
    return theTable;
}

MSG_Message *
COPUI_Notify::create(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
COPUI_Notify::registerType()
{
    return MSG_MessageFactory::addType("copui_notify", &COPUI_Notify::create);
}

void
COPUI_Notify::unregisterType()
{
    MSG_MessageFactory::removeType("copui_notify");
}
