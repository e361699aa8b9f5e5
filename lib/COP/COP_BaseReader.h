#ifndef COP_BaseReader_h
#define COP_BaseReader_h

#include "FRD_NodeReader.h"
#include "FRD_Value.h"
#include "FRD_Version.h"
#include "MSG_Address.h"
#include "PRM_Id.h"
#include "UT_CharString.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class OP_Node;
class OP_Selection;
class PRM_Base;
class UT_ErrorList;

// Turns the node statements of project text into nodes, connections,
// parameter values and worksheet placement inside one network. Every read
// of project text (paste, undo, a node's or a network's re-read, a project
// load) goes through a reader made for its target network; destroying the
// reader finishes the load. Problems are reported with the position in the
// text and never stop the read; only a version newer than the program's
// does.
class COP_BaseReader : public FRD_NodeReader
{
public:
    // The network may be null: every node block then reports an error.
    explicit COP_BaseReader(OP_Node *network);
    // Closes the "loading" blocs, finishes the parameters of the network's
    // subtree and rewrites the references of what was read to the paths the
    // nodes actually got.
    ~COP_BaseReader() override;

    void beginNode(const char *name, const char *type, const FRD_Value &inputs) override;
    bool getNodeName(UT_CharString &name) override;
    void disableNode() override;
    void endNode() override;
    void connectInput(const char *input, const char *source, const char *output) override;
    void connectOutput(const char *output, const char *destination,
                       const char *input) override;
    void cloneNode(const char *name) override;
    void beginParm(const char *component) override;
    void addSpareParm(const char *type, const char *name) override;
    void endParm() override;
    void setParmValue(const FRD_Value &value) override;
    void setParmFlags(const FRD_Value &flags) override;
    void exportInput(const char *node, int index) override;
    void exportOutput(const char *node, int index) override;
    void importParm(const char *node, const char *parm, const char *name) override;
    void beginNodeDisplay(const char *node) override;
    void endNodeDisplay() override;
    void setNodePosition(float x, float y) override;
    void setNodeSize(float width, float height) override;
    void setThumbnail(bool on) override;
    void setIcon(bool on) override;
    void setTimeline(bool on) override;
    void setAutoKey(bool on) override;
    void addUnderlay(const char *text, float x, float y, float width, float height,
                     unsigned long color) override;
    void addSelected(const char *node) override;
    void setTimeRange(float start, float end) override;
    void setCurrentTime(float time) override;
    bool checkVersion(const FRD_Version &version) override;
    // Keep the text of a node block whose node could not be made with its
    // network, and of a parameter statement not taken with its node, so
    // that a save writes them back as they were.
    void endNodeText(size_t begin, size_t end) override;
    void endParmText(size_t begin, size_t end) override;
    // Skipped text outside what is kept is noted with the reader's network,
    // so that a save asks before it writes the project without it.
    void lostText(int line) override;
    // The display entry of a kept block is kept with it.
    void endNodeDisplayText(size_t begin, size_t end) override;
    void keepDisplayText(size_t begin, size_t end) override;
    void keepStatementText(size_t begin, size_t end) override;
    void lostDisplayText(int line) override;

