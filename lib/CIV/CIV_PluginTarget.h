/*
 * Forwards parameter, input and list requests from a plug-in's evaluation context to a node chosen
 * by the viewer state. Each override asks target() for a context, passes its arguments on
 * unchanged and lets the context go on return, so nothing is cached between calls. A class built
 * on this supplies getTargetState(), and its Base must declare these requests as virtual methods
 * with the same signatures.
 */
#ifndef CIV_PluginTarget_h
#define CIV_PluginTarget_h

#include "CIV_Plugin.h"
#include "OP_SetEvalContext.h"

#include <memory>

// A forward declaration is enough, because the template only passes the pointer along.
class CIV_State;

// What the evaluation contexts of the viewer's plug-ins hand to the
// viewer's target node: the node of the control-overlay buffer when it
// has one, else the front buffer's. Each call gets a fresh node context
// (with the auto key of the chosen buffer) and answers false without a
// target node.
template <class Base>
class CIV_PluginTarget : public Base
{
public:
    using Base::Base;

    bool setBinaryParm(const void *data, int64_t size, int flag, const char *name) override
    {
        // The test of c comes first and cuts the expression short, so a missing context is not
        // dereferenced. The caller gets the same false whether there was no target or the context
        // refused the request.
        auto c = target();
        return c && c->setBinaryParm(data, size, flag, name);
    }
    bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                       const char *name) override
    {
        // Without a target the output arguments are left untouched, so callers must check the
        // result before reading them. The same holds for the other getters here.
        auto c = target();
        return c && c->getBinaryParm(data, size, flag, name);
    }
    bool setSequenceParmRange(int start, int end) override
    {
        auto c = target();
        return c && c->setSequenceParmRange(start, end);
    }
    bool getSequenceParmRange(int &start, int &end) override
    {
        auto c = target();
        return c && c->getSequenceParmRange(start, end);
    }
    bool isParmUserSet(const char *name) override
    {
        auto c = target();
        return c && c->isParmUserSet(name);
    }
    bool getNumInputs(int &count) override
    {
        auto c = target();
        return c && c->getNumInputs(count);
    }
    bool addInput() override
    {
        // The target is chosen anew here too, so a run of edits may reach different nodes if the
        // viewer's buffers change between the calls.
        auto c = target();
        return c && c->addInput();
    }
    bool removeInput(int index) override
    {
        auto c = target();
        return c && c->removeInput(index);
    }
    bool addVarListGroup(const char *listName, const char *second) override
    {
        auto c = target();
        return c && c->addVarListGroup(listName, second);
    }
    bool removeVarListGroup(const char *listName, int index) override
    {
        auto c = target();
        return c && c->removeVarListGroup(listName, index);
    }
    bool moveVarListGroup(const char *listName, int from, int to) override
    {
        auto c = target();
        return c && c->moveVarListGroup(listName, from, to);
    }
    bool getVarListSize(const char *listName, int &count) override
    {
        auto c = target();
        return c && c->getVarListSize(listName, count);
    }
    bool isInputConnected(int index) override
    {
        auto c = target();
        return c && c->isInputConnected(index);
    }
    bool getGlobalFrameRange(int &start, int &end) override
    {
        auto c = target();
        return c && c->getGlobalFrameRange(start, end);
    }
    bool getInputDesc(CPI_ImageDesc &desc, int index, float time) override
    {
        auto c = target();
        return c && c->getInputDesc(desc, index, time);
    }
    bool getInputFullSize(int &width, int &height, int index, float time) override
    {
        auto c = target();
        return c && c->getInputFullSize(width, height, index, time);
    }

protected:
    // Where the target node comes from; null gives none.
    virtual CIV_State *getTargetState() const = 0;
    std::unique_ptr<OP_SetEvalContext> target() const
    {
        // Takes ownership of the raw pointer at once; the context lives until the calling override
        // returns.
        return std::unique_ptr<OP_SetEvalContext>(
            CIV_Plugin::createTargetContext(getTargetState()));
    }
};

#endif
