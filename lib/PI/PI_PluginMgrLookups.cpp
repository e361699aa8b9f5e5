/*
 * Answers questions about registered plug-ins from one table per kind, held in myTables and
 * indexed by Index. A kind whose table pointer is null counts as a kind without plug-ins, so
 * callers get null, zero or an empty list and need no test of their own. The typed look-ups add
 * only a kind and a cast to the shared find, findByExtension and getEntries. The functions that
 * open files use them in stages: by format name, then by extension, then by walking the records of
 * the kind.
 */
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
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_String.h"
#include "XPR_Functions.h"
#include "XPR_Plugin.h"

#include <algorithm>
#include <atomic>

//---------------------------------------------------------------------------
// Look-ups.

PI_Plugin *
PI_PluginMgr::find(Index index, const char *name) const
{
    // A null result therefore means either that the kind has no table or that its table found
    // nothing under the name; the two cannot be told apart here.
    return myTables[index] ? myTables[index]->find(name) : nullptr;
}

PI_PluginDevice *
PI_PluginMgr::findDevice(const char *name) const
{
    // The cast is unchecked, here and in the look-ups below: it holds only while the table at an
    // index contains records of the matching class and nothing else.
    return static_cast<PI_PluginDevice *>(find(I_DEVICE, name));
}

PI_PluginFM *
PI_PluginMgr::findFileManager(const char *name) const
{
    return static_cast<PI_PluginFM *>(find(I_FILEMANAGER, name));
}

PI_PluginImageReader *
PI_PluginMgr::findImageReader(const char *name) const
{
    // openImageReader asks here for the format named in the file's metadata. A hit makes that
    // reader the only candidate, while null lets the search go on by extension and priority.
    return static_cast<PI_PluginImageReader *>(find(I_IMAGEREADER, name));
}

PI_PluginImageOp *
PI_PluginMgr::findImageOp(const char *name) const
{
    return static_cast<PI_PluginImageOp *>(find(I_IMAGEOP, name));
}

PI_PluginNode *
PI_PluginMgr::findNode(const char *name) const
{
    return static_cast<PI_PluginNode *>(find(I_NODE, name));
}

PI_PluginOverlay *
PI_PluginMgr::findOverlay(const char *name) const
{
    return static_cast<PI_PluginOverlay *>(find(I_OVERLAY, name));
}

PI_PluginLUT *
PI_PluginMgr::findLUT(const char *name) const
{
    return static_cast<PI_PluginLUT *>(find(I_LUT, name));
}

PI_PluginExpression *
PI_PluginMgr::findExpression(const char *name) const
{
    return static_cast<PI_PluginExpression *>(find(I_EXPRESSION, name));
}

PI_PluginFileImporter *
PI_PluginMgr::findFileImporter(const char *name) const
{
    return static_cast<PI_PluginFileImporter *>(find(I_FILEIMPORT, name));
}

PI_PluginCurveIO *
PI_PluginMgr::findCurveIO(const char *name) const
{
    return static_cast<PI_PluginCurveIO *>(find(I_CURVEIO, name));
}

PI_PluginScript *
PI_PluginMgr::findScriptOption(const char *name) const
{
    return static_cast<PI_PluginScript *>(find(I_SCRIPT_OPTION, name));
}

PI_PluginNode *
PI_PluginMgr::findNodeByLabel(const char *label) const
{
    // Labels are searched by the table's own findByLabel, so this bypasses find and has to repeat
    // the null test.
    return myTables[I_NODE] ? static_cast<PI_PluginNode *>(myTables[I_NODE]->findByLabel(label))
                            : nullptr;
}

PI_PluginDevice *
PI_PluginMgr::getDefaultDevice() const
{
    // The default is an ordinary record found by this fixed name, so the result is null when no
    // device is registered under it.
    return findDevice("filesystem");
}

PI_PluginFM *
PI_PluginMgr::getDefaultFileManager() const
{
    return findFileManager("filemanager");
}

PI_Plugin *
PI_PluginMgr::findPlugin(const char *name) const
{
    // Tables are searched in the order of the Index values and the first hit wins. If kinds 2 and
    // 5 both hold the name, the record of kind 2 is returned, so reordering the enumeration can
    // change the answer.
    for (int i = 0; i < I_COUNT; ++i)
        if (PI_Plugin *record = find(Index(i), name))
            return record;
    return nullptr;
}

int
PI_PluginMgr::countImageReaders() const
{
    return myTables[I_IMAGEREADER] ? myTables[I_IMAGEREADER]->count() : 0;
}

PI_PluginImageReader *
PI_PluginMgr::getImageReader(int index) const
{
    return myTables[I_IMAGEREADER]
               ? static_cast<PI_PluginImageReader *>(myTables[I_IMAGEREADER]->get(index))
               : nullptr;
}

int
PI_PluginMgr::countCurveIO() const
{
    // Zero for a null table keeps the counting loop in openCurveIO from running, so getCurveIO is
    // not called there without a table.
    return myTables[I_CURVEIO] ? myTables[I_CURVEIO]->count() : 0;
}

PI_PluginCurveIO *
PI_PluginMgr::getCurveIO(int index) const
{
    return myTables[I_CURVEIO] ? static_cast<PI_PluginCurveIO *>(myTables[I_CURVEIO]->get(index))
                               : nullptr;
}

