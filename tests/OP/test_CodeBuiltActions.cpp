/*
 * Checks actions that are constructed directly in code: what text they give, what they read back,
 * and who owns the data handed to them. Texts are compared in two forms, the one from
 * OPmessageText with its op_action prefix and the one a message prints under a rule and a sender
 * line. The ownership test changes or destroys each source object after an action has taken it,
 * then reads the action again, so a shared pointer would show up as a changed value or a use after
 * free.
 */
#include "FC_Curve.h"
#include "FC_Shape.h"
#include "OP_ActionCreateSpare.h"
#include "OP_ActionImport.h"
#include "OP_ActionModifySpare.h"
#include "OP_ActionMoveItem.h"
#include "OP_ActionRenameExtra.h"
#include "OP_ActionSetCurve.h"
#include "OP_ActionSetShape.h"
#include "OP_ActionShapePoints.h"
#include "OP_ActionUnImport.h"
#include "OP_ActionViewerOutput.h"
#include "OP_TestSupport.h"
#include "PRM_Decl.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <memory>
#include <string>

namespace {

class CodeBuiltActions : public OP_Fixture
{
};

// Returns what the message writes to standard output. The capture must be ended by
// GetCapturedStdout before another one starts, so calls cannot be nested.
std::string
printed(const MSG_Message &msg)
{
    testing::internal::CaptureStdout();
    msg.print(0);
    return testing::internal::GetCapturedStdout();
}

// Printed ahead of the sender line for every message compared here.
const char *const theRule = "----------------------------------------\n";

} // namespace

// The extra-parameter actions: only the un-import has a text, which reads
// back through the class itself (no text makes the keyword); the others
// print no text and refuse every text without a report.
TEST_F(CodeBuiltActions, ExtraParameterTexts)
{
    MSG_Address sender(5);
    OP_ActionUnImport unimport(sender, OP_ACTION_UNIMPORT_PARM, "blur.size", MSG_Address(14));
    EXPECT_EQ(OPmessageText(unimport), "op_action nodeunimportparm {blur.size} 14");
    EXPECT_EQ(printed(unimport), std::string(theRule) + "Message from 5\n"
                                     + "nodeunimportparm {blur.size} 14\n");

    // The class reads the words without the leading op_action that OPmessageText puts in front.
    std::string text = "nodeunimportparm {blur.size} 14";
    OP_ActionUnImport back(OP_ACTION_UNIMPORT_PARM);
    EXPECT_TRUE(back.loadFromString(OPsplit(text)));
    EXPECT_STREQ(back.getParmName().buffer(), "blur.size");
    EXPECT_EQ(back.getSource().getValue(), 14u);

    std::string errors;
    EXPECT_EQ(OPbuild("op_action nodeunimportparm {blur.size} 14", errors), nullptr);

    PRM_Decl decl(PRM_TYPE_FLOAT, 0, PRM_Name("gain", "Gain"), PRM_DeclDefault(1.0f),
                  PRM_DeclRange(), PRM_UI_NUMBER);
    // Held through the base class so that one loop can put the same two checks to each action
    // type.
    std::unique_ptr<MSG_Message> quiet[] = {
        std::make_unique<OP_ActionImport>(sender, OP_ACTION_IMPORT_PARM, PRM_Id(3u),
                                          MSG_Address(14), "gain"),
        std::make_unique<OP_ActionCreateSpare>(sender, OP_ACTION_CREATE_SPARE_PARM, decl,
                                               "gain"),
        std::make_unique<OP_ActionModifySpare>(sender, OP_ACTION_MODIFY_SPARE_PARM, PRM_Id(3u),
                                               decl),
        std::make_unique<OP_ActionRenameExtra>(sender, OP_ACTION_RENAME_EXTRA_PARM,
                                               PRM_Id(3u), "level"),
        std::make_unique<OP_ActionMoveItem>(sender, OP_ACTION_MOVE_EXTRA_PARM, 3, 0),
        std::make_unique<OP_ActionViewerOutput>(sender, OP_ACTION_VIEWER_OUTPUT, 2, 0),
        std::make_unique<OP_ActionShapePoints>(sender, OP_ACTION_SHAPE_POINTS, PRM_Id(3u),
                                               std::vector<int>{1, 4}),
    };
    for (const auto &msg : quiet)
    {
        // With no text of its own, a message still ends its print with an empty line, hence the
        // second newline.
        EXPECT_EQ(printed(*msg), std::string(theRule) + "Message from 5\n\n");
        // These words carry the import keyword, so even the import action is offered a likely text
        // and must refuse it.
        std::string words = "nodeimportparm {gain} 14 gain";
        UT_ErrorList list;
        // Errors raised during the load land in this local list. It has to be popped before the
        // iteration ends, or the manager would be left with a pointer to a dead object.
        UT_ErrorMgr::get()->pushErrorList(&list);
        EXPECT_FALSE(msg->loadFromString(OPsplit(words)));
        UT_ErrorMgr::get()->popErrorList();
        EXPECT_EQ(list.getNumErrors(), 0);
    }
}

