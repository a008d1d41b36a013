// The tax planners: what-if sheets over the two live returns. A planner
// charts the balance at 21 values of one input, reads values off the curves
// at a slider, writes a chosen value into the returns (Evaluate), searches
// the value with the lowest family balance (Best value) and keeps a value
// when applied. Closing without Apply, cancelling or an error puts both
// returns back exactly as they were when the planner opened.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "planner/chartdraw.h"
#include "planner/chartgrid.h"
#include "planner/returnsguard.h"

namespace qbl {
class Engine;
class WholeChange;
}

namespace qbl::planner {

enum class PlannerKind { RRSP, Pension, Medical, Donation };

// "rrsp", "pension", "medical", "donation".
std::optional<PlannerKind> plannerKindOf(std::string_view name);

// One read-only text of the sheet, named as its outlet.
struct PlannerText {
  std::string name;
  std::string text;
  bool red = false;
};

// A search's progress and the Cancel button.
struct SearchControl {
  std::function<void(int tries)> progress;
  const std::atomic<bool>* cancel = nullptr;
  // The caller already asked bestQuestion() and was answered Yes (a window
  // asks on its own thread before the search leaves it).
  bool confirmed = false;
  bool cancelled() const { return cancel && cancel->load(); }
};

struct BestValue {
  double input = 0;
  double family = 0;
  int tries = 0;
  double claim = 0;  // the donation planner's claim level
};

// Where a slider stands in the sheet, along its row.
struct SliderFrame {
  double left = 0;
  double width = 0;
};

class Planner {
 public:
  // The menu's checks (the form "ID" test, joint returns, amounts to plan)
  // with their alerts and questions, then the chart. Null when a check
  // stopped it. The caller commits the field being edited first.
  static std::unique_ptr<Planner> open(Engine& e, PlannerKind kind);
  virtual ~Planner();
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  PlannerKind kind() const { return kind_; }
  // The form the sheet shows behind it ("S7", "T1032", "APPENDIX", "DONATION").
  virtual const char* formShown() const = 0;
  // The help page of the sheet ("RRSP.htm" ...).
  virtual const char* helpPage() const = 0;
  // The sheet's title.
  virtual const char* title() const = 0;

  const std::vector<ChartPoint>& points() const { return points_; }
  const SliderRange& slider() const { return slider_; }
  double maxValue() const { return maxValue_; }
  double currValue() const { return currValue_; }

  // The slider moved to v (kept within its range); the texts follow.
  virtual void setSlider(std::int64_t v);
  // Writes the value at the slider into the returns; they keep it while the
  // sheet is open.
  virtual void evaluate() = 0;
  virtual bool hasBest() const { return false; }
  // Searches the lowest family balance and evaluates it. Null when cancelled
  // (the returns then hold what they held before the search).
  virtual std::optional<BestValue> best(const SearchControl& control);
  virtual bool hasApply() const { return false; }
  // Asks; on Yes the value at the slider is the one kept at Close.
  virtual bool apply();
  // Close: the returns as they were at opening, with the applied value if any.
  void close();
  // Escape, closing the window, quitting, an error: as at opening.
  void abandon();
  bool closed() const { return closed_; }

  // The texts of the sheet in outlet order.
  const std::vector<PlannerText>& texts() const { return texts_; }
  // The chart for a view of width w and height h.
  virtual ChartDrawing draw(double w, double h) const = 0;

  // The donation planner's second slider, the claim level (half the family's
  // claim); the first slider is then the split between the returns.
  virtual bool hasClaimSlider() const { return false; }
  const SliderRange& claimSlider() const { return claimSlider_; }
  // The claim slider moved to v (kept within its range); the split slider
  // takes its new range and the texts follow.
  virtual void setClaimSlider(std::int64_t) {}
  double claimValue() const { return claimValue_; }
  // Every evaluated point: the chart's 21, or for donations 21 claim levels
  // of 21 splits, level by level (point j of level i at 21 * i + j).
  virtual std::span<const ChartPoint> gridPoints() const { return points_; }
  // The donation planner's 21 claim levels (empty for the others).
  virtual std::span<const double> claimLevels() const { return {}; }
  // Asked (Yes/No) before Best value searches; null when nothing is asked.
  // best() asks it itself unless SearchControl::confirmed.
  virtual const char* bestQuestion() const { return nullptr; }
  // The progress a search plans to report (the progress bar's maximum); 0
  // when unknown.
  virtual int bestStepsPlanned() const { return 0; }
  // The split slider's frame for the present claim level, given its left edge
  // and width when the sheet first showed it (unchanged for the others).
  virtual SliderFrame splitSliderFrame(double left, double width) const { return {left, width}; }

 protected:
  Planner(Engine& e, PlannerKind kind);
  // Fills points_, maxValue_, valueBuff_ and the slider from the returns,
  // leaving them as they were.
  virtual void genList() = 0;
  // changeScroll's texts for the value at the slider.
  virtual void showAtSlider() = 0;
  // Writes the values Apply kept (called after the returns are put back).
  virtual void writeApplied() {}
  // The returns whose input fields Apply changes (the current one is stamped
  // as amended in any case).
  virtual std::vector<int> appliedReturns() const { return {}; }

  // A text of the sheet by name; created in the order first set.
  PlannerText& text(std::string_view name);
  void setMoney(std::string_view name, double v, bool red = false);
  void setRate(std::string_view name, double v);
  void clearText(std::string_view name);
  std::string money(double v) const;
  // Writes "%f" into a field of copy 0 of return ret, recomputing both returns.
  void write(int ret, std::string_view form, std::string_view field, double v);
  double read(int ret, std::string_view form, std::string_view field) const;
  double readSum(int ret, std::string_view form, std::string_view field) const;
  // The balance of return ret, what the charts plot.
  double balance(int ret) const { return read(ret, "T1", "line484_485"); }
  int current() const { return current_; }
  int spouse() const { return 1 - current_; }
  // Sets the slider from valueBuff_ (rounded, within range) and shows its values.
  void placeSlider();
  // Puts the returns back as at opening (keeping APPENDIX and DONATION on).
  void putBack();
  // The lowest-sum search around c of the interval [lo, hi] with step d,
  // each try written by `tryAt`; null when cancelled.
  std::optional<BestValue> searchBest(double lo, double hi, double c, double d,
                                      const std::function<double(double)>& tryAt, const SearchControl& control);
  bool askApply(std::string_view question);

  Engine& e_;
  PlannerKind kind_;
  int current_ = 0;
  std::unique_ptr<ReturnsSnapshot> snapshot_;
  // The planner's tries, put back and applied at close, are one change: the
  // limits on entered amounts hold once it ends, never against a try.
  std::unique_ptr<WholeChange> session_;
  std::vector<ChartPoint> points_;
  SliderRange slider_;
  double maxValue_ = 0;
  double valueBuff_ = 0;
  double currValue_ = 0;
  bool applied_ = false;
  std::string appliedDate_;
  bool closed_ = false;
  std::vector<PlannerText> texts_;
  SliderRange claimSlider_;
  double claimValue_ = 0;
};

}  // namespace qbl::planner
