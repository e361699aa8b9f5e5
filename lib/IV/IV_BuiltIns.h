#ifndef IV_BuiltIns_h
#define IV_BuiltIns_h

#include "vonk_plugin.h"

// The look-up-table plug-ins the viewer carries itself: "LHG" ("Low High
// Gamma"), levels and gamma with four float parameters, and "kinoptic"
// ("Kinoptic Emulation"), a fixed emulation of a film print. They are
// registered with the same records a loaded plug-in hands over, and from
// then on are look-up-table plug-ins like any other.
//
// Their callbacks keep no shared state: LHG reads its parameters from the
// current evaluation context of the calling thread on every call, the
// emulation works from its own copy of the image description. Both may run
// on every worker at once.
class IV_BuiltIns
{
public:
    // Registers LHG and then kinoptic with the plug-in manager; true only
    // when both registrations succeed (the manager prints why one fails).
    static bool start();
    // Unregisters "LHG" and then "kinoptic"; names not registered are
    // passed over.
    static void stop();

    // The two registration records.
    static const CPI_LUTInfo &getLHGInfo();
    static const CPI_LUTInfo &getKinopticInfo();

private:
    // The LHG callbacks (IV_BuiltInsLHG.cpp).
    static int lhgInitialize();
    static int lhgRate(void *data, CPI_ImageDesc desc);
    static void lhgProcess(void *data, CPI_ImageDesc desc);
    static void lhgApply(void *data, float *dst, const float *src, int count, int channels);

    static CPI_LUTInfo makeLHG();
};

#endif
