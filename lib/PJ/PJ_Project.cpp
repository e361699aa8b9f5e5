/*
 * Holds a project together: its network, settings, selection, render manager, preferences and time
 * range, tied by listeners and by the project's name. read() runs a node reader and a preference
 * reader over one text and keeps the preference statements that could not be read; write() puts
 * them back. save() builds all bytes in memory before it opens the file. Requests arrive through
 * handleMessage() and its table, and the resulting changes go out to the listeners as PJ_Notify
 * messages. Preferences and standard parameters are registered under the name, so two live
 * projects must not share one.
 */
#include "PJ_Project.h"

#include "COP_Network.h"
#include "COP_ParmStd.h"
#include "FRD_Reader.h"
#include "FRD_WindowReader.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "OP_Selection.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PI_FileID.h"
#include "PI_FileMgr.h"
#include "PI_FileStream.h"
#include "PJ_Action.h"
#include "PJ_ActionFile.h"
#include "PJ_ActionSample.h"
#include "PJ_ActionSampleRange.h"
#include "PJ_ActionUserTime.h"
#include "PJ_NodeReader.h"
#include "PJ_Notify.h"
#include "PJ_Query.h"
#include "PJ_RenderManager.h"
#include "PJ_Settings.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Notify.h"
#include "PREF_Reader.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"
#include "UT_Bzip2Stream.h"
#include "UT_FileHeader.h"
#include "UT_StrStream.h"
#include "UT_String.h"

#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

const int64_t theBzip2Buffer = 9437184;
// getUserTime() returns a reference to this when there are no settings, so it has to outlive the
// call.
const UT_UserTime theDefaultUserTime;

// The line comes from the caller's __LINE__, so that the report points there and not at this
// helper.
void
notReached(int line, const char *reason)
{
    OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s",
                  OSreportPath(__FILE__), line, reason);
}

// A frame rounded half up to a whole number, as the text writes it.
int
wholeFrame(float value)
{
    return int(std::floor(value + 0.5f));
}

} // namespace

bool
PJ_Project::isCompressedPath(const char *path, const char *fileManager)
{
    PI_FileMgr manager(fileManager);
    UT_CharString directory, file;
    // A path that cannot be split is taken as a bare file name. "shot.cvonk" counts as compressed,
    // "shot.vonk" does not.
    if (!manager.splitPath(directory, file, path))
        file = path;
    UT_CharString extension;
    return manager.getExtension(extension, file.buffer()) && extension.compare("cvonk") == 0;
}

// Takes over the network, which the destructor deletes. A null name or path is stored as empty
// text.
PJ_Project::PJ_Project(const char *name, COP_Network *network, const char *filePath)
    : myInterface(this), myName(name ? name : ""), myFilePath(filePath ? filePath : ""),
      myNetwork(network)
{
    myRenderManager = new PJ_RenderManager;
    mySettings = new PJ_Settings(myName.buffer());
    mySelection = new OP_Selection;
    // The project listens to the network, the render manager and the settings, and passes many of
    // their notices on to its own listeners. The render manager hears the network directly as
    // well.
    if (myNetwork)
        myNetwork->addListener(getAddress());
    myRenderManager->setProject(this);
    myRenderManager->addListener(getAddress());
    if (myNetwork)
        myNetwork->addListener(myRenderManager->getAddress());
    mySettings->addListener(getAddress());

    if (COP_ParmStd *std = COP_ParmStd::get())
        std->addProject(myName.buffer());
    setupGlobals();
    // Told here by hand, because setSampleRange() reports only a change, and the starting range is
    // not one.
    if (COP_ParmStd *std = COP_ParmStd::get())
        std->setProjectRange(myName.buffer(), mySampleRange);
}

