// The two planners that chart both returns and their sum against one input
// and search the input with the lowest family balance: pension splitting
// (T1032 line G of the current return) and medical expenses (the pool of
// both returns' MEDICAL copies split through APPENDIX medicalToSpouse).
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/navigation.h"
#include "engine/engine.h"
#include "engine/validate.h"
#include "planner/planner.h"
#include "planner/plannerkinds.h"

namespace qbl::planner {
namespace {

// What differs between the two: the input's range and grid, how a value is
// written, the texts' names and the drawing's horizontal scale.
struct TwoReturnLayout {
  const char* status;
  const char* text;  // outlet prefix: "pensionText" or "medicalText"
  int valueText;     // the outlet showing the value at the slider (pension 7)
  bool symmetric;    // the inputs run from -max to max (medical)
};

constexpr TwoReturnLayout kPension{"Generating Pension Chart...", "pensionText", 7, false};
constexpr TwoReturnLayout kMedical{"Generating Medical Expenses Chart...", "medicalText", 0, true};

class TwoReturnPlanner : public Planner {
 public:
  TwoReturnPlanner(Engine& e, PlannerKind kind, const TwoReturnLayout& layout) : Planner(e, kind), l_(layout) {}

  bool hasBest() const override { return true; }
  bool hasApply() const override { return true; }
  // About 21 tries a level, a level for each tenth of the range down to a cent.
  int bestStepsPlanned() const override {
    int levels = 2;
    for (double v = static_cast<double>((slider_.max - slider_.min) * slider_.rate); v > 0.01 && levels < 64; v /= 10)
      ++levels;
    return 21 * levels;
  }

  std::optional<BestValue> best(const SearchControl& control) override {
    const double c0 = points_[static_cast<std::size_t>(bestPoint(points_))].input;
    const double lo = l_.symmetric ? -maxValue_ : 0;
    const auto found = searchBest(
        lo, maxValue_, c0, step(),
        [this](double x) {
          writeInput(x);
          return balance(current()) + balance(spouse());
        },
        control);
    if (!found) {
      // Cancelled: the returns go back to what Evaluate last left in them.
      putBack();
      if (evaluated_) writeInput(*evaluated_);
      return std::nullopt;
    }
    valueBuff_ = found->input;
    placeSlider();
    showValue(found->input);
    for (int i = 1; i <= 3; ++i) clearText(name(i));
    currValue_ = found->input;
    evaluate();
    return found;
  }

  void evaluate() override {
    writeInput(currValue_);
    evaluated_ = currValue_;
    const double a = balance(current()), b = balance(spouse());
    setMoney(name(4), a + b);
    setMoney(name(5), a);
    setMoney(name(6), b);
  }

  ChartDrawing draw(double w, double h) const override {
    ChartDrawing d;
    d.fills.push_back({0, 0, w, h, Ink::White});
    if (l_.symmetric) drawOutsideBands(d, w, h);
    Scales s;
    s.xbase = truncate((l_.symmetric ? 0.5 : 0.05) * w);
    s.ybase = truncate(0.45 * h);
    const double span = l_.symmetric ? 4 * maxValue_ : maxValue_;
    s.xrate = maxValue_ > 0 ? 0.9 * w / span : 0;
    const double top = largestResult(points_);
    s.yrate = top > 0 ? (h / 2) / top * 0.8 : 0;
    const auto xb = static_cast<double>(s.xbase), yb = static_cast<double>(s.ybase);
    drawAxes(d, s, w, h);
    drawCurves(d, s, points_);
    const double barFrom = l_.symmetric ? static_cast<double>(s.x(currValue_ - maxValue_)) : xb;
    const double barTo = static_cast<double>(s.x(l_.symmetric ? currValue_ + maxValue_ : valueBuff_));
    d.strokes.push_back({barFrom, yb, barTo, yb, Ink::Blue, 5});
    const auto xv = static_cast<double>(s.x(valueBuff_));
    d.strokes.push_back({xv, yb, xv, static_cast<double>(s.y(yValue(points_, valueBuff_))), Ink::Blue, 0});
    return d;
  }

