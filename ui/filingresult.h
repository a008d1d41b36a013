// The main window's side of the filing send road: the result page opens in
// the help window, a confirmation saves the return as File > Save does, and
// the request copies go to the user's data folder.
#pragma once

namespace qbl {

class Engine;
class MainWindow;
namespace efile {
class FilingSender;
}

// The window's sender, made on first use and kept for the window's life.
// The e-filing actions of the window send through it (efile::connectSender).
efile::FilingSender& filingSender(MainWindow& window, Engine& engine);

}  // namespace qbl
