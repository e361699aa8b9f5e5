#ifndef CIV_PluginTestSupport_h
#define CIV_PluginTestSupport_h

// The plug-in side of the compositing viewer's plug-in tests: the plug-in
// manager with the test plug-in civ_test loaded by its real loader, and the
// image operations of plug-ins in the operation registry.

#include <gtest/gtest.h>

// Starts the manager with civ_test, the operation registry (when none runs
// yet: ownMetaMap tells) and the plug-in operations.
testing::AssertionResult CIV_startPlugins(bool &ownMetaMap);
void CIV_stopPlugins(bool ownMetaMap);

#endif
