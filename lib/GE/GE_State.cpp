/*
 * Keeps a local gradient curve in step with a node's animated curve parameter. Reading goes from
 * the stored address and id to node, parameter and channel, whose value at the edit time is built
 * into the gradient; a lookup that fails gives null. Writing runs the other way: the gradient is
 * packed into a copy of the channel and the copy is posted as an action, so the node's own channel
 * is not altered here. beginChange and endChange must be paired, since node notices are ignored
 * while the depth is above zero.
 */
#include "GE_State.h"

#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "FC_AnimCurve.h"
#include "FC_Curve.h"
#include "OP_Action.h"
#include "OP_ActionSetAnimCurve.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PRM_AnimCurve.h"
#include "SI_Notify.h"
#include "UT_Color.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

typedef MSG_Handlers<GE_State> Handlers;

const MSG_Handlers<GE_State> GE_State::theHandlers = {
    Handlers::on<&GE_State::onNodeChanged>(OP_Notify::getTable(), OP_NOTIFY_CHANGED),
    Handlers::on<&GE_State::onNodeDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
};

GE_State::GE_State(COPUI_Environment *environment) : myEnvironment(environment)
{
}

GE_State::~GE_State()
{
    if (OP_Node *node = getNode())
        node->removeListener(getAddress());
    delete myGradient;
    myGradient = nullptr;
}

MSG_Message *
GE_State::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_State::handleMessage(msg); });
}

OP_Node *
GE_State::getNode() const
{
    return myNode.isNull() ? nullptr : OP_Node::lookup(myNode);
}

PRM_AnimCurve *
GE_State::getParm() const
{
    OP_Node *node = getNode();
    return node && myParm.getValue() ? node->getParmAnimCurve(myParm) : nullptr;
}

FC_AnimCurve *
GE_State::getChannel() const
{
    PRM_AnimCurve *parm = getParm();
    return parm ? parm->getCurve() : nullptr;
}

int
GE_State::getNumKeys() const
{
    return myGradient ? int(myGradient->getNumKeys()) : 0;
}

// An empty selection is stored as first and last both equal to the key count, so equal ends alone
// do not prove that a key is selected; the bound check tells the two apart.
bool
GE_State::hasSingleKey() const
{
    return myFirst == myLast && myFirst >= 0 && myFirst < getNumKeys();
}

// Neither clamps the range nor notifies; callers follow it with notifyChanged once their other
// state is settled.
void
GE_State::setSelection(int first, int last)
{
    myFirst = first;
    myLast = last;
}

void
GE_State::notifyChanged()
{
    sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
}

void
GE_State::setParm(OP_Node *node, PRM_Base *parm)
{
    const MSG_Address address = node ? node->getAddress() : MSG_Address();
    // Listening moves only when the node differs, so a repeated call does not register this state
    // twice.
    if (address != myNode)
    {
        if (OP_Node *old = getNode())
            old->removeListener(getAddress());
        myNode = address;
        if (node)
            node->addListener(getAddress());
    }
    // A null parameter or one of another type fails the cast and leaves a default id, which clears
    // the gradient on reload.
    auto *curve = dynamic_cast<PRM_AnimCurve *>(parm);
    const PRM_Id id = curve ? curve->getId() : PRM_Id();
    if (id == myParm && myGradient)
        return;
    myParm = id;
    reload();
}

// The caller owns the returned curve.
FC_Curve *
GE_State::buildAt(const FC_AnimCurve &channel, const UT_Frame &time)
{
    UT_Value value;
    if (!channel.evaluate(value, time))
        return nullptr;
    return channel.buildCurve(value);
}

void
GE_State::reload()
{
    // An empty selection stays empty over the new key count.
    const bool empty = myFirst >= getNumKeys();
    // The old curve is freed here, so a pointer taken earlier from getGradient must not be kept
    // across a reload.
    delete myGradient;
    myGradient = nullptr;
    if (FC_AnimCurve *channel = getChannel())
        myGradient = buildAt(*channel, myTime);
    // With three keys an empty selection is (3, 3); if the reload brings a fourth key, leaving it
    // would select that key, so it moves to (4, 4).
    if (empty)
        setSelection(getNumKeys(), getNumKeys());
    notifyChanged();
}

bool
GE_State::store(FC_AnimCurve &copy) const
{
    UT_Value packed;
    if (!myGradient || !copy.packCurve(packed, myGradient))
        return false;
    return copy.setValueAt(packed, myTime);
}

void
GE_State::post(const FC_AnimCurve &copy)
{
    if (!getNode())
        return;
    const COPUI_Request request(getAddress());
    request.post(new OP_ActionSetAnimCurve(getAddress(), OP_ACTION_SET_PARM_ANIM_CURVE, myParm,
                                           &copy, true),
                 myNode);
}

void
GE_State::sendGradient()
{
    FC_AnimCurve *channel = getChannel();
    if (!channel)
        return;
    FC_AnimCurve copy(*channel);
    if (store(copy))
        post(copy);
}

bool
GE_State::isLiveUpdate() const
{
    return myEnvironment && myEnvironment->hasViewerUpdates();
}

void
GE_State::beginChange()
{
    if (OP_Node *node = getNode())
        COPUI_Request(getAddress()).beginBloc(node->getAddress(), OP_BlocType::CONTINUOUS,
                                              "color change");
    ++myDragDepth;
}

void
GE_State::endChange()
{
    // The depth drops before the bloc is closed, so a change notice that arrives during the close
    // can already reload.
    myDragDepth = std::max(0, myDragDepth - 1);
    if (OP_Node *node = getNode())
        COPUI_Request(getAddress()).endBloc(node->getAddress(), OP_BlocType::CONTINUOUS);
}