void
PJ_Project::setupGlobals()
{
    PREF_Manager *prefs = PREF_Manager::get();
    if (!prefs)
        return;
    // The group lies below one named after the project, such as "groupproject1/Globals", so the
    // destructor removes it with that root group.
    UT_CharString path(myName);
    path.append("/Globals");
    myGlobals = prefs->createGroup(path.buffer());
    if (!myGlobals)
        return;
    myGlobals->revertToDefaults();
    myGlobals->setTrackDependencies(true);
    myGlobals->setValueFlags(PREF_Template::FLAGS_GLOBAL);
    // A JOB that is already there keeps its value. A new one is declared with an empty default,
    // and the current directory is then set as its value.
    if (!myGlobals->findValue("JOB"))
    {
        myGlobals->addItem(PREF_Template("JOB", "Default Directory", PREF_Template::STRING,
                                         PRM_DeclDefault(""), PRM_DeclRange(),
                                         PREF_Template::FLAGS_GLOBAL));
        PI_FileMgr manager("filemanager");
        myGlobals->setString("JOB", manager.getCurrentDirectory());
    }
}

PJ_Project::~PJ_Project()
{
    mySelection->clear();
    mySettings->removeListener(getAddress());
    if (myNetwork)
    {
        // Both listeners are taken off before the network announces its end, or its notices would
        // reach a project that is itself being destroyed.
        myNetwork->removeListener(myRenderManager->getAddress());
        myNetwork->removeListener(getAddress());
        myNetwork->notifyDeleted();
        delete myNetwork;
        myNetwork = nullptr;
    }
    delete myRenderManager;
    delete mySelection;
    delete mySettings;
    // The name is given up last, after the network and the settings that were made under it.
    if (COP_ParmStd *std = COP_ParmStd::get())
        std->removeProject(myName.buffer());
    if (PREF_Manager *prefs = PREF_Manager::get())
        prefs->removeRootGroup(myName.buffer());
}

bool
PJ_Project::getName(UT_CharString &out) const
{
    out = myName;
    return true;
}

// Reads the text into the existing network and preference group. Both result pointers may be null.
// *project is filled in even when the read fails, while *converted is true only for a text that
// was read well and has a differing version.
bool
PJ_Project::read(OS_Stream &stream, FRD_WindowReader *windows, bool *converted, bool *project)
{
    PREF_Manager *prefs = PREF_Manager::get();
    // Without a preference manager the reader gets a null group.
    PREF_Reader prefReader(prefs ? prefs->findGroup(myName.buffer()) : nullptr);
    prefReader.setProjectRoot(true);
    bool ok;
    bool older;
    {
        PJ_NodeReader reader(this);
        ok = FRD_Reader::readSection(stream, &reader, &prefReader, windows);
        // Without a window reader, as in a file group's load, the windows kept earlier stay as
        // they are. The kept preferences are replaced by each read.
        if (windows)
            myKeptWindows = windows->getKept();
        myKeptPrefs = prefReader.getKept();
        // Taken out here because the node reader ends with this block.
        older = reader.versionDiffers();
        if (project)
            *project = reader.sawProject();
    }
    if (converted)
        *converted = ok && older;
    return ok;
}

// Returns true only when the text was made, every byte was written and the file closed without
// error.
bool
PJ_Project::save(const char *path)
{
    // The path is taken over before anything is written and stays, whatever the outcome. Null or
    // empty means the path already set.
    if (path && *path)
        myFilePath = path;

    // The whole file is made in memory first, so that a part that fails to
    // write never reaches the file; the file stream then replaces the old
    // file only when every byte went out.
    UT_StrStream bytes;
    bool ok;
    if (isCompressedPath(myFilePath.buffer(), myFileManager.buffer()))
    {
        // The text is made first and compressed in one call: the compressor
        // costs much more per call than a memory stream.
        UT_StrStream text;
        ok = write(0, &text);
        UT_Bzip2Stream bzip;
        // The compressor writes into the same memory stream that the plain branch fills, so the
        // file code below serves both.
        ok = ok && bzip.open(&bytes, UT_Bzip2Stream::WRITE, theBzip2Buffer);
        if (ok)
        {
            int64_t size = text.getSize();
            // A short count is a failure, even if no error is set.
            ok = bzip.write(text.getString(), size) == size;
            bzip.close();
            // Asked after close(), since the last compressed bytes go out only then and can still
            // fail.
            ok = ok && !bzip.getError();
        }
    }
    else
        ok = write(0, &bytes);
    // Nothing on disk has been touched up to this point.
    if (!ok)
        return false;

    PI_FileStream file;
    if (!file.openWrite(myFilePath.buffer(), myFileManager.buffer()))
    {
        file.close();
        return false;
    }
    int64_t size = bytes.getSize();
    bool written = file.write(bytes.getString(), size) == size;
    // close() stands first so that it also runs after a short write; "written && file.close()"
    // would skip it.
    return file.close() && written;
}

