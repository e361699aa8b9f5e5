#ifndef PJ_Project_h
#define PJ_Project_h

#include "FRD_KeptEntries.h"
#include "MSG_NamedInterface.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_FrameRange.h"
#include "UT_UserTime.h"

#include <cstdint>
#include <string>
#include <vector>

class OP_NotifyTarget;
class PJ_Action;
class PJ_ActionFile;
class PJ_ActionSample;
class PJ_ActionSampleRange;
class PJ_ActionUserTime;
class PJ_Notify;
class PJ_Query;
template <class Owner>
class MSG_Handlers;

class COP_Network;
class FRD_WindowReader;
class MSG_Message;
class OP_Selection;
class OS_Stream;
class PJ_RenderManager;
class PJ_Settings;
class PREF_Group;

// One open project: its top network, its file, its settings, its render
// manager, its node selection, the current sample and the sample range,
// and the project globals ("<name>/Globals", holding "JOB"). It writes the
// whole project text, answers the project actions addressed to it,
// forwards the notifications of its settings and its render manager to its
// own listeners and keeps the selection clean when nodes leave the
// network.
class PJ_Project
{
public:
    // Takes the network (which carries the project's name); the file path
    // may be null.
    PJ_Project(const char *name, COP_Network *network, const char *filePath);
    ~PJ_Project();

    PJ_Project(const PJ_Project &) = delete;
    PJ_Project &operator=(const PJ_Project &) = delete;

    bool getName(UT_CharString &out) const;
    const UT_CharString &getName() const { return myName; }
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &a) { myInterface.addListener(a); }
    void removeListener(const MSG_Address &a) { myInterface.removeListener(a); }

    const UT_CharString &getFilePath() const { return myFilePath; }
    void setFilePath(const char *path) { myFilePath = path ? path : ""; }
    const UT_CharString &getFileManager() const { return myFileManager; }
    void setFileManager(const char *name) { myFileManager = name ? name : ""; }

    // Reads project text into the project: nodes into the top network (with
    // the project statements), preferences into the project's preference
    // group, the window section to the given reader (may be null). True
    // when the text parsed; converted (may be null) tells whether it was of
    // an older version, project (may be null) whether it held a version
    // statement or a node at all.
    bool read(OS_Stream &stream, FRD_WindowReader *windows, bool *converted,
              bool *project = nullptr);

    // Writes the project to its file (a non-empty path becomes the file
    // path first): bzip2-compressed when the extension is "cvonk". The file
    // is replaced only when everything was written; false otherwise, with
    // the old file left as it was.
    bool save(const char *path);
    // Sets the file path when one is given, then writes the project text.
    bool saveToStream(OS_Stream *stream, const char *path);
    // The project text; true when every part was written and the stream
    // reports no error. Sets the modified flag.
    bool write(int indent, OS_Stream *os);
    // Writes the selected nodes as a file of their own; nothing without a
    // selection. False when nothing was written.
    bool saveSelection(const char *path);
    // True when the file part of the path has the extension "cvonk" (exact
    // case) by the rules of the named file manager.
    static bool isCompressedPath(const char *path, const char *fileManager);
    // After a successful save: no changes, not modified, no save-as.
    void markSaved();

    // The modification time and size of the project's file as this program
    // last read or wrote it, so that a save can tell a change made by
    // another program. Only files of the built-in file manager are stamped.
    // noteDiskStamp takes the file's stamp now (none when it cannot be
    // had); changedOnDisk is true when the file at the path now has
    // another stamp than the one noted for that path (false without one).
    void noteDiskStamp();
    bool changedOnDisk(const char *path) const;

    const UT_UserTime &getUserTime() const;
    void setUserTime(const UT_UserTime &time);

    const UT_Frame &getCurrentSample() const { return myCurrentSample; }
    void setCurrentSample(const UT_Frame &sample);
    const UT_FrameRange &getSampleRange() const { return mySampleRange; }
    void setSampleRange(const UT_FrameRange &range);
    void notifySelectionChanged();

    int getPreviewQuality() const;
    void setPreviewQuality(int quality);
    float getPreviewScale() const;
    int getPreviewSizeIndex() const;
    const char *getPreviewSizeName() const;
    void setPreviewSize(int index);
    void setPreviewSize(const char *name);

    bool isNetworkChanged() const;
    void clearChanged();
    bool isModified() const { return myModified; }
    void setModified(bool on) { myModified = on; }
    bool isSaveAs() const { return mySaveAs; }
    void setSaveAs(bool on) { mySaveAs = on; }

    // What the window section read into the project held that the window
    // reader could not take; the application writes it back with its
    // windows.
    FRD_KeptEntries &getKeptWindows() { return myKeptWindows; }
    // The preference statements the load could not read, which a save
    // writes back as they were (for the save's report); the preference
    // text it skipped that a save loses; and forgetting that, once the user
    // agreed to lose it.
    void describeKeptText(std::vector<std::string> &out) const;
    void describeKeptLosses(std::vector<std::string> &out) const;
    void forgetKeptLosses();

    COP_Network *getNetwork() const { return myNetwork; }
    PJ_Settings *getSettings() const { return mySettings; }
    PJ_RenderManager *getRenderManager() const { return myRenderManager; }
    OP_Selection *getSelection() const { return mySelection; }
    PREF_Group *getGlobals() const { return myGlobals; }

    // The interface's owner operations; no message gets a reply.
    MSG_Message *handleMessage(MSG_Message *msg);
    // Empty: the project; else the top network's name, then node names.
    bool findChild(const MSG_WordList &path, MSG_Address &out);

