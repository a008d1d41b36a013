/*
 * Builds and runs the modal window of a tax planner: it turns slider moves and button presses into
 * planner calls, then copies the planner's texts and drawing back to the screen. The constructor
 * takes ownership of the planner, builds the widgets it asks for and fills the texts; after that
 * each handler changes the planner first and refreshes second. The search for the best value runs
 * inside its own button handler and lets events in between tries, so searching_, cancelRequested_
 * and closeAfterSearch_ keep other actions away until it has returned. Close, Escape and a close
 * asked for during a search all meet in finish, which ends the planner once.
 */
#include "ui/plannersheet.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "editor/navigation.h"
#include "files/returnfile.h"
#include "engine/engine.h"
#include "ui/plannerchart.h"

namespace qbl {

using planner::Planner;
using planner::PlannerKind;
using planner::SliderRange;

namespace {

// Holds the split slider where the planner places it along its row: the
// donation planner narrows it with the claim level; the others fill the row.
class SliderTrack : public QWidget {
 public:
  // The slider becomes a child of the track and gets its geometry from place, not from a layout.
  // The planner is held by reference, so it must outlive every call of place.
  SliderTrack(QSlider* slider, const Planner& p, QWidget* parent) : QWidget(parent), slider_(slider), p_(p) {
    slider_->setParent(this);
    setMinimumHeight(slider_->sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {400, slider_->sizeHint().height()}; }
  void place() {
    const planner::SliderFrame f = p_.splitSliderFrame(0, width());
    // Both edges are rounded, not the width, so each lands within half a pixel of its place: left
    // 10.4 and width 100.4 give edges 10 and 111, a slider 101 wide. A frame that rounds to
    // nothing still gets one pixel.
    const int left = static_cast<int>(std::lround(f.left));
    const int right = static_cast<int>(std::lround(f.left + f.width));
    slider_->setGeometry(left, 0, std::max(1, right - left), height());
  }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }

 private:
  QSlider* slider_;
  const Planner& p_;
};

// One row of texts: a caption and up to three outlets (family, the current
// return, the other return when the planner has columns).
struct TextRow {
  const char* caption;
  const char* outlets[3];
};

struct SheetLayout {
  PlannerKind kind;
  bool columns;  // family / current return / other return
  TextRow rows[6];  // unused rows have no caption
};

// clang-format off
const SheetLayout kLayouts[] = {
    {PlannerKind::RRSP, false, {
        {"RRSP contribution", {"RRSPText5"}},
        {"Balance (refund negative)", {"RRSPText6"}},
        {"Saving against no contribution", {"RRSPText4"}},
        {"Marginal rate of saving", {"RRSPText1"}},
        {"Average rate of saving", {"RRSPText2"}},
        {"Over-contribution", {"RRSPText3"}}}},
    {PlannerKind::Pension, true, {
        {"Pension split to the spouse", {"", "pensionText7", ""}},
        {"Balance on the chart", {"pensionText1", "pensionText2", "pensionText3"}},
        {"Balance evaluated", {"pensionText4", "pensionText5", "pensionText6"}}}},
    {PlannerKind::Medical, true, {
        {"Medical expenses claimed", {"", "medicalText7", "medicalText8"}},
        {"Balance on the chart", {"medicalText1", "medicalText2", "medicalText3"}},
        {"Balance evaluated", {"medicalText4", "medicalText5", "medicalText6"}}}},
    {PlannerKind::Donation, true, {
        {"Donations claimed", {"", "donationText7", "donationText8"}},
        {"Balance on the chart", {"donationText1", "donationText2", "donationText3"}},
        {"Balance evaluated", {"donationText4", "donationText5", "donationText6"}}}},
};
// clang-format on

const SheetLayout& layoutOf(PlannerKind kind) {
  // A kind without a layout of its own gets the first one. No text is lost by that, as build adds
  // a row for each text the layout did not place.
  for (const SheetLayout& l : kLayouts)
    if (l.kind == kind) return l;
  return kLayouts[0];
}

QString q(const std::string& s) { return QString::fromStdString(s); }

// A slider over a planner's steps: one key step a slider step, one page a grid step.
void bind(QSlider* s, const SliderRange& r) {
  // Setting a range can move the value and emit valueChanged, which would send a half-set slider
  // back to the planner. The range goes first because a slider clamps its value to the range it
  // has at that moment.
  const QSignalBlocker quiet(s);
  s->setRange(static_cast<int>(r.min), static_cast<int>(r.max));
  s->setSingleStep(1);
  // A range of 0 to 100 gives a page of 5; 0 to 10 would give 0 by integer division and is raised
  // to 1.
  s->setPageStep(static_cast<int>(std::max<std::int64_t>(1, (r.max - r.min) / 20)));
  s->setValue(static_cast<int>(r.value));
}

}  // namespace

PlannerSheet::PlannerSheet(Engine& e, std::unique_ptr<Planner> planner, Hooks hooks, QWidget* parent)
    : QDialog(parent), e_(e), planner_(std::move(planner)), hooks_(std::move(hooks)) {
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QString::fromUtf8(planner_->title()));
  setObjectName(QStringLiteral("plannerSheet"));
  // The texts can be shown only after build, which creates the edits they go into.
  build();
  showTexts();
}

