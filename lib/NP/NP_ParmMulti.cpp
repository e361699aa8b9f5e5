/*
 * Binds one vector to the members of a list parameter so that a single feel edits them together.
 * Edits arrive in valueChanged, which tells a changed element from a replaced vector and hands the
 * values to setComponent, where the write rule chooses the action or refuses. The other way,
 * update evaluates the members and pushes them into the vector. A live drag opens its undo bloc at
 * the start event and closes it at the final change, with myDragCount carrying that state between
 * events.
 */
#include "NP_ParmMulti.h"

#include "NP_State.h"
#include "NP_WriteRule.h"
#include "OP_Action.h"
#include "OP_ActionParmSet.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_Vector.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <algorithm>
#include <cmath>


float
NP_ParmMulti::asFloat(const UT_Value &value)
{
    switch (value.getType())
    {
    case UT_Value::INT:
        return float(value.getInt());
    case UT_Value::BOOL:
        return value.getBool() ? 1.0f : 0.0f;
    case UT_Value::FLOAT:
        return value.getFloat();
    default:
        return 0.0f;
    }
}

int
NP_ParmMulti::asInt(const UT_Value &value)
{
    // Integers skip the float path, which cannot hold all of them: 16777217 would come back as
    // 16777216.
    if (value.getType() == UT_Value::INT)
        return value.getInt();
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
    return int(std::floor(asFloat(value) + 0.5f));
}

NP_ParmMulti::~NP_ParmMulti()
{
    deleteFeelsAndVector();
}

void
NP_ParmMulti::deleteFeelsAndVector()
{
    // The members' rows sit in the feels and the feels are bound to the
    // vector: children first, then the feels, then the vector.
    deleteChildren();
    delete getTopFeel();
    setTopFeel(nullptr);
    setVector(nullptr);
}

void
NP_ParmMulti::setVector(UI_Vector *vector)
{
    // Binding the same vector again must do nothing, or the code below would delete the vector it
    // is about to bind.
    if (vector == myVector)
        return;
    if (myVector)
    {
        myVector->removeInterest(this);
        delete myVector;
    }
    myVector = vector;
    if (myVector)
        myVector->addInterest(this, static_cast<UI_EventMethod>(&NP_ParmMulti::valueChanged));
}

int
NP_ParmMulti::getNumMembers() const
{
    auto *list = dynamic_cast<PRM_List *>(getParm());
    // A parameter that is no list counts as having no members, so getValue then succeeds with an
    // empty result.
    return list ? int(list->getNumParms()) : 0;
}

PRM_Base *
NP_ParmMulti::getMember(int index) const
{
    auto *list = dynamic_cast<PRM_List *>(getParm());
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return list && index >= 0 ? list->getParm(unsigned(index)) : nullptr;
}

NP_Base *
NP_ParmMulti::findWidget(const PRM_Id &parm)
{
    if (getParm() && getParm()->findById(parm))
        return this;
    return NP_StaticList::findWidget(parm);
}

int
NP_ParmMulti::getComponentType(int index) const
{
    PRM_Base *member = getMember(index);
    return member && member->getDecl() ? member->getDecl()->getBaseType() : PRM_TYPE_NONE;
}

bool
NP_ParmMulti::getComponentValue(UT_Value &out, int index) const
{
    auto *parm = dynamic_cast<PRM_Parm *>(getMember(index));
    return parm && parm->evaluate(out, currentTime());
}

bool
NP_ParmMulti::getValue(std::vector<UT_Value> &out) const
{
    out.clear();
    const int n = getNumMembers();
    for (int i = 0; i < n; ++i)
    {
        UT_Value value;
        // On failure the members read so far stay in the result: if member 2 cannot be read,
        // values 0 and 1 are left.
        if (!getComponentValue(value, i))
            return false;
        out.push_back(value);
    }
    return true;
}

void
NP_ParmMulti::setComponent(const UT_Value &value, int index)
{
    auto *parm = dynamic_cast<PRM_Parm *>(getMember(index));
    if (!parm)
        return;
    // The rule and the action share this time, so the frame that was checked is the frame written.
    const UT_Frame now = currentTime();
    int subType = 0;
    if (!NP_WriteRule::subType(getState(), *parm, now, subType))
    {
        // Refused: the member keeps its value and the feel shows it again.
        update(nullptr);
        return;
    }
    post(new OP_ActionParmSet(getAddress(), subType, parm->getId(), now, value, true));
}

void
NP_ParmMulti::setComponentText(const char *text, int index)
{
    setComponent(UT_Value(text ? text : ""), index);
}

void
NP_ParmMulti::setComponentInt(int value, int index)
{
    setComponent(UT_Value(value), index);
}

void
NP_ParmMulti::setComponentFloat(float value, int index)
{
    setComponent(UT_Value(value), index);
}

bool
NP_ParmMulti::getComponentInt(int &out, int index) const
{
    UT_Value value;
    if (!getComponentValue(value, index))
        return false;
    // Written only after a successful read; on failure the caller's variable keeps its value.
    out = asInt(value);
    return true;
}

bool
NP_ParmMulti::getComponentFloat(float &out, int index) const
{
    UT_Value value;
    if (!getComponentValue(value, index))
        return false;
    out = asFloat(value);
    return true;
}

bool
NP_ParmMulti::getComponentText(UT_CharString &out, int index) const
{
    auto *parm = dynamic_cast<PRM_Parm *>(getMember(index));
    return parm && parm->getString(out, currentTime());
}