// Writes plain text straight to the caller's stream, with no copy in memory and no compression
// whatever the path's extension. After a failure the stream may hold part of the text.
bool
PJ_Project::saveToStream(OS_Stream *stream, const char *path)
{
    if (path && *path)
        myFilePath = path;
    return stream && write(0, stream);
}

// Writes the sections in the order header, nodes, worksheet entries, selection and times,
// preferences. A failure in the header or the nodes ends it at once; later stream errors are
// picked up by the test at the end.
bool
PJ_Project::write(int indent, OS_Stream *os)
{
    // Set before anything can fail. Writing alone never makes the project count as saved; that
    // takes a call of markSaved().
    myModified = true;
    if (!os)
        return false;

    UT_CharString header;
    UTmakeFileHeader("Vonk", header);
    os->indent(indent) << header;
    if (os->getError())
        return false;

    if (myNetwork)
    {
        OP_SavedNodes saved;
        // Room for the top-level nodes at once: no rehash while writing.
        saved.reserve(size_t(myNetwork->getNumChildren()) + 1);
        if (!myNetwork->saveTree(saved, indent, *os, false))
            return false;
        os->indent(indent) << "%% Node GUI\n";
        if (!myNetwork->saveGUI(indent, *os))
            return false;
    }

    if (mySelection)
    {
        // Selected nodes that no longer exist are left out. They are gathered first, so that no
        // empty "selection" statement is written when none remain.
        std::vector<OP_Node *> nodes;
        for (const MSG_Address &address : mySelection->getAddresses())
            if (OP_Node *node = OP_Node::lookup(address))
                nodes.push_back(node);
        if (!nodes.empty())
        {
            *os << "\n";
            os->indent(indent) << "// Nodes currently selected\n";
            os->indent(indent) << "selection";
            UT_CharString path, quoted;
            // The names go out last to first, and addSelected() adds them one by one in text
            // order, so turning this loop round would change the order a load gives.
            for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            {
                // The path buffer is used again for each node.
                path.clear();
                (*it)->getRelativePath(myNetwork, path);
                *os << " " << UTquoteString(quoted, path.buffer());
            }
            *os << ";\n";
        }

        *os << "\n";
        // Fractions are lost here: a range of 1.4 to 24.5 is written as "timerange 1 25;", the
        // form that setTimeRange() reads back.
        os->indent(indent) << "// The time range and current time\n";
        os->indent(indent) << "timerange "
                           << UTintToText(wholeFrame(float(mySampleRange.getStart())));
        *os << " " << UTintToText(wholeFrame(float(mySampleRange.getLast()))) << ";\n";
        os->indent(indent) << "currenttime "
                           << UTintToText(wholeFrame(float(myCurrentSample))) << ";\n";
    }

    *os << "\n";
    os->indent(indent) << "////////////////////////////////////////\n";
    os->indent(indent) << "%% Preferences\n";
    *os << "\n";
    os->indent(indent) << "// This section stores all the user or site specific\n";
    os->indent(indent) << "// preferences for the project\n\n";
    // The entries are written relative to the project's group and without
    // a block around them: a block would be headed by this project's name,
    // and a project of another name reading the file would make it a group
    // of its own instead of taking the settings.
    bool ok = true;
    if (PREF_Manager *prefs = PREF_Manager::get())
    {
        const PREF_Group *group = prefs->findGroup(myName.buffer());
        // A manager without a group for this project makes the write fail, though the rest is
        // still written. With no manager at all there is just nothing to save.
        ok = group != nullptr;
        if (group)
            for (auto it = group->childBegin(); ok && it != group->childEnd(); ++it)
                ok = (*it)->save(indent, *os, group, false);
    }
    // What the load could not read goes back as it was, inside the blocks
    // it stood in.
    UT_CharString quoted;
    for (const FRD_KeptEntries::Entry &entry : myKeptPrefs.getEntries())
    {
        // Each entry gets its own blocks. With the path A, B at indent 0, A and its brace stand at
        // level 0, B and its brace at 1 and the text at 2; the closing braces then follow at 1 and
        // 0, so the level ends where it began.
        int level = indent;
        for (const std::string &block : entry.path)
        {
            os->indent(level) << UTquoteString(quoted, block.c_str()) << "\n";
            os->indent(level++) << "{\n";
        }
        os->indent(level);
        // Written by its length, byte for byte, with no quoting or reformatting.
        os->write(entry.text.data(), int64_t(entry.text.size()));
        *os << "\n";
        for (size_t i = 0; i < entry.path.size(); ++i)
            os->indent(--level) << "}\n";
    }
    return ok && !os->getError();
}

