/*
 * Tests the registry that maps an operation name to callbacks for making an argument record,
 * releasing it, and building an IM_Op from it. In the fixture tests a record comes from createArgs
 * with its defaults, the test edits some fields, and createOp consumes it and hands back an op
 * that the test drops with IM_Op::decRef. Errors raised on the way gather in the fixture's list,
 * and reading them with messages() empties it, so each check sees just what happened since the
 * last one. The IMMetaMapTranslation tests skip the fixture and call the static helpers that turn
 * record values into channel codes, colours, mirrors and matrices.
 */
#include "IMTestUtil.h"

#include "IM_Atop.h"
#include "IM_Color.h"
#include "IM_Combine.h"
#include "IM_Dissolve.h"
#include "IM_Edge.h"
#include "IM_Inside.h"
#include "IM_MetaMap.h"
#include "IM_Op.h"
#include "IM_Outside.h"
#include "IM_Over.h"
#include "IM_SkewH.h"
#include "IM_SkewV.h"
#include "IM_TransformBilinear.h"
#include "IM_TransformFiltered.h"
#include "IM_TransformPointSample.h"
#include "UT_ClassName.h"
#include "UT_Color.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives each test a freshly started op module and registry. Each stop() precedes its start()
// because starting a running registry returns false, as Registration checks, and that would fail
// the ASSERT.
class IMMetaMap : public IMTest::ErrorsTest
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(1));
        IM_MetaMap::stop();
        ASSERT_TRUE(IM_MetaMap::start());
        // Pushed after both starts, so messages from the set-up itself do not end up in the list
        // that the tests compare.
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        // myErrors dies with the fixture, so it has to leave the error manager's stack before
        // that. The two modules then stop in the reverse order of their start.
        UT_ErrorMgr::get()->popErrorList();
        IM_MetaMap::stop();
        IM_Op::stop();
    }
    IM_MetaMap &map() { return *IM_MetaMap::get(); }
};

// Counts calls of countRelease. It is global and outlives a test, so a test must set it to 0
// before relying on it.
int theReleased = 0;

// Release callback paired with makeInt: the record must be cast back to int before the delete,
// since deleting through a void pointer is undefined.
bool
countRelease(const char *, void *record)
{
    ++theReleased;
    delete static_cast<int *>(record);
    return true;
}

void *
makeInt(const char *)
{
    return new int(42);
}

// Maker that yields no op but still consumes its record, as the built-in makers do. Going through
// destroyArgs by name, rather than deleting here, makes the registry find countRelease, which is
// how theReleased reaches 1 in Registration.
IM_Op *
makeNothing(const char *name, void *record)
{
    IM_MetaMap::get()->destroyArgs(name, record);
    return nullptr;
}

// Builds the text expected for an unregistered name; createOp, createArgs and destroyArgs all
// report it in the same words.
std::string
unknown(const char *name)
{
    return std::string("Plugin Error: Invalid IM name: ") + name + " in plugin op";
}

} // namespace

TEST_F(IMMetaMap, Registration)
{
    // SetUp has already started the registry, so a second start must refuse.
    EXPECT_FALSE(IM_MetaMap::start());
    const char *names[] = {"add",      "atop",     "bitdepth",  "blur",    "brightness", "channelswap",
                           "chromakey", "color",   "contrast",  "diff",    "dilate",     "dissolve",
                           "edge",     "erode",    "fliph",     "flipv",   "gamma",      "hueadjust",
                           "inside",   "invert",   "mask",      "monochrome", "multiply", "outside",
                           "over",     "rotate",   "skew",      "transform"};
    for (const char *name : names)
        EXPECT_TRUE(map().contains(name)) << name;

    // A second "blur" keeps the built-in entry.
    EXPECT_FALSE(map().addOp("blur", makeInt, countRelease, makeNothing));
    // A kernelShape of 4 is a default of the built-in blur record. Had the refused addOp replaced
    // the entry, this would be makeInt's single int holding 42.
    void *blur = map().createArgs("blur");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(static_cast<CPI_OpBlurArgs *>(blur)->kernelShape, 4);
    EXPECT_TRUE(map().destroyArgs("blur", blur));

    // Unknown names.
    EXPECT_EQ(map().createOp("nosuchop", nullptr), nullptr);
    // Reading the messages clears them, so the two checks that follow prove that each call reports
    // the unknown name by itself.
    EXPECT_EQ(messages(), unknown("nosuchop"));
    EXPECT_EQ(map().createArgs("nosuchop"), nullptr);
    EXPECT_EQ(messages(), unknown("nosuchop"));
    EXPECT_FALSE(map().destroyArgs("nosuchop", nullptr));
    EXPECT_EQ(messages(), unknown("nosuchop"));

    // A new name is added and reached.
    theReleased = 0;
    EXPECT_TRUE(map().addOp("mine", makeInt, countRelease, makeNothing));
    void *mine = map().createArgs("mine");
    // The cast is valid only because "mine" was registered with makeInt.
    EXPECT_EQ(*static_cast<int *>(mine), 42);
    // The null result comes from makeNothing, not from a failed lookup. The record is gone after
    // this call and must not be used or released again.
    EXPECT_EQ(map().createOp("mine", mine), nullptr);
    EXPECT_EQ(theReleased, 1);
    // The make and release callbacks may be null. Then createArgs answers null and destroyArgs
    // answers true, both without a message, so a null record alone does not tell a caller that
    // something failed.
    EXPECT_TRUE(map().addOp("bare", nullptr, nullptr, makeNothing));
    EXPECT_EQ(map().createArgs("bare"), nullptr);
    EXPECT_TRUE(map().destroyArgs("bare", nullptr));
    EXPECT_EQ(messages(), "");
}