 protected:
  // Writes one input value into the returns (each write recomputes both).
  virtual void writeInput(double x) = 0;
  // The value texts at the slider (pension: the amount; medical: both claims).
  virtual void showValue(double x) = 0;

  double step() const { return l_.symmetric ? maxValue_ / 10 : maxValue_ / 20; }
  std::string name(int i) const { return l_.text + std::to_string(i); }

  void grid() {
    points_.assign(kPoints, {});
    for (int i = 0; i < kPoints; ++i) {
      ChartPoint& p = points_[static_cast<std::size_t>(i)];
      p.input = l_.symmetric ? i * maxValue_ / 10 - maxValue_ : i * maxValue_ / 20;
      writeInput(p.input);
      p.current = balance(current());
      p.other = balance(spouse());
      p.family = p.current + p.other;
    }
    slider_.rate = scrollRateFor(maxValue_, false);
    const auto rate = static_cast<double>(slider_.rate);
    if (l_.symmetric) {
      slider_.min = truncate(-maxValue_ / rate) - 1;
      slider_.max = truncate(maxValue_ / rate) + 1;
    } else {
      slider_.min = 0;
      slider_.max = roundAway(maxValue_ / rate);
    }
    putBack();
    placeSlider();
    e_.info("");
  }

  void showAtSlider() override {
    showValue(currValue_);
    const AtInput at = valuesAt(points_, currValue_, step(), l_.symmetric ? 10 : 0);
    if (at.shown) {
      setMoney(name(1), at.family);
      setMoney(name(2), at.current);
      setMoney(name(3), at.other);
    }
    for (int i = 4; i <= 6; ++i) clearText(name(i));
  }

  const TwoReturnLayout& l_;
  std::optional<double> evaluated_;
};

class PensionPlanner final : public TwoReturnPlanner {
 public:
  explicit PensionPlanner(Engine& e) : TwoReturnPlanner(e, PlannerKind::Pension, kPension) {}
  const char* formShown() const override { return "T1032"; }
  const char* helpPage() const override { return "pension.htm"; }
  const char* title() const override { return "Pension Splitter"; }

  void genList() override {
    e_.info(l_.status);
    maxValue_ = std::max(0.0, read(current(), "T1032", "lineF"));
    lineValueE_ = read(current(), "T1032", "lineG");
    valueBuff_ = std::min(lineValueE_, maxValue_);
    // Texts in outlet order, whatever sets them first.
    for (int i = 1; i <= 7; ++i) clearText(name(i));
    grid();
  }

  bool apply() override {
    if (!askApply("Do you want to apply current split-pension amount (shown in the planner) to the tax return?"))
      return false;
    lineValueE_ = currValue_;
    return true;
  }

 protected:
  void writeInput(double x) override { write(current(), "T1032", "lineG", std::clamp(x, 0.0, maxValue_)); }
  void showValue(double x) override { setMoney(name(7), x); }
  void writeApplied() override { write(current(), "T1032", "lineG", lineValueE_); }
  std::vector<int> appliedReturns() const override { return {current()}; }

 private:
  double lineValueE_ = 0;
};

class MedicalPlanner final : public TwoReturnPlanner {
 public:
  explicit MedicalPlanner(Engine& e) : TwoReturnPlanner(e, PlannerKind::Medical, kMedical) {}
  const char* formShown() const override { return "APPENDIX"; }
  const char* helpPage() const override { return "medical.htm"; }
  const char* title() const override { return "Medical Expenses Planner"; }

  void genList() override {
    e_.info(l_.status);
    for (int r : {current(), spouse()}) switchOnIn(e_, r, "APPENDIX");
    total1_ = readSum(current(), "MEDICAL", "total");
    total2_ = readSum(spouse(), "MEDICAL", "total");
    maxValue_ = std::max(0.0, (total1_ + total2_) / 2);
    to1_ = opening1_ = read(current(), "APPENDIX", "medicalToSpouse");
    to2_ = opening2_ = read(spouse(), "APPENDIX", "medicalToSpouse");
    const double w = (read(spouse(), "S1", "line330") - read(current(), "S1", "line330")) / 2;
    valueBuff_ = std::max(w, -maxValue_);
    for (int i = 1; i <= 8; ++i) clearText(name(i));
    grid();
  }

