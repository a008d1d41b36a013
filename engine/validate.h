// Checks of an entered text before it is stored: the field type's rule, then
// the rule of the form copy shown; plus the small date and number helpers the
// forms and the review share.
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

namespace qbl {

class Engine;
class FieldData;
class FormData;

// The type rule, then the form rule of the copy shown, then the limit of a
// slip's share. Reads engine.validValue.
bool validate_call(Engine& e, FieldData& field);
// The type rule alone.
bool enterValid(Engine& e, FieldData& field);

bool textValid(Engine& e, std::string_view text, int subType);
bool moneyValid(Engine& e, std::string_view text, int subType, int sourceCount, bool spouseField);
bool numberValid(Engine& e, std::string_view text, int subType, int sourceCount, bool spouseField);
bool percentValid(Engine& e, std::string_view text, int subType, int sourceCount, bool spouseField);
bool SINValid(Engine& e, std::string_view text);
bool NISAPINValid(Engine& e, std::string_view text);
bool phoneNumberValid(Engine& e, std::string_view text);
bool yearValid(Engine& e, std::string_view text);
bool year2dValid(Engine& e, std::string_view text);
bool monthValid(Engine& e, std::string_view text);
bool dayValid(Engine& e, std::string_view text);
bool PartnerNumValid(Engine& e, std::string_view text);
bool PartnerNumDualValid(Engine& e, std::string_view text);
bool BusinessNumValid(Engine& e, std::string_view text);
bool TaxShelterNumValid(Engine& e, std::string_view text);
bool charValid(Engine& e, std::string_view text);
bool nameValid(Engine& e, std::string_view text);
bool spouseNameValid(Engine& e, std::string_view text);
bool streetValid(Engine& e, std::string_view text);
bool careOfLineValid(Engine& e, std::string_view text);
bool cityValid(Engine& e, std::string_view text);
bool postalCodeValid(Engine& e, std::string_view text);
bool USZipCode5Plus4Valid(Engine& e, std::string_view text);
bool InternationalPhoneValid(Engine& e, std::string_view text);
bool InternationalPostalCodeValid(Engine& e, std::string_view text);
bool emailValid(Engine& e, std::string_view text);

// A date entered as three fields of one copy. Without a year field the date
// falls in the tax year.
struct DateFields {
  const char* year;  // nullptr: the tax year
  const char* month;
  const char* day;
  bool birth = false;  // a date of birth: its year can't be after the tax year
};
// The form rule of dates: when `field` is a part of one of `dates`, the text
// entered (engine.validValue) is checked with the parts of that date already
// entered in the field's copy: a day past the end of its month ("February 2017
// has only 28 days."), a month or year that leaves an entered day past the end
// of the month, a year of birth after the tax year. Refuses with the message.
bool dateFieldsValid(Engine& e, const FieldData& field, std::span<const DateFields> dates);
// The same rule on a date as its copy holds it whole (a road from outside
// judges it once every part is in): the refusal and the part it names, the
// year of birth or the day; none when the date stands.
struct DateVerdict {
  std::string message;
  const char* part = nullptr;
};
DateVerdict dateRefusal(const FormData& copy, const DateFields& d);

// Luhn check digits: SIN (positions from the left) and PIN (from the right).
int mod10(std::string_view digits);
int mod10_1(std::string_view digits);
// Empty, or a plain decimal number that "%f" renders back to its own digits.
bool isNumeric(std::string_view text);
// The amount rule of money, number and percent texts: without its group
// separators (and a percent's "%"), the text is numeric. The editor refuses
// any other text; a return file's reader leaves such a value out.
bool amountTextValid(std::string_view text, std::string_view groupSep, bool percent);
// The most digits an amount's whole part may have: a double holds every cent
// of such an amount exactly, and no figure computed from it overflows.
inline constexpr int kMaxWholeDigits = 13;
// The digits of a plain decimal number's whole part, leading zeros aside.
int wholeDigits(std::string_view text);

// A field of a page the user types into (FieldData::userTyped): what a
// form-data file lists and imports, and what the outside-amount rule holds
// to the entry's sign rules.
bool isEntryField(const Engine& e, const FieldData& f);

// The editor's rules for a value from outside it (a return file, the CRA's
// tax data, last year's return) into an amount field: the type rule and a
// share's limit; the form rule of the copy shown is the editor's own. A field
// the program writes itself takes any sign, but only a number a field holds.
// The text as the rules read it ("." decimals, no grouping). "" when the
// editor would take it, or the field is no amount; else the editor's message.
// Shows no alert: the caller names every value left out in one.
std::string outsideAmountRefusal(const Engine& e, const FieldData& field, std::string_view text);

// Form "ID" of the current return holds a marital status, a date of birth and
// the province of residence; else highlights the gap and says so.
bool checkID(Engine& e);
// Commits the input being edited; YES when that raised no refusal.
bool validateField(Engine& e);
bool validateField1(Engine& e);

// Midnight local time of a date; isDate: the three form a real calendar date.
std::chrono::system_clock::time_point DateSerial(int year, int month, int day);
bool isDate(int year, int month, int day);
// Days from the start of the Common Era to a date (day 1 is 0001-01-01); a day
// past the end of its month counts on into the next month.
long dayNumber(int year, int month, int day);
// Days of the tax year (365 for 2017).
int daysInTaxYear();
// count times "&nbsp;"; empty for 0 or less.
std::string Space(int count);

}  // namespace qbl