// Records and their defaults, word by word.
TEST_F(IMMetaMap, DefaultRecords)
{
    // "add" takes no settings: its record is null, and the empty message list is what sets this
    // apart from an unknown name.
    EXPECT_EQ(map().createArgs("add"), nullptr);
    EXPECT_EQ(messages(), "");

    auto *atop = static_cast<CPI_OpAtopArgs *>(map().createArgs("atop"));
    EXPECT_EQ(atop->premultiplyA, 0);
    EXPECT_EQ(atop->premultiplyB, 1);
    map().destroyArgs("atop", atop);

    auto *depth = static_cast<CPI_OpBitDepthArgs *>(map().createArgs("bitdepth"));
    EXPECT_EQ(depth->outputBits, 8);
    // Index 4 is read so that a fill of the defaults that stopped after four entries would be
    // noticed.
    EXPECT_EQ(depth->blackIn[4], 0.0f);
    EXPECT_EQ(depth->whiteOut[4], 1.0f);
    map().destroyArgs("bitdepth", depth);

    auto *swap = static_cast<CPI_OpChannelSwapArgs *>(map().createArgs("channelswap"));
    // Codes 2, 3 and 4 pick channels 0, 1 and 2 of the first image, so the default swap keeps
    // three channels in place. The comparison covers all ten entries, including the seven beyond
    // count, which hold 1.
    const int codes[10] = {2, 3, 4, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(swap->count, 3);
    EXPECT_EQ(std::memcmp(swap->code, codes, sizeof(codes)), 0);
    map().destroyArgs("channelswap", swap);

    auto *color = static_cast<CPI_OpColorArgs *>(map().createArgs("color"));
    EXPECT_EQ(color->width, 720);
    EXPECT_EQ(color->height, 486);
    EXPECT_EQ(color->channels, 4);
    EXPECT_EQ(color->bits, 8);
    EXPECT_EQ(color->value[0], 1.0f);
    map().destroyArgs("color", color);

    auto *contrast = static_cast<CPI_OpContrastArgs *>(map().createArgs("contrast"));
    EXPECT_EQ(contrast->pivot[2], 0.5f);
    EXPECT_EQ(contrast->channelMask, 31);
    EXPECT_EQ(contrast->maskMode, 2);
    map().destroyArgs("contrast", contrast);

    auto *chroma = static_cast<CPI_OpChromaKeyArgs *>(map().createArgs("chromakey"));
    EXPECT_EQ(chroma->hueHigh, 90.0f);
    EXPECT_EQ(chroma->saturationLow, 0.1f);
    map().destroyArgs("chromakey", chroma);

    // "erode" uses the dilate record type. It is still released under "erode", the name it was
    // made with.
    auto *dilate = static_cast<CPI_OpDilateArgs *>(map().createArgs("erode"));
    EXPECT_EQ(dilate->size, 0.01f);
    map().destroyArgs("erode", dilate);

    auto *edge = static_cast<CPI_OpEdgeArgs *>(map().createArgs("edge"));
    EXPECT_EQ(edge->kernelSize, 5);
    // Method 1 selects Sobel and 0 selects Roberts, as MakerOfEdge shows.
    EXPECT_EQ(edge->method, 1);
    map().destroyArgs("edge", edge);

    auto *hue = static_cast<CPI_OpHueAdjustArgs *>(map().createArgs("hueadjust"));
    EXPECT_EQ(hue->hsl, 1);
    // getHueAdjustColor subtracts 1 from the saturation, so this default gives an offset of 0,
    // which changes nothing.
    EXPECT_EQ(hue->saturation, 1.0f);
    map().destroyArgs("hueadjust", hue);

    auto *rotate = static_cast<CPI_OpRotateArgs *>(map().createArgs("rotate"));
    EXPECT_EQ(rotate->centerX, 0.5f);
    // A third has no exact float value, so this check allows for a small rounding difference while
    // its neighbours compare exactly.
    EXPECT_FLOAT_EQ(rotate->mitchellB, 1.0f / 3.0f);
    EXPECT_EQ(rotate->kaiserAlpha, 6.5f);
    EXPECT_EQ(rotate->filter, 2);
    map().destroyArgs("rotate", rotate);

    auto *transform = static_cast<CPI_OpTransformArgs *>(map().createArgs("transform"));
    EXPECT_EQ(transform->order, 0);
    EXPECT_EQ(transform->scaleY, 1.0f);
    EXPECT_EQ(transform->window, 0);
    map().destroyArgs("transform", transform);

    // Null records: only "atop" and "bitdepth" answer true.
    EXPECT_TRUE(map().destroyArgs("atop", nullptr));
    EXPECT_TRUE(map().destroyArgs("bitdepth", nullptr));
    EXPECT_FALSE(map().destroyArgs("over", nullptr));
    EXPECT_FALSE(map().destroyArgs("gamma", nullptr));
    // For "add" null is the regular record, so releasing it succeeds.
    EXPECT_TRUE(map().destroyArgs("add", nullptr));
}

// Every maker releases its record. Invalid fields are reported by name.
// Run under AddressSanitizer this also shows that no record leaks.
TEST_F(IMMetaMap, MakersReleaseTheirRecords)
{
    // The skew: vertical by default (its default record copies its input),
    // horizontal for a non-zero flag, never turned.
    {
        // A missing record gives null without a message, while a record with a bad field gives
        // null with one.
        EXPECT_EQ(map().createOp("skew", nullptr), nullptr);
        EXPECT_EQ(messages(), "");
        IM_Op *op = map().createOp("skew", map().createArgs("skew"));
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(className(op), "IM_SkewV");
        EXPECT_EQ(static_cast<IM_SkewV *>(op)->getSkew(), 0.0f);
        EXPECT_FALSE(static_cast<IM_SkewV *>(op)->getCopyColumns());
        // The new op belongs to the caller with a count of 1, so one decRef frees it.
        EXPECT_EQ(op->getRefCount(), 1);
        // The region's arguments are width, height, x offset and y offset: this one covers columns
        // -1 to 1 and rows 2 to 8. The offsets are not zero so that a copy that ignores them would
        // show up.
        IM_Img *input = IM_Img::create(IM_ImgDesc(IM_Region(3, 7, -1, 2), IM_BitDepth::UINT8, 3), "in");
        // Each pixel gets its own value, from 13 at (-1, 2) to 57 at (1, 8), so a shifted row or
        // column cannot pass the comparison below.
        for (int y = 2; y < 9; ++y)
            for (int x = -1; x < 2; ++x)
                memset(input->getPixelAddr(x, y), (x + 7 * y) & 0xff, 3);
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({*input}, desc));
        EXPECT_EQ(desc.getWindow(), input->getWindow());
        IM_Img *output = IM_Img::create(desc, "out");
        EXPECT_TRUE(op->execute(output, {input}));
        // 3 channels by 3 columns by 7 rows of single bytes, 63 in all. Comparing them in one go
        // relies on rows that lie together without padding.
        EXPECT_EQ(memcmp(output->getData(), input->getData(), 3 * 3 * 7), 0);
        delete output;
        delete input;
        IM_Op::decRef(op);

        auto *record = static_cast<CPI_OpSkewArgs *>(map().createArgs("skew"));
        record->amount = 0.5f;
        // A non-zero flag changes the class of the op, not just a setting, so the casts below are
        // valid only after the class name has been checked.
        record->horizontal = 1;
        op = map().createOp("skew", record);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(className(op), "IM_SkewH");
        EXPECT_EQ(static_cast<IM_SkewH *>(op)->getSkew(), 0.5f);
        EXPECT_EQ(static_cast<IM_SkewH *>(op)->getTurn(), IM_SkewH::NO_TURN);
        IM_Op::decRef(op);
        record = static_cast<CPI_OpSkewArgs *>(map().createArgs("skew"));
        // A NaN amount is refused with a message that names the field, and the maker still
        // releases the record.
        record->amount = NAN;
        EXPECT_EQ(map().createOp("skew", record), nullptr);
        EXPECT_EQ(messages(), "Plugin Error: Invalid amount in skew op");
    }
    // A filtered rotation by any angle runs through the skews.
    for (int kind : {2, 3, 4})
    {
        auto *record = static_cast<CPI_OpRotateArgs *>(map().createArgs("rotate"));
        record->angle = 30.0f;
        record->kind = kind;
        IM_Op *op = map().createOp("rotate", record);
        ASSERT_NE(op, nullptr);
        // The pixels are left unset because no result values are compared; the loop only checks
        // that execute succeeds without a message.
        IM_Img *input = IM_Img::create(IM_ImgDesc(IM_Region(8, 6), IM_BitDepth::FLOAT32, 1), "in");
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({*input}, desc));
        IM_Img *output = IM_Img::create(desc, "out");
        EXPECT_TRUE(op->execute(output, {input})) << kind;
        EXPECT_EQ(messages(), "") << kind;
        delete output;
        delete input;
        IM_Op::decRef(op);
    }
    // The blends without settings are made without a record.
    const std::pair<const char *, const char *> blends[] = {
        {"add", "IM_Add"}, {"diff", "IM_Diff"}, {"multiply", "IM_Multiply"}};
    for (const auto &blend : blends)
    {
        // Null is a valid record for these three, unlike for "skew" or "dissolve", where it yields
        // no op.
        IM_Op *op = map().createOp(blend.first, nullptr);
        ASSERT_NE(op, nullptr) << blend.first;
        EXPECT_EQ(className(op), blend.second);
        EXPECT_EQ(op->getRefCount(), 1);
        EXPECT_EQ(messages(), "") << blend.first;
        IM_Op::decRef(op);
    }
    // The channel swap makes a combine of the record's codes.
    {
        EXPECT_EQ(map().createOp("channelswap", nullptr), nullptr);
        void *record = map().createArgs("channelswap");
        ASSERT_NE(record, nullptr);
        auto *args = static_cast<CPI_OpChannelSwapArgs *>(record);
        // The count has to be raised with the codes: at the default of 3 the fourth code would be
        // left out.
        args->count = 4;
        const int codes[4] = {4, 3, 2, 1};  // A's 2, 1, 0 and white
        for (int i = 0; i < 4; ++i)
            args->code[i] = codes[i];
        IM_Op *op = map().createOp("channelswap", record);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(className(op), "IM_Combine");
        // The upper 16 bits choose the source and the lower 16 the channel. Code 4 becomes 5 << 16
        // plus 4 - 2, which is 0x50002, while code 1 is a constant and becomes 0x20000.
        EXPECT_EQ(static_cast<IM_Combine *>(op)->getChannels(),
                  (std::vector<int>{0x50002, 0x50001, 0x50000, 0x20000}));
        EXPECT_EQ(static_cast<IM_Combine *>(op)->getLuminanceType(), 0);
        EXPECT_EQ(messages(), "");
        IM_Op::decRef(op);
    }
    // The dissolve takes its mix from its record, which it releases.
    {
        EXPECT_EQ(map().createOp("dissolve", nullptr), nullptr);
        EXPECT_EQ(messages(), "");
        void *record = map().createArgs("dissolve");
        ASSERT_NE(record, nullptr);
        EXPECT_FLOAT_EQ(static_cast<CPI_OpDissolveArgs *>(record)->mix, 0.5f);
        // The value differs from the default of 0.5, so a maker that ignored the record would fail
        // the check.
        static_cast<CPI_OpDissolveArgs *>(record)->mix = 0.25f;
        IM_Op *op = map().createOp("dissolve", record);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(className(op), "IM_Dissolve");
        EXPECT_FLOAT_EQ(static_cast<IM_Dissolve *>(op)->getMix(), 0.25f);
        EXPECT_EQ(messages(), "");
        IM_Op::decRef(op);
    }

    // One row for each refused setting. The edit gets a fresh default record and spoils one field;
    // it must cast to the record type that belongs to the row's name, since the compiler cannot
    // check this through void pointers.
    struct Case
    {
        const char *name;
        void (*edit)(void *);
        const char *message;
    } cases[] = {
        {"channelswap", [](void *r) { static_cast<CPI_OpChannelSwapArgs *>(r)->count = 11; },
         "Plugin Error: Invalid count in channelswap op"},
        {"channelswap", [](void *r) { static_cast<CPI_OpChannelSwapArgs *>(r)->count = -1; },
         "Plugin Error: Invalid count in channelswap op"},
        {"color", [](void *r) { static_cast<CPI_OpColorArgs *>(r)->bits = 12; },
         "Plugin Error: Invalid bitdepth in color op"},
        {"color", [](void *r) { static_cast<CPI_OpColorArgs *>(r)->channels = -3; },
         "Plugin Error: Invalid channels in color op"},
        {"color", [](void *r) { static_cast<CPI_OpColorArgs *>(r)->height = -1; },
         "Plugin Error: Invalid height in color op"},
        {"rotate",
         [](void *r) {
             // The kind must change too, because the filter code is only looked at for filtered
             // kinds. With the default kind a filter of 11 passes, as the end of this test shows.
             static_cast<CPI_OpRotateArgs *>(r)->kind = 2;
             static_cast<CPI_OpRotateArgs *>(r)->filter = 11;
         },
         "Plugin Error: Invalid filter in rotate op"},
        {"transform",
         [](void *r) {
             // A negative code covers the lower end of the range, as 11 does the upper end for
             // "rotate".
             static_cast<CPI_OpTransformArgs *>(r)->kind = 4;
             static_cast<CPI_OpTransformArgs *>(r)->filter = -1;
         },
         "Plugin Error: Invalid filter in transform op"},
        {"fliph", [](void *r) { static_cast<CPI_OpFlipArgs *>(r)->a = 2000000000; },
         "Plugin Error: Invalid a in fliph op"},
    };
    // For "fliph" an a of 2000000000 is refused because its mirror, 2a - 1 = 3999999999, does not
    // fit in an int.
    for (const Case &c : cases)
    {
        // Made anew for each row, since createOp consumes the record even when it refuses it.
        void *record = map().createArgs(c.name);
        c.edit(record);
        EXPECT_EQ(map().createOp(c.name, record), nullptr);
        EXPECT_EQ(messages(), c.message);
    }

    // A point-sampled transform ignores its filter code.
    auto *rotate = static_cast<CPI_OpRotateArgs *>(map().createArgs("rotate"));
    // The same code that was refused above together with kind 2; here the kind keeps its default.
    rotate->filter = 11;
    IM_Op *op = map().createOp("rotate", rotate);
    EXPECT_NE(dynamic_cast<IM_TransformPointSample *>(op), nullptr);
    IM_Op::decRef(op);
    EXPECT_EQ(messages(), "");
}

