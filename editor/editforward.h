// The road of one field edit made on a form page: the page reports that an
// input lost the focus or a select changed, with the element's text; the
// entry is validated, stored, spread through the calculation graph, its side
// effects run, and on a filed return the change is noted for the amended
// return. A refused entry stays pending until that field is corrected.
// No GUI here: what the page must do next is asked through a listener.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace qbl {

class Engine;
class FieldData;

// What the page showing the copy must do after an event.
class EditForwardListener {
 public:
  virtual ~EditForwardListener() = default;
  // Redraw the values of the copy shown.
  virtual void restoreValue() {}
  // Put the focus back into the refused input 0.1 s from now, after the alert.
  virtual void refocusLater(const std::string& /*fieldName*/) {}
  // The summary chart takes its values.
  virtual void chartValues() {}
};

enum class EditKind { Input = 1, Select = 2 };

struct EditOutcome {
  enum Status {
    Ignored,  // no such field, or a refusal of another field is pending
    Queued,   // arrived while another edit runs; handled right after it
    Refused,
    Stored,
  };
  Status status = Ignored;
  std::string message;  // the refusal alert's text
  bool changed = false;  // the display text changed
};

class EditForward {
 public:
  explicit EditForward(Engine& engine);
  EditForward(const EditForward&) = delete;
  EditForward& operator=(const EditForward&) = delete;

  void setListener(EditForwardListener* listener) { listener_ = listener; }

  // --- the page's events, each with the element's text
  EditOutcome eventBlur(std::string_view name, std::string_view value);
  EditOutcome eventSelect(std::string_view name, std::string_view value);
  // The double-clicked field of the copy shown, or none.
  FieldData* processEvent1(std::string_view name) const;

  // One field edit on the copy shown (engine's currTaxpayer, currForm, currFormIndex).
  // An event that arrives while another is being handled (an alert runs its own
  // event loop) waits and is handled right after it.
  EditOutcome processEvent(std::string_view name, std::string_view value, EditKind kind);

  // --- refusal state
  // 1 normally; 0 while a refused entry is pending.
  int validation = 1;
  std::string savedForm;
  int savedFormIndex = 0;
  int savedTaxpayer = 0;
  std::string savedFieldName;
  std::string currValidField;  // the field refused last; empty after an accepted edit
  // While set, lost-focus events are ignored.
  bool stopResponse2Blur = false;

  bool pending() const { return validation == 0; }
  // Forgets a pending refusal: the page that held the field is gone.
  void clearPending();
  // An edit is being handled or waits to be.
  bool busy() const { return running_ || !queue_.empty(); }

 private:
  struct Queued {
    std::string name, value;
    EditKind kind;
  };
  // The store itself is the engine's (Engine::enterValue); the page keeps
  // its refusal state, the redraw and the chart.
  EditOutcome handle(std::string_view name, std::string_view value, EditKind kind);

  Engine& e_;
  EditForwardListener* listener_ = nullptr;
  bool running_ = false;
  std::deque<Queued> queue_;
};

}  // namespace qbl