void
PJ_Project::describeKeptText(std::vector<std::string> &out) const
{
    // One phrase stands for all entries, however many there are.
    if (!myKeptPrefs.getEntries().empty())
        out.push_back("preference statements");
}

void
PJ_Project::describeKeptLosses(std::vector<std::string> &out) const
{
    for (int line : myKeptPrefs.getLost())
        out.push_back("the preference text from line " + std::to_string(line) +
                      ", which could not be read");
}

void
PJ_Project::forgetKeptLosses()
{
    myKeptPrefs.clearLost();
}

bool
PJ_Project::saveSelection(const char *path)
{
    // An empty selection fails before the file is opened, so a file already at that path is not
    // touched.
    if (!myNetwork || !mySelection || mySelection->getAddresses().empty())
        return false;
    PI_FileStream file;
    // Uses the plain file manager, not the one the project itself was opened with.
    if (!file.openWrite(path, "filemanager"))
    {
        file.close();
        return false;
    }
    UT_CharString header;
    UTmakeFileHeader("Vonk", header);
    file << header;
    // Unlike save(), this writes to the file stream directly. After a failure the worksheet part
    // is skipped, but the file is still closed.
    bool ok = !file.getError() && OP_Node::saveSelection(*mySelection, 0, file, false);
    file << "%% Node GUI\n";
    ok = ok && OP_Node::saveSelectionGUI(*mySelection, 0, file);
    return file.close() && ok;
}

// Neither save() nor write() calls this, so whoever saves must do so once the save has succeeded.
void
PJ_Project::markSaved()
{
    clearChanged();
    myModified = false;
    mySaveAs = false;
}

// Describes the file by change time and size. Whatever prevents that, such as an empty path or a
// missing file, gives a stamp that is not marked as known.
PJ_Project::DiskStamp
PJ_Project::stampOf(const char *path, const char *fileManager)
{
    DiskStamp stamp;
    // A null or empty manager counts as the plain one. Files of other managers are not looked up
    // on disk.
    if (!path || !*path || (fileManager && *fileManager && std::strcmp(fileManager, "filemanager")))
        return stamp;
    UT_CharString expanded;
    PIexpandGlobalVars(path, expanded);
    struct stat info;
    if (!expanded.buffer() || stat(expanded.buffer(), &info) != 0)
        return stamp;
    stamp.known = true;
    // The path is stored as given, not expanded, since changedOnDisk() compares it with the path
    // its caller gives.
    stamp.path = path;
    stamp.seconds = int64_t(info.st_mtim.tv_sec);
    // With nanoseconds, two writes within the same second can be told apart.
    stamp.nanoseconds = int64_t(info.st_mtim.tv_nsec);
    stamp.size = int64_t(info.st_size);
    return stamp;
}