// "color", "flipv" and "over" make their operations from the record.
// "edge" makes an edge detection from its record; the default record (size
// 5, Sobel, no region, border mode 0) runs on an 8-bit frame with the
// source's window and the same pixels as the operation set by hand.
TEST_F(IMMetaMap, MakerOfEdge)
{
    auto *record = static_cast<CPI_OpEdgeArgs *>(map().createArgs("edge"));
    IM_Op *op = map().createOp("edge", record);
    ASSERT_NE(op, nullptr);
    auto *edge = dynamic_cast<IM_Edge *>(op);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getKind(), IM_Edge::SOBEL);
    EXPECT_EQ(edge->getKernelWidth(), 5);
    EXPECT_EQ(edge->getKernelHeight(), 5);
    EXPECT_EQ(edge->getBorderMode(), 0);
    EXPECT_TRUE(edge->getFullWindow().isEmpty());

    IM_ImgDesc srcDesc(IM_Region(64, 48), IM_BitDepth::UINT8, 4);
    std::unique_ptr<IM_Img> src(IM_Img::create(srcDesc, "src"));
    // The values rise with the square of y and wrap at 256, so the slope differs from row to row
    // and there are hard steps for the edge detection to find. Pixel (20, 20) of channel 0, for
    // instance, holds (140 + 1200) % 256 = 60.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 4; ++c)
                IMTest::setStored(*src, x, y, c, double((x * 7 + y * y * 3 + c * 50) % 256));
    IM_ImgDesc desc;
    // An edge op takes a second, optional input. It is left out with an empty description here and
    // with a null image in execute.
    ASSERT_TRUE(op->computeResultDesc({srcDesc, IM_ImgDesc()}, desc));
    EXPECT_EQ(desc.getWindow(), srcDesc.getWindow());
    std::unique_ptr<IM_Img> result(IM_Img::create(desc, "result"));
    ASSERT_TRUE(op->execute(result.get(), {src.get(), nullptr}));
    IM_Op::decRef(op);

    // Built without the registry as the yardstick. It comes from new with a count of 1, so it is
    // freed with decRef as well.
    IM_Edge *plain = new IM_Edge;
    plain->setKind(IM_Edge::SOBEL);
    plain->setSize(5);
    plain->setBorderMode(0);
    std::unique_ptr<IM_Img> want(IM_Img::create(desc, "want"));
    ASSERT_TRUE(plain->execute(want.get(), {src.get(), nullptr}));
    IM_Op::decRef(plain);
    EXPECT_EQ(IMTest::bytesOf(*result), IMTest::bytesOf(*want));
    // Two blank images would also compare equal, so one pixel is checked to be non-zero.
    EXPECT_NE(IMTest::stored(*result, 20, 20, 0), 0.0);

    // Every field reaches the operation.
    record = static_cast<CPI_OpEdgeArgs *>(map().createArgs("edge"));
    *record = {9, 0, 30, 20, -4, 2, 3, 5, 2, 1};
    // The ten values are, in order, kernel size 9, method 0 (Roberts), a 30 by 20 window at (-4,
    // 2), border mode 3, channel mask 5, mask channel 2 and mask mode 1.
    op = map().createOp("edge", record);
    edge = dynamic_cast<IM_Edge *>(op);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getKind(), IM_Edge::ROBERTS);
    EXPECT_EQ(edge->getKernelWidth(), 9);
    EXPECT_EQ(edge->getFullWindow(), IM_Region(30, 20, -4, 2));
    EXPECT_EQ(edge->getBorderMode(), 3);
    EXPECT_EQ(edge->getChannelMask(), 5);
    EXPECT_EQ(edge->getMaskChannel(), 2);
    EXPECT_EQ(edge->getMaskMode(), 1);
    IM_Op::decRef(op);
    EXPECT_EQ(messages(), "");
}