void
NP_ParmMulti::update(const OP_Notify *note)
{
    NP_StaticList::update(note);
    if (!myVector)
        return;
    std::vector<UT_Value> values;
    // If any member cannot be read, the vector keeps its earlier contents rather than taking some
    // of the new ones.
    if (!getValue(values) || values.empty())
        return;
    // The first member decides the kind for the whole vector: after an integer first member, a
    // second of 0.7 is shown as 1.
    if (values[0].getType() == UT_Value::INT)
    {
        std::vector<int> ints;
        for (const UT_Value &v : values)
            ints.push_back(asInt(v));
        // Fits the values to the vector: three members in a vector of four leave the last element
        // 0, and members beyond its size are dropped.
        ints.resize(size_t(myVector->getSize()), 0);
        myVector->setIntVector(ints);
    }
    else
    {
        std::vector<float> floats;
        for (const UT_Value &v : values)
            floats.push_back(asFloat(v));
        floats.resize(size_t(myVector->getSize()), 0.0f);
        myVector->setFloatVector(floats);
    }
    // Pushed into the elements and their feels with this widget as source,
    // so that valueChanged does not send it back.
    myVector->changed(this, UI_VALUE_CHANGED);
}

void
NP_ParmMulti::valueChanged(UI_Event *event)
{
    if (!event || !myVector)
        return;
    const int reason = event->getReason();
    if (reason == UI_VALUE_NEW)
        return;
    const bool live = isLiveUpdate();
    // A start sends no value. The count rises only when a bloc is opened, so the final change
    // closes nothing for a drag that was not live.
    if (reason == UI_VALUE_START)
    {
        if (live)
        {
            beginDrag("parameter change");
            if (getState())
                getState()->setValueDrag(true);
            ++myDragCount;
        }
        return;
    }
    // Without live updating the steps of a drag are skipped, and the value is sent at its final
    // change.
    if (reason == UI_VALUE_ACTIVE && !live)
        return;
    // The source is matched by pointer against the elements; -1 remains when the event came from
    // anything else, which is handled as a replaced vector.
    int element = -1;
    if (auto *source = dynamic_cast<UI_Value *>(event->getSource()))
        for (int i = 0; i < myVector->getSize(); ++i)
            if (myVector->getElement(i) == source)
                element = i;
    if (element >= 0)
    {
        UI_Value *value = myVector->getElement(element);
        // The member's declared type, not the element's, decides what is sent: 2.6 typed for an
        // integer member goes out as 3.
        switch (getComponentType(element))
        {
        case PRM_TYPE_INT:
            setComponent(UT_Value(value->getType() == UT_Value::INT
                                      ? value->getInt()
                                      : int(std::floor(value->getFloat() + 0.5f))),
                         element);
            break;
        case PRM_TYPE_FLOAT:
            setComponent(UT_Value(value->getType() == UT_Value::FLOAT ? value->getFloat()
                                                                       : float(value->getInt())),
                         element);
            break;
        default:
            break;
        }
    }
    else
    {
        // The whole vector was replaced: only the members that differ go,
        // in one step; none differing makes no step at all.
        std::vector<UT_Value> current;
        // After a failed read this holds just the leading members, and n below limits the
        // comparison to them.
        getValue(current);
        std::vector<std::pair<int, UT_Value>> changes;
        const int n = std::min(myVector->getSize(), int(current.size()));
        for (int i = 0; i < n; ++i)
        {
            switch (getComponentType(i))
            {
            case PRM_TYPE_INT:
            {
                const int v = myVector->isIntVector()
                                  ? myVector->getIntElement(i)
                                  : int(std::floor(myVector->getFloatElement(i) + 0.5f));
                // Compared after rounding, so an element of 3.2 over a stored 3 is no change.
                if (v != asInt(current[size_t(i)]))
                    changes.emplace_back(i, UT_Value(v));
                break;
            }
            case PRM_TYPE_FLOAT:
            {
                const float v = myVector->isIntVector() ? float(myVector->getIntElement(i))
                                                        : myVector->getFloatElement(i);
                if (v != asFloat(current[size_t(i)]))
                    changes.emplace_back(i, UT_Value(v));
                break;
            }
            default:
                break;
            }
        }
        if (!changes.empty())
        {
            beginChange("parameter change");
            // The changes were collected as copies first because a refused setComponent calls
            // update, which refills the vector from the members.
            for (const auto &change : changes)
                setComponent(change.second, change.first);
            endChange();
        }
    }
    // Comes after the sends, so the last value still falls inside the drag's bloc. The count is
    // tested rather than the live setting, which may have changed since the drag began.
    if (reason == UI_VALUE_CHANGED && myDragCount > 0)
    {
        --myDragCount;
        if (getState())
            getState()->setValueDrag(false);
        endDrag();
    }
}

void
NP_ParmMulti::dropValue(UI_Value *value)
{
    if (!value || !myVector)
        return;
    std::vector<float> components;
    value->getFloatVector(components);
    // The shortest of the three sets the limit: a colour of four components dropped on three
    // members sends three.
    const int n =
        std::min({int(components.size()), getNumMembers(), myVector->getSize()});
    beginChange("color change");
    // Unlike a replaced vector in valueChanged, each component is sent even if it equals the
    // member's value.
    for (int i = 0; i < n; ++i)
        setComponent(UT_Value(components[size_t(i)]), i);
    endChange();
}
