#include "FM_Iteration.h"

#include "FM_Analysis.h"
#include "FM_Data.h"
#include "FM_Regular.h"
#include "FM_Smooth.h"
#include "FM_Solver.h"

#include <vector>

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

// A step of the job's list, or a phase of the solve after them.
bool
levelPhase(FM_StageJob &job)
{
    const FM_StageRecord &st = *job.stage;
    if (job.phase >= st.stepCount)
    {
        FM_Solver::phase(job, job.phase - st.stepCount);
        return true;
    }
    const FM_Step &step = st.steps[job.phase];
    if (step.once && job.share != 0)
        return true;
    return step.func(job);
}

// The iteration's phases, after the steps of before.
std::vector<FM_Step>
iterationSteps(const FM_Step *before, int count)
{
    std::vector<FM_Step> steps(before, before + count);
    steps.insert(steps.end(), {theSmoothSteps[0],
                               theSmoothSteps[1],
                               {breakingAndEdges, false},
                               {systemAndResiduals, false},
                               theDataSteps[1],
                               theDataSteps[2]});
    return steps;
}
} // namespace

bool
levelStage(FM_Analysis &analysis, FM_ArsData &base, int n, const FM_Step *before, int count,
           FM_Solver &solve)
{
    if (!smoothSetUp(analysis))
        return false;
    regularSetUp(analysis, base, n);
    dataSetUp(analysis, base, n);
    const std::vector<FM_Step> steps = iterationSteps(before, count);
    const FM_Engine &e = analysis.engine();
    FM_StageRecord stage;
    stage.data = &base;
    stage.steps = steps.data();
    stage.stepCount = int(steps.size());
    stage.params = solve.params();
    return analysis.runPhases(stage, levelPhase, stage.stepCount + solve.phases(),
                              worthPooling(base, e.nsp, e.nfl));
}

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
