// Expressions typed into a number field of the node panel, by the unit the
// field shows: a field in pixels of an image stored as a fraction of its
// width, a colour shown in levels of an 8-bit image, frames and degrees
// stored as shown. The typed expression means what a number typed there
// would, at every frame, and the field shows that value; the keys that
// carry it are no frames to step to.

#include "COP_TestNodes.h"
#include "FC_Curve.h"
#include "FC_Expression.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "NP_ParmNumber.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "OP_ParmGroup.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "SI_SliderText.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"

#include <memory>
#include <string>

namespace {

class NPTypedExpressions : public NP_StateFixture
{
protected:
    void SetUp() override
    {
        NP_StateFixture::SetUp();
        if (HasFatalFailure())
            return;
        myProject->setSampleRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(4.0f)));
        plate = dynamic_cast<COP_TestSource *>(makeNode("plate", "src"));
        ASSERT_NE(plate, nullptr);
        plate->setDesc(IM_ImgDesc(IM_Region(720, 486), IM_BitDepth::UINT8, 4));
        oldStatus = UI_Feel::getHelpTextValue();
        UI_Feel::setHelpTextValue(&status);
    }
    void TearDown() override
    {
        UI_Feel::setHelpTextValue(oldStatus);
        NP_StateFixture::TearDown();
    }

    // A new node of the type fed by the plate.
    OP_Node *nodeOf(const char *type)
    {
        OP_Node *node = makeNode(type, (std::string(type) + std::to_string(++myCount)).c_str());
        if (node)
            node->setInput(0, plate, 0);
        return node;
    }
    // The number widget of a new blur's Kernel Size at the frame, its feels
    // made; null, the failure reported, when there is none.
    std::unique_ptr<NP_ParmNumber> kernelWidget(float frame, PRM_Parm *&parm)
    {
        OP_Node *node = nodeOf("blur");
        parm = node ? node->getParm("kernel_size") : nullptr;
        if (!parm)
        {
            ADD_FAILURE() << "no blur with a kernel_size";
            return nullptr;
        }
        myProject->setCurrentSample(UT_Frame(frame));
        auto widget = std::make_unique<NP_ParmNumber>(node, parm, state.get(), false);
        if (!widget->createFeels(0, nullptr, false, false))
        {
            ADD_FAILURE() << "the Kernel Size widget made no feels";
            return nullptr;
        }
        return widget;
    }
    // Commits the text in the widget's field, as Return does for a text
    // that is no number.
    static void typeExpression(NP_ParmNumber &widget, const char *text)
    {
        UI_TextEdit *field = widget.getSlider() ? widget.getSlider()->getTextField() : nullptr;
        ASSERT_NE(field, nullptr);
        UI_Value *typed = field->getExpressionValue();
        ASSERT_NE(typed, nullptr);
        typed->setString(text);
        typed->changed(field, UI_VALUE_CHANGED);
    }

    COP_TestSource *plate = nullptr;
    UI_Value status{""};
    UI_Value *oldStatus = nullptr;
    int myCount = 0;
};

TEST_F(NPTypedExpressions, TypedExpressionsAreInTheFieldsUnitAtEveryFrame)
{
    struct Case
    {
        const char *type, *parm, *typed;
        float frame;  // where it is typed and shown
        float shown;  // the field's value there
        // The stored value at frame f: a + b f.
        float a, b;
    } cases[] = {
        // Pixels of a 720-wide image, stored as fractions of the width.
        {"blur", "kernel_size", "3+4", 1.0f, 7.0f, 7.0f / 720.0f, 0.0f},
        {"blur", "kernel_size", "$F*2", 2.0f, 4.0f, 0.0f, 2.0f / 720.0f},
        // Levels of an 8-bit image (whole), stored as 0 to 1.
        {"posterize", "postercolors", "16*2", 1.0f, 32.0f, 32.0f / 255.0f, 0.0f},
        // Frames and degrees: stored as shown.
        {"timeblur", "frame_offset", "$F+2", 1.0f, 3.0f, 2.0f, 1.0f},
        {"transform", "rotate", "45*2", 4.0f, 90.0f, 90.0f, 0.0f},
    };
    for (const Case &c : cases)
    {
        const std::string where = std::string(c.type) + "." + c.parm + " \"" + c.typed + "\"";
        OP_Node *node = nodeOf(c.type);
        ASSERT_NE(node, nullptr) << where;
        PRM_Parm *parm = node->getParm(c.parm);
        ASSERT_NE(parm, nullptr) << where;
        myProject->setCurrentSample(UT_Frame(c.frame));
        dispatch();
        NP_ParmNumber widget(node, parm, state.get(), false);
        // The widget owns its feels.
        ASSERT_NE(widget.createFeels(0, nullptr, false, false), nullptr) << where;
        status.setString("");
        typeExpression(widget, c.typed);
        dispatch();
        widget.refresh();
        EXPECT_STREQ(status.getString(), "") << where;
        EXPECT_NEAR(NPasFloat(widget.getUIValue()->getValue()), c.shown, 1e-3f) << where;
        // At every frame: the range's ends and a frame past them (a range
        // made longer later).
        for (float frame : {1.0f, 3.0f, 4.0f, 40.0f})
        {
            UT_Value stored;
            ASSERT_TRUE(parm->evaluate(stored, UT_Frame(frame))) << where << " @" << frame;
            EXPECT_NEAR(NPasFloat(stored), c.a + c.b * frame, 1e-6f) << where << " @" << frame;
        }
        // The keys that carry it are no frames to step to.
        EXPECT_FLOAT_EQ(float(node->getNextKeyFrame(UT_Frame(2.0f))), 2.0f) << where;
        EXPECT_FLOAT_EQ(float(node->getPrevKeyFrame(UT_Frame(2.0f))), 2.0f) << where;
    }
}

