#ifndef PI_PluginImageOp_h
#define PI_PluginImageOp_h

#include "PI_Plugin.h"

// The registration record of an image operation.
class PI_PluginImageOp : public PI_Plugin
{
public:
    explicit PI_PluginImageOp(const CPI_ImageOpInfo &info);
    ~PI_PluginImageOp() override;

    const CPI_ImageOpInfo &getInfo() const { return myInfo; }

private:
    CPI_ImageOpInfo myInfo;
};

#endif
