// The small forms of a return: "T1-DD" (direct deposit), "T7DR(A)" (the
// remittance voucher), "CLIENT" (the CRA's indicators) and "BLANK", on a real
// engine over the shipped data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// Each test runs on an engine of its own over the shipped data, with nothing typed yet. The tests
// switch a form on with addForm, type into "ID" or the form itself through type(), which goes
// through enterValue and so meets the same refusals as a user, and read the stored text back with
// value(). The engine holds a pointer to the platform, so the platform is declared first: it is
// built before the engine and destroyed after it.
class SmallIDForms : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};

  void SetUp() override {
    e.startUp();
    e.initDone = true;
  }
  FieldData* field(const char* form, const char* name) {
    // findField takes the field name before the form name, the reverse of this helper's order. A
    // missing field is recorded as a failure without ending the test, so callers still get null
    // and must check for it.
    FieldData* f = e.findField(name, form, 0, 0);
    if (!f) ADD_FAILURE() << form << " has no field " << name;
    return f;
  }
  // Types as a user does; the refusal message, "" when accepted.
  std::string type(const char* form, const char* name, const char* text) {
    FieldData* f = field(form, name);
    // A text no refusal uses, so a missing field can't pass for an accepted entry, which gives "".
    if (!f) return "(no field)";
    const EntryResult r = e.enterValue(*f, text);
    return r.accepted ? std::string() : r.message;
  }
  std::string value(const char* form, const char* name) {
    const FieldData* f = field(form, name);
    // "(none)" keeps a missing field apart from one that is there but empty.
    return f ? f->value.str() : "(none)";
  }
};

// ---------------------------------------------------------------- T1-DD

TEST_F(SmallIDForms, DirectDepositIsBuiltOnFirstUse) {
  // Typed before "T1-DD" has any fields, so the last check shows that building the form picks up
  // what "ID" already holds.
  ASSERT_EQ(type("ID", "last_name", "Tremblay"), "");
  // The copy exists before its fields do. The same pointer is read again after addForm, so the
  // fields must be built into this copy and not into a replacement.
  const FormData* c = e.tp(0).form("T1-DD")->copy(0);
  EXPECT_EQ(c->fieldDatas.size(), 0u);
  e.tp(0).addForm("T1-DD");
  EXPECT_EQ(c->fieldDatas.size(), 29u);
  EXPECT_EQ(value("T1-DD", "last_name"), "Tremblay");
}

TEST_F(SmallIDForms, DirectDepositCopiesIdentificationAsTyped) {
  e.tp(0).addForm("T1-DD");
  struct Copy {
    const char* idField;
    const char* text;
    const char* ddField;
    const char* expected;
  };
  // Names, street and city keep their case and accents. Only the postal code differs from what was
  // typed: "g1r 4p5" arrives as "G1R4P5", in capitals and without the space.
  const Copy copies[] = {
      {"first_name", "Émile", "first_name", "Émile"},   {"last_name", "Tremblay", "last_name", "Tremblay"},
      {"SIN", "046454286", "SIN", "046454286"},         {"street", "12 rue Principale", "address", "12 rue Principale"},
      {"PO_box", "44", "PObox", "44"},                  {"RR", "2", "RR", "2"},
      {"city", "Québec", "city", "Québec"},             {"prov", "QC", "prov", "QC"},
      {"postal_code", "g1r 4p5", "postal_code", "G1R4P5"},
  };
  for (const Copy& c : copies) {
    SCOPED_TRACE(c.idField);
    ASSERT_EQ(type("ID", c.idField, c.text), "");
    EXPECT_EQ(value("T1-DD", c.ddField), c.expected);
  }
}