TEST_F(IMMetaMap, MakersOfColorFlipAndOver)
{
    // These makers need a record. Null gives no op and, as the empty message list further down
    // confirms, no message.
    for (const char *name : {"color", "flipv", "over"})
        EXPECT_EQ(map().createOp(name, nullptr), nullptr) << name;

    auto *color = static_cast<CPI_OpColorArgs *>(map().createArgs("color"));
    color->width = 6;
    color->height = 3;
    color->channels = 2;
    color->bits = 16;
    color->value[1] = 0.5f;
    IM_Op *op = map().createOp("color", color);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->getNumInputs(), 0);
    IM_ImgDesc desc;
    // A colour op has no inputs, so the whole description comes from the record: 6 by 3 pixels, 2
    // channels, and 16 bits as UINT16.
    ASSERT_TRUE(op->computeResultDesc({}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(6, 3));
    EXPECT_EQ(desc.getBitDepth(), IM_BitDepth::UINT16);
    EXPECT_EQ(desc.getChannels(), 2);
    ASSERT_NE(dynamic_cast<IM_Color *>(op), nullptr);
    IM_Op::decRef(op);

    auto *flip = static_cast<CPI_OpFlipArgs *>(map().createArgs("flipv"));
    flip->a = 4; // mirror 7
    op = map().createOp("flipv", flip);
    ASSERT_NE(op, nullptr);
    // Row y goes to 7 - y. Rows 1 to 3 become rows 6 to 4, so the window keeps its size and now
    // starts at 4.
    ASSERT_TRUE(op->computeResultDesc({IM_ImgDesc(IM_Region(2, 3, 0, 1), 0, 1)}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(2, 3, 0, 4));
    IM_Op::decRef(op);

    // "fliph" mirrors columns about 2a - 1 (even a) or 2a (odd a), end to
    // end on an 8-bit frame.
    for (int a : {4, 5})
    {
        // Gives 7 for a = 4 and 10 for a = 5, so both branches of the rule are run.
        const int m = a % 2 == 0 ? 2 * a - 1 : 2 * a;
        flip = static_cast<CPI_OpFlipArgs *>(map().createArgs("fliph"));
        flip->a = a;
        op = map().createOp("fliph", flip);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(className(op), "IM_FlipH");
        const IM_ImgDesc in(IM_Region(5, 2, 1, 0), IM_BitDepth::UINT8, 3);
        ASSERT_TRUE(op->computeResultDesc({in}, desc));
        // Columns 1 to 5 land on m - 5 to m - 1: 2 to 6 for a = 4, and 5 to 9 for a = 5.
        EXPECT_EQ(desc.getWindow(), IM_Region(5, 2, m - 5, 0));
        std::unique_ptr<IM_Img> source(IM_Img::create(in, "source"));
        std::unique_ptr<IM_Img> result(IM_Img::create(desc, "result"));
        // Row, column and channel together give a distinct value of at most 40 + 35 + 2 = 77,
        // which fits in 8 bits and exposes any mix-up of position or channel.
        for (int y = 0; y < 2; ++y)
            for (int x = 1; x <= 5; ++x)
                for (int c = 0; c < 3; ++c)
                    IMTest::setStored(*source, x, y, c, 40 * y + 7 * x + c);
        ASSERT_TRUE(op->execute(result.get(), {source.get()}));
        // Column x of the result must hold what column m - x of the source held, with rows and
        // channels unmoved.
        for (int y = 0; y < 2; ++y)
            for (int x = m - 5; x <= m - 1; ++x)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(IMTest::stored(*result, x, y, c), 40 * y + 7 * (m - x) + c) << a;
        IM_Op::decRef(op);
    }
    EXPECT_EQ(messages(), "");

    // "rotate" and "transform" make the transform of their kind with the
    // record's matrix; another kind makes nothing.
    auto *rotate = static_cast<CPI_OpRotateArgs *>(map().createArgs("rotate"));
    rotate->kind = 1;
    rotate->angle = 90.0f;
    UT_Matrix3 want;
    // Has to run before createOp, which releases the record.
    IM_MetaMap::getRotateMatrix(*rotate, want);
    op = map().createOp("rotate", rotate);
    auto *bilinear = dynamic_cast<IM_TransformBilinear *>(op);
    ASSERT_NE(bilinear, nullptr);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(bilinear->getMatrix()(r, c), want(r, c));
    IM_Op::decRef(op);
    auto *transform = static_cast<CPI_OpTransformArgs *>(map().createArgs("transform"));
    transform->kind = 3;
    transform->filter = 5;
    op = map().createOp("transform", transform);
    EXPECT_NE(dynamic_cast<IM_TransformFiltered *>(op), nullptr);
    IM_Op::decRef(op);
    transform = static_cast<CPI_OpTransformArgs *>(map().createArgs("transform"));
    // Not a known kind. The message below names neither the field nor the op, unlike those for
    // other refused settings.
    transform->kind = 7;
    EXPECT_EQ(map().createOp("transform", transform), nullptr);
    EXPECT_EQ(messages(), "Resampling kind is invalid");

    auto *over = static_cast<CPI_OpOverArgs *>(map().createArgs("over"));
    // 2 rather than 1, to show that the flag is tested for non-zero.
    over->premultiplyA = 2;
    over->premultiplyB = 0;
    op = map().createOp("over", over);
    ASSERT_NE(op, nullptr);
    auto *composite = dynamic_cast<IM_Over *>(op);
    ASSERT_NE(composite, nullptr);
    EXPECT_TRUE(composite->getPremultiplyA());
    EXPECT_FALSE(composite->getPremultiplyB());
    IM_Op::decRef(op);
    EXPECT_EQ(messages(), "");
}

// "atop", "inside" and "outside" make their compositing operations; any
// non-zero value sets a flag.
TEST_F(IMMetaMap, MakersOfAtopInsideAndOutside)
{
    for (const char *name : {"atop", "inside", "outside"})
        EXPECT_EQ(map().createOp(name, nullptr), nullptr) << name;

    auto *atop = static_cast<CPI_OpAtopArgs *>(map().createArgs("atop"));
    IM_Op *op = map().createOp("atop", atop);
    ASSERT_NE(dynamic_cast<IM_Atop *>(op), nullptr);
    EXPECT_FALSE(static_cast<IM_Atop *>(op)->getPremultiplyA());
    EXPECT_TRUE(static_cast<IM_Atop *>(op)->getPremultiplyB());
    EXPECT_EQ(op->getNumInputs(), 4);
    IM_Op::decRef(op);
    atop = static_cast<CPI_OpAtopArgs *>(map().createArgs("atop"));
    // Both flags are the reverse of their defaults, so a maker that swapped them or ignored the
    // record would fail in one of the two rounds.
    atop->premultiplyA = -1;
    atop->premultiplyB = 0;
    op = map().createOp("atop", atop);
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(static_cast<IM_Atop *>(op)->getPremultiplyA());
    EXPECT_FALSE(static_cast<IM_Atop *>(op)->getPremultiplyB());
    IM_Op::decRef(op);

    // 0 must clear the flag and 3 must set it, and each op is checked for both.
    for (int premultiply : {0, 3})
    {
        auto *inside = static_cast<CPI_OpInsideArgs *>(map().createArgs("inside"));
        inside->premultiplyA = premultiply;
        op = map().createOp("inside", inside);
        ASSERT_NE(dynamic_cast<IM_Inside *>(op), nullptr);
        EXPECT_EQ(static_cast<IM_Inside *>(op)->getPremultiplyA(), premultiply != 0);
        IM_Op::decRef(op);
        auto *outside = static_cast<CPI_OpOutsideArgs *>(map().createArgs("outside"));
        outside->premultiplyA = premultiply;
        op = map().createOp("outside", outside);
        ASSERT_NE(dynamic_cast<IM_Outside *>(op), nullptr);
        EXPECT_EQ(static_cast<IM_Outside *>(op)->getPremultiplyA(), premultiply != 0);
        IM_Op::decRef(op);
    }
    EXPECT_EQ(messages(), "");
}

// Plain tests without the fixture: these helpers are static, and the records are local variables
// that need no release.
TEST(IMMetaMapTranslation, ChannelSwapGammaFlipDepth)
{
    // Codes 5, 4 and 3 pick channels 3, 2 and 1 of source 5, each being the code less 2. Code 23
    // is a constant source with channel 0.
    CPI_OpChannelSwapArgs swap = {4, {5, 4, 3, 23, 0, 0, 0, 0, 0, 0}};
    std::vector<int> spec;
    ASSERT_TRUE(IM_MetaMap::getChannelSwapSpec(swap, spec));
    EXPECT_EQ(spec, (std::vector<int>{(5 << 16) | 3, (5 << 16) | 2, (5 << 16) | 1, 4 << 16}));
    // Covers the borders between the code ranges. 12 is still source 5 with channel 12 - 2 = 10,
    // while 14 to 22 are source 6 with the code less 14, so 22 gives channel 8. A negative code
    // ends the list: the 2 after the -1 yields nothing, and ten codes give eight entries.
    CPI_OpChannelSwapArgs all = {10, {0, 1, 12, 13, 14, 22, 23, 24, -1, 2}};
    ASSERT_TRUE(IM_MetaMap::getChannelSwapSpec(all, spec));
    EXPECT_EQ(spec, (std::vector<int>{1 << 16, 2 << 16, (5 << 16) | 10, 3 << 16, 6 << 16,
                                      (6 << 16) | 8, 4 << 16, 5 << 16}));
    // A count of 0 is valid and must also clear the eight entries left in spec by the call before.
    all.count = 0;
    EXPECT_TRUE(IM_MetaMap::getChannelSwapSpec(all, spec));
    EXPECT_TRUE(spec.empty());
    // The record holds ten codes, so 11 would reach past its end.
    all.count = 11;
    EXPECT_FALSE(IM_MetaMap::getChannelSwapSpec(all, spec));

    // The values are reciprocals, so 2 becomes 0.5. Zero and negative gammas, which have no usable
    // reciprocal, give 10000, the same as 1 / 0.0001.
    const float gamma[5] = {0.0f, 2.0f, -1.0f, 0.0001f, 1.0f};
    float values[5];
    IM_MetaMap::getGammaValues(gamma, values);
    EXPECT_EQ(values[0], 10000.0f);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(values[2], 10000.0f);
    EXPECT_FLOAT_EQ(values[3], 10000.0f);
    EXPECT_EQ(values[4], 1.0f);

    // Pairs of a and its mirror: 2a - 1 for even a, 2a for odd a. The negative ones matter because
    // -3 % 2 is -1 in C++, so a parity test against 1 would take -3 for even and give -7 instead
    // of -6.
    const int flips[][2] = {{0, -1}, {1, 2}, {4, 7}, {7, 14}, {-3, -6}, {-2, -5}};
    for (const auto &f : flips)
    {
        int mirror = 0;
        ASSERT_TRUE(IM_MetaMap::getMirrorValue(f[0], mirror));
        EXPECT_EQ(mirror, f[1]) << f[0];
    }
    int mirror = 0;
    // The largest a that works: 2 * 2^30 - 1 is exactly the highest int. The doubling alone
    // already exceeds an int, so it needs wider arithmetic. The next a is odd, and its mirror of
    // 2^31 + 2 is refused.
    EXPECT_TRUE(IM_MetaMap::getMirrorValue(1 << 30, mirror));
    EXPECT_EQ(mirror, 2147483647);
    EXPECT_FALSE(IM_MetaMap::getMirrorValue((1 << 30) + 1, mirror));

    EXPECT_EQ(IM_MetaMap::getColorBitDepth(8), 0);
    EXPECT_EQ(IM_MetaMap::getColorBitDepth(16), 1);
    EXPECT_EQ(IM_MetaMap::getColorBitDepth(32), 2);
    // An unsupported depth gives -1; the "color" maker refuses the same 12 bits by name.
    EXPECT_EQ(IM_MetaMap::getColorBitDepth(12), -1);
    EXPECT_EQ(IM_MetaMap::getOutputBitDepth(10), 3);
    EXPECT_EQ(IM_MetaMap::getOutputBitDepth(16), 1);

    CPI_OpChromaKeyArgs chroma = {0.25f, 10.0f, 80.0f, 0.2f, 0.8f, 0.1f, 0.9f};
    UT_Color lo, hi, soft;
    IM_MetaMap::getChromaKeyColors(chroma, lo, hi, soft);
    EXPECT_EQ(lo.getType(), UT_Color::HSL);
    EXPECT_EQ(lo[0], 10.0f);
    EXPECT_EQ(hi[1], 0.8f);
    // The softness of 0.25 is a fraction of the full range. Hue is in degrees, so it becomes 0.25
    // * 360 = 90 there and stays 0.25 for the third component.
    EXPECT_EQ(soft[0], 90.0f);
    EXPECT_EQ(soft[2], 0.25f);
    CPI_OpHueAdjustArgs hue = {30.0f, 0.5f, 0.7f, 0, 0, 2};
    UT_Color c;
    IM_MetaMap::getHueAdjustColor(hue, c);
    EXPECT_EQ(c.getType(), UT_Color::HSV);
    EXPECT_EQ(c[0], 30.0f);
    // Saturation and the third component are factors in the record but offsets in the colour, so
    // 0.5 becomes -0.5 and a factor of 1 would become 0. The hue passes unchanged.
    EXPECT_EQ(c[1], 0.5f - 1.0f);
    EXPECT_EQ(c[2], 0.7f - 1.0f);
}

namespace {

// Maps (x, y) by m and compares with the expected point. transform() writes into its arguments,
// which are copies here, and the tolerance absorbs the rounding of the sine and cosine.
void
expectPoint(const UT_Matrix3 &m, float x, float y, float ex, float ey)
{
    m.transform(x, y);
    EXPECT_NEAR(x, ex, 1e-4);
    EXPECT_NEAR(y, ey, 1e-4);
}

} // namespace

// The orders of "transform", checked on the centre and on a corner point
// with a plain model of each step.
TEST(IMMetaMapTranslation, TransformOrders)
{
    // Translation, centre and scale differ between x and y, so that swapping two steps or two axes
    // moves the test point somewhere else.
    CPI_OpTransformArgs t;
    t.translateX = 3.0f;
    t.translateY = -1.0f;
    t.centerX = 1.0f;
    t.centerY = 2.0f;
    t.angle = 90.0f;
    t.scaleX = 2.0f;
    t.scaleY = 0.5f;
    UT_Matrix3 m;
    // A quarter turn of row vectors maps (x, y) to (-y, x).
    auto scale = [](float &x, float &y) { x *= 2.0f; y *= 0.5f; };
    // The old x is still needed for the new y, so the new x waits in nx.
    auto turn = [](float &x, float &y) { float nx = -y; y = x; x = nx; };
    // Orders 0 to 5 are the defined sequences; 6 and 7 lie beyond them and must give the identity.
    for (int order = 0; order <= 7; ++order)
    {
        t.order = order;
        IM_MetaMap::getTransformMatrix(t, m);
        float x = 2.0f;
        float y = 4.0f;
        // Runs a step relative to the centre (1, 2): shift the centre to the origin, apply the
        // step, shift back.
        auto about = [&](auto step) { x -= 1.0f; y -= 2.0f; step(x, y); x += 1.0f; y += 2.0f; };
        auto move = [&]() { x += 3.0f; y -= 1.0f; };
        switch (order)
        {
        // For order 0 the point (2, 4) is (1, 2) from the centre, scales to (2, 1), turns to (-1,
        // 2), returns to (0, 4) and moves to (3, 3). Order 1 turns first and ends at (0, 1.5).
        case 0: about([&](float &a, float &b) { scale(a, b); turn(a, b); }); move(); break;
        case 1: about([&](float &a, float &b) { turn(a, b); scale(a, b); }); move(); break;
        case 2: move(); about([&](float &a, float &b) { scale(a, b); turn(a, b); }); break;
        case 3: move(); about([&](float &a, float &b) { turn(a, b); scale(a, b); }); break;
        // Here the move falls between the two steps, and the second step still uses the unmoved
        // centre: (2, 4) scales to (3, 3), moves to (6, 2) and turns to (1, 7).
        case 4: about(scale); move(); about(turn); break;
        case 5: about(turn); move(); about(scale); break;
        // The point stays at (2, 4), which is what an identity matrix gives.
        default: break;
        }
        expectPoint(m, 2.0f, 4.0f, x, y);
        if (order > 5)
        {
            EXPECT_TRUE(m.isIdentity());
        }
    }

    CPI_OpRotateArgs r = {180.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 6.5f, 0, 2, 0};
    IM_MetaMap::getRotateMatrix(r, m);
    // The centre of rotation has to stay where it is, while a point one unit to its right lands
    // one unit to its left.
    expectPoint(m, 1.0f, 1.0f, 1.0f, 1.0f);
    expectPoint(m, 2.0f, 1.0f, 0.0f, 1.0f);
}
