// COP_Node: the errors it reports, each naming the node, and the checks of
// parameter values that report them.
#include "COP_Node.h"

#include "COP_Error.h"
#include "IM_Cache.h"
#include "OP_CookWarnings.h"
#include "OS_SysInfo.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

// The table's text of an image-node error of the code.
std::string
errorText(int code, UT_Error::Severity severity, va_list args)
{
    UT_Error plain(COP_Error::getTypeName(), code, severity, args);
    UT_CharString message;
    plain.getMessage(message);
    return message.buffer() ? message.buffer() : "";
}

// The text naming the node: " in node '<name>'" after it. A free text
// (codes TEXT and REFUSED_VALUE) that quotes the name already is kept as
// it is.
std::string
namedText(const COP_Node &node, int code, std::string text)
{
    const char *name = node.getName().buffer();
    if (!name || !*name)
        return text;
    const std::string quoted = std::string("'") + name + "'";
    const bool freeText = code == COP_Error::TEXT || code == COP_Error::REFUSED_VALUE;
    if (freeText && text.find(quoted) != std::string::npos)
        return text;
    size_t end = text.size();
    while (end > 0 && text[end - 1] == '\n')
        --end;
    text.insert(end, " in node " + quoted);
    return text;
}

// Adds the text as an image-node error of the code and severity to the
// thread's error manager, if there is one.
void
addCOPError(UT_Error::Severity severity, int code, std::string text)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (!mgr)
        return;
    std::string type = COP_Error::getTypeName();
    const char *severityName = UT_Error::getSeverityName(severity);
    std::string level = severityName ? severityName : "";
    std::string number = std::to_string(unsigned(code));
    auto *error = new UT_Error;
    if (!error->fromStrings({&type[0], &level[0], &number[0], &text[0]}))
    {
        delete error;
        return;
    }
    UT_ErrorList one;
    one.addError(error);
    mgr->addErrors(one);
}

} // namespace

void
COP_Node::addError(int code, ...) const
{
    va_list args;
    va_start(args, code);
    const std::string text = errorText(code, UT_Error::ABORT, args);
    va_end(args);
    addCOPError(UT_Error::ABORT, code, namedText(*this, code, text));
}

void
COP_Node::addWarning(int code, ...) const
{
    va_list args;
    va_start(args, code);
    const std::string text = errorText(code, UT_Error::WARNING, args);
    va_end(args);
    addCOPError(UT_Error::WARNING, code, namedText(*this, code, text));
    // The cook keeps the warning with what it built, after the error list
    // of a successful cook has been dropped; its reports name the node.
    OP_CookWarnings::add(text.c_str());
}

void
COP_Node::addMessage(int code, ...) const
{
    va_list args;
    va_start(args, code);
    const std::string text = errorText(code, UT_Error::MESSAGE, args);
    va_end(args);
    addCOPError(UT_Error::MESSAGE, code, namedText(*this, code, text));
}

void
COP_Node::addSystemError(const char *detail)
{
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addSystemError("%s", detail ? detail : "");
}

void
COP_Node::addOutOfMemory(size_t bytes)
{
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addCommonAbort<UT_COMMON_OUT_OF_MEMORY_BYTES>(bytes);
}

bool
COP_Node::checkMenuItem(const char *parm, int value, int count) const
{
    if (value >= 0 && value < count)
        return true;
    const std::string problem = "has no menu item " + std::to_string(value);
    reportParmValue(parm, problem.c_str());
    return false;
}

bool
COP_Node::checkWorkBytes(double bytes, const char *parm) const
{
    uint64_t limit = IM_Cache::getMaxMemory();
    if (limit == 0)
    {
        uint64_t total = 0, available = 0, swapTotal = 0, swapFree = 0, size = 0;
        if (OSgetMemoryInfo(total, available, swapTotal, swapFree, size))
            limit = total / 4 * 3;
    }
    if (limit == 0)
        limit = uint64_t(1) << 32;
    if (bytes >= 0.0 && bytes <= double(limit / 8))
        return true;
    const char *name = getName().buffer();
    char count[64];
    snprintf(count, sizeof(count), "%.4g", bytes);
    const std::string text = std::string("Out of memory in node '") + (name ? name : "") +
                             "': parameter '" + (parm ? parm : "") + "' needs " + count +
                             " bytes";
    addError(COP_Error::TEXT, text.c_str());
    return false;
}

bool
COP_Node::checkMenuItem(const PRM_Base *parm, int value, int count) const
{
    if (value >= 0 && value < count)
        return true;
    const std::string problem = "has no menu item " + std::to_string(value);
    reportParmValue(parm, problem.c_str());
    return false;
}
