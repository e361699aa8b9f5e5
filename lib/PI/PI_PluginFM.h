#ifndef PI_PluginFM_h
#define PI_PluginFM_h

#include "PI_Plugin.h"

// The registration record of a file manager. Building the record calls the
// plug-in's initialise callback, whose result is the private data handed to
// every other callback; destroying it calls the clean-up callback with it.
class PI_PluginFM : public PI_Plugin
{
public:
    explicit PI_PluginFM(const CPI_FileManagerInfo &info);
    ~PI_PluginFM() override;

    const CPI_FileManagerInfo &getInfo() const { return myInfo; }
    void *getPrivateData() const { return myData; }

private:
    CPI_FileManagerInfo myInfo;
    void *myData = nullptr;
};

#endif
