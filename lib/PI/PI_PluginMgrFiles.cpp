#include "PI_PluginMgr.h"

#include "OS_Printf.h"
#include "OS_Thread.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_DefaultContext.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Importer.h"
#include "PI_MemoryTracker.h"
#include "PI_Metadata.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginDevice.h"
#include "PI_PluginExpression.h"
#include "PI_PluginFM.h"
#include "PI_PluginFileImporter.h"
#include "PI_PluginImageOp.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginLUT.h"
#include "PI_PluginNode.h"
#include "PI_PluginOverlay.h"
#include "PI_PluginSO.h"
#include "PI_PluginScript.h"
#include "PI_ToolbarInfo.h"
#include "PRM_DeclList.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_String.h"
#include "XPR_Functions.h"
#include "XPR_Plugin.h"

#include <algorithm>
#include <atomic>

//---------------------------------------------------------------------------
// Choosing the plug-in for a file.

namespace
{
// File names and format names are read into this many characters.
const int theFileNameSize = 2048;

// Opens the file with the reader of the record, with the reader's own
// parameter defaults as the context; null (the handle destroyed) when the
// reader does not open it.
PI_ImageReader *
tryImageReader(PI_PluginImageReader *record, PI_Metadata *file, PI_Metadata *info,
               bool clearInfo)
{
    PI_ImageReader *handle = new PI_ImageReader(record);
    if (handle->isValid())
    {
        PI_DefaultContext context(record->getInputDeclarations());
        if (clearInfo)
            info->clear();
        if (handle->openRead(&context, file, info))
            return handle;
    }
    delete handle;
    return nullptr;
}

PI_CurveIO *
tryCurveIO(PI_PluginCurveIO *record, PI_Metadata *file, PI_CurveIDList *ids)
{
    if (ids)
        ids->clear();
    PI_CurveIO *handle = new PI_CurveIO(record);
    if (handle->openImport(file, ids))
        return handle;
    delete handle;
    // A rejected candidate leaves no ids behind.
    if (ids)
        ids->clear();
    return nullptr;
}

// Each test starts at the beginning of the file, whatever the tests before
// it read.
bool
acceptsFile(PI_Importer &importer, void *value, PI_OpenFile *file)
{
    fpiSetPosition(file, 0, 0);
    return importer.canImport(value, file);
}

PI_Importer *
tryImporter(PI_PluginFileImporter *record, void *value, PI_OpenFile *file)
{
    PI_Importer *handle = new PI_Importer(record);
    if (acceptsFile(*handle, value, file))
        return handle;
    delete handle;
    return nullptr;
}

bool
getFileName(PI_Metadata *file, char *name)
{
    return file->getString("FILENAME", name, theFileNameSize) && name[0];
}
} // namespace

