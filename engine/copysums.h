// What a reader over every copy of a form type (fieldSumValue,
// fieldCountValue, fieldMaxValue, fieldSumOfPairs) worked out, kept for the
// rest of the chain: a line every copy shows as a total over all copies
// (Schedule 3's class totals) is recomputed on each copy when one copy
// changes, and each would otherwise go over all copies again. A figure is
// kept per field name of a form type (the links its copies share) and
// forgotten when any copy's field of that name is stored, when a copy is
// added or taken out, and when the chain ends; nothing is kept outside a
// chain. Per thread, as a chain runs on one.
#pragma once

namespace qbl {

class Engine;
class FieldData;
class FormBase;
struct SrcFields;

namespace copysums {

enum class Kind { Sum, Count, Max };

// The figure kept for the field name `links` (shared by every copy's field
// of that name) of type t, or false.
bool find(const Engine& e, const FormBase& t, const SrcFields* links, Kind kind, double& out);
void keep(const Engine& e, const FormBase& t, const SrcFields* links, Kind kind, double value);

using PairFn = double (*)(double, double);
bool findPair(const Engine& e, const FormBase& t, const SrcFields* a, const SrcFields* b, PairFn each, double& out);
void keepPair(const Engine& e, const FormBase& t, const SrcFields* a, const SrcFields* b, PairFn each, double value);

// A store into a field: what was kept over its name is forgotten.
void forgetField(const FieldData& f);
// Copies added or taken out, or the chain ended: everything is forgotten.
void forgetAll();

}  // namespace copysums
}  // namespace qbl
