// Node messages from text: the text goes to the message factory with the
// node message types registered; a message made from it is written, the
// written text made again and written once more. Bit 0 of the selector puts
// a type word in front of the text, so that the input can be the keyword
// and its arguments alone; bits 1 to 4 choose it (modulo 10): "op_action",
// "op_notify", "op_query", "op_return", "cop_action", "cop_query",
// "pj_action", "pj_notify", "pj_query" or "pj_return".

#include "COP_Action.h"
#include "COP_Query.h"
#include "FuzzSupport.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_Query.h"
#include "OP_Return.h"
#include "PJ_Action.h"
#include "PJ_Notify.h"
#include "PJ_Query.h"
#include "PJ_Return.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"

#include <memory>
#include <string>

namespace
{

bool
startTypes()
{
    MSG_Name::start();
    // The queue brings the type registry and the "MSG" error texts.
    MSG_Queue::start();
    UT_ErrorMgr::registerErrorTable(OP_Error::getTypeName(), OP_Error::getFormats(),
                                    OP_Error::NUM_ERRORS);
    MSG_MessageFactory::addType("op_action", &OP_Action::create);
    MSG_MessageFactory::addType("op_notify", &OP_Notify::create);
    MSG_MessageFactory::addType("op_query", &OP_Query::create);
    MSG_MessageFactory::addType("op_return", &OP_Return::create);
    COP_Action::registerType();
    COP_Query::registerType();
    PJ_Action::registerType();
    PJ_Notify::registerType();
    PJ_Query::registerType();
    // Answers are not registered in the program; the fuzzer reads them too.
    MSG_MessageFactory::addType("pj_return", &PJ_Return::create);
    return true;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = startTypes();
    (void)started;
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);

    static const char *const theTypes[] = {"op_action ", "op_notify ",  "op_query ",
                                           "op_return ", "cop_action ", "cop_query ",
                                           "pj_action ", "pj_notify ",  "pj_query ",
                                           "pj_return "};
    std::string text =
        (in.selector & 1) ? theTypes[((in.selector >> 1) & 15) % 10] + in.text : in.text;
    std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
    if (!msg)
        return 0;
    std::string written = fuzz::messageText(*msg);
    std::unique_ptr<MSG_Message> again(MSG_MessageFactory::createMessage(written.c_str()));
    if (again)
        fuzz::messageText(*again);
    return 0;
}
