#include "FM_Iteration.h"

#include "FM_Analysis.h"
#include "FM_Data.h"
#include "FM_Regular.h"
#include "FM_Smooth.h"

namespace
{
// The breaking energy fills opa at the share's own nodes, which the
// residuals of the data read there in the next phase; the edge measures
// read the smoothness sums every share finished in the phase before.
bool
breakingAndEdges(FM_StageJob &job)
{
    const bool breaking = theSmoothSteps[2].func(job);
    const bool edges = theRegularSteps[0].func(job);
    return breaking && edges;
}

// The regularisation sets the node states at the share's own nodes, which
// the residuals of the data read there.
bool
systemAndResiduals(FM_StageJob &job)
{
    const bool system = theRegularSteps[1].func(job);
    const bool residuals = theDataSteps[0].func(job);
    return system && residuals;
}
} // namespace

bool
iterationStage(FM_Analysis &analysis, FM_ArsData &base, int n)
{
    if (!smoothSetUp(analysis))
        return false;
    regularSetUp(analysis, base, n);
    dataSetUp(analysis, base, n);
    const FM_Step steps[] = {theSmoothSteps[0],
                             theSmoothSteps[1],
                             {breakingAndEdges, false},
                             {systemAndResiduals, false},
                             theDataSteps[1],
                             theDataSteps[2]};
    FM_StageRecord stage;
    stage.data = &base;
    return analysis.runSteps(stage, steps, int(sizeof steps / sizeof steps[0]));
}
