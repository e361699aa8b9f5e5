#ifndef COP_VideoField_h
#define COP_VideoField_h

// The option menus of the video-field node types and the flags read from
// them. Each builder appends its menu to a declaration list; a node type
// calls the builders it needs in the order of its parameters.

class COP_Node;
class IM_Context;
class PRM_DeclList;
class UT_Frame;

namespace COP_VideoField {

// `field`: field_one, field_two (default field_two).
void addField(PRM_DeclList &list);
// `other_field_fill`: black, copy, average, throw_away (default copy).
void addOtherFieldFill(PRM_DeclList &list);
// `field_order`: field_one_field_two, field_two_field_one (default the
// second).
void addFieldOrder(PRM_DeclList &list);
// `input_style`: copied, thrown_away (default copied).
void addInputStyle(PRM_DeclList &list);
// `phase_shift`: a to e (default a).
void addPhaseShift(PRM_DeclList &list);

// True when `field_order` says field one comes first; false for a value
// outside the menu or one that cannot be evaluated.
bool getFieldOneFirst(COP_Node &node, const UT_Frame &frame, bool &first);
// True when `input_style` says each field arrives as a half-height image.
bool getInputStyleThrownAway(COP_Node &node, const UT_Frame &frame, bool &thrownAway);
// Whether input 0's full height is even at the context.
bool getInputHeightEven(COP_Node &node, const IM_Context &context, bool &even);
// Whether the node's own full height is even at the context.
bool getOutputHeightEven(COP_Node &node, const IM_Context &context, bool &even);

} // namespace COP_VideoField

#endif
