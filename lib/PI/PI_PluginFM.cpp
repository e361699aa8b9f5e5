/*
 * Runs the callbacks from the constructor and destructor, so even a record refused as a duplicate
 * gets both calls.
 */
#include "PI_PluginFM.h"

PI_PluginFM::PI_PluginFM(const CPI_FileManagerInfo &info)
    : PI_Plugin(info),
      myInfo(info)
{
    pointTexts(myInfo);
    if (myInfo.initialize)
        myData = myInfo.initialize();
}

PI_PluginFM::~PI_PluginFM()
{
    // Without an initialise callback myData is still null here.
    if (myInfo.cleanup)
        myInfo.cleanup(myData);
}
