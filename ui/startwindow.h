// The window shown until the main window exists: says which returns are loaded.
#pragma once

#include <QMainWindow>
#include <QString>

class QLabel;

namespace qbl {

class Engine;
class QtPlatform;

// "Returns loaded: taxpayer (N forms), spouse (N forms)".
QString loadedReturnsText(const Engine& engine);

class StartWindow : public QMainWindow {
 public:
  // Takes over the platform's status line and makes alerts modal to this window.
  StartWindow(const Engine& engine, QtPlatform& platform);
  ~StartWindow() override;

  const QLabel* returnsLabel() const { return label_; }

 private:
  QtPlatform& platform_;
  QLabel* label_;
};

}  // namespace qbl
