#ifndef OP_KeptText_h
#define OP_KeptText_h

#include <string>
#include <utility>
#include <vector>

class OS_Stream;

// What a load could not take, kept as the text said it, so that a save
// writes it back as it was: the blocks of child nodes whose type is not
// installed (kept by their network), the parameter statements a node did
// not take (an unknown parameter, a value it could not read), and the
// inputs of a node whose source was such a child.
class OP_KeptText
{
public:
    struct Node
    {
        std::string name;                // as the block names it
        std::string type;
        std::vector<std::string> inputs; // the source names of its head
        std::string text;                // the whole block, head to end
        // The node block before it in its network, so that a save writes
        // it back at its place; "" when it came first.
        std::string after;
        std::string display; // its entry of the display section, or ""
    };
    struct Parm
    {
        std::string path;   // the parameter's path, for the save's report
        std::string prefix; // the path of the enclosing blocks, "" at top
        std::string text;   // the statement, path to ";" or "}"
        // The node has the parameter but could not read the value: once
        // the parameter is given another value, that value is saved alone.
        bool refused = false;
        // A keyword statement the load refused rather than a parameter's;
        // path holds its keyword.
        bool statement = false;
    };

    bool empty() const
    {
        return myNodes.empty() && myParms.empty() && myInputs.empty() && myLost.empty() &&
               myDisplays.empty();
    }

    // A block read again (an undo, a re-read of the node) replaces the one
    // of the same name; a statement read again is kept once.
    void addNode(Node node);
    void addParm(Parm parm);
    // The source of an input slot: the kept block's name, and the item as
    // it is written ("name" or "name:output", quoted as needed).
    void setInput(unsigned slot, const std::string &source, const std::string &written);
    // The item kept for an input slot, or null; the name of its source.
    const std::string *getInput(unsigned slot) const;
    const std::string *getInputSource(unsigned slot) const;
    unsigned getNumInputs() const { return unsigned(myInputs.size()); }

    // Text a load skipped after an error, by the line it began on: a save
    // cannot write it back.
    void addLost(int line) { myLost.push_back(line); }
    const std::vector<int> &getLost() const { return myLost; }
    // What a save would lose that the user agreed to lose: not asked again.
    void agree(const std::string &part) { myAgreed.push_back(part); }
    bool isAgreed(const std::string &part) const;

    const std::vector<Node> &getNodes() const { return myNodes; }
    const std::vector<Parm> &getParms() const { return myParms; }
    const Node *findNode(const std::string &name) const;
    void setDisplay(const std::string &name, const std::string &entry);

    // Statements of the display section at this network's level that the
    // load could not take (an entry for a node that is not there, a
    // statement it could not read): the node they name ("" for none) and
    // the text, written back after the network's own entries.
    struct Display
    {
        std::string name;
        std::string text;
    };
    void addDisplay(const std::string &name, const std::string &text);
    const std::vector<Display> &getDisplays() const { return myDisplays; }

    // Within one save of the network's children: which kept blocks went
    // out already (a block goes out before the first node fed by it, the
    // others after the last child).
    void beginSave() const
    {
        mySaving = true;
        myWritten.assign(myNodes.size(), false);
    }
    void endSave() const { mySaving = false; }
    bool isSaving() const { return mySaving; }
    bool isWritten(size_t i) const { return i < myWritten.size() && myWritten[i]; }
    void markWritten(size_t i) const
    {
        if (i < myWritten.size())
            myWritten[i] = true;
    }

    // Writes a text at the indent of its place: its first line after the
    // indent, the others as they were; then a line end.
    static void writeText(OS_Stream &os, int indent, const std::string &text);

private:
    std::vector<Node> myNodes;
    std::vector<Parm> myParms;
    // By slot: source name and written item; empty where none is kept.
    std::vector<std::pair<std::string, std::string>> myInputs;
    std::vector<int> myLost;
    std::vector<Display> myDisplays;
    std::vector<std::string> myAgreed;
    mutable std::vector<bool> myWritten;
    mutable bool mySaving = false;
};

#endif
