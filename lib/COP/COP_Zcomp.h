#ifndef COP_Zcomp_h
#define COP_Zcomp_h

#include "COP_Growable.h"

class OP_ActionParm;
class OP_ActionParmOneItem;
class OP_ActionParmTwoIndices;
template <class Owner>
class MSG_Handlers;

class OP_Operator;

// Layers composited by depth. Inputs come in pairs, an RGBA colour image
// (even inputs) and a one-channel depth image (odd inputs); item k of the
// list "input_list" holds the settings of inputs 2k and 2k + 1. Each
// active layer's colour may be faded by its opacity and premultiplied
// before one depth-compositing step decides every pixel from the depths.
// Unlike the layered compositing node, a layer missing an input stops the
// cook.
class COP_Zcomp : public COP_Growable
{
public:
    COP_Zcomp(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Zcomp() override;

    // "RGBA" for even inputs, "Z Buffer" for odd ones.
    const char *getInputLabel(unsigned index) const override;
    // An even number of slots; 4 channels on each connected colour input,
    // 1 on each connected depth input.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // A project loading into a new node brings its own items: the one the
    // node was made with goes, and the items follow the inputs again once
    // the load is over (one per pair when the text had none).
    void beginBloc(int type, const char *label) override;
    void endBloc(int type) override;
    // "movelistprm" moves the layer's two inputs along with its item;
    // "dellistparm" takes the layer's inputs away with it.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    // A new colour input gets an item.
    void inputAdded(unsigned index) override;
    // The item of a colour input takes the name of its source.
    void inputChanged(unsigned index) override;
    void inputRemoved(unsigned index) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    bool moveLayer(const PRM_Id &list, unsigned from, unsigned to);
    void deleteLayer(const PRM_Id &list, const PRM_Id &item);
    void deletePair(const PRM_Id &list, const PRM_Id &item, unsigned k);

    // The item the node was made with, until a load replaces it; the
    // depth of the load's blocs while it is open.
    PRM_Id myMadeItem;
    int myLoadDepth = -1;
    bool myDeleting = false;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Zcomp> theHandlers;
    // The layer list's own moves and deletions; other lists' go on.
    bool onMoveListPrm(const OP_ActionParmTwoIndices &move);
    bool onDelListParm(const OP_ActionParmOneItem &item);
    // True when the action names the layer list (its id in id).
    bool namesInputList(const OP_ActionParm &action, PRM_Id &id);
};

#endif