    // True when the text stated another major or minor version.
    bool versionDiffers() const { return myVersionDiffers; }
    const FRD_Version &getVersion() const { return myVersion; }
    // A paste: an input whose source is neither in the text nor in the
    // network is left unconnected without a report (the source was not
    // copied with it).
    void setPasting(bool on) { myPasting = on; }
    // Adds every node this reader made to the selection.
    void selectCreatedNodes(OP_Selection &selection) const;


protected:
    // Whether an expression that does not compile is reported where the
    // text gives it. A whole project's read says so (its reader is the
    // load's only report); the re-reads of a node's own text (undo, paste)
    // leave the expression to report itself when it is evaluated.
    void setCheckExpressions(bool check) { myCheckExpressions = check; }
    // The node of the innermost open block; null when none was made (or
    // outside every block).
    OP_Node *getCurrentNode() const;
    // The parameter of the innermost open path component; null when it
    // opened nothing.
    PRM_Base *getCurrentParm() const;
    // The type name of the current node; "" without one.
    const char *getCurrentType() const;
    // The component text of the innermost open path component ("" when
    // none is open).
    const char *getCurrentParmName() const;
    // Number of open path components of the current node.
    int getParmDepth() const;
    // Number of open node blocks, the reader's own network counting one.
    int getFrameDepth() const { return int(myFrames.size()); }
    OP_Node *getNetwork() const;
    // Opens an entry that takes nothing: the statement's value and flags
    // are dropped without a message.
    void pushEmptyParm(const char *name);
    // Opens a parameter found by the caller (null opens nothing).
    void pushParm(PRM_Base *parm, const char *name);
    // Opens a frame with no node, so that the statements of a block change
    // nothing; endNode closes it.
    void pushEmptyFrame();
    // Opens a frame on an existing node (with its "loading" bloc); endNode
    // closes it.
    void pushNodeFrame(OP_Node *node);
    // Loads a value into the open parameter as the text would.
    // name is the parameter as the text gives it (null: its path).
    bool loadValue(PRM_Base *parm, const FRD_Value &value, const char *name = nullptr);

private:
    // Reports each expression of the parameter's curve that does not
    // compile, naming the node and the parameter.
    void reportBadExpressions(PRM_Base *parm, const char *name);
    struct ParmEntry
    {
        PRM_Id id{0u};          // 0 when the component opened nothing
        bool found = false;
        bool missing = false;   // the node has no parameter of that name
        bool refused = false;   // its value could not be read
        std::string name;       // the component as opened
    };
    struct Frame
    {
        MSG_Address node;       // empty when no node was made
        bool hasNode = false;
        bool disable = false;   // "DISABLED;" read
        // The network could not make the node: its block is kept with the
        // network, under the name and type the text gave it.
        bool keep = false;
        std::string name, type;
        // The last node block that ended inside this one, as the network
        // names it (a kept block by its own name).
        std::string lastChild;
        FRD_Value inputs;
        std::vector<ParmEntry> parms;
        // Values of menus whose items follow the node's inputs: set once
        // the inputs are connected, so that a word names the item it was
        // written for.
        std::vector<std::pair<PRM_Id, FRD_Value>> inputMenuValues;
    };
    struct Record
    {
        MSG_Address node;
        bool made = false;
        // Made by this text, and its parameters' load not yet finished.
        bool fresh = false;
        // Where the path as written and the node's actual path start in
        // myPaths (the same place when they are equal).
        size_t writtenPath = 0;
        size_t actualPath = 0;
        std::map<std::string, std::string> refs;
        std::vector<PRM_Id> parms;
    };

    Frame *currentFrame();
    const Frame *currentFrame() const;
    OP_Node *frameNode(const Frame &frame) const;
    Record *findRecord(const OP_Node *node);
    void addRecord(Record &record, const UT_CharString &written, const UT_CharString &actual);
    const char *pathAt(size_t at) const { return myPaths.c_str() + at; }
    const char *mapName(const char *name) const;
    OP_Node *guiTop(bool &present) const;
    // An input whose source is a block the network kept: the input keeps
    // the source as written, so that the save writes the wire back.
    void keepInput(OP_Node &node, OP_Node &parent, unsigned slot, const FRD_Value &item);
    void finishTree(OP_Node *node);
    // For a connect statement: the current node and the node of the path
    // beside it; false (reported) when either is missing.
    bool findConnectNodes(const char *path, OP_Node *&node, OP_Node *&other);
    // For an export statement: the named child of the current node; null
    // (reported, notGroup when the current node is no group) when missing.
    OP_Node *findExportChild(const char *name, const char *notGroup);

    std::vector<Frame> myFrames;
    std::vector<MSG_Address> myGUI;
    std::vector<bool> myGUIPresent;
    // Per open display entry: the name of the kept block it is for, or "".
    std::vector<std::string> myGUIKept;
    std::map<std::string, std::string> myRenames;
    // The nodes of the text, in the order they were made, which is the
    // order of their addresses (addresses are never given out twice);
    // found by a binary search while that holds, and one by one otherwise.
    // Nothing here takes a block of memory per node: the blocks would be
    // left between the nodes' own as holes when the reader goes, which
    // the allocator then sorts one by one from main memory.
    std::vector<Record> myRecords;
    bool myRecordsInOrder = true;
    // The records' paths, each ended by a nul.
    std::string myPaths;
    std::vector<MSG_Address> myCloneMasters;
    MSG_Address myNetwork;
    bool myHasNetwork = false;
    FRD_Version myVersion;
    bool myVersionDiffers = false;
    bool myPasting = false;
    bool myCheckExpressions = false;
    // Holds the placing of new children back for the reader's whole life,
    // its destructor's work included.
    struct ReadingScope
    {
        ReadingScope();
        ~ReadingScope();
        ReadingScope(const ReadingScope &) = delete;
        ReadingScope &operator=(const ReadingScope &) = delete;
    };
    ReadingScope myReading;
};

#endif