PlannerSheet::~PlannerSheet() {
  // A sheet destroyed while open (the program quitting) leaves no trace.
  if (planner_ && !planner_->closed()) planner_->abandon();
}

void PlannerSheet::build() {
  auto* outer = new QVBoxLayout(this);
  chart_ = new PlannerChart(this);
  chart_->setObjectName(QStringLiteral("plannerChart"));
  // The chart gets a plain pointer; the sheet keeps the ownership.
  chart_->setPlanner(planner_.get());
  outer->addWidget(chart_, 1);

  if (planner_->hasClaimSlider()) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Claim"), this));
    claimSlider_ = new QSlider(Qt::Horizontal, this);
    claimSlider_->setObjectName(QStringLiteral("claimSlider"));
    bind(claimSlider_, planner_->claimSlider());
    row->addWidget(claimSlider_, 1);
    outer->addLayout(row);
    connect(claimSlider_, &QSlider::valueChanged, this, [this](int v) {
      planner_->setClaimSlider(v);
      // The split slider takes its new range and place.
      syncSliders();
      showTexts();
      chart_->update();
    });
  }
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("slider"));
  bind(slider_, planner_->slider());
  auto* splitRow = new QHBoxLayout;
  if (claimSlider_) splitRow->addWidget(new QLabel(QStringLiteral("Split"), this));
  track_ = new SliderTrack(slider_, *planner_, this);
  splitRow->addWidget(track_, 1);
  outer->addLayout(splitRow);
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    planner_->setSlider(v);
    showTexts();
    chart_->update();
  });

  // The texts, as the planner names them; any the layout does not place go below.
  const SheetLayout& layout = layoutOf(planner_->kind());
  auto* grid = new QGridLayout;
  int row = 0;
  const int current = e_.currTaxpayer;
  if (layout.columns) {
    // The returns as the return pop-up names them.
    const QString heads[3] = {QStringLiteral("Family"), q(files::returnTitle(e_, current)),
                              e_.taxpayerNumber > 1 ? q(files::returnTitle(e_, 1 - current)) : QString()};
    for (int c = 0; c < 3; ++c) {
      auto* head = new QLabel(heads[c], this);
      head->setObjectName(QStringLiteral("columnHead%1").arg(c + 1));
      grid->addWidget(head, row, c + 1);
    }
    ++row;
  }
  // The layout may name outlets this planner does not supply; their cells stay empty.
  auto has = [this](const char* name) {
    for (const planner::PlannerText& t : planner_->texts())
      if (t.name == name) return true;
    return false;
  };
  auto makeEdit = [this](const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    edits_.insert(name, edit);
    return edit;
  };
  // Column 0 holds the captions, so outlet c goes to column c + 1. The row number moves on only
  // when an edit was placed: a row without any leaves neither a caption nor a gap.
  for (const TextRow& r : layout.rows) {
    if (!r.caption) continue;
    bool any = false;
    for (int c = 0; c < 3; ++c) {
      const char* name = r.outlets[c];
      if (!name || !*name || !has(name)) continue;
      grid->addWidget(makeEdit(QString::fromLatin1(name)), row, c + 1);
      any = true;
    }
    if (!any) continue;
    grid->addWidget(new QLabel(QString::fromLatin1(r.caption), this), row, 0);
    ++row;
  }
  // edits_ also records what is already placed. A leftover text gets its own name as caption, and
  // a name met twice gets one row.
  for (const planner::PlannerText& t : planner_->texts()) {
    const QString name = q(t.name);
    if (edits_.contains(name)) continue;
    grid->addWidget(new QLabel(name, this), row, 0);
    grid->addWidget(makeEdit(name), row, 1);
    ++row;
  }
  outer->addLayout(grid);

  auto* busy = new QHBoxLayout;
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("searchProgress"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  // In a dialog an auto-default button can be pressed by Enter; these are pressed only on purpose.
  cancel_->setAutoDefault(false);
  busy->addWidget(progress_, 1);
  busy->addWidget(cancel_);
  progress_->hide();
  cancel_->hide();
  outer->addLayout(busy);
  // The click only raises the flag. The search sees it through control.cancel and ends by itself.
  connect(cancel_, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });

  auto* buttons = new QHBoxLayout;
  auto makeButton = [this, buttons](const QString& title, const QString& name) {
    auto* b = new QPushButton(title, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  evaluate_ = makeButton(QStringLiteral("Evaluate"), QStringLiteral("evaluate"));
  connect(evaluate_, &QPushButton::clicked, this, &PlannerSheet::evaluate);
  if (planner_->hasBest()) {
    best_ = makeButton(QStringLiteral("Best Value"), QStringLiteral("best"));
    connect(best_, &QPushButton::clicked, this, &PlannerSheet::bestValue);
  }
  if (planner_->hasApply()) {
    apply_ = makeButton(QStringLiteral("Apply"), QStringLiteral("apply"));
    connect(apply_, &QPushButton::clicked, this, &PlannerSheet::apply);
  }
  buttons->addStretch(1);
  help_ = makeButton(QStringLiteral("Help"), QStringLiteral("help"));
  connect(help_, &QPushButton::clicked, this, [this] {
    if (hooks_.help) hooks_.help(QString::fromLatin1(planner_->helpPage()));
  });
  close_ = makeButton(QStringLiteral("Close"), QStringLiteral("close"));
  connect(close_, &QPushButton::clicked, this, &PlannerSheet::finish);
  outer->addLayout(buttons);
  // The keys go to the slider.
  slider_->setFocus();
}

QPushButton* PlannerSheet::button(const QString& name) const {
  // Buttons the planner does not have are null here and are skipped.
  for (QPushButton* b : {evaluate_, best_, apply_, help_, close_})
    if (b && b->objectName() == name) return b;
  return nullptr;
}

QLineEdit* PlannerSheet::text(const QString& outlet) const { return edits_.value(outlet); }

void PlannerSheet::showTexts() {
  for (const planner::PlannerText& t : planner_->texts()) {
    QLineEdit* edit = edits_.value(q(t.name));
    if (!edit) continue;
    edit->setText(q(t.text));
    QPalette pal = edit->palette();
    // The colour is set both ways, so a text that was red goes back to the sheet's own colour when
    // the planner no longer marks it.
    pal.setColor(QPalette::Text, t.red ? QColor(Qt::red) : palette().color(QPalette::Text));
    edit->setPalette(pal);
  }
}

void PlannerSheet::syncSliders() {
  // Without their signals: the planner already stands where they are put.
  bind(slider_, planner_->slider());
  if (claimSlider_) bind(claimSlider_, planner_->claimSlider());
  // build puts nothing but a SliderTrack in track_, so the cast holds. The call is needed because
  // a new frame inside an unchanged row brings no resize event.
  static_cast<SliderTrack*>(track_)->place();
}

void PlannerSheet::evaluate() {
  if (searching_) return;
  planner_->evaluate();
  if (hooks_.evaluated) hooks_.evaluated();
  showTexts();
  chart_->update();
}

void PlannerSheet::setBusy(bool busy) {
  searching_ = busy;
  // Cancel is not in the list: it must stay usable while all else is disabled. Buttons and sliders
  // this planner lacks are null.
  for (QWidget* w : std::initializer_list<QWidget*>{evaluate_, best_, apply_, help_, close_, slider_, claimSlider_})
    if (w) w->setEnabled(!busy);
  progress_->setVisible(busy);
  cancel_->setVisible(busy);
}

void PlannerSheet::bestValue() {
  if (searching_ || !planner_->hasBest()) return;
  planner::SearchControl control;
  if (const char* question = planner_->bestQuestion()) {
    // Any answer but 1 leaves before the sheet or the planner has changed.
    if (e_.getMsgBox(question) != 1) return;
    control.confirmed = true;
  }
  // A cancel left from an earlier search would otherwise stop this one at its start.
  cancelRequested_ = false;
  // A planner with no estimate shows a busy bar.
  progress_->setRange(0, std::max(0, planner_->bestStepsPlanned()));
  progress_->setValue(0);
  setBusy(true);
  cancel_->setFocus();
  emit searchStarted();

  // The search runs here; the sheet stays live between tries so Cancel can be
  // pressed. The main window is blocked by the sheet meanwhile, so nothing
  // else reaches the returns.
  QElapsedTimer sinceEvents;
  // The control points at a member and its callback refers to a local timer; both outlive the call
  // of best that uses them.
  control.cancel = &cancelRequested_;
  control.progress = [this, &sinceEvents](int tries) {
    // The estimate can be too low: at a maximum of 20, try 21 raises it to 42, so the bar never
    // stands full while tries go on. A busy bar has maximum 0 and becomes a counting one at the
    // first try above 0.
    if (tries > progress_->maximum()) progress_->setMaximum(tries + 21);
    progress_->setValue(tries);
    // At the first try, then every few hundredths of a second.
    if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 40) {
      QCoreApplication::processEvents();
      // The timer starts again after the events are handled, so a slow repaint does not use up the
      // next interval.
      sinceEvents.start();
    }
  };
  std::optional<planner::BestValue> found;
  std::string error;
  bool failed = false;
  // Nothing thrown may pass this point: the sheet would stay disabled with searching_ set, and the
  // exception would travel into Qt's event handling.
  try {
    found = planner_->best(control);
  } catch (const std::exception& ex) {
    failed = true;
    error = ex.what();
  } catch (...) {
    failed = true;
  }
  setBusy(false);
  // finished_ is set before the hook and the message, so a Close arriving meanwhile does nothing.
  // That also bars finish, which is why this branch ends the dialog with done itself.
  if (failed) {
    // Both returns as they were when the planner opened.
    finished_ = true;
    planner_->abandon();
    // The window shows them put back before the message says so.
    if (hooks_.evaluated) hooks_.evaluated();
    emit searchFinished();
    e_.MsgBox("The search for the best value stopped on an error" + (error.empty() ? std::string(".") : ": " + error) +
              "\nThe tax returns are as they were before the planner opened.");
    done(1);
    return;
  }
  // The search moves the planner's values, so the sliders follow it here rather than the other way
  // round.
  syncSliders();
  showTexts();
  chart_->update();
  // Found: the returns hold the value evaluated; cancelled: what they held before.
  if (hooks_.evaluated) hooks_.evaluated();
  slider_->setFocus();
  emit searchFinished();
  // A Close asked for during the search waited for this point, where best has returned and the
  // planner can be ended.
  if (closeAfterSearch_) finish();
}

void PlannerSheet::apply() {
  if (searching_ || !planner_->hasApply()) return;
  planner_->apply();
  showTexts();
}

// May be called repeatedly; the planner is closed once. During a search best is still running
// further up the call stack, so only the wish is noted and bestValue calls again at its end. The
// planner closes before done, so receivers of the finished signal find it ended.
void PlannerSheet::finish() {
  if (finished_) return;
  if (searching_) {
    cancelRequested_ = true;
    closeAfterSearch_ = true;
    return;
  }
  finished_ = true;
  planner_->close();
  done(1);
}

// The base version is not called: it would hide the dialog at once, even with a search still
// running.
void PlannerSheet::reject() { finish(); }

}  // namespace qbl
