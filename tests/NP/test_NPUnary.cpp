// The single-value widgets on real parameters: which request an edit
// becomes, how a scaled value is shown and sent back, and how a drag is
// sent with and without a viewer that updates continuously.

#include "IM_BitDepth.h"
#include "NP_ParmCreator.h"
#include "NP_ParmNumber.h"
#include "NP_ParmRGBAEdit.h"
#include "NP_ParmUnary.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "PRM_ParmMaster.h"
#include "SI_SliderText.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Announces edits to single-value widgets and compares the requests they send, or the value they
// show, with what is expected. A request test sets up the parameter, the frame and auto-key first,
// then builds the widget and its value, and starts recording last, so that the record holds the
// edit alone. change() plays the part of a feel and words() cuts the recorded requests down to
// their type words. Other tests check the conversion between stored and shown numbers, the refresh
// threshold, the slider's lock and the class names.
class NPUnary : public NP_PlateFixture
{
protected:
    // The widget's value gets the reason, as a feel would announce it.
    void change(NP_ParmUnary &widget, int reason, float shown)
    {
        // The number goes into the value first, because the event carries a pointer to the value
        // and the reason, not the number itself.
        widget.getUIValue()->setFloat(shown);
        UI_Event event(widget.getUIValue(), &widget, nullptr, widget.getUIValue(),
                       UI_Event::VALUE_CHANGE, reason);
        widget.valueChanged(&event);
    }
    // The type words of the recorded requests ("setparm", "beginbloc").
    std::vector<std::string> words() const
    {
        std::vector<std::string> out;
        for (const std::string &text : requests())
        {
            // The type word is the second one: in "x setparm y" start is 2 and the next space is
            // at 9, so 7 characters are taken. A text without a space gives npos + 1, which wraps
            // to 0, so its whole text is taken.
            const size_t start = text.find(' ') + 1;
            out.push_back(text.substr(start, text.find(' ', start) - start));
        }
        return out;
    }
};

