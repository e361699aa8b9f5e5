// Parameters driven by expressions: evaluation through the owner's context,
// the owner's list of parameters with expressions, dependencies on the
// parameters an expression names, and renames.

#include "test_ParmOwner.h"

#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"

using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

// An owner whose context finds the parameters of its own group by name, at
// the frame of the evaluation.
class NodeContext : public prmtest::TestContext
{
public:
    bool getParmValue(const std::vector<UT_Value> &, const std::vector<UT_Value> &names,
                      const UT_Value &time, UT_Value &result) override
    {
        std::string name;
        for (const UT_Value &part : names)
            name += (name.empty() ? "" : ".") + std::string(part.getString());
        const PRM_Parm *parm = group ? dynamic_cast<const PRM_Parm *>(
                                           group->findByName(name.c_str()))
                                     : nullptr;
        UT_Value frame;
        float f = 1.0f;
        if (time.getType() == UT_Value::FLOAT)
            f = time.getFloat();
        else if (time.getType() == UT_Value::INT)
            f = float(time.getInt());
        else if (getCurrent() && getCurrent()->getVariable("F", frame))
            f = frame.getFloat();
        return parm && parm->getValue(result, UT_Frame(f));
    }

    PRM_ParmGroup *group = nullptr;
};

class ExprOwner : public RecordingOwner
{
public:
    XPR_EvalContext *getExprContext() override { return &node; }
    NodeContext node;
};

PRM_Decl
nodeDecl()
{
    PRM_DeclList *members = new PRM_DeclList;
    for (const char *name : {"mix", "gain"})
        members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(name),
                                 PRM_DeclDefault(1.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

} // namespace

TEST_F(ParmTest, ExpressionsFollowTheirReferences)
{
    PRM_Decl decl = nodeDecl();
    PRM_ParmGroup group(&decl);
    ExprOwner owner;
    owner.group = owner.node.group = &group;
    group.addOwner(&owner);
    group.revertToDefault();
    PRM_Parm *mix = dynamic_cast<PRM_Parm *>(group.findByName("mix"));
    PRM_Parm *gain = dynamic_cast<PRM_Parm *>(group.findByName("gain"));

    auto lines = prmtest::readLines(
        "gain: constant 0@1 expression( \"mix * 2 + $F\" ) 0@100 constant;\n");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(gain->load(lines[0].second, nullptr));
    EXPECT_TRUE(gain->hasExpression());
    EXPECT_TRUE(group.hasExpressionParms());
    ASSERT_EQ(group.getExpressionParms().size(), 1u);
    EXPECT_EQ(group.getExpressionParms()[0], gain);

    float f = 0.0f;
    ASSERT_TRUE(gain->getFloat(f, UT_Frame(42.0f)));
    EXPECT_FLOAT_EQ(f, 44.0f);
    EXPECT_TRUE(gain->dependsOn(mix));

    // A change of mix reaches gain's owners.
    owner.log.clear();
    mix->setFloat(3.0f, true, true);
    EXPECT_NE(owner.text().find("changed gain 0 0\n"), std::string::npos) << owner.text();
    ASSERT_TRUE(gain->getFloat(f, UT_Frame(42.0f)));
    EXPECT_FLOAT_EQ(f, 48.0f);

    // Renaming mix rewrites the expression (no node path: the reference
    // names no node).
    mix->notifyDependentsRenamed(nullptr, nullptr, "mix", "amount");
    UT_CharString text;
    gain->getCurveText(text);
    EXPECT_NE(std::string(text.buffer()).find("amount"), std::string::npos) << text.buffer();
    group.removeOwner(&owner);
}
