// A coupled child copy (an extra vehicle of a business statement) is stored
// inside its parent's copy and comes back coupled to the same copy.
#include "files/workbook.h"
#include "files/xmlutil.h"
#include "files_fixture.h"
#include "forms/formkit.h"

namespace qbl::filestest {
namespace {

constexpr FieldDef kBusiness[] = {
    {"business_name", FT_TEXT, "Business name", "", 1},
    {"motor_yes", FT_TEXT, "Another vehicle", "", 1, ST_MARK},
};

class Business : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kBusiness; }
  void add_fields() override {
    FormData::add_fields();
    // Set after the base class has added its fields; this marks the statement as one that can hold
    // child copies.
    hasChildForm = true;
  }
  void Form_Change(FieldData& f) override {
    // Ticking motor_yes couples a MOTOR copy to this statement. The 3 counts slots from one: the
    // test finds the child at childForms[2] and in the file under index "3".
    if (f.fieldName == "motor_yes") coupleForms(f.fieldName, f.value, "T2125", "MOTOR", 3);
  }
};

constexpr FieldDef kMotor[] = {
    {"expense", FT_MONEY, "Vehicle expenses", "", 1},
    {"deductible", FT_MONEY, "Business part", "", 1},
};

class Motor : public FormDataChild {
 public:
  using FormDataChild::FormDataChild;
  std::span<const FieldDef> fieldTable() const override { return kMotor; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(Motor, deductible)};
    return t;
  }
  // Half of the expense: 800 gives 400.00, 1000 gives 500.00.
  void deductible_cal() { result(fv("expense") / 2); }
};

class MotorType : public FormTypeOf<Motor, FormBaseChild> {
 public:
  using FormTypeOf::FormTypeOf;
  // Names expense as the source of deductible, so that an entry there runs deductible_cal again.
  void add_cal_srcs() override { links("deductible", {"expense"}); }
};

EngineConfig withVehicles() {
  EngineConfig c;
  // T2125 and MOTOR get the types above; any other name yields nullptr.
  c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
    if (name == "T2125") return std::make_unique<FormTypeOf<Business>>(t, name, "");
    if (name == "MOTOR") return std::make_unique<MotorType>(t, name, "");
    return nullptr;
  };
  return c;
}

TEST(ChildCopies, StoredInTheirParentAndCoupledAgain) {
  ScratchDir dir;
  const std::string path = dir.file("cab.X17");
  {
    // This program ends with the block, so what q shows later has to come from the file.
    Program p(withVehicles());
    // Two statements, with the vehicle on the second, so that a child coupled to the wrong copy
    // would show.
    p.copies("T2125", 2);
    p.type("T2125", "business_name", "Bakery", 0);
    p.type("T2125", "business_name", "Cab", 1);
    p.type("T2125", "motor_yes", "X", 1);
    FormData* child = p->tp(0).form("T2125")->copy(1)->childForms[2];
    ASSERT_NE(child, nullptr);
    p->enterValue(*child->field("expense"), "800");
    ASSERT_EQ(child->field("deductible")->dispValue, "400.00");
    ASSERT_TRUE(files::writeXML(*p, path));

    files::XPathFile x(p.platform);
    ASSERT_TRUE(x.open(path));
    // The file counts copies from one: index 2 is copy(1), the Cab statement.
    const std::string kid = "//file/return[1]/form[@name='T2125']/formData[@index='2']/form[@name='child']/formData";
    EXPECT_EQ(x.count(kid), 1);
    EXPECT_EQ(files::attributeOr(x.selectSingleNode(kid), "index"), "3");
    EXPECT_EQ(x.text(kid + "/field[@name='deductible']"), "400.00");
    // Looks for MOTOR directly under the return, where the child would be stored a second time.
    EXPECT_EQ(x.count("//file/return[1]/form[@name='MOTOR']/formData"), 0);
  }
  Program q(withVehicles());
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  FormData* parent = q->tp(0).form("T2125")->copy(1);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->field("business_name")->dispValue, "Cab");
  // A null here means either an empty slot or a copy that isn't a FormDataChild.
  auto* child = dynamic_cast<FormDataChild*>(parent->childForms[2]);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parentForm, parent);
  EXPECT_EQ(child->parentFormName, "T2125");
  // The file has no MOTOR form of its own, so this one copy comes from the nested child.
  EXPECT_EQ(q->tp(0).form("MOTOR")->copyCount(), 1);
  EXPECT_EQ(child->field("expense")->dispValue, "800.00");
  EXPECT_EQ(child->field("deductible")->dispValue, "400.00");
  // Bakery never ticked motor_yes, so its slot stays empty.
  EXPECT_EQ(q->tp(0).form("T2125")->copy(0)->childForms[2], nullptr);
  // Still live: a change in the child is computed again.
  q->enterValue(*child->field("expense"), "1000");
  EXPECT_EQ(child->field("deductible")->dispValue, "500.00");
}

}  // namespace
}  // namespace qbl::filestest