// The declaration actions keep copies of their own; so do the curve actions,
// whose copies are freed with them (checked under the address sanitizer).
TEST_F(CodeBuiltActions, OwnedCopies)
{
    MSG_Address sender(5);
    PRM_Decl decl(PRM_TYPE_FLOAT, 0, PRM_Name("gain", "Gain"), PRM_DeclDefault(1.0f),
                  PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f)), PRM_UI_NUMBER);
    // Taken before decl is overwritten below, as the value both actions must still hold
    // afterwards.
    const PRM_Decl original(decl);
    auto create = std::make_unique<OP_ActionCreateSpare>(sender, OP_ACTION_CREATE_SPARE_PARM,
                                                         decl, "gain");
    auto modify = std::make_unique<OP_ActionModifySpare>(sender, OP_ACTION_MODIFY_SPARE_PARM,
                                                         PRM_Id(3u), decl);
    // Changes type, name and default at once, so an action that referred to decl instead of
    // copying it would fail each comparison.
    decl = PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("count", "Count"), PRM_DeclDefault(4),
                    PRM_DeclRange(), PRM_UI_NUMBER);
    EXPECT_TRUE(create->getDecl() == original);
    EXPECT_TRUE(modify->getDecl() == original);
    EXPECT_STREQ(create->getDecl().getName().buffer(), "gain");
    EXPECT_STREQ(create->getEntryName().buffer(), "gain");
    // Copied while the first action is alive and compared after it is gone, so the copy needs a
    // declaration of its own.
    OP_ActionCreateSpare copy(*create);
    create.reset();
    modify.reset();
    EXPECT_TRUE(copy.getDecl() == original);

    FC_Curve curve(UT_Value::FLOAT);
    curve.setKey(UT_Value(1.0f), 1, FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(3.0f), 4, FC_BaseStatic::SPLIT_AFTER);
    auto set = std::make_unique<OP_ActionSetCurve>(sender, OP_ACTION_SET_PARM_CURVE, "size",
                                                   curve, true);
    ASSERT_NE(set->getCurve(), nullptr);
    EXPECT_NE(set->getCurve(), &curve);
    // The caller's curve drops from two keys to one, while the action's copy keeps both.
    curve.removeKey(1);
    EXPECT_EQ(set->getCurve()->getNumKeys(), 2u);

    OP_ActionSetCurve copied(*set);
    EXPECT_NE(copied.getCurve(), set->getCurve());
    // Replaces the held two-key copy with a copy of the curve as it is now, with one key.
    set->setCurve(&curve);
    EXPECT_EQ(set->getCurve()->getNumKeys(), 1u);
    // The argument is the curve the action already owns, so the setter must not free it before it
    // has been read.
    set->setCurve(set->getCurve());
    EXPECT_EQ(set->getCurve()->getNumKeys(), 1u);
    // Assignment has to copy the curve too: copied still reports one key after set is cleared and
    // destroyed below.
    copied = *set;
    EXPECT_EQ(copied.getCurve()->getNumKeys(), 1u);
    // Null drops the curve, and the text then stops after the parameter name.
    set->setCurve(nullptr);
    EXPECT_EQ(set->getCurve(), nullptr);
    EXPECT_EQ(OPmessageText(*set), "op_action setparmcurve {size}");
    set.reset();
    EXPECT_EQ(copied.getCurve()->getNumKeys(), 1u);

    // A null shape is accepted and stays null; only a given shape is copied.
    OP_ActionSetShape none(sender, OP_ACTION_SET_SHAPE, PRM_Id(2u), nullptr, false);
    EXPECT_EQ(none.getShape(), nullptr);
    FC_Shape shape(UT_Value::FLOATVEC);
    OP_ActionSetShape held(sender, OP_ACTION_SET_SHAPE, "mask", &shape, true);
    ASSERT_NE(held.getShape(), nullptr);
    EXPECT_NE(held.getShape(), &shape);
    EXPECT_TRUE(held.getShapeFlag());
}
