// Parameters whose values are curves: animated curves, time remaps and
// shapes, with their undo records, notifications and value lines.

#include "test_ParmLoader.h"

#include "FC_AnimCurve.h"
#include "FC_Constant.h"
#include "FC_SampleRemap.h"
#include "FC_Shape.h"
#include "PRM_AnimCurve.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_NamedVarList.h"
#include "PRM_SampleRemap.h"
#include "PRM_Shape.h"
#include "UT_StrStream.h"
#include "UT_String.h"

#include <memory>
#include <typeinfo>

using prmtest::GroupLoader;
using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

// One parameter of the declaration in a reverted group, with an owner.
template <class Parm>
struct Holder
{
    // decl is built before group because it is declared first, and the group needs its address.
    // The declaration has one member, so index 0 is the parameter under test. A type that creates
    // another class is reported by the EXPECT and leaves parm null.
    explicit Holder(const PRM_Decl &member) : decl(rootOf(member)), group(&decl)
    {
        owner.group = &group;
        group.addOwner(&owner);
        parm = dynamic_cast<Parm *>(group.getParms()->getParm(0));
        EXPECT_NE(parm, nullptr);
        group.revertToDefault();
        owner.log.clear();
    }
    ~Holder() { group.removeOwner(&owner); }

    // Static because the constructor calls it from the initializer list, before the holder is
    // complete. The group's root has to be a list, so the single member is wrapped in one.
    static PRM_Decl rootOf(const PRM_Decl &member)
    {
        PRM_DeclList *members = new PRM_DeclList;
        members->append(member);
        return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
    }
    // Saves at indent level 1, which gives the two leading spaces in the expected lines. The
    // result of save() is kept in last, so a test can tell a successful save that wrote nothing
    // from a failed one.
    std::string saved(bool force = false)
    {
        UT_StrStream stream;
        last = group.save(1, stream, force, false);
        return stream.getString() ? stream.getString() : "";
    }
    // Loads the group's lines through the project-file grammar.
    bool load(const std::string &text)
    {
        GroupLoader loader(group);
        // Three things must hold: the text parses, no line was refused by its parameter, and no
        // line named a parameter the group lacks.
        return prmtest::loadInto(loader, text) == 0 && loader.failed.empty()
            && loader.missing.empty();
    }

    PRM_Decl decl;
    // owner stands before group so that it is destroyed after it.
    RecordingOwner owner;
    PRM_ParmGroup group;
    Parm *parm = nullptr;
    bool last = false;
};