  bool apply() override {
    if (!askApply("Do you want to apply current Medical Expenses (shown in the planner) to the tax returns?"))
      return false;
    split(currValue_, to1_, to2_);
    return true;
  }

 protected:
  void writeInput(double v) override {
    double mine = 0, theirs = 0;
    split(std::clamp(v, -maxValue_, maxValue_), mine, theirs);
    if (theirs > 0) {
      write(spouse(), "APPENDIX", "medicalToSpouse", theirs);
      write(current(), "APPENDIX", "medicalToSpouse", 0);
    } else {
      write(current(), "APPENDIX", "medicalToSpouse", mine);
      write(spouse(), "APPENDIX", "medicalToSpouse", 0);
    }
  }
  void showValue(double x) override {
    setMoney(name(7), maxValue_ - x);
    setMoney(name(8), x + maxValue_);
  }
  void writeApplied() override {
    write(current(), "APPENDIX", "medicalToSpouse", to1_);
    write(spouse(), "APPENDIX", "medicalToSpouse", to2_);
  }
  std::vector<int> appliedReturns() const override {
    std::vector<int> out;
    if (to1_ != opening1_) out.push_back(current());
    if (to2_ != opening2_) out.push_back(spouse());
    return out;
  }

 private:
  // The current return claims c = max - v of the pool: what each return hands
  // to the other so that it does.
  void split(double v, double& mine, double& theirs) const {
    const double c = maxValue_ - v;
    if (c > total1_) {
      theirs = c - total1_;
      mine = 0;
    } else {
      mine = total1_ - c;
      theirs = 0;
    }
  }

  double total1_ = 0, total2_ = 0;
  double to1_ = 0, to2_ = 0;
  double opening1_ = 0, opening2_ = 0;
};

// The menu's common checks of the two-return planners.
bool jointChecks(Engine& e, const char* message, const char* form) {
  if (!checkID(e)) return false;
  if (e.taxpayerNumber == 1) {
    e.MsgBox(message);
    return false;
  }
  showPlannerForm(e, form);
  return true;
}

}  // namespace

void showPlannerForm(Engine& e, const std::string& form) {
  e.currForm = form;
  e.currFormIndex = 0;
  e.currPageIndex = 1;
  switchFormOn(e, form);
}

void switchOnIn(Engine& e, int ret, const std::string& form) {
  const formlist& list = e.tp(ret).formList;
  const int item = list.find(form);
  if (item >= 0 && !list.getFormUsed(item)) e.tp(ret).addForm(form);
}

std::unique_ptr<Planner> openPension(Engine& e) {
  if (!jointChecks(e,
                   "To use Pension Splitter, you must use joint spousal returns.\nPlease first add your spouse's tax "
                   "return before running Pension Splitter.",
                   "T1032"))
    return nullptr;
  if (e.getNum("lineF", "T1032", 0, e.currTaxpayer) == 0) {
    e.MsgBox("You have no eligible pension income to split.\nPlease check line F on form T1032.");
    return nullptr;
  }
  auto p = std::make_unique<PensionPlanner>(e);
  p->genList();
  return p;
}

std::unique_ptr<Planner> openMedical(Engine& e) {
  if (!jointChecks(e,
                   "To use Medical Expenses Planner, you must use joint spousal returns.\nPlease first add your "
                   "spouse's tax return before running Medical Expenses Planner.",
                   "APPENDIX"))
    return nullptr;
  if (e.getFieldSumValue("total", "MEDICAL", e.currTaxpayer) + e.getFieldSumValue("total", "MEDICAL", 1 - e.currTaxpayer) ==
      0) {
    e.MsgBox("Total medical expenses on both tax returns are zero.\nPlease first enter your medical expenses before "
             "running Medical Expenses Planner.");
    showPlannerForm(e, "APPENDIX");
    return nullptr;
  }
  auto p = std::make_unique<MedicalPlanner>(e);
  p->genList();
  return p;
}

}  // namespace qbl::planner
