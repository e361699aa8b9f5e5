#ifndef PI_FRDImporterContext_h
#define PI_FRDImporterContext_h

#include "PI_ImporterContext.h"

class FRD_ImporterContext;
class OS_Stream;

// The importer context through which a file-importer plug-in builds a
// project: every operation goes to the text-file reader's importer context,
// which turns it into the calls a project text makes on its readers.
//
// importFile is the plug-in layer's import of a foreign file, installed in
// the text-file reader at start.
class PI_FRDImporterContext : public PI_ImporterContext
{
public:
    explicit PI_FRDImporterContext(FRD_ImporterContext &target);
    ~PI_FRDImporterContext() override;

    // Finds an importer that accepts the file behind the stream (which
    // must be a plug-in file stream), then, with the context current,
    // rewinds the file and runs the import. The path chooses importers by
    // its extension through the named file manager.
    static bool importFile(const char *path, const char *fileManager, OS_Stream &stream,
                           FRD_ImporterContext &context);

    void startNode(const char *name, const char *type, const char *const *inputs) override;
    void endNode() override;
    bool getNodeName(UT_CharString &out) override;
    void disableNode() override;
    void cloneNode(const char *name) override;
    void exportInput(const char *name, int index) override;
    void exportOutput(const char *name, int index) override;
    void importParm(const char *node, const char *parm, const char *asName) override;
    void setNodeLocation(float x, float y) override;
    void setNodeSize(float width, float height) override;
    void setNodeThumbnail(bool on) override;
    void setNodeIcon(bool on) override;
    void setNodeVisibleInTimeline(bool on) override;
    void setNodeAutoKeyState(bool on) override;
    void createSpareInt(const char *name, int def, int min, int max) override;
    void createSpareFloat(const char *name, float def, float min, float max) override;
    void createSpareString(const char *name, const char *def) override;
    void startParm(const char *name) override;
    void endParm() override;
    void enableParmFlag(const char *flag) override;
    void disableParmFlag(const char *flag) override;
    void setParmInt(int value) override;
    void setParmFloat(float value) override;
    void setParmString(const char *value) override;
    void setParmShape(int count, const void *data) override;
    void addIntKeypoint(float time, int value) override;
    void addFloatKeypoint(float time, float value) override;
    void addStringKeypoint(float time, const char *value) override;
    void addShapeKeypoint(float time, int count, const void *data) override;
    void setBezierInterp(int index, float a, float b, float c, float d) override;
    void setConstantInterp(int index) override;
    void setCubicInterp(int index, float a, float b) override;
    void setEaseInterp(int index) override;
    void setEaseInInterp(int index) override;
    void setEaseOutInterp(int index) override;
    void setExpressionInterp(int index, const char *expression) override;
    void setLinearInterp(int index) override;
    void setQuinticInterp(int index, float a, float b, float c, float d) override;
    void setTimeRange(float start, float end) override;
    void setCurrentTime(float time) override;
    void setPrefInt(const char *name, int value) override;
    void setPrefFloat(const char *name, float value) override;
    void setPrefString(const char *name, const char *value) override;
    void startView(const char *name, const char *type, int a, int b, int c, int d,
                   int e) override;
    void endView() override;
    void createMenuBar(const char *name, const char *type, const char *side) override;

private:
    FRD_ImporterContext &myTarget;
};

#endif
