// The sheet of a tax planner over the main window: the chart, the slider (and
// the donation planner's claim slider when it has one), the read-only texts
// named after the planner's outlets, and the buttons the planner has. The
// sheet only forwards: every number comes from the planner.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QDialog>
#include <QHash>
#include <QString>

#include "planner/planner.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace qbl {

class Engine;
class PlannerChart;

class PlannerSheet : public QDialog {
  Q_OBJECT
 public:
  struct Hooks {
    // Evaluate and Best value changed the returns: redraw the form and the
    // summary chart. Close is told by QDialog::finished, whose receiver redraws.
    std::function<void()> evaluated;
    // Help: the page of the help folder.
    std::function<void(const QString& page)> help;
  };
  PlannerSheet(Engine& e, std::unique_ptr<planner::Planner> planner, Hooks hooks, QWidget* parent);
  ~PlannerSheet() override;

  planner::Planner& planner() { return *planner_; }
  PlannerChart* chart() const { return chart_; }
  QSlider* slider() const { return slider_; }
  // The donation planner's claim level; none for the others.
  QSlider* claimSlider() const { return claimSlider_; }
  QProgressBar* progressBar() const { return progress_; }
  QPushButton* cancelButton() const { return cancel_; }
  // "evaluate", "best", "apply", "help", "close"; none when the planner has no such button.
  QPushButton* button(const QString& name) const;
  // The text of an outlet ("pensionText7"), none when the planner has no such text.
  QLineEdit* text(const QString& outlet) const;
  bool searching() const { return searching_; }

  // Close: the planner ends (an applied value stays) and the sheet with it.
  // During a search the search stops first.
  void finish();

 signals:
  void searchStarted();
  void searchFinished();

 protected:
  // Escape and closing the window are Close.
  void reject() override;

 private:
  void build();
  void showTexts();
  void syncSliders();
  void evaluate();
  void bestValue();
  void apply();
  void setBusy(bool busy);

  Engine& e_;
  std::unique_ptr<planner::Planner> planner_;
  Hooks hooks_;
  PlannerChart* chart_ = nullptr;
  QSlider* slider_ = nullptr;
  QSlider* claimSlider_ = nullptr;
  QWidget* track_ = nullptr;  // the split slider's row
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* evaluate_ = nullptr;
  QPushButton* best_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* close_ = nullptr;
  QHash<QString, QLineEdit*> edits_;
  std::atomic<bool> cancelRequested_{false};
  bool searching_ = false;
  bool closeAfterSearch_ = false;
  bool finished_ = false;
};

}  // namespace qbl