// Builds a float curve from pairs of time and value. setKey() takes them the other way round, so {
// 10, 4 } becomes the value 4 at frame 10.
FC_Curve
floatCurve(std::vector<std::pair<float, float>> keys)
{
    FC_Curve curve(UT_Value::FLOAT);
    for (const auto &key : keys)
        curve.setKey(UT_Value(key.second), key.first, FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

// Writes each key as time:value, separated by spaces, so that a whole curve can be compared as one
// string. Interpolation is not part of the text.
std::string
keysOf(const FC_Curve &curve)
{
    std::string out;
    for (unsigned i = 0; i < curve.getNumKeys(); ++i)
    {
        out += i ? " " : "";
        out += UTfloatToText(curve.getKey(i).getTime());
        out += ":";
        out += UTfloatToText(curve.getKey(i).getValue().getFloat());
    }
    return out;
}

PRM_Decl
curveDecl(const PRM_DeclDefault &def)
{
    return PRM_Decl(PRM_TYPE_ANIM_CURVE, PRM_FLAG_ANIMATE, 1, PRM_Name("lum"), def,
                    PRM_DeclRange(), PRM_UI_CURVE_EDITOR);
}

// Takes x and y in turn, so { 0, 0, 2, 2 } gives the two points <0 0> and <2 2>. A last number
// without a partner is dropped. The test i + 1 < size also holds up for an empty list, where size
// - 1 would wrap round.
std::vector<UT_Value>
points(std::vector<float> xy)
{
    std::vector<UT_Value> list;
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        list.emplace_back(2, &xy[i]);
    return list;
}

} // namespace

TEST_F(ParmTest, AnimCurveParameter)
{
    // Before its first revert it has no curve.
    PRM_Decl plain = curveDecl(PRM_DeclList::identityCurveDefault());
    PRM_OwnerList owners;
    // Made directly instead of through a group, so no revert has run and there is no curve. The
    // key searches then give back the frame they were asked for.
    PRM_AnimCurve fresh(&owners, nullptr, &plain);
    EXPECT_FALSE(fresh.isAtDefault());
    EXPECT_FALSE(fresh.isAnimated());
    EXPECT_FLOAT_EQ(float(fresh.getPrevKeyTime(UT_Frame(3.0f))), 3.0f);
    EXPECT_FLOAT_EQ(float(fresh.getNextKeyTime(UT_Frame(3.0f))), 3.0f);
    EXPECT_EQ(fresh.buildCurve(1), nullptr);
    EXPECT_FALSE(fresh.setFromString("{linear} x", true));

    // A default that is no text leaves the curve a new animated curve holds.
    Holder<PRM_AnimCurve> h(plain);
    ASSERT_NE(h.parm->getCurve(), nullptr);
    EXPECT_EQ(h.parm->getCurve()->getDimension(), 1);
    // buildCurve() returns a new curve that the caller has to delete, or null as seen above. The
    // keys 0:0 and 1:1 are the identity curve.
    std::unique_ptr<FC_Curve> start(h.parm->buildCurve(7));
    ASSERT_TRUE(start);
    EXPECT_EQ(keysOf(*start), "0:0 1:1");
    EXPECT_TRUE(h.parm->isAtDefault());

    // Keys of whole curves, set as the user's own.
    FC_AnimCurve anim(1);
    // Curve 0 is set once before there are keys and again after them. Once the keys exist, index 0
    // is the one at frame 1 and index 1 the one at frame 11, as the saved line below shows.
    anim.setCurve(0, floatCurve({ { 0, 0 }, { 10, 4 } }));
    anim.FC_Curve::insertKey(1, 0);
    anim.FC_Curve::insertKey(11, 0);
    anim.setCurve(0, floatCurve({ { 0, 0 }, { 10, 4 } }));
    anim.setCurve(1, floatCurve({ { 2, 2 }, { 20, 8 } }));
    h.parm->setCurve(anim, true, true);
    // The undo record comes before the notifications. Setting as the user's own adds the flag's
    // undo entry and its own change line between the undo record and the change of the curve.
    EXPECT_EQ(h.owner.text(), "undo lum 3 @1\nflagundo lum user_set 0\nchanged lum 4 2\n"
                              "changed lum 3 2\n");
    EXPECT_TRUE(h.parm->isAnimated());
    EXPECT_FALSE(h.parm->hasExpression());
    // Frame 6 is halfway between the keys at 1 and 11, and both time and value of each inner key
    // are blended: times 0 and 2 give 1, 10 and 20 give 15; values 0 and 2 give 1, 4 and 8 give 6.
    std::unique_ptr<FC_Curve> middle(h.parm->buildCurve(6));
    ASSERT_TRUE(middle);
    EXPECT_EQ(keysOf(*middle), "1:1 15:6");

    // The value line has no flag words, and reads back.
    h.parm->setFlag(PRM_Base::FLAG_LOCKED, true);
    const std::string line = h.saved();
    // Each key's value is a whole curve in backquotes, written value@time like the outer one. The
    // inner `4@10` is the value 4 at time 10, and the whole inner curve stands at frame 1.
    EXPECT_EQ(line, "  lum: constant `constant 0@0 linear 4@10 constant`@1 linear "
                    "`constant 2@2 linear 8@20 constant`@11 constant;\n");
    Holder<PRM_AnimCurve> back(plain);
    ASSERT_TRUE(back.load(line));
    EXPECT_EQ(back.saved(), line);
    EXPECT_TRUE(back.parm->hasFlag(PRM_Base::FLAG_SET_DURING_LOAD));

    // The braced text form sets the curve; a text that fails changes nothing.
    UT_CharString braced;
    h.parm->getCurveText(braced);
    EXPECT_TRUE(back.parm->setFromString(braced.buffer(), true));
    EXPECT_FALSE(back.parm->setFromString("{expression} \"floatvec\" a b c", true));
    // Covers both calls above: the braced text gave the same curve again, and the refused text
    // left it alone.
    EXPECT_EQ(back.saved(), line);

    // Constant at a frame between the keys: the curve of that frame, kept
    // in the structure it was packed with.
    h.owner.log.clear();
    ASSERT_TRUE(h.parm->makeConstantAt(6));
    EXPECT_EQ(h.owner.text(), "undo lum 3 @1\nchanged lum 3 0\n");
    EXPECT_FALSE(h.parm->isAnimated());
    // Frame 100 lies far beyond the old keys, yet it gives the curve blended for frame 6.
    std::unique_ptr<FC_Curve> frozen(h.parm->buildCurve(100));
    ASSERT_TRUE(frozen);
    EXPECT_EQ(keysOf(*frozen), "1:1 15:6");

    // Removing a key of the animated curve itself.
    h.parm->setCurve(anim, false, false);
    // Cleared after the animated curve is put back, so the log holds just the removals.
    h.owner.log.clear();
    // There is no key at frame 5. The log checked below has a single undo line, so the refused
    // removal recorded nothing.
    EXPECT_FALSE(h.parm->removeKey(5));
    EXPECT_TRUE(h.parm->removeKey(11));
    EXPECT_EQ(h.parm->getCurve()->getNumKeys(), 1u);
    // The changed range starts at frame 1, not 11: without the second key the blend between the
    // two is gone as well.
    EXPECT_EQ(h.owner.text(), "undo lum 3 @1\nchanged lum 3 0 [1,1e+06]\n");

    // A default given as text is the curve's braced form.
    Holder<PRM_AnimCurve> texted(curveDecl(PRM_DeclDefault(braced.buffer())));
    // braced was taken before h was frozen, so it still describes both keys.
    EXPECT_EQ(texted.parm->getCurve()->getNumKeys(), 2u);
    EXPECT_TRUE(texted.parm->isAtDefault());
    std::unique_ptr<PRM_Base> copy(texted.parm->clone(texted.group.getOwners(), nullptr));
    PRM_AnimCurve *copied = dynamic_cast<PRM_AnimCurve *>(copy.get());
    ASSERT_NE(copied, nullptr);
    // The copy has a curve object of its own, even though the source is still at its default.
    EXPECT_NE(copied->getCurve(), texted.parm->getCurve());
    EXPECT_EQ(copied->getCurve()->getNumKeys(), 2u);
}

TEST_F(ParmTest, SampleRemapParameter)
{
    PRM_Decl decl(PRM_TYPE_SAMPLE_REMAP, 0, PRM_Name("sequence_range"), PRM_UI_BY_TYPE);
    Holder<PRM_SampleRemap> h(decl);
    ASSERT_NE(h.parm->getRemap(), nullptr);
    UT_FrameRange range;
    // The remap object exists from the start but has no range yet, and the call reports that by
    // returning false.
    EXPECT_FALSE(h.parm->getFrameRange(range));
    EXPECT_FALSE(h.parm->isUserSet());
    EXPECT_FALSE(h.parm->isAnimated());
    EXPECT_TRUE(h.parm->isAtDefault());

    ASSERT_TRUE(h.parm->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)), false));
    EXPECT_EQ(h.owner.text(), "undo sequence_range 0 @1\nchanged sequence_range 0 0\n");
    EXPECT_FALSE(h.parm->isUserSet());
    h.owner.log.clear();
    // Setting the same range again counts as no change, even though this call asks for the user's
    // flag. Nothing is sent, and the saved line below still says !user_set.
    EXPECT_FALSE(h.parm->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)), true));
    EXPECT_EQ(h.owner.text(), "");
    ASSERT_TRUE(h.parm->getFrameRange(range));
    // Whole frames reach half a frame to either side, so 1 to 100 becomes 0.5 to 100.5, a length
    // of 100.
    EXPECT_FLOAT_EQ(float(range.getStart()), 0.5f);
    EXPECT_FLOAT_EQ(range.getLength(), 100.0f);
    EXPECT_FALSE(h.parm->isAtDefault());

    // A value no call below should produce, so the first result must have been written by
    // evalFrame().
    UT_Frame source(-7.0f);
    EXPECT_TRUE(h.parm->evalFrame(1, source));
    EXPECT_FLOAT_EQ(float(source), 1.0f);
    EXPECT_TRUE(h.parm->evalFrame(37.25f, source));
    EXPECT_FLOAT_EQ(float(source), 37.25f);
    // 100.5 is the end of the range and no longer belongs to it. On failure source keeps its last
    // value.
    EXPECT_FALSE(h.parm->evalFrame(100.5f, source));
    EXPECT_FLOAT_EQ(float(source), 37.25f);

    // Always written, also when only changed parameters are saved; the
    // line reads back into a remap.
    h.parm->getRemap()->splitAt(50.5f);
    h.parm->getRemap()->setSpanInterp(1, new FC_Constant);
    const std::string line = h.saved();
    // Two keys share time 50.5, one closing the linear span and one opening the held one. The held
    // span runs from 50.5 to 51.5 in the source, which is frame 51, over 50 frames; the label
    // checked below says the same.
    EXPECT_EQ(line, "  sequence_range ( !user_set ): undefined 0.5@0.5 linear 50.5@50.5 "
                    "undefined 50.5@50.5 constant 51.5@100.5 undefined;\n");
    Holder<PRM_SampleRemap> back(decl);
    ASSERT_TRUE(back.load(line));
    ASSERT_NE(back.parm->getRemap(), nullptr);
    // Compares the contents; the two remaps are separate objects.
    EXPECT_TRUE(*back.parm->getRemap() == *h.parm->getRemap());
    UT_CharString label;
    back.parm->getRemap()->getSpanLabel(1, label);
    EXPECT_STREQ(label.buffer(), "Hold 51 X 50");

    // A copy: a fresh parameter with its own remap.
    h.owner.log.clear();
    ASSERT_TRUE(h.parm->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), true));
    EXPECT_EQ(h.owner.log.back(), "changed sequence_range 0 2");
    EXPECT_TRUE(h.parm->hasFlag(PRM_Base::FLAG_USER_SET));
    EXPECT_TRUE(h.parm->isUserSet());
    std::unique_ptr<PRM_Base> copy(h.parm->clone(h.group.getOwners(), nullptr));
    PRM_SampleRemap *copied = dynamic_cast<PRM_SampleRemap *>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->getRemap(), nullptr);
    EXPECT_NE(copied->getRemap(), h.parm->getRemap());
    EXPECT_TRUE(*copied->getRemap() == *h.parm->getRemap());
    // The copy takes over the remap but not the user_set flag, and it gets an id of its own.
    EXPECT_FALSE(copied->hasFlag(PRM_Base::FLAG_USER_SET));
    EXPECT_NE(copied->getId(), h.parm->getId());
}