// To be called after a load or save, as neither does it here. Until then changedOnDisk() compares
// with the older stamp.
void
PJ_Project::noteDiskStamp()
{
    myDiskStamp = stampOf(myFilePath.buffer(), myFileManager.buffer());
}

bool
PJ_Project::changedOnDisk(const char *path) const
{
    // Without a stamp, or for a path spelled differently from the stamped one, there is nothing to
    // compare and the answer is no.
    if (!myDiskStamp.known || !path || myDiskStamp.path != path)
        return false;
    const DiskStamp now = stampOf(path, myFileManager.buffer());
    // A file removed since counts as no conflict: nothing would be lost.
    if (!now.known)
        return false;
    // Any difference counts, not just a later time, so an older copy put in the file's place is
    // noticed too.
    return now.seconds != myDiskStamp.seconds || now.nanoseconds != myDiskStamp.nanoseconds ||
           now.size != myDiskStamp.size;
}

const UT_UserTime &
PJ_Project::getUserTime() const
{
    return mySettings ? mySettings->getUserTime() : theDefaultUserTime;
}

void
PJ_Project::setUserTime(const UT_UserTime &time)
{
    if (mySettings)
        mySettings->setUserTime(time);
}

void
PJ_Project::postNotify(int code)
{
    myInterface.postToListeners(new PJ_Notify(getAddress(), code));
}

// All changes of the current frame come through here. An equal frame posts nothing, so a listener
// that sets the same frame again starts no endless round. The frame is not held to the range.
void
PJ_Project::moveCurrentSample(const UT_Frame &sample)
{
    if (sample.compare(myCurrentSample) == 0)
        return;
    myCurrentSample = sample;
    postNotify(PJ_Notify::CURRENT_SAMPLE_CHANGED);
}

void
PJ_Project::setCurrentSample(const UT_Frame &sample)
{
    moveCurrentSample(sample);
}

// Leaves the current frame alone, even if it now lies outside the range. Setting the same range
// again tells nobody.
void
PJ_Project::setSampleRange(const UT_FrameRange &range)
{
    if (range == mySampleRange)
        return;
    mySampleRange = range;
    postNotify(PJ_Notify::SAMPLE_RANGE_CHANGED);
    if (COP_ParmStd *std = COP_ParmStd::get())
        std->setProjectRange(myName.buffer(), mySampleRange);
}

void
PJ_Project::notifySelectionChanged()
{
    postNotify(PJ_Notify::SELECTION_CHANGED);
}

int
PJ_Project::getPreviewQuality() const
{
    return mySettings ? mySettings->getPreviewQuality() : 2;
}

void
PJ_Project::setPreviewQuality(int quality)
{
    if (mySettings)
        mySettings->setPreviewQuality(quality);
}

float
PJ_Project::getPreviewScale() const
{
    return mySettings ? mySettings->getPreviewScale() : 1.0f;
}

int
PJ_Project::getPreviewSizeIndex() const
{
    return mySettings ? int(mySettings->getPreviewSizeIndex()) : 0;
}

const char *
PJ_Project::getPreviewSizeName() const
{
    return mySettings ? mySettings->getPreviewSizeName() : "Full";
}

void
PJ_Project::setPreviewSize(int index)
{
    // A negative index is ignored; the cast would turn -1 into the largest unsigned number.
    if (mySettings && index >= 0)
        mySettings->setPreviewSize(unsigned(index));
}

void
PJ_Project::setPreviewSize(const char *name)
{
    if (mySettings)
        mySettings->setPreviewSize(name);
}

bool
PJ_Project::isNetworkChanged() const
{
    return myNetwork && myNetwork->isChanged();
}

void
PJ_Project::clearChanged()
{
    if (myNetwork)
        myNetwork->clearChanged();
}

using PJ_ProjectHandlers = MSG_Handlers<PJ_Project>;

