#ifndef COP_Morph_h
#define COP_Morph_h

#include "COP_Node.h"
#include "UT_SplineUtil.h"

#include <string>
#include <utility>
#include <vector>

class OP_Action;
class OP_ActionParmOneItem;
class OP_ActionParmRename;
template <class Owner>
class MSG_Handlers;

class OP_Operator;
class PRM_List;

// Warps a source image towards a target image along pairs of splines joined
// by connections, and dissolves between the two warped images through a
// surface of the connections' dissolve values. Can replace alpha by a matte
// of the closed intermediate shapes.
class COP_Morph : public COP_Node
{
public:
    typedef std::pair<float, float> Position;

    // One spline as the sampling reads it.
    struct Spline
    {
        UT_SplineUtil::Points points;
        bool closed = false;
        bool negative = false;
    };

    COP_Morph(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Morph() override;

    // The warped source, the warped target and their dissolve; on any
    // failure input 0's own step, with the reason added as a warning.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    void updateParmFlags() override;
    // Keeps the connections in step with the splines: a removed spline
    // takes its connections with it, a renamed one carries its connections'
    // references and labels along.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // A copied connection travels with its splines: they are written as if
    // selected, and left as they were.
    bool saveSelectedParms(int indent, OS_Stream &os) override;
    const char *getInputLabel(unsigned index) const override;
    int getNumViewerOutputs() const override;
    void getViewerOutputLabel(int index, UT_CharString &out) const override;
    // The viewer shows the source input by default.
    void getViewerDefault(int &index, int &kind) const override;

    void addSpline(const char *name);
    void addConnection(const char *name);

    // The pixel position at u (0 to 1 along the whole spline) of a Bezier
    // chain, wrapped as the spline's closing says.
    static Position evaluate(const Spline &spline, float u, int width, int height);
    // The samples of one side of a connection: each connection position
    // and, with n > 0, n further samples up to the next one.
    static void sample(const Spline &spline, const std::vector<float> &positions, int n,
                       int width, int height, std::vector<Position> &out);
    // The step from one connection position to the next in the direction.
    static float step(float from, float to, bool negative);
    // The spline name a reference names: the text after the first colon.
    static std::string referenceName(const char *text);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    struct Samples
    {
        std::vector<Position> sources, middles, targets;
        std::vector<float> weights;
        std::vector<std::vector<Position>> contours;
    };
    EXEC_ProcessNode *build(const IM_Context &context, EXEC_ProcessList &list,
                            std::string &reason);
    bool sampleConnections(const IM_Context &context, int width, int height, bool matte,
                           Samples &out, std::string &reason);
    bool readSpline(PRM_List *item, const UT_Frame &frame, Spline &out);
    void refreshLabels();
    void removeConnectionsTo(const std::string &spline);
    void renameReferences(const std::string &from, const std::string &to);

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Morph> theHandlers;
    // The spline and connection lists keep their references whole.
    bool onDelListParm(const OP_ActionParmOneItem &remove);
    bool onRenameListParm(const OP_ActionParmRename &rename);
    // A set value is one undo step with the labels and flags that follow.
    MSG_Message *onSetParm(OP_Action *action);
};

#endif
