#include "ui/voucherdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/platform.h"

namespace qbl {

namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr const char* kItemLabels[print::kVoucherItemCount] = {
    "First name", "Last name", "Address", "PO box", "City", "Province", "Postal code", "SIN", "Amount",
};

}  // namespace

VoucherDialog::VoucherDialog(Platform& platform, QWidget* parent, std::function<void()> saved)
    : QDialog(parent), platform_(platform), saved_(std::move(saved)) {
  setWindowTitle(QStringLiteral("T7DR(A) Setup"));
  setModal(true);
  setup_.loadValues(platform_);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Left (pt)")), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Top (pt)")), 0, 2);
  for (int k = 0; k < print::kVoucherItemCount; ++k) {
    grid->addWidget(new QLabel(QString::fromLatin1(kItemLabels[k])), k + 1, 0);
    for (int side = 0; side < 2; ++side) {
      const int i = 2 * k + side;
      auto* edit = new QLineEdit;
      edit->setObjectName(q(print::voucherValueKey(i)));
      edit->setMaximumWidth(80);
      grid->addWidget(edit, k + 1, side + 1);
      entries_[static_cast<std::size_t>(i)] = edit;
    }
  }

  ok_ = new QPushButton(QStringLiteral("OK"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  connect(ok_, &QPushButton::clicked, this, &VoucherDialog::okClicked);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setValues();
}

void VoucherDialog::setValues() {
  for (int i = 0; i < print::kVoucherValueCount; ++i) entry(i)->setText(q(setup_.value(i)));
}

void VoucherDialog::okClicked() {
  for (int i = 0; i < print::kVoucherValueCount; ++i) setup_.takeEntry(i, entry(i)->text().toStdString());
  setup_.saveValues(platform_);
  if (saved_) saved_();
  accept();
}

QString voucherPlacementScript(const print::VoucherSetup& setup) {
  // The values are whole numbers checked on load and on entry.
  QString s = QStringLiteral("(function(){");
  for (int k = 0; k < print::kVoucherItemCount; ++k) {
    const auto& item = print::voucherItems()[static_cast<std::size_t>(k)];
    s += QStringLiteral("var d=document.getElementById('pos_%1');if(d){d.style.left='%2pt';d.style.top='%3pt';}")
             .arg(q(item.name), q(setup.value(2 * k)), q(setup.value(2 * k + 1)));
  }
  return s + QStringLiteral("})();");
}

}  // namespace qbl
