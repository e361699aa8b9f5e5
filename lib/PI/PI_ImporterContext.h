#ifndef PI_ImporterContext_h
#define PI_ImporterContext_h

class UT_CharString;

// What a file-importer plug-in builds while it imports: nodes, parameters
// with constant or animated values, spare parameters, exported inputs and
// outputs, node display settings, preferences and window views. The project
// reader makes one the plug-in manager's current importer context around
// the import; each importer host function forwards its arguments here
// unchanged.
class PI_ImporterContext
{
public:
    PI_ImporterContext() = default;
    virtual ~PI_ImporterContext() = default;

    PI_ImporterContext(const PI_ImporterContext &) = delete;
    PI_ImporterContext &operator=(const PI_ImporterContext &) = delete;

    // inputs: a null-ended array of further texts, or null.
    virtual void startNode(const char *name, const char *type, const char *const *inputs) = 0;
    virtual void endNode() = 0;
    virtual bool getNodeName(UT_CharString &out) = 0;
    virtual void disableNode() = 0;
    virtual void cloneNode(const char *name) = 0;
    virtual void exportInput(const char *name, int index) = 0;
    virtual void exportOutput(const char *name, int index) = 0;
    virtual void importParm(const char *node, const char *parm, const char *asName) = 0;
    virtual void setNodeLocation(float x, float y) = 0;
    virtual void setNodeSize(float width, float height) = 0;
    virtual void setNodeThumbnail(bool on) = 0;
    virtual void setNodeIcon(bool on) = 0;
    virtual void setNodeVisibleInTimeline(bool on) = 0;
    virtual void setNodeAutoKeyState(bool on) = 0;
    virtual void createSpareInt(const char *name, int def, int min, int max) = 0;
    virtual void createSpareFloat(const char *name, float def, float min, float max) = 0;
    virtual void createSpareString(const char *name, const char *def) = 0;
    virtual void startParm(const char *name) = 0;
    virtual void endParm() = 0;
    virtual void enableParmFlag(const char *flag) = 0;
    virtual void disableParmFlag(const char *flag) = 0;
    virtual void setParmInt(int value) = 0;
    virtual void setParmFloat(float value) = 0;
    virtual void setParmString(const char *value) = 0;
    virtual void setParmShape(int count, const void *data) = 0;
    virtual void addIntKeypoint(float time, int value) = 0;
    virtual void addFloatKeypoint(float time, float value) = 0;
    virtual void addStringKeypoint(float time, const char *value) = 0;
    // data: count floats, the x and y of each point in turn.
    virtual void addShapeKeypoint(float time, int count, const void *data) = 0;
    virtual void setBezierInterp(int index, float a, float b, float c, float d) = 0;
    virtual void setConstantInterp(int index) = 0;
    virtual void setCubicInterp(int index, float a, float b) = 0;
    virtual void setEaseInterp(int index) = 0;
    virtual void setEaseInInterp(int index) = 0;
    virtual void setEaseOutInterp(int index) = 0;
    virtual void setExpressionInterp(int index, const char *expression) = 0;
    virtual void setLinearInterp(int index) = 0;
    virtual void setQuinticInterp(int index, float a, float b, float c, float d) = 0;
    virtual void setTimeRange(float start, float end) = 0;
    virtual void setCurrentTime(float time) = 0;
    virtual void setPrefInt(const char *name, int value) = 0;
    virtual void setPrefFloat(const char *name, float value) = 0;
    virtual void setPrefString(const char *name, const char *value) = 0;
    virtual void startView(const char *name, const char *type, int a, int b, int c, int d,
                           int e) = 0;
    virtual void endView() = 0;
    virtual void createMenuBar(const char *name, const char *type, const char *side) = 0;
};

#endif
