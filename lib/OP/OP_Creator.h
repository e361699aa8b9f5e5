#ifndef OP_Creator_h
#define OP_Creator_h

class OP_Node;
class OP_Operator;

// A node type's operator paired with the function that makes its nodes.
class OP_Creator
{
public:
    // (node name, parent network, operator) -> new node.
    typedef OP_Node *(*CreateFunc)(const char *name, OP_Node *parent, OP_Operator *op);
    typedef OP_Operator *(*DefineFunc)();
    typedef void (*CleanupFunc)();

    // Calls the definition function (when there is one) at once and owns
    // the operator it returns.
    OP_Creator(CreateFunc create, DefineFunc define, CleanupFunc cleanup);
    // For an operator made beforehand; the creator owns it from now on.
    OP_Creator(CreateFunc create, OP_Operator *op, CleanupFunc cleanup);
    // Clears the fields without calling anything: cleanup() deletes the
    // operator.
    virtual ~OP_Creator();

    OP_Creator(const OP_Creator &) = delete;
    OP_Creator &operator=(const OP_Creator &) = delete;

    // Null without a create function.
    OP_Node *create(const char *name, OP_Node *parent) const;
    OP_Operator *getOperator() const { return myOperator; }
    // Runs the clean-up function, deletes the operator (its commands go
    // with it) and forgets it.
    void cleanup();

private:
    CreateFunc myCreate;
    DefineFunc myDefine;
    CleanupFunc myCleanup;
    OP_Operator *myOperator;
};

#endif
