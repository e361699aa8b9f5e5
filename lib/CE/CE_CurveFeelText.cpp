// Setting the value curve feel's curve from a parameter line of a curve
// file. The line is parsed by the project-file grammar into a value tree,
// which the curve reader turns into one curve; that curve is sent to the
// node as any edit is. The line never reaches the node's own reader, so a
// text cannot set any other parameter of the node.

#include "CE_CurveFeel.h"

#include "FC_CurveTree.h"
#include "FRD_NodeReader.h"
#include "FRD_Reader.h"
#include "FRD_Value.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <memory>
#include <string>

namespace
{

// Takes the parameter statements of a text, with their paths, and
// nothing else; every other statement is counted as foreign.
class CurveLineReader : public FRD_NodeReader
{
public:
    struct Statement
    {
        std::string path;
        FRD_Value value;
    };
    std::vector<Statement> myStatements;
    int myForeign = 0;

    void beginNode(const char *, const char *, const FRD_Value &) override { ++myForeign; }
    bool getNodeName(UT_CharString &) override { return false; }
    void disableNode() override { ++myForeign; }
    void endNode() override {}
    void connectInput(const char *, const char *, const char *) override { ++myForeign; }
    void connectOutput(const char *, const char *, const char *) override { ++myForeign; }
    void cloneNode(const char *) override { ++myForeign; }
    void beginParm(const char *component) override { myPath.emplace_back(component ? component : ""); }
    void addSpareParm(const char *, const char *) override { ++myForeign; }
    void endParm() override
    {
        if (!myPath.empty())
            myPath.pop_back();
    }
    void setParmValue(const FRD_Value &value) override
    {
        std::string path;
        for (const std::string &c : myPath)
            path += (path.empty() ? "" : ".") + c;
        myStatements.push_back(Statement{path, value});
    }
    // Every parameter line carries its flags; they are not read here.
    void setParmFlags(const FRD_Value &) override {}
    void exportInput(const char *, int) override { ++myForeign; }
    void exportOutput(const char *, int) override { ++myForeign; }
    void importParm(const char *, const char *, const char *) override { ++myForeign; }
    void beginNodeDisplay(const char *) override { ++myForeign; }
    void endNodeDisplay() override {}
    void setNodePosition(float, float) override { ++myForeign; }
    void setNodeSize(float, float) override { ++myForeign; }
    void setThumbnail(bool) override { ++myForeign; }
    void setIcon(bool) override { ++myForeign; }
    void setTimeline(bool) override { ++myForeign; }
    void setAutoKey(bool) override { ++myForeign; }
    void addUnderlay(const char *, float, float, float, float, unsigned long) override
    {
        ++myForeign;
    }
    void addSelected(const char *) override { ++myForeign; }
    void setTimeRange(float, float) override { ++myForeign; }
    void setCurrentTime(float) override { ++myForeign; }
    bool checkVersion(const FRD_Version &) override { return true; }

private:
    std::vector<std::string> myPath;
};

void
report(const std::string &text)
{
    UT_ErrorMgr::get()->addAbort("Common", 5, text.c_str());
}

} // namespace

bool
CE_CurveFeel::setFromText(const char *line)
{
    if (!getNode())
        return false;
    std::string text = line ? line : "";
    // A parameter line is a statement; one without its semicolon gets it.
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (last != std::string::npos && text[last] != ';')
        text += ";";
    UT_StrStream stream;
    stream.setString(text.c_str());
    CurveLineReader reader;
    const bool parsed = FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
    // The message names the curve as the chooser does: node.parameter.
    OP_Node *node = getNode();
    const std::string name = std::string(node->getName().buffer() ? node->getName().buffer() : "") +
                             "." + getCurveName();
    if (!parsed)
        return true;
    if (reader.myStatements.size() != 1 || reader.myForeign != 0)
    {
        report("Curve \"" + name + "\": the text is not one curve");
        return true;
    }
    PRM_Parm *parm = getParm();
    const int type = parm ? parm->getValueType() : myCurve.getValueType();
    std::unique_ptr<FC_Curve> curve(FCcurveFromTree(reader.myStatements[0].value, type));
    if (!curve)
    {
        report("Curve \"" + name + "\": the text does not read as a curve");
        return true;
    }
    beginChange();
    replaceCurve(*curve);
    clearSelection();
    commitChange();
    myDragCopy = myCurve;
    refresh(2);
    return true;
}