TEST_F(SmallIDForms, DirectDepositBankingNumberLengths) {
  e.tp(0).addForm("T1-DD");
  struct Entry {
    const char* field;
    const char* text;
    const char* refusal;  // "" when accepted
  };
  // The rows run in order on one engine. Lines with a fixed length refuse both shorter and longer
  // text: for line460, 4 and 6 characters fail and 5 pass, leading zeros included. The 12-digit
  // lines have only an upper limit, so "1" passes. An empty entry is accepted, which lets a user
  // clear line460. The 13 digits in move_year show that the limits belong to particular lines, not
  // to the whole form.
  const Entry entries[] = {
      {"line460", "1234", "Line 460 must be 5 digits."},
      {"line460", "123456", "Line 460 must be 5 digits."},
      {"line460", "00123", ""},
      {"line460", "AB12C", ""},  // only the length is this form's rule
      {"line460", "", ""},
      {"line461", "12", "Line 461 must be 3 digits."},
      {"line461", "004", ""},
      {"line462", "123456789012", ""},
      {"line462", "1234567890123", "Line 462 can only be maximum 12 digits."},
      {"line462", "1", ""},
      {"line471", "1234", "Line 471 must be 5 digits."},
      {"line472", "1234", "Line 472 must be 3 digits."},
      {"line473", "1234567890123", "Line 473 can only be maximum 12 digits."},
      {"line493", "123", "Line 493 must be 5 digits."},
      {"line494", "1", "Line 494 must be 3 digits."},
      {"line495", "1234567890123", "Line 495 can only be maximum 12 digits."},
      {"move_year", "1234567890123", ""},
  };
  for (const Entry& x : entries) {
    // The text is part of the trace because several rows share a field, and the field name alone
    // would not tell which one failed.
    SCOPED_TRACE(std::string(x.field) + " '" + x.text + "'");
    EXPECT_EQ(type("T1-DD", x.field, x.text), x.refusal);
  }
  // A refused entry leaves the last accepted one.
  EXPECT_EQ(value("T1-DD", "line462"), "1");
}

TEST_F(SmallIDForms, DirectDepositBoxesAreExclusive) {
  e.tp(0).addForm("T1-DD");
  ASSERT_EQ(type("T1-DD", "new_address_yes", "X"), "");
  // Marking one box clears its partner without an entry there; the pair below is marked in the
  // opposite order, "diff" first.
  ASSERT_EQ(type("T1-DD", "new_address_no", "X"), "");
  EXPECT_EQ(value("T1-DD", "new_address_yes"), "");

  ASSERT_EQ(type("T1-DD", "line463_diff_account", "X"), "");
  ASSERT_EQ(type("T1-DD", "line463_same_account", "X"), "");
  EXPECT_EQ(value("T1-DD", "line463_diff_account"), "");

  // These boxes span two lines yet exclude each other: line492's "same" box clears line491's, and
  // line492's "diff" box then clears line492's "same" one.
  ASSERT_EQ(type("T1-DD", "line491_same_GST_account", "X"), "");
  ASSERT_EQ(type("T1-DD", "line492_same_CCTB_account", "X"), "");
  EXPECT_EQ(value("T1-DD", "line491_same_GST_account"), "");
  ASSERT_EQ(type("T1-DD", "line492_diff_account", "X"), "");
  EXPECT_EQ(value("T1-DD", "line492_same_CCTB_account"), "");
  EXPECT_EQ(value("T1-DD", "line492_diff_account"), "X");

  // Bulk operations (reading a file) store the boxes as they come.
  e.inBatch = true;
  // new_address_no has held its X since the second entry of this test. With inBatch set, marking
  // "yes" leaves it alone, so both boxes end up marked.
  ASSERT_EQ(type("T1-DD", "new_address_yes", "X"), "");
  EXPECT_EQ(value("T1-DD", "new_address_no"), "X");
  e.inBatch = false;
}

// ---------------------------------------------------------------- T7DR(A)

TEST_F(SmallIDForms, VoucherRepeatsIdentificationInCapitals) {
  // Added before anything is typed, so each value below has to reach the voucher through a change
  // on "ID", not through the building of the form.
  e.tp(0).addForm("T7DR(A)");
  ASSERT_EQ(type("ID", "first_name", "Émile"), "");
  ASSERT_EQ(type("ID", "last_name", "Côté"), "");
  ASSERT_EQ(type("ID", "street", "123 Boulevard des Grandes-Prairies Est"), "");
  ASSERT_EQ(type("ID", "city", "Lévis"), "");
  ASSERT_EQ(type("ID", "prov", "qc"), "");
  ASSERT_EQ(type("ID", "postal_code", "g9a 5h7"), "");
  ASSERT_EQ(type("ID", "SIN", "046-454-286"), "");
  // Accented letters must be capitalised too, which a conversion limited to ASCII would not do:
  // "é" in "Lévis" becomes "É".
  EXPECT_EQ(value("T7DR(A)", "first_name"), "ÉMILE");
  EXPECT_EQ(value("T7DR(A)", "last_name"), "CÔTÉ");
  EXPECT_EQ(value("T7DR(A)", "address"), "123 BOULEVARD DES GRANDES-PRAI");  // 30 of 38 characters
  EXPECT_EQ(value("T7DR(A)", "city"), "LÉVIS");
  EXPECT_EQ(value("T7DR(A)", "prov"), "QC");
  EXPECT_EQ(value("T7DR(A)", "postal_code"), "G9A5H7");
  EXPECT_EQ(value("T7DR(A)", "SIN"), "046454286");

  // A change on "ID" reaches both forms at once.
  e.tp(0).addForm("T1-DD");
  ASSERT_EQ(type("ID", "last_name", "Gagnon"), "");
  EXPECT_EQ(value("T1-DD", "last_name"), "Gagnon");
  EXPECT_EQ(value("T7DR(A)", "last_name"), "GAGNON");
}