int
PI_PluginMgr::countFileImporters() const
{
    return myTables[I_FILEIMPORT] ? myTables[I_FILEIMPORT]->count() : 0;
}

PI_PluginFileImporter *
PI_PluginMgr::getFileImporter(int index) const
{
    // Only the missing table is handled here; the index is passed to the table as it is.
    // openFileImporter stays within 0 to countFileImporters() - 1.
    return myTables[I_FILEIMPORT]
               ? static_cast<PI_PluginFileImporter *>(myTables[I_FILEIMPORT]->get(index))
               : nullptr;
}

// Works as a cursor: null for after starts at the first record, and passing the last result back
// continues behind it. With records A, B, C of which A and C match, the calls return A, then C,
// then null. No position is kept between calls, so several threads can walk the same table
// independently.
PI_Plugin *
PI_PluginMgr::findByExtension(Index index, const char *ext, const PI_Plugin *after) const
{
    const PI_Table *table = myTables[index];
    if (!ext || !table)
        return nullptr;
    const std::vector<PI_Plugin *> &records = table->getRecords();
    size_t start = 0;
    if (after)
    {
        auto it = std::find(records.begin(), records.end(), after);
        // A record that is not in this table ends the walk; starting over from the front would
        // offer callers the same candidates again.
        if (it == records.end())
            return nullptr;
        // The step past the found record keeps the callers' loops moving: after A at position 0
        // the search starts at 1. Without it, A would match again and a loop that rejects A would
        // not end.
        start = size_t(it - records.begin()) + 1;
    }
    for (size_t i = start; i < records.size(); ++i)
    {
        PI_Plugin *record = records[i];
        bool match = false;
        // The test is made through the concrete record class, so the index decides the cast. For a
        // kind not named here match stays false and the result is null; a new kind with extensions
        // needs its own branch.
        if (index == I_IMAGEREADER)
            match = static_cast<PI_PluginImageReader *>(record)->matchesExtension(ext);
        else if (index == I_CURVEIO)
            match = static_cast<PI_PluginCurveIO *>(record)->matchesExtension(ext);
        else if (index == I_FILEIMPORT)
            match = static_cast<PI_PluginFileImporter *>(record)->matchesExtension(ext);
        if (match)
            return record;
    }
    return nullptr;
}

PI_PluginImageReader *
PI_PluginMgr::findImageReaderByExtension(const char *ext, const PI_PluginImageReader *after) const
{
    return static_cast<PI_PluginImageReader *>(findByExtension(I_IMAGEREADER, ext, after));
}

PI_PluginCurveIO *
PI_PluginMgr::findCurveIOByExtension(const char *ext, const PI_PluginCurveIO *after) const
{
    return static_cast<PI_PluginCurveIO *>(findByExtension(I_CURVEIO, ext, after));
}

PI_PluginFileImporter *
PI_PluginMgr::findFileImporterByExtension(const char *ext,
                                          const PI_PluginFileImporter *after) const
{
    return static_cast<PI_PluginFileImporter *>(findByExtension(I_FILEIMPORT, ext, after));
}

//---------------------------------------------------------------------------
// Listings.

void
PI_PluginMgr::getEntries(Index index, PI_Table::EntryList &list) const
{
    // Cleared before the table is tested, so a kind without a table yields an empty list and not
    // the entries of an earlier call.
    list.clear();
    if (myTables[index])
        myTables[index]->getEntries(list);
}

// Despite its general name, this lists the image readers only.
void PI_PluginMgr::getTableEntries(PI_Table::EntryList &l) const { getEntries(I_IMAGEREADER, l); }
void PI_PluginMgr::getDeviceEntries(PI_Table::EntryList &l) const { getEntries(I_DEVICE, l); }
void PI_PluginMgr::getFileManagerEntries(PI_Table::EntryList &l) const { getEntries(I_FILEMANAGER, l); }
void PI_PluginMgr::getImageOpEntries(PI_Table::EntryList &l) const { getEntries(I_IMAGEOP, l); }
void PI_PluginMgr::getNodeEntries(PI_Table::EntryList &l) const { getEntries(I_NODE, l); }
void PI_PluginMgr::getOverlayEntries(PI_Table::EntryList &l) const { getEntries(I_OVERLAY, l); }
void PI_PluginMgr::getLUTEntries(PI_Table::EntryList &l) const { getEntries(I_LUT, l); }
void PI_PluginMgr::getExpressionEntries(PI_Table::EntryList &l) const { getEntries(I_EXPRESSION, l); }
void PI_PluginMgr::getFileImporterEntries(PI_Table::EntryList &l) const { getEntries(I_FILEIMPORT, l); }
void PI_PluginMgr::getCurveIOEntries(PI_Table::EntryList &l) const { getEntries(I_CURVEIO, l); }
void PI_PluginMgr::getScriptOptionEntries(PI_Table::EntryList &l) const { getEntries(I_SCRIPT_OPTION, l); }

PI_Table *
PI_PluginMgr::getImageReaderTable() const
{
    // Hands out the manager's own table and not a copy, or null if there is none. Changes made
    // through it are seen by the look-ups above.
    return myTables[I_IMAGEREADER];
}
