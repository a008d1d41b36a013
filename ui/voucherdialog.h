// File > T7DR(A) Setup: the print positions of the remittance voucher's nine
// items, eighteen entries in points, kept for the run and in the user defaults.
#pragma once

#include <array>
#include <functional>

#include <QDialog>
#include <QString>

#include "print/voucher.h"

class QLineEdit;
class QPushButton;

namespace qbl {

class Platform;

class VoucherDialog : public QDialog {
  Q_OBJECT
 public:
  // Loads the positions from the user defaults. `saved` runs after OK has
  // stored them (the main window shows the voucher again when it is shown).
  VoucherDialog(Platform& platform, QWidget* parent = nullptr, std::function<void()> saved = {});

  // The positions the editor and the print pages place the items at.
  const print::VoucherSetup& setup() const { return setup_; }

  // Fills the entries from the current positions; done before each opening.
  void setValues();

  // The entry of value i (0-17, in the order of the items, left then top).
  QLineEdit* entry(int i) const { return entries_.at(static_cast<std::size_t>(i)); }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  // Takes every entry that is a number, saves, and closes; an entry that is
  // not a number keeps its position without a word.
  void okClicked();

  Platform& platform_;
  std::function<void()> saved_;
  print::VoucherSetup setup_;
  std::array<QLineEdit*, print::kVoucherValueCount> entries_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// A script that moves the editor's voucher blocks ("pos_" + item) to the positions.
QString voucherPlacementScript(const print::VoucherSetup& setup);

}  // namespace qbl
