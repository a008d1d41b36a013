// The RRSP planner: the current return's balance against the contribution
// claimed on Schedule 7, with the deduction limit marked.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/validate.h"
#include "planner/planner.h"
#include "planner/plannerkinds.h"

namespace qbl::planner {
namespace {

class RRSPPlanner final : public Planner {
 public:
  explicit RRSPPlanner(Engine& e) : Planner(e, PlannerKind::RRSP) {}

  const char* formShown() const override { return "S7"; }
  const char* helpPage() const override { return "RRSP.htm"; }
  const char* title() const override { return "RRSP Planner"; }

  void genList() override {
    const int r = current();
    e_.info("Generating RRSP Chart...");
    maxValue_ = std::max(0.0, read(r, "T1", "line260") + read(r, "T1", "line208") + read(r, "S7", "line246") +
                                  read(r, "S7", "line262"));
    maxValue_ = std::max(maxValue_, read(r, "S7", "line5"));
    const double line2 = lineValue2_ = read(r, "S7", "line2");
    const double line3 = read(r, "S7", "line3");
    if (!e_.getDisp("RRSPLimit", "S7", 0, r).empty()) {
      limit_ = read(r, "S7", "line13") - read(r, "S7", "line1") + read(r, "S7", "line246") +
               read(r, "S7", "line262") + read(r, "S7", "line240");
      limit_ = std::clamp(limit_, 0.0, maxValue_);
    } else {
      limit_ = maxValue_;
    }
    valueBuff_ = line2 + line3;
    for (int i = 1; i <= 6; ++i) clearText("RRSPText" + std::to_string(i));
    if (line2 != 0) write(r, "S7", "line2", 0);
    points_.assign(kPoints, {});
    for (int i = 0; i < kPoints; ++i) {
      const double input = i * maxValue_ / 20;
      write(r, "S7", "line3", input);
      points_[static_cast<std::size_t>(i)].input = input;
      points_[static_cast<std::size_t>(i)].family = balance(r);
    }
    slider_.rate = scrollRateFor(maxValue_, true);
    slider_.min = 0;
    slider_.max = roundAway(maxValue_ / static_cast<double>(slider_.rate));
    putBack();
    placeSlider();
    e_.info("");
  }

  void showAtSlider() override {
    setMoney("RRSPText5", currValue_);
    const AtInput at = valuesAt(points_, currValue_, maxValue_ / 20);
    if (!at.shown) return;
    setMoney("RRSPText6", at.family);
    setMoney("RRSPText4", at.first - at.family);
    setRate("RRSPText1", at.marginal);
    setRate("RRSPText2", currValue_ > 0 ? (at.first - at.family) / currValue_ : at.marginal);
    const double over = std::max(0.0, currValue_ - limit_);
    setMoney("RRSPText3", over, over > 2000);
  }

  void evaluate() override {
    const int r = current();
    const double line2 = lineValue2_;
    if (currValue_ > line2) {
      write(r, "S7", "line2", line2);
      write(r, "S7", "line3", currValue_ - line2);
    } else {
      write(r, "S7", "line2", currValue_);
      write(r, "S7", "line3", 0);
    }
    const std::string& over = text("RRSPText3").text;
    if (!over.empty() && over != "0.00")
      e_.MsgBox("You will have RRSP over contribution if current RRSP contribution is claimed.");
  }

  ChartDrawing draw(double w, double h) const override {
    ChartDrawing d;
    d.fills.push_back({0, 0, w, h, Ink::White});
    Scales s;
    s.xbase = truncate(0.05 * w);
    s.ybase = truncate(0.45 * h);
    s.xrate = maxValue_ > 0 ? 0.9 * w / maxValue_ : 0;
    s.yrate = maxValue_ > 0 ? (0.8 * h / 2) / (maxValue_ / 2) : 0;
    const auto xb = static_cast<double>(s.xbase), yb = static_cast<double>(s.ybase);
    d.strokes.push_back({xb, 0.05 * h, xb, 0.9 * h, Ink::Black, 0});
    d.strokes.push_back({0.05 * w, yb, 0.95 * w, yb, Ink::Black, 0});
    for (std::size_t i = 1; i < points_.size(); ++i) {
      const ChartPoint& a = points_[i - 1];
      const ChartPoint& b = points_[i];
      d.strokes.push_back({static_cast<double>(s.x(a.input)), static_cast<double>(s.y(a.family)),
                           static_cast<double>(s.x(b.input)), static_cast<double>(s.y(b.family)), Ink::Red, 0});
      d.strokes.push_back({static_cast<double>(s.x(b.input)), yb, static_cast<double>(s.x(b.input)),
                           static_cast<double>(s.y(b.family)), Ink::Cyan, 0});
    }
    d.rings.push_back({0.66 * w, 0.95 * h, 4, Ink::Red, 4});
    const auto xv = static_cast<double>(s.x(valueBuff_));
    d.strokes.push_back({xb, yb, xv, yb, Ink::Blue, 5});
    d.strokes.push_back({xv, yb, xv, static_cast<double>(s.y(yValue(points_, valueBuff_))), Ink::Blue, 0});
    if (limit_ != maxValue_) d.rings.push_back({static_cast<double>(s.x(limit_)), yb, 4, Ink::Red, 4});
    return d;
  }

 private:
  double limit_ = 0;
  double lineValue2_ = 0;  // S7 line 2 at opening: Evaluate splits the contribution on it
};

}  // namespace

std::unique_ptr<Planner> openRRSP(Engine& e) {
  if (!checkID(e)) return nullptr;
  const int r = e.currTaxpayer;
  if (e.getNum("line150", "T1", 0, r) == 0) {
    e.MsgBox("Total income (line 150 on form T1) is zero.\nPlease first enter your income before running RRSP "
             "planner.");
    return nullptr;
  }
  if (e.getDisp("RRSPLimit", "S7", 0, r).empty() &&
      e.getMsgBox("RRSP planner will not check your RRSP over contribution since you have not entered RRSP "
                  "deduction limit on form S7.") != 1)
    return nullptr;
  auto p = std::make_unique<RRSPPlanner>(e);
  p->genList();
  return p;
}

}  // namespace qbl::planner
