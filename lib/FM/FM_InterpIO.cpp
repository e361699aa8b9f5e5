#include "FM_Interp.h"

void accumulateSample(FM_BlurAccum *, const FM_InterpParms &, const uint16_t *const *, float) {}
bool copyBandToOutput(FM_Interp &, FM_OutSlot &, const uint16_t *const *, int, int, int, int, int) { return false; }
int findAccumulator(FM_Interp &, FM_BlurAccum *, int, int) { return -1; }
void closeAccumulator(FM_Interp &, FM_BlurAccum &) {}
