#ifndef CE_CurveLineReader_h
#define CE_CurveLineReader_h

#include "FRD_NodeReader.h"
#include "FRD_Value.h"

#include <string>
#include <vector>

// Takes the parameter statements of a text, with their paths, and
// nothing else; every other statement is counted as foreign.
class CE_CurveLineReader : public FRD_NodeReader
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

    // Parses one parameter line of a curve file ("name: text", the
    // semicolon added when it is missing) into the statements; false when
    // the text does not parse.
    bool readLine(const char *line);
    // The value of the one parameter statement of a line that held nothing
    // else; null otherwise.
    const FRD_Value *getSingleValue() const;

private:
    std::vector<std::string> myPath;
};

#endif
