#ifndef FRD_ImporterContext_h
#define FRD_ImporterContext_h

#include "FRD_Value.h"
#include "UT_Value.h"

#include <map>
#include <vector>

class FRD_NodeReader;
class FRD_PrefReader;
class FRD_WindowReader;
class UT_CharString;

// The importer context of a file import: a file-importer plug-in describes
// the file's contents through these operations (one per importer host
// function, in the order of the plug-in interface), and the context turns
// each into the calls the section grammar makes while it reads a project
// text, on a node, a preference and a window reader. An import therefore
// builds the project through the same readers, checks and messages as a
// loaded project file. The context writes no text.
//
// Every operation that needs a reader does nothing (a query gives false)
// when that reader is null; the interpolation setters record their entry
// regardless. Between startParm and endParm the context gathers the keys and
// interpolations of an animated value and hands them over as one curve
// value at endParm.
//
// Problems of the plug-in's calls are reported as plug-in errors (category
// "PI", code 0, severity abort) on the calling thread's error manager.
class FRD_ImporterContext
{
public:
    // The readers are not owned; any may be null.
    FRD_ImporterContext(FRD_NodeReader *nodeReader, FRD_PrefReader *prefReader,
                        FRD_WindowReader *windowReader);
    virtual ~FRD_ImporterContext();

    FRD_ImporterContext(const FRD_ImporterContext &) = delete;
    FRD_ImporterContext &operator=(const FRD_ImporterContext &) = delete;

    // inputs: null-terminated array of input node names, or null.
    virtual void startNode(const char *name, const char *type,
                           const char *const *inputs);
    virtual void endNode();
    virtual bool getNodeName(UT_CharString &out);
    virtual void disableNode();
    virtual void cloneNode(const char *name);
    virtual void exportInput(const char *name, int index);
    virtual void exportOutput(const char *name, int index);
    virtual void importParm(const char *node, const char *parm,
                            const char *asName);
    virtual void setNodeLocation(float x, float y);
    virtual void setNodeSize(float width, float height);
    virtual void setNodeThumbnail(bool on);
    virtual void setNodeIcon(bool on);
    virtual void setNodeVisibleInTimeline(bool on);
    virtual void setNodeAutoKeyState(bool on);
    virtual void createSpareInt(const char *name, int def, int min, int max);
    virtual void createSpareFloat(const char *name, float def, float min,
                                  float max);
    virtual void createSpareString(const char *name, const char *def);
    // A name with "." after its first character is a path of parameters.
    virtual void startParm(const char *name);
    virtual void endParm();
    virtual void enableParmFlag(const char *flag);
    virtual void disableParmFlag(const char *flag);
    virtual void setParmInt(int value);
    virtual void setParmFloat(float value);
    virtual void setParmString(const char *value);
    // Sends an empty value; the arguments are not used.
    virtual void setParmShape(int count, const void *data);
    virtual void addIntKeypoint(float time, int value);
    virtual void addFloatKeypoint(float time, float value);
    virtual void addStringKeypoint(float time, const char *value);
    // data holds count floats, x and y of each point in turn.
    virtual void addShapeKeypoint(float time, const float *data, int count);
    virtual void setBezierInterp(int index, float a, float b, float c, float d);
    virtual void setConstantInterp(int index);
    virtual void setCubicInterp(int index, float a, float b);
    virtual void setEaseInterp(int index);
    virtual void setEaseInInterp(int index);
    virtual void setEaseOutInterp(int index);
    virtual void setExpressionInterp(int index, const char *expression);
    virtual void setLinearInterp(int index);
    virtual void setQuinticInterp(int index, float a, float b, float c, float d);
    virtual void setTimeRange(float start, float end);
    virtual void setCurrentTime(float time);
    virtual void setPrefInt(const char *path, int value);
    virtual void setPrefFloat(const char *path, float value);
    virtual void setPrefString(const char *path, const char *value);
    virtual void startView(const char *name, const char *type, int a, int b,
                           int c, int d, int e);
    virtual void endView();
    virtual void createMenuBar(const char *name, const char *type,
                               const char *side);

    // What has been gathered for the parameter being read.
    int getNumKeys() const { return int(myKeys.size()); }
    int getNumInterps() const { return int(myInterps.size()); }

private:
    struct Key
    {
        float time;
        UT_Value value;
    };

    void setConstant(const char *caller, const FRD_Value &value);
    void addKey(float time, const UT_Value &value);
    void setInterp(int index, FRD_Value &&interp);
    void createSpare(const char *type, const char *name,
                     const FRD_Value &attributes);
    // The key as the curve loader reads it: (value, time).
    static FRD_Value keyValue(const Key &key);

    FRD_NodeReader *myNodeReader;
    FRD_PrefReader *myPrefReader;
    FRD_WindowReader *myWindowReader;
    bool myParmPathOpen = false;
    std::vector<Key> myKeys;
    std::map<int, FRD_Value> myInterps;
};

#endif
