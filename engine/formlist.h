// A return's form list: the forms a user can work with, read from
// "config/form.lst", and which of them are switched on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class Taxpayer;

struct FormItem {
  std::string formName;
  std::string formType;   // "D", "N", "P", "C"
  std::string formMulti;  // "Y" or "N"
  std::string formTitle;  // "_" stands for a blank
  bool formUsed = false;
};

class formlist {
 public:
  static constexpr int kCapacity = 300;

  formlist() = default;
  // Reads the list from a text (CR LF lines; the first empty line ends it).
  void loadFromText(std::string_view text);
  // Reads "config/form.lst" below the data folder; a missing file gives an empty list.
  void loadFormList(const std::string& dataDir);

  int iFormcount() const { return static_cast<int>(items_.size()); }
  const std::string& getForm(int i) const { return items_[static_cast<std::size_t>(i)].formName; }
  const std::string& getFormType(int i) const { return items_[static_cast<std::size_t>(i)].formType; }
  const std::string& getMulti(int i) const { return items_[static_cast<std::size_t>(i)].formMulti; }
  const std::string& getFormTitle(int i) const { return items_[static_cast<std::size_t>(i)].formTitle; }
  bool getFormUsed(int i) const { return items_[static_cast<std::size_t>(i)].formUsed; }
  const FormItem& item(int i) const { return items_[static_cast<std::size_t>(i)]; }
  // Position of the first item with that name, or -1.
  int find(std::string_view name) const;
  // Builds a lazily built form's inner fields, leaving it switched as it is.
  void build(int i);
  // Switches a form on (building a lazily built form first) or off.
  void setFormUsed(int i, bool used);
  // The form to show after `name` has been deleted.
  std::string forwardOne(std::string_view name) const;

  Taxpayer* parent = nullptr;

 private:
  std::vector<FormItem> items_;
};

}  // namespace qbl
