#ifndef XPR_NodeParm_h
#define XPR_NodeParm_h

#include "UT_Value.h"

#include <vector>

class UT_CharString;

// A reference to one parameter: the path of node names from the outermost
// group down to the node (empty for the current node) and the parts of the
// dotted parameter name. Ordered, so that a set of references holds each
// parameter once.
class XPR_NodeParm
{
public:
    XPR_NodeParm() = default;
    XPR_NodeParm(const std::vector<UT_Value> &path, const std::vector<UT_Value> &names);
    XPR_NodeParm(const XPR_NodeParm &other) = default;
    XPR_NodeParm &operator=(const XPR_NodeParm &other) = default;
    virtual ~XPR_NodeParm();

    // Reads "/group/node:parm.part": the text before the first ":" is split
    // at "/" (its first piece, the empty text before the leading "/", is
    // dropped) and appended to the path, the text after it is split at "."
    // and appended to the name parts. Without a ":" nothing changes. True
    // when both lists are non-empty afterwards.
    bool setFromText(const UT_CharString &text);

    void setPath(const std::vector<UT_Value> &path) { myPath = path; }
    void setParmNames(const std::vector<UT_Value> &names) { myNames = names; }
    const std::vector<UT_Value> &getPath() const { return myPath; }
    const std::vector<UT_Value> &getParmNames() const { return myNames; }

    // Appends "/" and each path name: "/g1/blur1"; nothing for an empty path.
    void appendPathText(UT_CharString &out) const;
    // Appends the name parts joined by ".": "size.x".
    void appendParmNameText(UT_CharString &out) const;

    // The paths decide first, then the names; lists compare element by
    // element in strcmp order of the texts (an element without text before
    // any text), a proper prefix first.
    bool operator<(const XPR_NodeParm &other) const;
    bool operator==(const XPR_NodeParm &other) const;
    bool operator!=(const XPR_NodeParm &other) const { return !(*this == other); }

private:
    std::vector<UT_Value> myPath;
    std::vector<UT_Value> myNames;
};

#endif
