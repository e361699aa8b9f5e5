// The registration and unregistration host functions: each checks a
// plug-in's descriptor, builds the kind's registration record from it and
// hands the record to the plug-in manager.

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginDevice.h"
#include "PI_PluginExpression.h"
#include "PI_PluginFM.h"
#include "PI_PluginFileImporter.h"
#include "PI_PluginImageOp.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "PI_PluginNode.h"
#include "PI_PluginOverlay.h"
#include "PI_PluginScript.h"
#include "UT_String.h"

#include <cstring>

namespace
{
// What differs between the kinds when a descriptor is refused. The three message texts are printf
// formats that take exactly one %s, the name, so a new kind must keep that shape.
struct Messages
{
    const char *missing;  // a member the kind requires is null
    const char *invalid;  // the name is not an identifier
    bool blankBeforeNull; // " <NULL INFO STRUCT>" for a null descriptor
    const char *builtIn;  // the name of a built-in of the kind, or null
    // Used only when builtIn is set, so the two are either both given or both null.
    const char *builtInMessage;
};

// Steps 1 to 3 of every registration; true when the record may be built.
template <typename Info>
bool
checkDescriptor(const Info *info, bool required, const Messages &messages)
{
    // The order matters: the descriptor itself is tested before its members are read. The caller
    // works out "required" from the members its kind needs, and it must be false for a null
    // descriptor.
    if (!info || !info->name || !info->label || !required)
    {
        const char *name = !info                ? (messages.blankBeforeNull ? " <NULL INFO STRUCT>"
                                                                            : "<NULL INFO STRUCT>")
                           : !info->name        ? "<NULL NAME>"
                                                : info->name;
        OSprintf(messages.missing, name);
        return false;
    }
    // An exact, case-sensitive match: "filesystem" is refused for a device, while "Filesystem"
    // passes this test and goes on to the next.
    if (messages.builtIn && strcmp(info->name, messages.builtIn) == 0)
    {
        OSprintf(messages.builtInMessage, info->name);
        return false;
    }
    // Comes last because it needs a non-null name, and so that a name clashing with a built-in
    // gets the more specific message.
    if (!UTisIdentifier(info->name))
    {
        OSprintf(messages.invalid, info->name);
        return false;
    }
    return true;
}

// The common path of the register functions: check, build the record from the descriptor, hand it
// to the manager through the kind's add member. Record is named by the caller and Info is deduced
// from the argument. The answer is 1 when the manager took the record and 0 for every refusal, in
// the form the plug-in side expects of a C function.
template <typename Record, typename Info>
int
registerRecord(const Info *info, bool required, const Messages &messages,
               bool (PI_PluginMgr::*add)(Record *))
{
    if (!checkDescriptor(info, required, messages))
        return 0;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    // Tested before the record is built, so without a manager there is nothing to free. This case
    // prints no message.
    if (!mgr)
        return 0;
    // No pointer to the new record is kept here and nothing is deleted when add answers false, so
    // add has to settle the record's ownership in both cases.
    return (mgr->*add)(new Record(*info)) ? 1 : 0;
}

// Passes the name on unchecked, null included, and reports nothing back. The manager is fetched on
// each call because a plug-in's clean-up may run when there is none; the call then does nothing.
void
unregisterRecord(const char *name, void (PI_PluginMgr::*remove)(const char *))
{
    if (PI_PluginMgr *mgr = PI_PluginMgr::get())
        (mgr->*remove)(name);
}
} // namespace

// Both initialisation and clean-up are compulsory for this kind. The leading "info &&" keeps a
// null descriptor from being read and turns it into a false requirement, which checkDescriptor
// then reports; the other register functions rely on the same guard.
int
fpiRegisterCurveIO(const CPI_CurveIOInfo *info)
{
    static const Messages messages = {
        "Cannot register curve IO plugin : %s. Missing required function(s)!\n",
        "Cannot register curve IO plugin : %s - because it's name contains invalid characters!\n",
        false, nullptr, nullptr};
    return registerRecord<PI_PluginCurveIO>(info, info && info->initialize && info->cleanup,
                                            messages, &PI_PluginMgr::addCurveIO);
}

// Needs open, close and isOpen; a descriptor lacking any other function is still accepted here.
// The name "filesystem" is reserved for the built-in device.
int
fpiRegisterDevice(const CPI_DeviceInfo *info)
{
    static const Messages messages = {
        "Cannot register device plugin : %s. Missing required function(s)!\n",
        "Cannot register device plugin : %s - because it's name contains invalid characters!\n",
        false, "filesystem",
        "Cannot register device plugin : %s - name is same as built-in filesystem device\n"};
    return registerRecord<PI_PluginDevice>(info,
                                           info && info->open && info->close && info->isOpen,
                                           messages, &PI_PluginMgr::addDevice);
}

int
fpiRegisterExpression(const CPI_ExpressionInfo *info)
{
    static const Messages messages = {
        "Cannot register expression plugin : %s. Missing required function(s)!\n",
        "Cannot register expression plugin : %s - because it's name contains invalid "
        "characters!\n",
        true, nullptr, nullptr};
    return registerRecord<PI_PluginExpression>(info, info && info->initialize && info->evaluate,
                                               messages, &PI_PluginMgr::addExpression);
}

