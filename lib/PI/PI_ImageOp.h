#ifndef PI_ImageOp_h
#define PI_ImageOp_h

#include "vonk_plugin.h"

class PI_PluginImageOp;

// The host object of an image-operation plug-in, used by the image
// engine's plug-in operation, which makes its region context current
// around the calls that process images.
class PI_ImageOp
{
public:
    // Prints "Image Op Plugin '<name>' doesn't exist of is invalid" when no
    // image-operation plug-in of that name is registered.
    explicit PI_ImageOp(const char *name);
    explicit PI_ImageOp(PI_PluginImageOp *record);
    virtual ~PI_ImageOp();

    PI_ImageOp(const PI_ImageOp &) = delete;
    PI_ImageOp &operator=(const PI_ImageOp &) = delete;

    PI_PluginImageOp *getPlugin() const { return myRecord; }
    void *getPrivateData() const { return myData; }
    void setPrivateData(void *data) { myData = data; }

    void create();
    int destroy();
    int processLines(CPI_Image *a, CPI_Image *b, int count);
    int computeInputDesc(CPI_ImageDesc &needed, const CPI_ImageDesc &wanted, int input);
    int computeResultDesc(CPI_ImageDesc &result, CPI_ImageDesc *inputs, int count);
    int execute(CPI_Image *result, CPI_Image *inputs, int count);
    bool hasExecute() const;
    int prepare();
    int finish(int flag);
    int getNumInputs() const;
    int isMultiThreaded() const;
    int getProcessFlag() const;

private:
    const CPI_ImageOpInfo *info() const;

    PI_PluginImageOp *myRecord = nullptr;
    void *myData = nullptr;
};

#endif