private:
    void moveCurrentSample(const UT_Frame &sample);
    // Moves to the frame, kept within the frame range.
    void stepCurrentSample(const UT_Frame &sample);
    void postNotify(int code);
    void setupGlobals();

    MSG_NamedInterface<PJ_Project> myInterface;
    UT_CharString myName;
    UT_CharString myFilePath;
    UT_CharString myFileManager{"filemanager"};
    COP_Network *myNetwork = nullptr;
    PJ_Settings *mySettings = nullptr;
    PJ_RenderManager *myRenderManager = nullptr;
    OP_Selection *mySelection = nullptr;
    UT_Frame myCurrentSample{1.0f};
    UT_FrameRange mySampleRange{UT_Frame(1.0f), 100.0f};
    PREF_Group *myGlobals = nullptr;
    FRD_KeptEntries myKeptWindows;
    FRD_KeptEntries myKeptPrefs;
    bool myModified = false;
    bool mySaveAs = true;
    // The noted stamp of the file: its path, modification time and size.
    struct DiskStamp
    {
        bool known = false;
        std::string path;
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
        int64_t size = 0;
    };
    static DiskStamp stampOf(const char *path, const char *fileManager);
    DiskStamp myDiskStamp;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<PJ_Project> theHandlers;
    void onSaveSelection(const PJ_ActionFile &action);
    void onSetCurrentSample(const PJ_ActionSample &action);
    void onSetCurrentSampleReverse(const PJ_ActionSample &action);
    void onSetCurrentSampleForward(const PJ_ActionSample &action);
    void onSetCurrentSampleBegin(const PJ_Action &);
    void onSetCurrentSampleEnd(const PJ_Action &);
    void onSetSampleRange(const PJ_ActionSampleRange &action);
    void onSetUserTime(const PJ_ActionUserTime &action);
    // What is not for a project is reported.
    void onOtherAction(const PJ_Action &);
    // The settings' and the render manager's news go to the listeners.
    void onForwardedNotify(const PJ_Notify &note);
    void onOtherNotify(const PJ_Notify &);
    void onRenderingList(const PJ_Query &) {}
    void onOtherQuery(const PJ_Query &);
    // A selected node that leaves hands the selection to its first input.
    void onRemoved(const OP_NotifyTarget &note);
};

#endif