// The three forwarded ranges cover codes 0 to 4, 6 to 8 and 11 to 12. Left out are 5, 9 and 10,
// the selection, current frame and range changes, which the project posts itself; one arriving
// here is reported by onOtherNotify(). A code added inside a range is forwarded with no further
// change.
const PJ_ProjectHandlers PJ_Project::theHandlers = {
    PJ_ProjectHandlers::on<&PJ_Project::onSaveSelection>(PJ_Action::getTable(),
                                                         PJ_Action::SAVE_SELECTION),
    PJ_ProjectHandlers::on<&PJ_Project::onSetCurrentSample>(PJ_Action::getTable(),
                                                            PJ_Action::SET_CURRENT_SAMPLE),
    PJ_ProjectHandlers::on<&PJ_Project::onSetCurrentSampleReverse>(
        PJ_Action::getTable(), PJ_Action::SET_CURRENT_SAMPLE_REVERSE),
    PJ_ProjectHandlers::on<&PJ_Project::onSetCurrentSampleForward>(
        PJ_Action::getTable(), PJ_Action::SET_CURRENT_SAMPLE_FORWARD),
    PJ_ProjectHandlers::on<&PJ_Project::onSetCurrentSampleBegin>(
        PJ_Action::getTable(), PJ_Action::SET_CURRENT_SAMPLE_BEGIN),
    PJ_ProjectHandlers::on<&PJ_Project::onSetCurrentSampleEnd>(PJ_Action::getTable(),
                                                               PJ_Action::SET_CURRENT_SAMPLE_END),
    PJ_ProjectHandlers::on<&PJ_Project::onSetSampleRange>(PJ_Action::getTable(),
                                                          PJ_Action::SET_SAMPLE_RANGE),
    PJ_ProjectHandlers::on<&PJ_Project::onSetUserTime>(PJ_Action::getTable(),
                                                       PJ_Action::SET_USER_TIME),
    // Any other project request is reported as not for a project.
    PJ_ProjectHandlers::endsHere<&PJ_Project::onOtherAction>(PJ_Action::getTable()),
    PJ_ProjectHandlers::on<&PJ_Project::onForwardedNotify>(
        PJ_Notify::getTable(), PJ_Notify::RENDER_PROGRESS, PJ_Notify::RENDER_ENTRY_CHANGED),
    PJ_ProjectHandlers::on<&PJ_Project::onForwardedNotify>(
        PJ_Notify::getTable(), PJ_Notify::USERTIME_CHANGED, PJ_Notify::LARGE_THUMBNAILSIZE_CHANGED),
    PJ_ProjectHandlers::on<&PJ_Project::onForwardedNotify>(
        PJ_Notify::getTable(), PJ_Notify::PREVIEW_QUALITY_CHANGED, PJ_Notify::PREVIEW_SIZE_CHANGED),
    PJ_ProjectHandlers::endsHere<&PJ_Project::onOtherNotify>(PJ_Notify::getTable()),
    PJ_ProjectHandlers::on<&PJ_Project::onRenderingList>(PJ_Query::getTable(),
                                                         PJ_Query::RENDERING_LIST),
    PJ_ProjectHandlers::endsHere<&PJ_Project::onOtherQuery>(PJ_Query::getTable()),
    PJ_ProjectHandlers::on<&PJ_Project::onRemoved>(OP_Notify::getTable(), OP_NOTIFY_REMOVED),
    // The node's other notices end here.
    PJ_ProjectHandlers::endsHere(OP_Notify::getTable()),
    // The node requests no node took end here: the project acts on none of
    // them, the blocs around them, undo and redo, render start and stop,
    // nor the edits.
    PJ_ProjectHandlers::endsHere(OP_Action::getTable()),
    // The preferences' notices end here: the project reads its globals
    // when it needs them.
    PJ_ProjectHandlers::endsHere(PREF_Notify::getTable()),
};

MSG_Message *
PJ_Project::handleMessage(MSG_Message *msg)
{
    // The lambda answers for messages of families that have no row: they are reported and the
    // result is null.
    return theHandlers.handle(*this, msg, [] {
        notReached(__LINE__, "Unknown message type\n");
        return static_cast<MSG_Message *>(nullptr);
    });
}

