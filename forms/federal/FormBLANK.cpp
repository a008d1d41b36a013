// Form "BLANK": an empty page the editor shows where a form copy is not
// available. No fields, no links.
#include "forms/formkit.h"

namespace qbl {
namespace {

class FormBLANK : public FormData {
 public:
  using FormData::FormData;
};

class FormBLANKs : public FormTypeOf<FormBLANK> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("BLANK", FormBLANKs);

}  // namespace qbl
