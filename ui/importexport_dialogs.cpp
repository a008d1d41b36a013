/*
 * Passes export straight to exportForm, while import only opens a panel and returns; the panel's
 * finished handler later loads the file and emits importFinished.
 */
#include "ui/importexport_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "engine/engine.h"
#include "editor/importexport.h"

namespace qbl {

// An empty homeDir becomes the user's home directory, where the import panel starts if no
// StartingDirectory is stored.
FormTransfer::FormTransfer(Engine& engine, QWidget* window, QString helpDir, QString homeDir)
    : QObject(window),
      engine_(engine),
      window_(window),
      helpDir_(std::move(helpDir)),
      homeDir_(homeDir.isEmpty() ? QDir::homePath() : std::move(homeDir)) {}

bool FormTransfer::exportShownForm() {
  // The save panel runs modally through the platform.
  return exportForm(engine_, helpDir_.toStdString(), homeDir_.toStdString());
}

void FormTransfer::importIntoShownForm(std::function<void()> imported) {
  if (panel_) return;  // already open
  const QString start =
      QString::fromStdString(engine_.platform().defaultText("StartingDirectory").value_or(homeDir_.toStdString()));
  auto* panel =
      new QFileDialog(window_, QStringLiteral("Import Form Data"), start, QStringLiteral("Form data (*.IO7 *.io7)"));
  // The panel deletes itself after closing, which nulls the QPointer panel_ and lets the next
  // import open.
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setFileMode(QFileDialog::ExistingFile);
  panel->setAcceptMode(QFileDialog::AcceptOpen);
  panel->setWindowModality(Qt::WindowModal);
  panel_ = panel;
  connect(panel, &QFileDialog::finished, this, [this, panel, imported = std::move(imported)](int code) {
    // Stays -1 unless a file was accepted; then it is whatever loadImportFile returns, and only 0
    // runs the callback.
    int result = -1;
    const QStringList chosen = panel->selectedFiles();
    if (code == QDialog::Accepted && !chosen.isEmpty()) {
      const QString path = chosen.first();
      // Stored before the load, so even a refused file sets the next starting folder.
      engine_.platform().setDefaultText("StartingDirectory", QFileInfo(path).absolutePath().toStdString());
      result = loadImportFile(engine_, path.toStdString());
      if (result == 0 && imported) imported();
    }
    emit importFinished(result);
  });
  panel->open();
}

}  // namespace qbl
