#ifndef PI_LUT_h
#define PI_LUT_h

#include "PI_ParmBase.h"
#include "vonk_plugin.h"

class PI_PluginLUT;

// The host object of a look-up-table plug-in. open() makes the private
// handle, close() ends it; callers push the LUT's context around both.
class PI_LUT : public PI_ParmBase
{
public:
    // Prints "LUT Plugin '<name>' doesn't exist or is invalid" when no LUT
    // plug-in of that name is registered.
    explicit PI_LUT(const char *name);
    explicit PI_LUT(PI_PluginLUT *record);
    // Shares the plug-in, not the handle.
    PI_LUT(const PI_LUT &other);
    PI_LUT &operator=(const PI_LUT &) = delete;
    // Does not close.
    ~PI_LUT() override;

    PI_PluginLUT *getPlugin() const { return myRecord; }
    void *getPrivateData() const { return myData; }

    void parmChanged(PI_EvalContext *context, const char *name) override;
    virtual void open(const CPI_ImageDesc &desc);
    virtual void close();
    // A score from 0 to 255; 0 without the plug-in's function.
    virtual int rate(const CPI_ImageDesc &desc);
    virtual void *getTable(int a, int b, int c, int d);
    // True once the plug-in's function was called.
    virtual bool process(PI_EvalContext *context, const CPI_ImageDesc &desc);
    // Maps count pixels of channels floats through the plug-in's apply
    // function with the open handle; nothing without that function.
    virtual void apply(float *dst, const float *src, int count, int channels);
    // A new default context over the plug-in's declarations, owned by the
    // caller; null when the plug-in is unknown.
    virtual PI_EvalContext *createContext();

private:
    const CPI_LUTInfo *info() const;

    PI_PluginLUT *myRecord = nullptr;
    void *myData = nullptr;
};

#endif
