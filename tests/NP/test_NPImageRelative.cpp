// Values stored as fractions of the image's width or height, on every node
// type that declares them: the panel shows them in pixels of the frame of
// the image the parameter refers to, a typed pixel value is stored as the
// same fraction, and the slider's ends are the declared range in pixels.

#include "COP_Node.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "NP_ParmNumber.h"
#include "NP_ParmUnary.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "PRM_Decl.h"
#include "PRM_DeclRange.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_StaticList.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

const unsigned RELATIVE = PRM_FLAG_WIDTH_RELATIVE | PRM_FLAG_HEIGHT_RELATIVE;

// Types that need files, plug-ins or a network around them.
const std::set<std::string> theSkipped = {"imageout", "imagein", "comment", "group", "plugin"};

class NPImageRelative : public NP_StateFixture
{
protected:
    // Every width- or height-relative float below the node's parameters.
    static std::vector<PRM_Parm *> relativeParms(OP_Node *node)
    {
        std::vector<PRM_Parm *> out;
        if (!node->getParmGroup())
            return out;
        std::vector<PRM_List *> lists;
        lists.push_back(node->getParmGroup()->getParms());
        while (!lists.empty())
        {
            PRM_List *list = lists.back();
            lists.pop_back();
            for (unsigned i = 0; i < list->getNumParms(); ++i)
            {
                PRM_Base *member = list->getParm(i);
                if (auto *inner = dynamic_cast<PRM_List *>(member))
                    lists.push_back(inner);
                else if (auto *parm = dynamic_cast<PRM_Parm *>(member))
                    if (parm->getDecl() && (parm->getDecl()->getFlags() & RELATIVE) &&
                        parm->getDecl()->getBaseType() == PRM_TYPE_FLOAT)
                        out.push_back(parm);
            }
        }
        return out;
    }

    // The frame size the engine gives the image the declaration names.
    static float expectedFactor(OP_Node *node, const PRM_Decl *decl)
    {
        const IM_Context context(UT_Frame(1.0f));
        int w = 0, h = 0;
        const bool ok = (decl->getFlags() & 0x3000u)
                            ? node->getInputFullSizeClamped(w, h, context, 0)
                            : node->getFullSizeClamped(w, h, context);
        if (!ok || w <= 0 || h <= 0)
            return 1.0f;
        return float((decl->getFlags() & PRM_FLAG_WIDTH_RELATIVE) ? w : h);
    }

    // The shown value, as a user edit announces it.
    static void type(NP_ParmUnary &widget, float shown)
    {
        UI_Value *value = widget.getUIValue();
        if (value->getType() == UT_Value::INT)
            value->setInt(int(std::lround(shown)));
        else
            value->setFloat(shown);
        UI_Event event(value, &widget, nullptr, value, UI_Event::VALUE_CHANGE, UI_VALUE_CHANGED);
        widget.valueChanged(&event);
    }
};