// Needs initialize, canImport and import; a missing clean-up does not stop the registration.
int
fpiRegisterFileImporter(const CPI_FileImporterInfo *info)
{
    static const Messages messages = {
        "Cannot register file importer plugin : %s. Missing required function(s)!\n",
        "Cannot register file importer plugin : %s - because it's name contains invalid "
        "characters!\n",
        true, nullptr, nullptr};
    return registerRecord<PI_PluginFileImporter>(
        info, info && info->initialize && info->canImport && info->import, messages,
        &PI_PluginMgr::addFileImporter);
}

// Needs listDirectory and getMetadata, but no initialisation. The name "filemanager" is reserved
// for the built-in one.
int
fpiRegisterFileManager(const CPI_FileManagerInfo *info)
{
    static const Messages messages = {
        "Cannot register file manager plugin : %s. Missing required function(s)!\n",
        "Cannot register file manager plugin : %s - because it's name contains invalid "
        "characters!\n",
        false, "filemanager",
        "Cannot register file manager plugin : %s - name is same as built-in file manager\n"};
    return registerRecord<PI_PluginFM>(info, info && info->listDirectory && info->getMetadata,
                                       messages, &PI_PluginMgr::addFileManager);
}

// The line-processing function is the only one required.
int
fpiRegisterImageOp(const CPI_ImageOpInfo *info)
{
    static const Messages messages = {
        "Cannot register image op plugin : %s. Missing required function(s)!\n",
        "Cannot register image op plugin : %s - because it's name contains invalid characters!\n",
        false, nullptr, nullptr};
    return registerRecord<PI_PluginImageOp>(info, info && info->processLines, messages,
                                            &PI_PluginMgr::addImageOp);
}

// Besides its two functions this kind must declare at least one capability: a value of 0 is
// refused with the same text as a missing function.
int
fpiRegisterImageReader(const CPI_ImageReaderInfo *info)
{
    static const Messages messages = {
        "Cannot register image reader plugin : %s. Missing required function(s)!\n",
        "Cannot register image reader plugin : %s - because it's name contains invalid "
        "characters!\n",
        false, nullptr, nullptr};
    return registerRecord<PI_PluginImageReader>(
        info, info && info->initialize && info->cleanup && info->capabilities != 0, messages,
        &PI_PluginMgr::addImageReader);
}

// Needs initialize and getTable, so code that uses the record may count on both being set.
int
fpiRegisterLUT(const CPI_LUTInfo *info)
{
    static const Messages messages = {
        "Cannot register LUT plugin : %s. Missing required function(s)!\n",
        "Cannot register LUT plugin : %s - because it's name contains invalid characters!\n",
        false, nullptr, nullptr};
    return registerRecord<PI_PluginLUT>(info, info && info->initialize && info->getTable,
                                        messages, &PI_PluginMgr::addLUT);
}

// Requiring initialize here matches PI_PluginNode::initialize, which answers false without one.
int
fpiRegisterNode(const CPI_NodeInfo *info)
{
    static const Messages messages = {
        "Cannot register node plugin : %s. Missing required function(s)!\n",
        "Cannot register node plugin : %s - because it's name contains invalid characters!\n",
        false, nullptr, nullptr};
    return registerRecord<PI_PluginNode>(info, info && info->initialize && info->createOp,
                                         messages, &PI_PluginMgr::addNode);
}

// Only draw is required. A null initialize is allowed because PI_PluginOverlay::initialize treats
// its absence as success.
int
fpiRegisterOverlay(const CPI_OverlayInfo *info)
{
    static const Messages messages = {
        "Cannot register overlay plugin : %s. Missing required function(s)!\n",
        "Cannot register overlay plugin : %s - because it's name contains invalid characters!\n",
        false, nullptr, nullptr};
    return registerRecord<PI_PluginOverlay>(info, info && info->draw, messages,
                                            &PI_PluginMgr::addOverlay);
}

// Stricter than the record: PI_PluginScript::initialize would accept a null function, but a
// descriptor without one is refused here before a record exists.
int
fpiRegisterScriptOption(const CPI_ScriptOptionInfo *info)
{
    static const Messages messages = {
        "Cannot register command line option plugin : %s. Missing required function(s)!\n",
        "Cannot register command line option plugin : %s - because it's name contains invalid "
        "characters!\n",
        false, nullptr, nullptr};
    return registerRecord<PI_PluginScript>(info, info && info->initialize && info->command,
                                           messages, &PI_PluginMgr::addScriptOption);
}

// The wrappers from here on differ only in the remover they pass. It must belong to the same kind
// as the add member used by the matching register function, or the name would be sought among
// another kind's records.
void fpiUnregisterCurveIO(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeCurveIO); }
void fpiUnregisterDevice(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeDevice); }
void fpiUnregisterExpression(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeExpression); }
void fpiUnregisterFileImporter(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeFileImporter); }
void fpiUnregisterFileManager(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeFileManager); }
void fpiUnregisterImageOp(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeImageOp); }
void fpiUnregisterImageReader(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeImageReader); }
void fpiUnregisterLUT(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeLUT); }
void fpiUnregisterNode(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeNode); }
void fpiUnregisterOverlay(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeOverlay); }
void fpiUnregisterScriptOption(const char *n) { unregisterRecord(n, &PI_PluginMgr::removeScriptOption); }