// Goes through the combinations that decide between setting a value, adding a key, wrapping the
// request in a bloc and refusing the edit.
TEST_F(NPUnary, TheSendDecision)
{
    // The flags are 0, so this parameter lacks PRM_FLAG_ANIMATE, and auto-key must not turn its
    // edit into a key.
    PRM_Decl fixed(PRM_TYPE_FLOAT, 0, PRM_Name("fixed", "Fixed"), PRM_UI_BY_TYPE);
    PRM_Decl master(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_MASTER,
                    PRM_Name("master", "Master"), PRM_UI_BY_TYPE);
    // Both parameters are given the address of a declaration above, so the declarations come first
    // and are destroyed last.
    PRM_Parm fixedParm(nullptr, nullptr, &fixed);
    PRM_ParmMaster masterParm(nullptr, nullptr, &master);
    enum Parm
    {
        FIXED,
        SIZE,
        MASTER
    };
    // One situation and the type words it must send, in order; an empty list means that the edit
    // is refused.
    struct Row
    {
        Parm parm;
        bool animated, keyHere, autoKey;
        std::vector<std::string> sent;
    };
    const std::vector<Row> rows = {
        {FIXED, false, false, false, {"setparm"}},
        {FIXED, false, false, true, {"setparm"}},  // not animatable: never a key
        {SIZE, false, false, true, {"addkeyparm"}},
        {SIZE, true, false, true, {"addkeyparm"}},
        {SIZE, true, true, true, {"setparm"}},  // a key there is set, as in the viewer
        {SIZE, false, false, false, {"setparm"}},
        {SIZE, true, true, false, {"setparm"}},
        {SIZE, true, false, false, {}},  // refused and shown again
        {MASTER, false, false, false, {"beginbloc", "setparm", "endbloc"}},
    };
    for (const Row &row : rows)
    {
        PRM_Parm *parm = row.parm == FIXED ? &fixedParm
                         : row.parm == SIZE ? size
                                            : static_cast<PRM_Parm *>(&masterParm);
        // Rows share the same parameters, so each one starts again from the default. Without this,
        // keys set for an animated row would still be there in a later row that expects none.
        parm->revertToDefault();
        if (row.animated)
        {
            // With keys at 10 and 20, frame 20 stands on a key and frame 15 falls between the two,
            // which is what keyHere chooses below.
            ASSERT_TRUE(parm->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
            ASSERT_TRUE(parm->setKey(UT_Value(2.0f), UT_Frame(20.0f), true));
        }
        at(row.keyHere ? 20.0f : 15.0f);
        state->setAutoKey(row.autoKey);
        NP_ParmUnary widget(node, parm, state.get());
        widget.createUIValue();
        // Kept from before the edit, as a refused edit must bring exactly this number back.
        const float shown = widget.getUIValue()->getFloat();
        startRecording();
        change(widget, UI_VALUE_CHANGED, 7.5f);
        // The digits in a failure message are the parameter and the three flags: 1101 is SIZE,
        // animated, no key here, auto-key on.
        EXPECT_EQ(words(), row.sent) << row.parm << row.animated << row.keyHere << row.autoKey;
        if (row.sent.empty())
        {
            EXPECT_FLOAT_EQ(widget.getUIValue()->getFloat(), shown);
        }
        else
        {
            EXPECT_NE(myRecorder.texts().find("7.5"), std::string::npos) << myRecorder.texts();
        }
        // The size test guards the index below, because a failed EXPECT above does not stop the
        // row.
        if (row.parm == MASTER && myRecorder.getEntries().size() == 3)
        {
            // Entry 1 is the setparm, and depth 1 shows that it was recorded inside the bloc.
            EXPECT_EQ(myRecorder.getEntries()[1].blocDepth, 1);
        }
        stopRecording();
    }
}

// A value the parameter holds already is no edit: confirming it again
// (a field confirmed unchanged, a drag's release on its last step) sends
// nothing, so it leaves no undo step that changes nothing.
TEST_F(NPUnary, TheStoredValueIsNotSentAgain)
{
    NP_ParmUnary widget(node, size, state.get());
    widget.createUIValue();
    change(widget, UI_VALUE_CHANGED, 7.5f);
    // The first edit has to reach the parameter before repeating it means anything, and the two
    // asserts below confirm that it did.
    dispatch();
    UT_Value stored;
    ASSERT_TRUE(size->getValue(stored, UT_Frame(1.0f)));
    ASSERT_FLOAT_EQ(stored.getFloat(), 7.5f);
    struct Row
    {
        float shown;
        std::vector<std::string> sent;
    };
    // The equal value comes first, while the parameter is known to hold 7.5 from the check above.
    const Row rows[] = {
        {7.5f, {}},
        {7.5001f, {"setparm"}},  // any change goes
    };
    for (const Row &row : rows)
    {
        startRecording();
        change(widget, UI_VALUE_CHANGED, row.shown);
        EXPECT_EQ(words(), row.sent) << row.shown;
        stopRecording();
    }
}

// Converts each stored number to the shown one and back, checking the type of the shown value as
// well as its size.
TEST_F(NPUnary, ScalingRoundTrips)
{
    typedef NP_ParmUnary::Scaling S;
    const int U8 = IM_BitDepth::UINT8, U16 = IM_BitDepth::UINT16, F = IM_BitDepth::FLOAT32,
              UNK = IM_BitDepth::UNKNOWN;
    struct Row
    {
        S scaling;
        float stored;
        UT_Value::Type kind;
        float shown;
    };
    // With 0x400 at UINT8, 1.0 is shown as 255. When 0x800 is added, 0.5 gives 127.5 and is shown
    // as the integer 128. In the 0x100 and 0x200 rows the last member is the factor: 0.5 of 720 is
    // 360.
    const Row rows[] = {
        {{0x400u, U8, false, 1.0f}, 1.0f, UT_Value::FLOAT, 255.0f},
        {{0x400u | 0x800u, U8, false, 1.0f}, 1.0f, UT_Value::INT, 255.0f},
        {{0x400u | 0x800u, U8, false, 1.0f}, 0.5f, UT_Value::INT, 128.0f},
        {{0x400u, U8, true, 1.0f}, 1.0f, UT_Value::FLOAT, 1.0f},  // scaled as float
        {{0x400u, F, false, 1.0f}, 1.0f, UT_Value::FLOAT, 1.0f},
        {{0x400u | 0x800u, UNK, false, 1.0f}, 0.25f, UT_Value::FLOAT, 0.25f},
        {{0x400u, U16, false, 1.0f}, 1.0f, UT_Value::FLOAT, 65535.0f},
        {{0x100u, UNK, false, 720.0f}, 0.5f, UT_Value::FLOAT, 360.0f},
        {{0x200u | 0x800u, UNK, false, 486.0f}, 0.5f, UT_Value::INT, 243.0f},
        {{0x200u | 0x800u, UNK, true, 486.0f}, 0.5f, UT_Value::FLOAT, 0.5f},
        {{0x80u | 0x400u, U8, false, 1.0f}, 0.5f, UT_Value::FLOAT, 0.5f},  // exact wins
    };
    for (const Row &row : rows)
    {
        const UT_Value shown = NP_ParmUnary::toShown(row.stored, row.scaling);
        // A wrong type stops the test here, since the next lines choose getInt or getFloat by it.
        ASSERT_EQ(shown.getType(), row.kind) << row.scaling.flags << " " << row.stored;
        EXPECT_EQ(NP_ParmUnary::shownType(PRM_TYPE_FLOAT, row.scaling), row.kind);
        const float asShown = row.kind == UT_Value::INT ? float(shown.getInt()) : shown.getFloat();
        EXPECT_FLOAT_EQ(asShown, row.shown) << row.scaling.flags << " " << row.stored;
        // No row stores -1, so a conversion that reports success without writing its result fails
        // the comparison.
        float back = -1.0f;
        // Integer rows get a tolerance of half a shown step: 128 / 255 is about 0.50196, which is
        // 0.00196 off 0.5 and within 0.5 / 128, about 0.0039.
        ASSERT_TRUE(NP_ParmUnary::fromShown(shown, row.scaling, back));
        // Whole numbers lose what rounding took.
        EXPECT_NEAR(back, row.stored, row.kind == UT_Value::INT ? 0.5f / row.shown : 1e-6f);
    }
    // A range frame of 0 has no stored form: the edit is refused.
    float back = 3.0f;
    EXPECT_FALSE(NP_ParmUnary::fromShown(UT_Value(100), S{0x100u | 0x800u, UNK, false, 0.0f},
                                         back));
    EXPECT_FALSE(NP_ParmUnary::fromShown(UT_Value(1.0f), S{0x200u, UNK, false, 0.0f}, back));
    // Neither refused conversion may touch its output, so the 3 set beforehand is still there.
    EXPECT_FLOAT_EQ(back, 3.0f);
    // With the third member true the number passes unscaled, so a factor of 0 is no obstacle.
    EXPECT_TRUE(NP_ParmUnary::fromShown(UT_Value(1.0f), S{0x200u, UNK, true, 0.0f}, back));
}

// A refresh must not disturb a shown float that is off by a tiny amount, yet must restore one that
// really differs.
TEST_F(NPUnary, RefreshKeepsAFloatCloserThanTheThreshold)
{
    NP_ParmUnary widget(node, size, state.get());
    widget.createUIValue();
    UI_Value *value = widget.getUIValue();
    ASSERT_EQ(value->getType(), UT_Value::FLOAT);
    const float stored = value->getFloat();
    // A gap of 0.000004 survives the update, while the 0.01 tried next is large enough for the
    // stored number to come back.
    value->setFloat(stored + 0.000004f);
    widget.update(nullptr);
    EXPECT_FLOAT_EQ(value->getFloat(), stored + 0.000004f);
    value->setFloat(stored + 0.01f);
    widget.update(nullptr);
    EXPECT_FLOAT_EQ(value->getFloat(), stored);
}

// Plays the same drag twice, first without and then with continuous viewer updates, and checks the
// requests and the drag state.
TEST_F(NPUnary, DragsSendOnceOrEveryStepInOneBloc)
{
    for (bool live : {false, true})
    {
        // This count is raised on the shared environment, so the end of the pass lowers it again.
        if (live)
            myEnv->incrementViewerUpdates();
        NP_ParmUnary widget(node, size, state.get());
        widget.createUIValue();
        startRecording();
        // The start sends no value of its own: at most it opens the bloc. The four live setparm
        // requests are the steps 2, 3 and 4 and the release at 5.
        change(widget, UI_VALUE_START, 1.0f);
        EXPECT_EQ(state->isValueDrag(), live);
        for (float step : {2.0f, 3.0f, 4.0f})
            change(widget, UI_VALUE_ACTIVE, step);
        EXPECT_EQ(widget.isDragBlocOpen(), live);
        change(widget, UI_VALUE_CHANGED, 5.0f);
        EXPECT_FALSE(state->isValueDrag());
        EXPECT_FALSE(widget.isDragBlocOpen());
        const std::vector<std::string> want =
            live ? std::vector<std::string>{"beginbloc", "setparm", "setparm", "setparm",
                                            "setparm", "endbloc"}
                 : std::vector<std::string>{"setparm"};
        EXPECT_EQ(words(), want) << myRecorder.texts();
        if (live)
        {
            // The drag's bloc is a continuous one, around every step.
            EXPECT_NE(requests()[0].find("continuous"), std::string::npos) << requests()[0];
            // Entry 2 is the second setparm, so the bloc opened at the start is still the one
            // around later steps.
            EXPECT_EQ(myRecorder.getEntries()[2].blocDepth, 1);
            EXPECT_EQ(myRecorder.getBlocDepth(), 0);
        }
        stopRecording();
        // Attaching a value to a feel sends nothing.
        startRecording();
        // None of the drag's steps used 9, so the silence comes from the reason UI_VALUE_NEW and
        // not from repeating a number already sent.
        change(widget, UI_VALUE_NEW, 9.0f);
        EXPECT_TRUE(requests().empty());
        stopRecording();
        if (live)
            myEnv->decrementViewerUpdates();
    }
}

// Takes its widget from the creator, as the panel would get it, and checks the text part and the
// lock of its slider.
TEST_F(NPUnary, NumberRangesAndTheLockedSlider)
{
    ASSERT_TRUE(size->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
    ASSERT_TRUE(size->setKey(UT_Value(2.0f), UT_Frame(20.0f), true));
    at(15.0f);
    std::unique_ptr<NP_Base> widget(NP_ParmCreator::create(node, size, state.get()));
    // The unique_ptr keeps ownership; this pointer is a typed view of the same widget.
    auto *number = dynamic_cast<NP_ParmNumber *>(widget.get());
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->createFeels(0, nullptr, true, false), nullptr);
    ASSERT_NE(number->getSlider(), nullptr);
    EXPECT_EQ(number->getUIValue()->getType(), UT_Value::FLOAT);
    // A float's text part takes floats and shows an infinite value as dashes.
    UI_TextEdit *field = number->getSlider()->getTextField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getInputType(), 2);
    EXPECT_TRUE(field->getShowInfinityAsDashes());
    // Between keys without auto-key the slider is locked; at a key or with
    // auto-key it is not.
    number->setEnabled(true);
    // The call above asked for an enabled slider, so the lock between keys overrides the request.
    EXPECT_FALSE(number->getSlider()->isEnabled());
    at(20.0f);
    // Asked again after the frame moved onto the key at 20, the same call now unlocks the slider.
    number->setEnabled(true);
    EXPECT_TRUE(number->getSlider()->isEnabled());
}

TEST_F(NPUnary, RowClassesAreNamedWithoutTheirLengthDigits)
{
    EXPECT_STREQ(NP_ParmRGBAEdit::className(nullptr), "NULL CLASS");
    // On platforms with the Itanium C++ ABI, typeid names this class "7UI_Feel", with its length
    // in front; the name expected below has no digit.
    UI_Feel feel(nullptr, 1, 1);
    EXPECT_STREQ(NP_ParmRGBAEdit::className(&feel), "UI_Feel");
    EXPECT_EQ(NP_ParmRGBAEdit::lookKindOf("red"), 30);
    EXPECT_EQ(NP_ParmRGBAEdit::lookKindOf("blue"), 32);
    EXPECT_EQ(NP_ParmRGBAEdit::lookKindOf("alpha"), 33);
}

} // namespace
