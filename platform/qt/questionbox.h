// A modal message that only a deliberate answer closes: a click on a button,
// or Enter or Escape on the buttons the box marks. Its buttons carry no
// mnemonics, and keys typed ahead into it or into a window it blocks
// (letters, digits, Space) press nothing: the box shows them as not entered.
#pragma once

#include <QString>

class QMessageBox;

namespace qbl {

// Runs `box` modally. Answers the text typed into it while it was open,
// which no field received ("" when nothing was typed).
QString execAnswered(QMessageBox& box);

// The line that tells the user what was typed and not entered.
QString notEnteredLine(const QString& typed);

}  // namespace qbl
