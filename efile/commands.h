// The main window's CRA service commands: for the T1 return, T1135, T1013,
// PAD and ReFILE, one sends by web service, one creates the EFILE file and
// one shows the CRA's stored reply. Each makes its checks here and then hands
// its method code to the e-filing actions. Also the pieces around them that
// need no window: the PAD data check, the ReFILE prompts and their Agree, the
// program telephone list and the change list as text.
//
// There is no operating-system version rule: it only ever refused old macOS
// releases, and no Linux release has such a version.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "efile/reply.h"

namespace qbl {
class Engine;
namespace efile {

class EfileActions;

inline constexpr const char* kT1013NotUsed = "Form T1013 is not used.";
inline constexpr const char* kT1135NotUsed = "Form T1135 is not used in the tax return.";
inline constexpr const char* kNotReady =
    "This feature is not ready.\n\nPlease use menu Help->Check for Updates to check if a new software release is "
    "available.";
inline constexpr const char* kReturnSentAgain =
    "Current tax return has been sent to CRA already. Do you want to send it again?\n\n(To Efile an amended tax "
    "return by using CRA ReFILE service, please use menu Tax Return->Efile Options->ReFILE Amended Return to CRA.)";
inline constexpr const char* kT1135SentAgain =
    "Form T1135 in current tax return has been sent to CRA already. Do you want to send it again?";
inline constexpr const char* kT1013SentAgain =
    "Form T1013 in current tax return has been sent to CRA already. Do you want to send it again?";
inline constexpr const char* kPADSentAgain =
    "The PAD information for current tax return has been sent to CRA already. Do you want to send it again?";
inline constexpr const char* kReFileNotReady =
    "This tax return is not ready for ReFILE.\n\nPlease use menu File->Save for ReFILE to start an amended tax "
    "return.";
inline constexpr const char* kOnlineMailTitle = "CRA Online Mail Registration";
inline constexpr const char* kOnlineMailText = "Ready to file? Only one more step. Sign up for online mail today.";
inline constexpr const char* kOnlineMailYes = "Yes, sign me up! It only takes 1 minutes.";
inline constexpr const char* kOnlineMailNo = "No, I'm not ready to go paperless. Continue to EFILE.";
inline constexpr const char* kTickBoth =
    "Please tick the two checkboxes under terms and conditions to confirm those terms and conditions are met.";
inline constexpr const char* kUploadInfo = "The NETFILE program will be open for transmissions until January 20, 2017.";
inline constexpr const char* kTermsPage = "wservice/terms.htm";
inline constexpr const char* kPromptsPage = "refile/prompts.htm";
inline constexpr const char* kVoucherFile = "t7dr-a-fill-17e.pdf";

enum class CraDocument { Return, T1135, T1013, PAD, ReFile };
enum class CraAction { Send, Create, Result };

// One menu command.
struct CraCommand {
  CraDocument document;
  CraAction action;
  std::string_view title;  // the menu item's title
};
// The fifteen commands, in menu order: per document send, create, result.
std::span<const CraCommand> craCommands();
// The method code a send or create command hands on (2, 1, 12, ...); 0 for a result.
int methodCode(const CraCommand& c);
// The command of a send or create method code; none for other codes.
const CraCommand* commandOfMethod(int code);
// The command of a menu title; none when no command has it.
const CraCommand* commandTitled(std::string_view title);
// Whether the command's menu item is offered: a result only once its reply
// is stored on the current return; every other command always.
bool commandOffered(const Engine& e, const CraCommand& c);

// Where a command ended.
enum class CommandEnd {
  Handed,            // the method code went to the e-filing actions
  ResultShown,       // the stored reply was shown
  NotCommitted,      // the value being edited was refused
  FormNotUsed,       // T1013 or T1135 without an entry
  NotReady,          // the feature's ready switch is off
  NotAgain,          // No to the question before filing again
  OnlineMail,        // the user went to sign up for online mail: nothing filed
  T1013NotReviewed,  // the T1013 review left something to fix
  PADIncomplete,     // the PAD data check stopped at a field
  ReFileNotReady,    // not saved for ReFILE, or already refiled
};

// A field the user is taken to, marked as an entry field.
struct FieldJump {
  std::string form;
  std::string field;
  bool operator==(const FieldJump&) const = default;
};

// What the commands need of the window around them; all may stay empty.
struct CommandHost {
  // Commits the value being edited: false when it was refused. None: nothing is edited.
  std::function<bool()> commit;
  // Takes the user to a field (shows its form first when another is shown).
  std::function<void(const FieldJump&)> showField;
  // The review of form T1013 alone; it sets the return's T1013Reviewed when
  // nothing is left to fix. None: the flag is taken as it stands.
  std::function<void()> reviewT1013;
  // The online-mail offer: true for the first button (sign up). None: the
  // platform's two-button alert.
  std::function<bool()> offerOnlineMail;
  // Where the method code goes. None: the actions' entry.
  std::function<void(int code)> file;
  // Shows the stored reply of a service. None: read and its alerts shown.
  std::function<void(FilingService)> showResult;
};

// Runs one command: commits the edit, checks the form, the ready switch and
// the command's own conditions, then hands on its method code or shows the
// stored reply.
CommandEnd runCraCommand(Engine& e, EfileActions& actions, const CraCommand& c, CommandHost& host);

// ---------------------------------------------------------------- PAD

struct PADCheck {
  bool ok = true;
  std::string message;            // the refusal, when not ok
  std::optional<FieldJump> jump;  // the field to fill; none when the form is switched off
};
// Whether the PAD data is complete: the form switched on, the SIN, the T183
// amount and date, the bank numbers, in that order; the first gap stops.
PADCheck checkPAD(const Engine& e);

// ---------------------------------------------------------------- ReFILE prompts

// Of the ReFILE prompts page's span ids (document order), the ones to show:
// the prompt of a line changed since filing, and "noQuestion" when nothing
// before it changed.
std::vector<std::string> promptSpansToShow(Engine& e, const std::vector<std::string>& spanIds);

// One input box of an upload page.
struct PageBox {
  std::string id;
  bool checked = false;
};
// The Agree button's check: empties checkBoxes; for the ReFILE codes (51, 52)
// stores the ticked ids and answers the tick message when "wish" or
// "correct" is missing (the dialog stays open). None: the dialog may close.
std::optional<std::string> agreeTicks(int method, const std::vector<PageBox>& boxes);
// After Agree has closed the dialog: 22 asks the T1013 signature question
// (kT1013Question), then sends; 52 sends the ReFILE; 51 writes the ReFILE file.
void continueAfterAgree(Engine& e, EfileActions& actions, int method);
// The whole Agree over a page's boxes; false when the dialog stays open
// (its message shown).
bool agreeUpload(Engine& e, EfileActions& actions, int method, const std::vector<PageBox>& boxes);

// ---------------------------------------------------------------- start-up and menu helpers

// The program telephone list of the help folder, with its status line.
std::map<std::string, std::string> loadProgramTelephoneList(Engine& e, const std::string& helpDir);

// The ReFILE change list as lines of text, one per change, with its head.
std::string changeListText(const Engine& e);

// The headless road of a send or create command (the driver's): the
// platform answers the questions, the upload page is agreed at once with
// its boxes ticked, a field jump is only recorded.
struct HeadlessRun {
  CommandEnd end = CommandEnd::Handed;
  std::optional<FieldJump> jump;  // where the user was taken
  std::vector<std::string> uploadPages;  // the upload pages shown, in order
};
HeadlessRun runHeadless(Engine& e, EfileActions& actions, int code, const std::function<void()>& reviewT1013);

}  // namespace efile
}  // namespace qbl