// A number typed over an expression that was typed (one expression over
// every frame) replaces it, with or without auto-key: the parameter holds
// the number and no curve. Over an expression between keys of an animated
// curve, a number or a slider moved there would go into a key that the
// expression hides: it is refused, the field shows the expression's value
// again and the status line names the field and says why. Another
// expression replaces it.
TEST_F(NPTypedExpressions, ANumberOverAnExpression)
{
    for (bool autoKey : {false, true})
    {
        for (float frame : {1.0f, 4.0f})
        {
            const std::string where =
                std::string(autoKey ? "auto-key" : "no auto-key") + " @" + std::to_string(frame);
            PRM_Parm *parm = nullptr;
            const std::unique_ptr<NP_ParmNumber> made = kernelWidget(frame, parm);
            ASSERT_NE(made, nullptr);
            NP_ParmNumber &widget = *made;
            state->setAutoKey(autoKey);
            typeExpression(widget, "3+4");
            dispatch();
            ASSERT_TRUE(parm->hasExpression()) << where;
            UI_Value *value = widget.getUIValue();
            value->setFloat(9.0f);
            UI_Event event(value, &widget, nullptr, value, UI_Event::VALUE_CHANGE,
                           UI_VALUE_CHANGED);
            widget.valueChanged(&event);
            dispatch();
            EXPECT_FALSE(parm->isAnimated()) << where;
            EXPECT_FALSE(parm->hasExpression()) << where;
            UT_Value stored;
            ASSERT_TRUE(parm->evaluate(stored, UT_Frame(2.0f))) << where;
            EXPECT_NEAR(NPasFloat(stored), 9.0f / 720.0f, 1e-6f) << where;
        }
    }

    PRM_Parm *parm = nullptr;
    const std::unique_ptr<NP_ParmNumber> made = kernelWidget(2.0f, parm);
    ASSERT_NE(made, nullptr);
    NP_ParmNumber &widget = *made;
    state->setAutoKey(false);
    typeExpression(widget, "3+4");
    dispatch();
    ASSERT_NE(parm->getCurve(), nullptr);
    // The same expression between keys at frames 1 and 4 of an animated
    // curve.
    FC_Curve keyed(*parm->getCurve());
    UT_Value level;
    ASSERT_TRUE(parm->evaluate(level, UT_Frame(2.0f)));
    keyed.setKey(level, UT_Frame(1.0f), FC_BaseStatic::SPLIT_REPLACE);
    keyed.setKey(level, UT_Frame(4.0f), FC_BaseStatic::SPLIT_REPLACE);
    parm->setCurve(keyed, true, true);
    dispatch();
    const FC_Curve before(*parm->getCurve());
    for (bool autoKey : {false, true})
    {
        const std::string where = autoKey ? "auto-key" : "no auto-key";
        state->setAutoKey(autoKey);
        dispatch();
        widget.refresh();
        status.setString("");
        UI_Value *value = widget.getUIValue();
        value->setFloat(9.0f);
        UI_Event event(value, &widget, nullptr, value, UI_Event::VALUE_CHANGE, UI_VALUE_CHANGED);
        widget.valueChanged(&event);
        dispatch();
        EXPECT_TRUE(*parm->getCurve() == before) << where;
        EXPECT_NEAR(NPasFloat(widget.getUIValue()->getValue()), 7.0f, 1e-3f) << where;
        const std::string said = status.getString() ? status.getString() : "";
        EXPECT_EQ(said.rfind("Kernel Size: holds the expression \"(3+4)/720\"", 0), 0u)
            << where << ": " << said;
    }
    state->setAutoKey(false);
    typeExpression(widget, "2*5");
    dispatch();
    widget.refresh();
    EXPECT_NEAR(NPasFloat(widget.getUIValue()->getValue()), 10.0f, 1e-3f);
}

// A typed text that reads as an expression but gives no number at the
// current frame is kept, as the expression editor keeps it, and the status
// line names the field, the text and the evaluation's error at once; one
// that gives a number says nothing.
TEST_F(NPTypedExpressions, AnExpressionWithoutAValueIsKeptAndSaid)
{
    struct Case
    {
        const char *typed;
        const char *error;  // what the status line ends with; "" for none
    } cases[] = {
        {"abc", "Can't get parameter"},
        {"$F+nothing(2)", "Unknown function"},
        {"$F*2", ""},
    };
    for (const Case &c : cases)
    {
        PRM_Parm *parm = nullptr;
        const std::unique_ptr<NP_ParmNumber> made = kernelWidget(2.0f, parm);
        ASSERT_NE(made, nullptr) << c.typed;
        NP_ParmNumber &widget = *made;
        status.setString("");
        typeExpression(widget, c.typed);
        dispatch();
        const std::string said = status.getString() ? status.getString() : "";
        const FC_Expression *kept = widget.getCurrentExpression();
        ASSERT_NE(kept, nullptr) << c.typed;
        UT_CharString text;
        kept->getText(text);
        EXPECT_NE(std::string(text.buffer()).find(c.typed), std::string::npos) << text.buffer();
        if (!*c.error)
        {
            EXPECT_EQ(said, "") << c.typed;
            continue;
        }
        EXPECT_EQ(said.rfind(std::string("Kernel Size: \"") + c.typed + "\" is kept", 0), 0u)
            << said;
        EXPECT_NE(said.find("frame 2"), std::string::npos) << said;
        EXPECT_NE(said.find(std::string("gives no value: ") + c.error), std::string::npos) << said;
    }
}

} // namespace