TEST_F(ParmTest, ShapeParameter)
{
    PRM_Decl decl(PRM_TYPE_SHAPE, 0, PRM_Name("shape"), PRM_UI_BY_TYPE);
    Holder<PRM_Shape> h(decl);
    FC_Shape *curve = h.parm->getCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getValueType(), UT_Value::FLOATVEC);
    // Four elements exist, but they have no points yet, which is why the forced save below writes
    // nothing and still succeeds.
    EXPECT_EQ(curve->getDefaultValue().size(), 4u);
    EXPECT_TRUE(h.parm->isAtDefault());
    EXPECT_FALSE(h.parm->isAnimated());
    // A shape with empty values has no text: a forced save writes nothing.
    EXPECT_EQ(h.saved(true), "");
    EXPECT_TRUE(h.last);

    // A new key marks the parameter as the user's, also key 0.
    EXPECT_EQ(h.parm->insertKey(3, true, FC_BaseStatic::SPLIT_REPLACE), 0u);
    EXPECT_TRUE(h.parm->isUserSet());
    EXPECT_EQ(h.owner.log.back(), "changed shape 1 2");
    h.parm->setKeyValues(0, points({ 0, 0, 1, 1 }), false);
    h.owner.log.clear();

    // Replacing the values at a key is a value change at its time; adding
    // a key is a structural one.
    EXPECT_TRUE(h.parm->setKey(points({ 0, 0, 2, 2 }), 3, true, FC_BaseStatic::SPLIT_REPLACE));
    // The key at frame 3 already exists, so the undo record is the one for values and carries that
    // key's time. The new key at 13 below gets the structural record instead.
    EXPECT_EQ(h.owner.log.front(), "undo shape 2 @3");
    h.owner.log.clear();
    EXPECT_TRUE(h.parm->setKey(points({ 10, 10, 20, 20 }), 13, true,
                               FC_BaseStatic::SPLIT_AFTER));
    EXPECT_EQ(h.owner.log.front(), "undo shape 1 @1");
    EXPECT_EQ(h.parm->getNumKeys(), 2u);
    std::vector<UT_Value> at8;
    ASSERT_TRUE(h.parm->getShape(at8, 8));
    // Frame 8 is halfway between the keys at 3 and 13, so the second point's x is halfway between
    // 2 and 20.
    EXPECT_FLOAT_EQ(at8[1].getFloatElement(0), 11);

    h.owner.log.clear();
    // Neither call finds its target: there is no key at 3.5, and index 5 lies past the two keys.
    // Neither leaves an undo record or a notification.
    EXPECT_FALSE(h.parm->removeKeyAt(3.5f));
    EXPECT_FALSE(h.parm->setKeyValues(5, points({ 1, 1 }), true));
    EXPECT_EQ(h.owner.text(), "");
    EXPECT_EQ(h.parm->getKey(5), nullptr);
    // Key 1 is the last one, so there is no segment starting there.
    EXPECT_EQ(h.parm->getSegment(1), nullptr);

    // The value line reads back.
    const std::string line = h.saved();
    EXPECT_EQ(line, "  shape: constant [ < 0 0 > < 2 2 > ]@3 linear "
                    "[ < 10 10 > < 20 20 > ]@13 constant;\n");
    Holder<PRM_Shape> back(decl);
    ASSERT_TRUE(back.load(line));
    EXPECT_TRUE(*back.parm->getCurve() == *h.parm->getCurve());

    // A copy owns its own curve.
    std::unique_ptr<PRM_Base> copy(h.parm->clone(h.group.getOwners(), nullptr));
    PRM_Shape *copied = dynamic_cast<PRM_Shape *>(copy.get());
    ASSERT_NE(copied, nullptr);
    copied->removeKeyAt(13);
    EXPECT_EQ(h.parm->getNumKeys(), 2u);

    // Elements go from every key, with undo and a notification.
    h.owner.log.clear();
    // Element 0 goes from both keys, so key 1 keeps one of its two points. The one left is the
    // former second element.
    std::vector<unsigned> indexes = { 0 };
    h.parm->removeElements(indexes);
    EXPECT_EQ(h.owner.log.front(), "undo shape 1 @1");
    EXPECT_EQ(h.owner.log.back(), "changed shape 1 2");
    EXPECT_EQ(h.parm->getKey(1)->getValue().size(), 1u);

    // Freezing keeps the shape of the frame at every frame.
    ASSERT_TRUE(h.parm->makeConstantAt(8));
    EXPECT_EQ(h.parm->getNumKeys(), 0u);
    std::vector<UT_Value> frozen;
    ASSERT_TRUE(h.parm->getShape(frozen, 100));
    ASSERT_EQ(frozen.size(), 1u);
    // Same midpoint as before, 11, now read at frame 100 from a curve without keys.
    EXPECT_FLOAT_EQ(frozen[0].getFloatElement(0), 11);
    // This is the braced form, not the one of the value lines. It replaces the frozen shape and
    // brings two keys with it, so the revert below has something to undo.
    EXPECT_TRUE(h.parm->loadShape("floatvec constant {{1} {{{2 1 2}} {{2 3 4}} }} linear "
                                  "{{2} {{{2 5 6}} {{2 7 8}} }} constant"));
    EXPECT_EQ(h.parm->getNumKeys(), 2u);
    h.parm->revertToDefault();
    EXPECT_TRUE(h.parm->isAtDefault());
}

TEST_F(ParmTest, CreatorMakesCurveAndListParameters)
{
    PRM_OwnerList owners;
    // Holds references because std::type_info cannot be copied.
    const struct { int type; const std::type_info &made; } cases[] = {
        { PRM_TYPE_ANIM_CURVE, typeid(PRM_AnimCurve) },
        { PRM_TYPE_VAR_LIST, typeid(PRM_VarList) },
        { PRM_TYPE_NAMED_VAR_LIST, typeid(PRM_NamedVarList) },
        { PRM_TYPE_SHAPE, typeid(PRM_Shape) },
        { PRM_TYPE_SAMPLE_REMAP, typeid(PRM_SampleRemap) },
    };
    for (const auto &c : cases)
    {
        PRM_Decl decl(c.type, 0, PRM_Name("p"), PRM_UI_BY_TYPE);
        std::unique_ptr<PRM_Base> parm(PRM_Base::create(&owners, nullptr, &decl));
        ASSERT_NE(parm, nullptr) << c.type;
        // typeid of the object compares the exact class; a dynamic_cast would also accept a
        // derived one. The null check before it is an ASSERT because the pointer is dereferenced
        // here.
        EXPECT_EQ(typeid(*parm), c.made) << c.type;
    }
}