PI_ImageReader *
PI_PluginMgr::openImageReader(PI_Metadata *file, PI_Metadata *info, const char *fileManager,
                              const char *reader, UT_ErrorList *refusals)
{
    PI_FileMgr manager(fileManager);
    char name[theFileNameSize];
    if (!file || !info || !getFileName(file, name))
        return nullptr;

    // The format the file's metadata names is the only candidate.
    char format[theFileNameSize];
    if (file->getImageFormat(format, theFileNameSize) && format[0])
        if (PI_PluginImageReader *record = findImageReader(format))
            return tryImageReader(record, file, info, false);

    PI_Metadata *exists = manager.getFileInfo(name);
    if (!exists)
        return nullptr;
    delete exists;

    // The readers tried are quiet: a refusal of one that does not read the
    // file is no news. The warnings of the reader that opened it (what it
    // leaves out of the file, say) are passed on once the search is over.
    UT_ErrorList opened;
    PI_ImageReader *open = nullptr;
    {
        UT_QuietErrors errors;
        auto attempt = [&](PI_PluginImageReader *record) {
            const int before = errors.getErrors().getNumErrors();
            open = tryImageReader(record, file, info, true);
            const UT_ErrorList &said = errors.getErrors();
            if (open)
                for (int i = before; i < said.getNumErrors(); ++i)
                    if (said.getError(i)->getSeverity() == UT_Error::WARNING)
                        opened.addError(new UT_Error(*said.getError(i)));
        };
        if (reader)
        {
            // A preferred reader nobody has (the handle prints its message)
            // is no reason to give up: the file's own format is still
            // looked for.
            PI_ImageReader *named = new PI_ImageReader(reader);
            PI_PluginImageReader *record = named->isValid() ? named->getRecord() : nullptr;
            delete named;
            if (record)
                attempt(record);
        }
        UT_CharString ext;
        if (!open && manager.getExtension(ext, name))
        {
            for (PI_PluginImageReader *record = findImageReaderByExtension(ext.buffer(), nullptr);
                 record && !open; record = findImageReaderByExtension(ext.buffer(), record))
                attempt(record);
        }
        if (!open && myTables[I_IMAGEREADER])
        {
            // The readers in order of trial priority, registration order
            // among equals. The order is worked out on a copy: readers are
            // opened on many threads at once, and the shared table stays as
            // it is.
            std::vector<PI_Plugin *> order = myTables[I_IMAGEREADER]->getRecords();
            auto priority = [](const PI_Plugin *plugin) {
                return PI_ImageReader::getPriority(
                    static_cast<const PI_PluginImageReader *>(plugin)->getInfo().capabilities);
            };
            std::stable_sort(order.begin(), order.end(),
                             [&](const PI_Plugin *a, const PI_Plugin *b) {
                                 return priority(a) > priority(b);
                             });
            for (size_t i = 0; i < order.size() && !open; ++i)
                attempt(static_cast<PI_PluginImageReader *>(order[i]));
        }
        // A reader tried for its extension and again in the general order
        // says the same twice: each report is kept once.
        if (!open && refusals)
        {
            const UT_ErrorList &said = errors.getErrors();
            for (int i = 0; i < said.getNumErrors(); ++i)
            {
                bool known = false;
                for (int j = 0; j < refusals->getNumErrors() && !known; ++j)
                    known = *refusals->getError(j) == *said.getError(i);
                if (!known)
                    refusals->addError(new UT_Error(*said.getError(i)));
            }
        }
    }
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get(); mgr && opened.getNumErrors() > 0)
        mgr->addErrors(opened);
    return open;
}

PI_CurveIO *
PI_PluginMgr::openCurveIO(PI_Metadata *file, PI_CurveIDList *ids, const char *fileManager,
                          const char *plugin)
{
    if (!file)
        return nullptr;
    char format[theFileNameSize];
    if (file->getImageFormat(format, theFileNameSize) && format[0])
        if (PI_PluginCurveIO *record = findCurveIO(format))
            return tryCurveIO(record, file, ids);

    UT_QuietErrors errors;
    PI_CurveIO *open = nullptr;
    if (plugin)
    {
        PI_CurveIO *named = new PI_CurveIO(plugin);
        if (ids)
            ids->clear();
        if (!named->isValid())
            return named;
        if (named->openImport(file, ids))
            open = named;
        else
        {
            delete named;
            if (ids)
                ids->clear();
        }
    }
    char name[theFileNameSize];
    if (!open && getFileName(file, name))
    {
        PI_FileMgr manager(fileManager);
        UT_CharString ext;
        if (manager.getExtension(ext, name))
            for (PI_PluginCurveIO *record = findCurveIOByExtension(ext.buffer(), nullptr);
                 record && !open; record = findCurveIOByExtension(ext.buffer(), record))
                open = tryCurveIO(record, file, ids);
        for (int i = 0; i < countCurveIO() && !open; ++i)
            open = tryCurveIO(getCurveIO(i), file, ids);
    }
    return open;
}

PI_Importer *
PI_PluginMgr::openFileImporter(void *value, PI_OpenFile *file, const char *extension,
                               const char *importer)
{
    UT_QuietErrors errors;
    PI_Importer *accepted = nullptr;
    if (importer)
    {
        PI_Importer *named = new PI_Importer(importer);
        if (!named->isValid())
            return named;
        if (acceptsFile(*named, value, file))
            accepted = named;
        else
            delete named;
    }
    if (!accepted && extension)
        for (PI_PluginFileImporter *record = findFileImporterByExtension(extension, nullptr);
             record && !accepted; record = findFileImporterByExtension(extension, record))
            accepted = tryImporter(record, value, file);
    for (int i = 0; i < countFileImporters() && !accepted; ++i)
        accepted = tryImporter(getFileImporter(i), value, file);
    return accepted;
}
