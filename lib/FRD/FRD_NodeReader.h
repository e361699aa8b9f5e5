#ifndef FRD_NodeReader_h
#define FRD_NodeReader_h

#include "FRD_Reader.h"

#include <cstddef>
#include <vector>

class FRD_Value;
class FRD_Version;
class UT_CharString;

// Receives the node sections of a text file (nodes, inputs, connections,
// parameters, group contents) and its node display sections (positions,
// display flags, underlays, selection, time range). Calls arrive in text
// order. Texts and values are valid only during the call. After an error
// inside a block the closing call (endNode, endNodeDisplay, endParm) still
// comes, so open/close bookkeeping stays balanced.
class FRD_NodeReader : public FRD_Reader
{
public:
    FRD_NodeReader() = default;
    ~FRD_NodeReader() override;

    // name = type ( inputs ): one child per input slot, each (source),
    // (source, output number as written) or () for an empty slot.
    virtual void beginNode(const char *name, const char *type,
                           const FRD_Value &inputs) = 0;
    // The name of the node being read; false when no node is open.
    virtual bool getNodeName(UT_CharString &name) = 0;
    virtual void disableNode() = 0;
    virtual void endNode() = 0;
    virtual void connectInput(const char *input, const char *source,
                              const char *output) = 0;
    virtual void connectOutput(const char *output, const char *destination,
                               const char *input) = 0;
    virtual void cloneNode(const char *name) = 0;
    // One component of a parameter path: a name, or a name with "[index]".
    virtual void beginParm(const char *component) = 0;
    virtual void addSpareParm(const char *type, const char *name) = 0;
    // Leaves one path component.
    virtual void endParm() = 0;
    virtual void setParmValue(const FRD_Value &value) = 0;
    // Three children: set flags, cleared flags, assignments (name, value).
    virtual void setParmFlags(const FRD_Value &flags) = 0;
    virtual void exportInput(const char *node, int index) = 0;
    virtual void exportOutput(const char *node, int index) = 0;
    virtual void importParm(const char *node, const char *parm,
                            const char *name) = 0;
    virtual void beginNodeDisplay(const char *node) = 0;
    virtual void endNodeDisplay() = 0;
    virtual void setNodePosition(float x, float y) = 0;
    virtual void setNodeSize(float width, float height) = 0;
    virtual void setThumbnail(bool on) = 0;
    virtual void setIcon(bool on) = 0;
    virtual void setTimeline(bool on) = 0;
    virtual void setAutoKey(bool on) = 0;
    virtual void addUnderlay(const char *node, float x1, float y1, float x2,
                             float y2, unsigned long count) = 0;
    virtual void addSelected(const char *node) = 0;
    virtual void setTimeRange(float start, float end) = 0;
    virtual void setCurrentTime(float time) = 0;
    // Every version statement; false refuses the file and stops the read.
    virtual bool checkVersion(const FRD_Version &version) = 0;

    // The text of the node block (parameter statement) about to end, as
    // offsets into what the scanner has read (getText); it comes just
    // before endNode (endPath), so that a reader keeps the text of what it
    // could not take. The base takes no note.
    virtual void endNodeText(size_t begin, size_t end);
    virtual void endParmText(size_t begin, size_t end);
    // The same for a node display entry, just before endNodeDisplay.
    virtual void endNodeDisplayText(size_t begin, size_t end);
    // An error made the read skip text of the node section, from the line
    // given; the base takes no note.
    virtual void lostText(int line);
    // A statement of a node display section the grammar could not read, as
    // offsets, at the level of the display entries open around it; and
    // text of such a section an error skipped that cannot be handed over
    // whole (part of an entry), by its line. The base takes no note.
    virtual void keepDisplayText(size_t begin, size_t end);
    // A keyword statement of a node section the grammar refused (an
    // unknown keyword, words it could not take), as offsets; the base takes
    // no note.
    virtual void keepStatementText(size_t begin, size_t end);
    // A reader that could not take a keyword statement because the node it
    // names is not there says so during the call; the grammar then offers
    // the statement's text as above. takeRefusedStatement clears the mark.
    void refuseStatement() { myStatementRefused = true; }
    bool takeRefusedStatement()
    {
        const bool refused = myStatementRefused;
        myStatementRefused = false;
        return refused;
    }
    virtual void lostDisplayText(int line);

    // Enters every component of a path value (beginParm once per child,
    // in order) and remembers how many were entered.
    void beginPath(const FRD_Value &path);
    // Leaves the components of the last path entered (endParm once each).
    void endPath();
    // How many components the last path entered has (0 outside a path).
    int getPathCount() const { return myPathCounts.empty() ? 0 : myPathCounts.back(); }

private:
    std::vector<int> myPathCounts;
    bool myStatementRefused = false;
};

#endif