TEST_F(SmallIDForms, VoucherBoxAndRuralRoute) {
  e.tp(0).addForm("T7DR(A)");
  struct Case {
    const char* box;
    const char* rr;
    const char* expected;
  };
  // One engine serves all the rows, so an empty text here clears what the row before left. The
  // second row drops box 12 and must give "R.R. 3" with no leading space; the last one clears
  // "12b" and must leave the line empty.
  const Case cases[] = {
      {"12", "3", "P.O. BOX 12 R.R. 3"},
      {"", "3", "R.R. 3"},
      {"12b", "", "P.O. BOX 12B"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + "/" + c.rr);
    ASSERT_EQ(type("ID", "PO_box", c.box), "");
    ASSERT_EQ(type("ID", "RR", c.rr), "");
    EXPECT_EQ(value("T7DR(A)", "POBox"), c.expected);
  }
}

TEST_F(SmallIDForms, VoucherAmountIsTheBalanceOwing) {
  e.tp(0).addForm("T7DR(A)");
  // The T1 computes its balance owing; write it as it would.
  e.setFieldValue("1234.56", "line485", "T1", 0, 0);
  EXPECT_DOUBLE_EQ(field("T7DR(A)", "amount")->numValue, 1234.56);
  // Going back to zero shows that the voucher follows the balance down as well and does not keep
  // 1234.56.
  e.setFieldValue("0", "line485", "T1", 0, 0);
  EXPECT_DOUBLE_EQ(field("T7DR(A)", "amount")->numValue, 0);
}

// ---------------------------------------------------------------- CLIENT and BLANK

TEST_F(SmallIDForms, ClientIndicatorsAreFieldsOnly) {
  // addForm is not called here: unlike "T1-DD", this form has its fields from the start.
  const FormData* c = e.tp(0).form("CLIENT")->copy(0);
  ASSERT_NE(c, nullptr);
  // 128 fields in all. Adding or dropping an indicator changes this sum.
  EXPECT_EQ(c->fieldDatas.size(), 17u + 2 * 20 + 1 + 3 * 20 + 10);
  struct Declared {
    const char* name;
    int type;
    int subType;
  };
  // A sample, not the full list. It takes numbers from both ends of the numbered runs, such as
  // reassessmentYear1 and programAmt20, so a run that stops short is caught by name as well as by
  // the count.
  const Declared declared[] = {
      {"immigrationDate", FT_TEXT, 0}, {"balancingOwingAmt", FT_MONEY, 0}, {"reassessmentIPYear", FT_YEAR, 0},
      {"reassessmentYear1", FT_YEAR, 0}, {"reassessmentDate20", FT_TEXT, 0}, {"refundSetoffCode", FT_TEXT, 0},
      {"programCode1", FT_TEXT, ST_MARK}, {"programAmt20", FT_MONEY, 0}, {"programNum7", FT_TEXT, 0},
      {"unfiledYear10", FT_YEAR, 0},
  };
  for (const Declared& d : declared) {
    SCOPED_TRACE(d.name);
    const FieldData* f = c->field(d.name);
    // Stops the test here, since the checks below read through the pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fieldType, d.type);
    EXPECT_EQ(f->fieldSubType, d.subType);
    EXPECT_FALSE(f->isComputed());
  }
  // A program code comes with its description in brackets.
  EXPECT_EQ(type("CLIENT", "programCode3", "GST (goods and services tax credit)"), "");
  EXPECT_EQ(value("CLIENT", "programCode3"), "GST (goods and services tax credit)");
}

TEST_F(SmallIDForms, BlankHasNothingAndNoneOfThemIsPrintedWithTheReturn) {
  const FormData* blank = e.tp(0).form("BLANK")->copy(0);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->fieldDatas.size(), 0u);
  for (const char* name : {"T1-DD", "T7DR(A)", "CLIENT", "BLANK"}) {
    SCOPED_TRACE(name);
    // None of the four was added or filled in, so -1 is checked here on untouched copies only.
    EXPECT_EQ(e.tp(0).form(name)->copy(0)->printNum(), -1);
  }
}

}  // namespace
}  // namespace qbl
