/*
 * Registers two look-up-table plug-ins whose callbacks read and update global probes, and builds
 * viewer states fed by solid fake sources. A test sets a probe, lets the viewer rate or set up a
 * converter, and reads the counts back from the same probe. Set-up resets the probes before it
 * registers the plug-ins, since the table of callbacks depends on them. Tear-down waits for idle
 * generators and destroys the state before the base fixture goes.
 */
#include "IV_ConverterTestSupport.h"

#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_ConverterTypeMenu.h"
#include "IV_ImgGenerator.h"
#include "IV_State.h"
#include "IV_ToolConverter.h"
#include "MSG_Queue.h"
#include "PI_HostFunctions.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "SI_Looks.h"
#include "UI_Event.h"

IV_LutProbe IVlutProbes[2];

namespace {

// Only its address matters: it gives both plug-ins a non-null instance, and the callbacks ignore
// it.
int theInstance;

void *
lutOpen(CPI_ImageDesc)
{
    return &theInstance;
}

void
lutClose(void *)
{
}

// The shared instance cannot tell the plug-ins apart, so the index is compiled into the function
// and each plug-in gets its own pointer.
template <int I>
int
lutRate(void *, CPI_ImageDesc)
{
    ++IVlutProbes[I].rates;
    return IVlutProbes[I].rating;
}

template <int I>
void
lutProcess(void *, CPI_ImageDesc)
{
    IV_LutProbe &probe = IVlutProbes[I];
    ++probe.setups;
    if (probe.setGain >= 0)
        fpiSetFloat(probe.setGain, "gain", 1.0f, 0);
    if (probe.setLevel >= 0)
        fpiSetFloat(float(probe.setLevel), "level", 1.0f, 0);
}

void
lutApply(void *, float *dst, const float *src, int count, int channels)
{
    float gain = 1.0f;
    // When the parameter cannot be read, the gain falls back to 1 and values pass unchanged. With
    // a gain of 2, 0.5 becomes 1.0.
    if (!fpiGetFloat(&gain, "gain", 1.0f))
        gain = 1.0f;
    for (int i = 0; i < count * channels; ++i)
        dst[i] = src[i] * gain;
}

int
lutInitialize()
{
    fpiAddFloat("gain", "Gain", 1.0f, 0.0f, 4.0f, 0, "", "");
    fpiAddInteger("level", "Level", 1, 0, 10, 0, "", "");
    return 1;
}

void *
lutGetTable(void *, int, int, int, int)
{
    return nullptr;
}

template <int I>
CPI_LUTInfo
lutInfo(const char *name, const char *label)
{
    CPI_LUTInfo info = {name,        label,       "Tests",  "1.0",      nullptr,
                        nullptr,     lutInitialize, nullptr, lutOpen,    lutClose,
                        lutRate<I>,  nullptr,     lutGetTable, nullptr, lutApply};
    // Read once, while the table is built, so hasSetup must be set before registration; changing
    // it later does not alter that table.
    if (IVlutProbes[I].hasSetup)
        info.process = lutProcess<I>;
    return info;
}

} // namespace

void
IV_ConverterFixture::SetUp()
{
    IV_StateFixture::SetUp();
    // A failed assertion in the base set-up returns only from that function, so it has to be
    // checked here.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(UI_Event::registerType());
    ASSERT_TRUE(SI_Looks::start());
    for (IV_LutProbe &probe : IVlutProbes)
        probe = IV_LutProbe();
    // "blut" sets no defaults of its own: its page reverts instead.
    IVlutProbes[1].hasSetup = false;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    ASSERT_NE(mgr, nullptr);
    ASSERT_TRUE(mgr->addLUT(new PI_PluginLUT(lutInfo<1>("blut", "B"))));
    ASSERT_TRUE(mgr->addLUT(new PI_PluginLUT(lutInfo<0>("alut", "A"))));
    ASSERT_TRUE(IV_ToolConverter::start());
    ASSERT_EQ(IV_ConverterTypeMenu::getNumConverterTypes(), 2);
}

void
IV_ConverterFixture::TearDown()
{
    // No generator may still be working when the state is destroyed below.
    EXPECT_TRUE(settle());
    IV_ToolConverter::stop();
    // The generators (and the sources they read) go before the plug-ins.
    state.reset();
    // Delivers what the state's destruction may have queued. The base tear-down then finds the
    // state pointer already empty.
    pump();
    SI_Looks::stop();
    UI_Event::unregisterType();
    IV_StateFixture::TearDown();
}

IS_FakeSource *
IV_ConverterFixture::addSource(int buffer, float value)
{
    // Ownership runs from state to generator to source, so the pointer kept in sources is good
    // until the state goes. That array has three entries, so buffer must be 0 to 2.
    IM_ImgDesc desc(IM_Region(5, 3), IM_BitDepth::FLOAT32, 1);
    auto *source = new IS_FakeSource(desc, {value});
    auto *generator = new IV_ImgGenerator(state.get(), buffer);
    generator->setSource(source);
    state->setImageGenerator(generator, buffer);
    sources[buffer] = source;
    return source;
}

bool
IV_ConverterFixture::settle()
{
    return waitUntil([&] {
        // Tear-down may come here without a state, which counts as settled.
        if (!state)
            return true;
        for (int i = 0; i < state->getNumBuffers(); ++i)
            if (IS_ImgGenerator *g = state->getImageGenerator(i))
                if (g->isBusy() || g->needsUpdate())
                    return false;
        return MSG_Queue::get()->getNumPending() == 0;
    });
}
