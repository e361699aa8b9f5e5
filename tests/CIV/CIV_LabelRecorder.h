#ifndef CIV_LabelRecorder_h
#define CIV_LabelRecorder_h

// A request recorder that also keeps the label of every undo bloc opened:
// the label names the step in the undo history and is not part of the
// bloc's text.

#include "COPUI_RequestRecorder.h"
#include "MSG_Message.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"

#include <string>
#include <vector>

class CIV_LabelRecorder : public COPUI_RequestRecorder
{
public:
    void inspect(const MSG_Message &msg, const Entry &) override
    {
        const auto *bloc = dynamic_cast<const OP_ActionBloc *>(&msg);
        if (bloc && bloc->getSubType() == OP_ACTION_BEGIN_BLOC)
            myLabels.push_back(bloc->getLabel().buffer() ? bloc->getLabel().buffer() : "");
    }
    void clearAll()
    {
        clear();
        myLabels.clear();
    }
    // The labels of the blocs begun, in order.
    std::vector<std::string> myLabels;
};

#endif