// A vector key takes as many components as it has, up to four; any other key becomes a single
// float from the first component, and the rest of the colour is dropped.
void
GE_State::colorKey(FC_Curve &gradient, int index, const float color[4])
{
    if (index < 0 || unsigned(index) >= gradient.getNumKeys())
        return;
    UT_Value &value = gradient.getKey(unsigned(index)).getValue();
    if (value.getType() == UT_Value::FLOATVEC)
    {
        const int n = std::min(4, value.getVectorSize());
        for (int i = 0; i < n; ++i)
            value.getFloatElements()[i] = color[i];
    }
    else
        value.setFloat(color[0]);
}

bool
GE_State::getKeyColor(int index, float color[4]) const
{
    if (!myGradient || index < 0 || unsigned(index) >= myGradient->getNumKeys())
        return false;
    const UT_Value &value = myGradient->getKey(unsigned(index)).getValue();
    int n = 1;
    float c[4] = {value.getType() == UT_Value::FLOATVEC ? 0.0f : value.getFloat(), 0, 0, 0};
    if (value.getType() == UT_Value::FLOATVEC)
    {
        n = std::min(4, value.getVectorSize());
        for (int i = 0; i < n; ++i)
            c[i] = value.getFloatElement(i);
    }
    // Indices past the last component reuse it: a two-component key (a, b) reads as (a, b, b, b),
    // a scalar 0.5 as four times 0.5. A vector of size zero gives zeros.
    for (int i = 0; i < 4; ++i)
        color[i] = c[std::min(i, std::max(n, 1) - 1)];
    return true;
}

void
GE_State::addKey(float position, const float color[4], float tolerance)
{
    FC_AnimCurve *channel = getChannel();
    if (!myGradient || !channel)
        return;
    FC_AnimCurve copy(*channel);
    const int nearest = myGradient->getNearestKeyIndex(UT_Frame(position));
    int k = nearest;
    // The tolerance is inclusive. With keys at 0, 0.5 and 1 and a tolerance of 0.02, position 0.51
    // recolours the middle key, while 0.6 inserts a new one.
    const bool near =
        nearest >= 0 &&
        std::fabs(float(myGradient->getKey(unsigned(nearest)).getTime()) - position) <= tolerance;
    if (!near)
    {
        // The new key goes into the curve of the channel's key at the edit
        // time, and so into every packed curve at its place.
        const int reference = std::max(0, copy.getNearestKeyIndex(myTime));
        k = int(copy.insertKey(unsigned(reference), UT_Frame(position),
                               FC_BaseStatic::SPLIT_AFTER));
        FC_Curve *rebuilt = buildAt(copy, myTime);
        // On failure the copy is dropped unposted, and the previous gradient and selection stay.
        if (!rebuilt)
            return;
        delete myGradient;
        myGradient = rebuilt;
    }
    // Colouring comes before store, which packs the local gradient into the copy.
    colorKey(*myGradient, k, color);
    if (store(copy))
        post(copy);
    // Set after the post, so a reload during it cannot leave another selection behind.
    setSelection(k, k);
    notifyChanged();
}

void
GE_State::addKeyRGB(float position, const UT_Color &color, float tolerance)
{
    UT_Color rgb(color);
    rgb.setType(UT_Color::RGB);
    float r, g, b;
    rgb.getValue(r, g, b);
    const float c[4] = {r, g, b, 1.0f};
    addKey(position, c, tolerance);
}

void
GE_State::addKeyColor(float position, const UT_Value &value, float tolerance)
{
    std::vector<float> v;
    // Values of other types leave the list empty, and no key is added.
    if (value.getType() == UT_Value::FLOATVEC)
        for (int i = 0; i < value.getVectorSize(); ++i)
            v.push_back(value.getFloatElement(i));
    else if (value.getType() == UT_Value::FLOAT)
        v.push_back(value.getFloat());
    else if (value.getType() == UT_Value::INT)
        v.push_back(float(value.getInt()));
    if (v.empty())
        return;
    float c[4] = {0, 0, 0, 1};
    if (v.size() == 1)
        c[0] = c[1] = c[2] = v[0];
    else
        for (size_t i = 0; i < std::min<size_t>(v.size(), 4); ++i)
            c[i] = v[i];
    addKey(position, c, tolerance);
}

void
GE_State::setKeyColor(int index, const float color[4])
{
    if (myGradient)
        colorKey(*myGradient, index, color);
}

void
GE_State::deleteSelectedKeys()
{
    FC_AnimCurve *channel = getChannel();
    if (!myGradient || !channel)
        return;
    const int n = getNumKeys();
    int first = std::max(0, myFirst), last = std::min(myLast, n - 1);
    if (first <= 0 && last >= n - 1)
    {
        // Every key selected: one stays.
        if (last > 0)
            --last;
        else
            ++first;
    }
    FC_AnimCurve copy(*channel);
    bool deleted = false;
    // Runs from the top down so that a removal does not shift the indices still to be removed. For
    // an empty selection, or a lone key, first exceeds last and nothing is posted.
    for (int i = last; i >= first; --i)
        deleted = copy.removeKey(unsigned(i)) || deleted;
    if (!deleted)
        return;
    FC_Curve *rebuilt = buildAt(copy, myTime);
    delete myGradient;
    myGradient = rebuilt;
    post(copy);
    setSelection(getNumKeys(), getNumKeys());
    notifyChanged();
}

// During a change the local gradient may hold colours not yet sent, which a reload would discard.
void
GE_State::onNodeChanged(const OP_Notify &)
{
    if (myDragDepth <= 0)
        reload();
}

void
GE_State::onNodeDeleted(const OP_Notify &)
{
    // With the address cleared getNode gives null, so later edits and posts stop early.
    myNode = MSG_Address();
}
