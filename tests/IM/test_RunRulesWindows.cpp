// The base's checks of a window the source must hold elsewhere than under
// the result (a mirror, a turn, a field's lines, two fields stacked), of
// the least channels of an input read by channel index and of a result's
// own channel count: their errors, their names and their order.

#include "IMRunRulesTest.h"

#include "IM_UnaryLines.h"

using namespace imtest;

namespace {

constexpr int U8 = IM_BitDepth::UINT8;

} // namespace

class IMRunRulesWindows : public IMRunRulesTest
{
};

TEST_F(IMRunRulesWindows, HeldWindowsAndChannelCounts)
{
    // The source is 8x4 at (10, 20); the result 4x4 at (0, 0), outside it.
    ImgPtr source = makeImage(8, 4, 10, 20, U8, 3), result = makeImage(4, 4, 0, 0, U8, 3);
    ImgPtr one = makeImage(8, 4, 10, 20, U8, 1);
    const IM_Region inSource(4, 4, 14, 20), pastSource(4, 4, 16, 20), none;
    // Two fields of 4 lines each stacked from (10, 20): 8 lines.
    const IM_Region stacked(8, 8, 10, 20), lowInStack(4, 6, 12, 21);
    const Case cases[] = {
        {"held elsewhere", [&](Rules &r) { r.sourceHolds = &inSource; }, result.get(),
         source.get(), ""},
        {"not held", [&](Rules &r) { r.sourceHolds = &pastSource; }, result.get(), source.get(),
         "Image result is not inside of image source"},
        {"an empty window is held by none", [&](Rules &r) { r.sourceHolds = &none; },
         result.get(), source.get(), "Image result is not inside of image source"},
        {"held even in place", [&](Rules &r) { r.sourceHolds = &pastSource; }, source.get(),
         source.get(), "Image result is not inside of image source"},
        {"held by the stacked fields",
         [&](Rules &r) {
             r.sourceHolds = &lowInStack;
             r.sourceExtent = &stacked;
         },
         result.get(), source.get(), ""},
        {"not held by the source alone", [&](Rules &r) { r.sourceHolds = &lowInStack; },
         result.get(), source.get(), "Image result is not inside of image source"},
        {"least channels",
         [](Rules &r) {
             r.minChannels = 3;
             r.minChannelsFirst = true;
         },
         result.get(), source.get(), ""},
        {"under the least channels",
         [](Rules &r) {
             r.minChannels = 4;
             r.minChannelsFirst = true;
         },
         result.get(), source.get(), "Image source needs 4 channels"},
        {"a missing source has no channels",
         [](Rules &r) {
             r.minChannels = 1;
             r.minChannelsFirst = true;
         },
         result.get(), nullptr, "Image source needs 1 channels"},
        {"a missing source told first",
         [](Rules &r) {
             r.minChannels = 1;
             r.minChannelsFirst = true;
             r.sourceCheckedFirst = true;
         },
         result.get(), nullptr, "Image source is NULL"},
        {"least channels before the window",
         [&](Rules &r) {
             r.minChannels = 3;
             r.minChannelsFirst = true;
             r.sourceHolds = &pastSource;
             r.sameChannels = false;
         },
         result.get(), one.get(), "Image source needs 3 channels"},
        {"result's own count",
         [](Rules &r) {
             r.channels = 3;
             r.channelsOfResultOnly = true;
         },
         result.get(), source.get(), ""},
        {"result's own count refused",
         [](Rules &r) {
             r.channels = 0;
             r.channelsOfResultOnly = true;
         },
         result.get(), source.get(), "Image result needs 0 channels"},
        {"a missing result has no channels",
         [](Rules &r) {
             r.channels = 3;
             r.channelsOfResultOnly = true;
         },
         nullptr, source.get(), "Image result needs 3 channels"},
    };
    Rules base;
    base.sourceCoversResult = false;
    checkCases(cases, base);
}
