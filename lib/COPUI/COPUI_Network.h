#ifndef COPUI_Network_h
#define COPUI_Network_h

#include "COPUI_Node.h"

class COP_Network;

// The container bound to a group network: the base of the drawn network of
// the worksheet.
class COPUI_Network : public COPUI_Node
{
public:
    COPUI_Network(COPUI_Environment *environment, UI_Layout *layout, LO_Look *look, int width,
                  int height);
    ~COPUI_Network() override;

    bool setNode(OP_Node *node) override;
    // The node as a group network; none for a node of another kind.
    COP_Network *getNetwork() const;
};

#endif