TEST_F(NPImageRelative, EveryTypeShowsAndTakesPixelsOfItsImage)
{
    struct Image
    {
        int width, height, depth;
    };
    const Image images[] = {{720, 486, IM_BitDepth::UINT8},
                            {320, 1000, IM_BitDepth::UINT16},
                            {720, 486, IM_BitDepth::FLOAT32}};
    int checked = 0, byPlateWidth = 0, byPlateHeight = 0;
    std::set<std::string> types;
    for (const Image &image : images)
    {
        const std::string tag = std::to_string(&image - images);
        auto *plate = dynamic_cast<COP_TestSource *>(makeNode("plate", ("src" + tag).c_str()));
        ASSERT_NE(plate, nullptr);
        plate->setDesc(IM_ImgDesc(IM_Region(image.width, image.height), image.depth, 4));
        for (const UT_CharString &name : COP_Table::get()->getTypeNames())
        {
            const std::string typeName = name.buffer() ? name.buffer() : "";
            if (typeName.empty() || theSkipped.count(typeName) || typeName == "plate" ||
                typeName == "filter")
                continue;
            // The network keeps its nodes until the project goes.
            OP_Node *node = makeNode(typeName.c_str(), (typeName + tag).c_str());
            if (!node)
                continue;
            const OP_Operator *op = node->getOperator();
            for (int i = 0; op && i < std::min(op->getMaxInputs(), 4); ++i)
                node->setInput(unsigned(i), plate, 0);
            for (PRM_Parm *parm : relativeParms(node))
            {
                const PRM_Decl *decl = parm->getDecl();
                const std::string where = typeName + "." + decl->getName().buffer() + " " +
                                          std::to_string(image.width) + "x" +
                                          std::to_string(image.height);
                const float factor = expectedFactor(node, decl);
                byPlateWidth += factor == float(image.width);
                byPlateHeight += factor == float(image.height);
                const bool whole = (decl->getFlags() & PRM_FLAG_ROUND_PIXELS) != 0;
                ASSERT_TRUE(parm->setValue(UT_Value(0.25f), UT_Frame(1.0f), true, true)) << where;
                dispatch();

                NP_ParmNumber widget(node, parm, state.get(), false);
                widget.createUIValue();
                ASSERT_NE(widget.getUIValue(), nullptr) << where;
                const float shown = NPasFloat(widget.getUIValue()->getValue());
                EXPECT_NEAR(shown, whole ? std::round(0.25f * factor) : 0.25f * factor,
                            1e-3f * factor)
                    << where;

                // A typed pixel value is stored as the fraction of the same size.
                type(widget, 0.5f * factor);
                dispatch();
                UT_Value stored;
                ASSERT_TRUE(parm->getValue(stored, UT_Frame(1.0f))) << where;
                const float want = whole ? std::round(0.5f * factor) / factor : 0.5f;
                EXPECT_NEAR(NPasFloat(stored), want, 1e-5f) << where;

                // The slider's ends are the declared ends in pixels.
                float low = 0.0f, high = 0.0f;
                widget.getSliderRange(low, high);
                float declLow = 0.0f, declHigh = 1.0f;
                if (decl->getRange())
                {
                    declLow = NPasFloat(decl->getRange()->getMin());
                    declHigh = NPasFloat(decl->getRange()->getMax());
                }
                EXPECT_NEAR(low, declLow * factor, 0.5f) << where;
                EXPECT_NEAR(high, declHigh * factor, 0.5f) << where;
                EXPECT_TRUE(declHigh == declLow || high != low) << where;
                ++checked;
                types.insert(typeName);
            }
            dispatch();
        }
    }
    // The table reached the node types that declare such values, and the
    // sizes followed the plate's width and height.
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(types.count("transform") && types.count("blur") && types.count("text") &&
                types.count("cornerpin"))
        << checked;
    EXPECT_GT(byPlateWidth, 0);
    EXPECT_GT(byPlateHeight, 0);
}

// The slider of a small declared range keeps its ends exact where rounding
// would close the range; a wide one rounds to whole pixels.
TEST_F(NPImageRelative, SliderEndsStayAUsefulRange)
{
    struct Row
    {
        int width;
        float declHigh;
        float low, high;
    };
    const Row rows[] = {
        {720, 0.05f, 0.0f, 36.0f},
        {720, 0.0501f, 0.0f, 36.0f},  // wide enough: whole pixels
        {8, 0.05f, 0.0f, 0.4f},       // would round to 0 ... 0
    };
    for (const Row &row : rows)
    {
        const std::string name = "src" + std::to_string(&row - rows);
        auto *plate = dynamic_cast<COP_TestSource *>(makeNode("plate", name.c_str()));
        ASSERT_NE(plate, nullptr);
        plate->setDesc(IM_ImgDesc(IM_Region(row.width, 100), IM_BitDepth::UINT8, 4));
        PRM_Decl decl(PRM_TYPE_FLOAT, PRM_FLAG_WIDTH_RELATIVE, PRM_Name("k", "K"),
                      PRM_DeclDefault(0.01f),
                      PRM_DeclRange(UT_Value(0.0f), UT_Value(row.declHigh)), PRM_UI_BY_TYPE);
        PRM_Parm parm(nullptr, nullptr, &decl);
        NP_ParmNumber widget(plate, &parm, state.get(), false);
        float low = -1.0f, high = -1.0f;
        widget.getSliderRange(low, high);
        EXPECT_FLOAT_EQ(low, row.low) << row.width << " " << row.declHigh;
        EXPECT_NEAR(high, row.high, 1e-5f) << row.width << " " << row.declHigh;
    }
}

} // namespace
