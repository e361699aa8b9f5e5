#ifndef test_ParmLine_h
#define test_ParmLine_h

// Reads a curve text the way a project file holds it: as the value of one
// parameter line of a node block, through the project-file grammar.

#include "FRD_Grammar.h"
#include "FRD_NodeReader.h"
#include "FRD_Value.h"
#include "FRD_VonkScanner.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <string>

namespace {

// Keeps the value tree of the last parameter line of a node section.
class ParmCatcher : public FRD_NodeReader
{
public:
    FRD_Value myValue;
    bool mySeen = false;

    void beginNode(const char *, const char *, const FRD_Value &) override {}
    bool getNodeName(UT_CharString &) override { return false; }
    void disableNode() override {}
    void endNode() override {}
    void connectInput(const char *, const char *, const char *) override {}
    void connectOutput(const char *, const char *, const char *) override {}
    void cloneNode(const char *) override {}
    void beginParm(const char *) override {}
    void addSpareParm(const char *, const char *) override {}
    void endParm() override {}
    void setParmValue(const FRD_Value &value) override
    {
        myValue = value;
        mySeen = true;
    }
    void setParmFlags(const FRD_Value &) override {}
    void exportInput(const char *, int) override {}
    void exportOutput(const char *, int) override {}
    void importParm(const char *, const char *, const char *) override {}
    void beginNodeDisplay(const char *) override {}
    void endNodeDisplay() override {}
    void setNodePosition(float, float) override {}
    void setNodeSize(float, float) override {}
    void setThumbnail(bool) override {}
    void setIcon(bool) override {}
    void setTimeline(bool) override {}
    void setAutoKey(bool) override {}
    void addUnderlay(const char *, float, float, float, float, unsigned long) override {}
    void addSelected(const char *) override {}
    void setTimeRange(float, float) override {}
    void setCurrentTime(float) override {}
    bool checkVersion(const FRD_Version &) override { return true; }
};

// The value tree of "p : text;" in a node block, as a project file has it.
inline bool
parseParmLine(const std::string &text, FRD_Value &tree)
{
    UT_ErrorMgr::start();
    std::string file = "n = t() {\n    p : " + text + ";\n}\n";
    UT_StrStream stream;
    stream.setData(file.data(), int64_t(file.size()));
    ParmCatcher catcher;
    UT_ErrorList errors;
    {
        FRD_VonkScanner scanner;
        scanner.setStream(&stream);
        scanner.setSectionMarker("%% Nodes\n");
        scanner.setNodeReader(&catcher);
        catcher.setScanner(&scanner);
        UT_ErrorMgr::get()->pushErrorList(&errors);
        int code = FRDparse(scanner);
        UT_ErrorMgr::get()->popErrorList();
        catcher.setScanner(nullptr);
        if (code != 0 || errors.getNumErrors() != 0 || !catcher.mySeen)
            return false;
    }
    tree = catcher.myValue;
    return true;
}

} // namespace

#endif