void
PJ_Project::onSaveSelection(const PJ_ActionFile &file)
{
    saveSelection(file.getFileName().buffer());
}

void
PJ_Project::onSetCurrentSample(const PJ_ActionSample &sample)
{
    moveCurrentSample(sample.getSample());
}

void
PJ_Project::onSetCurrentSampleReverse(const PJ_ActionSample &sample)
{
    // The message's frame is a distance here, not a position: from frame 10, a step of 3 leads to
    // 7.
    stepCurrentSample(myCurrentSample - sample.getSample());
}

void
PJ_Project::onSetCurrentSampleForward(const PJ_ActionSample &sample)
{
    stepCurrentSample(myCurrentSample + sample.getSample());
}

void
PJ_Project::stepCurrentSample(const UT_Frame &sample)
{
    // A step stops at the ends of the frame range instead of leaving it.
    UT_Frame to = sample;
    // With the range 1 to 24, a step of 5 back from frame 2 would give -3 and stops at 1. A range
    // with no length sets no limits.
    if (mySampleRange.getLength() > 0.0f)
    {
        if (to.compare(mySampleRange.getStart()) < 0)
            to = mySampleRange.getStart();
        else if (to.compare(mySampleRange.getLast()) > 0)
            to = mySampleRange.getLast();
    }
    moveCurrentSample(to);
}

void
PJ_Project::onSetCurrentSampleBegin(const PJ_Action &)
{
    moveCurrentSample(mySampleRange.getStart());
}

void
PJ_Project::onSetCurrentSampleEnd(const PJ_Action &)
{
    moveCurrentSample(mySampleRange.getLast());
}

void
PJ_Project::onSetSampleRange(const PJ_ActionSampleRange &range)
{
    setSampleRange(range.getSampleRange());
}

void
PJ_Project::onSetUserTime(const PJ_ActionUserTime &time)
{
    setUserTime(time.getUserTime());
}

void
PJ_Project::onOtherAction(const PJ_Action &)
{
    notReached(__LINE__, "Unknown Project action\n");
}

void
PJ_Project::onForwardedNotify(const PJ_Notify &notify)
{
    // The handler has only a const reference, so a copy is posted. It keeps the original sender,
    // whereas postNotify() names the project.
    myInterface.postToListeners(notify.clone());
}

void
PJ_Project::onOtherNotify(const PJ_Notify &)
{
    notReached(__LINE__, "Unknown Project action\n");
}

void
PJ_Project::onOtherQuery(const PJ_Query &)
{
    notReached(__LINE__, "Unknown Project action\n");
}

void
PJ_Project::onRemoved(const OP_NotifyTarget &target)
{
    if (!mySelection)
        return;
    // The removed node must still be found by its address; if it is not, the selection stays as it
    // is.
    OP_Node *node = OP_Node::lookup(target.getTarget());
    if (!node || !mySelection->contains(node->getAddress()))
        return;
    // The selection moves to the node feeding the first input, so removing a selected node in a
    // chain selects the one before it. With no such input the node just drops out. One notice
    // covers both edits.
    OP_Node *input = node->getInputNode(0);
    mySelection->remove(node->getAddress());
    if (input)
        mySelection->add(input->getAddress());
    postNotify(PJ_Notify::SELECTION_CHANGED);
}

// Resolves a path of words to an address. The empty path means the project itself.
bool
PJ_Project::findChild(const MSG_WordList &path, MSG_Address &out)
{
    if (path.empty())
    {
        out = getAddress();
        return true;
    }
    // The first word must be the top network's name, and the network resolves the rest: for a
    // network named "top", the words top, a, b leave a, b.
    if (!myNetwork || !path[0] || myNetwork->getName().compare(path[0]) != 0)
        return false;
    return myNetwork->findAddress(MSG_WordList(path.begin() + 1, path.end()), out);
}
