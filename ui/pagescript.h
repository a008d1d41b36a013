// What the editor says to a form page: script calls whose arguments are JSON,
// and the values of the copy shown with each input's access and cues.
#pragma once

#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qbl {

class Engine;
class FieldData;

// `fn(arg1, arg2, …)` with every argument written as JSON, called only when
// the page defines the function. The result is a boolean: whether it was called.
QString pageCall(const QString& fn, const QJsonArray& args = {});

// How an input of the copy shown is offered to the user.
struct FieldAccess {
  bool readOnly = false;
  QString classes;  // "spouse" (green), "help" or "related" (cursor)
  QString title;    // the tooltip
};
FieldAccess fieldAccess(const Engine& e, const FieldData& field);

// The argument of the page's applyValues: the display texts of the copy
// shown for the page's inputs and selects that name one of its fields;
// names without a field are left out (the page leaves those elements alone).
QJsonObject pageValues(const Engine& e, const QStringList& inputs, const QStringList& selects);

// A script that reports the page's state: {body: bool, inputs: [names], selects: [names]}.
QString pageSurveyScript();

}  // namespace qbl
