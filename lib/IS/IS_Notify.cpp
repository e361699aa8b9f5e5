/*
 * Defines the message type through which sources, converters and generators report changes and
 * results. The entry table ties each code to its name and to a function that makes the matching
 * object, and start registers the type with the message factory until stop removes it. A new
 * message covers the whole time unless its range is set.
 */
#include "IS_Notify.h"

#include "IS_NotifyError.h"
#include "MSG_MessageFactory.h"
#include "UT_CharString.h"

namespace {

const char *const theTypeName = "is_notify";

// One such function per class lets the table create an IS_NotifyError for IMAGE_ERROR and a plain
// IS_Notify for the other codes.
template <class T>
MSG_Message *
makeNotify(int code)
{
    return new T(code);
}

const MSG_SubTypeTable::Entry theTypes[] = {
    {"src_outofdate", IS_Notify::SRC_OUTOFDATE, makeNotify<IS_Notify>},
    {"src_continuous", IS_Notify::SRC_CONTINUOUS, makeNotify<IS_Notify>},
    {"cvt_outofdate", IS_Notify::CVT_OUTOFDATE, makeNotify<IS_Notify>},
    {"name_changed", IS_Notify::NAME_CHANGED, makeNotify<IS_Notify>},
    {"image_error", IS_Notify::IMAGE_ERROR, makeNotify<IS_NotifyError>},
    {"image_ready", IS_Notify::IMAGE_READY, makeNotify<IS_Notify>},
    {"bloc_begin", IS_Notify::BLOC_BEGIN, makeNotify<IS_Notify>},
    {"bloc_end", IS_Notify::BLOC_END, makeNotify<IS_Notify>},
};

} // namespace

const MSG_SubTypeTable IS_Notify::theTable(theTypeName, "IS notify", IS_Notify::UNKNOWN, theTypes);

IS_Notify::IS_Notify(int type) : myRange(wholeTime())
{
    setSubType(theTable, type);
}

IS_Notify::IS_Notify(const MSG_Address &sender, int type)
    : MSG_Family(sender), myRange(wholeTime())
{
    setSubType(theTable, type);
}

IS_Notify::IS_Notify(const IS_Notify &other) : MSG_Family(other), myRange(other.myRange)
{
    setSubType(theTable, other.getType());
}

IS_Notify::~IS_Notify() = default;

const char *
IS_Notify::getKindName() const
{
    return theTable.getName(getType());
}

UT_FrameRange
IS_Notify::wholeTime()
{
    return UT_FrameRange(UT_Frame(UT_Frame::MIN_FRAME), UT_Frame(UT_Frame::MAX_FRAME));
}

bool
IS_Notify::start()
{
    return MSG_MessageFactory::addType(theTypeName, &IS_Notify::create);
}

void
IS_Notify::stop()
{
    // The factory may already be gone at shutdown, and then there is nothing to remove.
    if (MSG_MessageFactory::get())
        MSG_MessageFactory::removeType(theTypeName);
}
