// The e-filing actions: create an EFILE file or send by web service, for the
// T1 return, T1135, T1013, PAD and ReFILE, each named by a two-digit method
// code (tens: 0 T1, 1 T1135, 2 T1013, 3 PAD, 5 ReFILE; units: 1 file, 2 send,
// 3 the body pass). The review runs the same building silently to collect the
// document's findings.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "efile/document.h"
#include "platform/platform.h"

namespace qbl {
class Engine;
namespace review {
class ReviewBook;
}
namespace efile {

inline constexpr const char* kNotReviewed =
    "You haven't reviewed your tax return after latest change.\nPlease first use menu Tax Return->Review Tax Return.";
inline constexpr const char* kReviewNotClean =
    "There are Errors or unticked Review items.\nPlease first use menu Tax Return->Review Tax Return.";
inline constexpr const char* kEfileQuestion =
    "By using the EFile option, the tax return is sent to CRA directly, and no .TAX Netfile is created on your "
    "computer. You will see CRA response message immediately after the submission.\n\nMake sure your tax return is "
    "ready before proceeding. If you are using joint spousal return, make sure your spouse's tax return is ready as "
    "well (in case changes in his or her return cause changes in your tax return.)\n\nAlso make sure that you have "
    "Internet connection.\n\nContinue?";
inline constexpr const char* kT1135Question =
    "By using the EFile option, form T1135 is sent to CRA directly. You will see CRA response message immediately "
    "after the submission.\n\nMake sure your tax return is ready before proceeding\n\nAlso make sure that you have "
    "Internet connection.\n\nContinue?";
inline constexpr const char* kFileNamePrompt = "Enter file name for the EFile";
inline constexpr const char* kGenerating = "Generating EFile...";
inline constexpr const char* kSupportAddress = "support@quellbridgelite.ca";
inline constexpr const char* kNotConnected = "not connected";

inline bool isCreateFile(int code) { return code == 1 || code == 11 || code == 21 || code == 31 || code == 51; }
inline bool isWebService(int code) { return code == 2 || code == 12 || code == 22 || code == 32 || code == 52; }

// What the main window's file message shows after a file was written.
struct FileMessage {
  bool labelsShown = false;  // the two explanatory labels of the return's file
  std::string name;          // the taxpayer's name, or "form T1135" / "form T1013" / "PAD"
  std::string path;
};

class EfileActions {
 public:
  // `gv`: the workbook's general values (slot 2 the chosen file); none: kept here.
  explicit EfileActions(Engine& e, std::array<std::string, 10>* gv = nullptr);
  EfileActions(const EfileActions&) = delete;
  EfileActions& operator=(const EfileActions&) = delete;

  // --- state of the action under way
  int netfileMethod = 0;
  int errorno = 0;  // 0, or -1 when the body failed its schema or a limit was passed
  bool inReview = false;
  bool inT1013Review = false;
  std::array<std::string, 10>& GV() { return *gv_; }

  // --- where the action reaches out
  // The save panel of a create-file action; none: the platform's.
  std::function<std::optional<std::string>(const FilePanelRequest&)> savePanel;
  // Every length and mandatory-value finding of a document walk.
  std::function<void(const Finding&)> finding;
  // The sender: completes the output document's header and posts it; returns
  // what it shows. Until the network is built: "not connected".
  std::function<std::string(EfileActions&, int kind)> sendToCRA1;
  // The upload dialog with its page ("wservice/terms.htm", "refile/prompts.htm").
  std::function<void(int code, const std::string& page)> showUpload;
  // The file message; the last one shown is kept too.
  std::function<void(const FileMessage&)> showNetfileMsg;
  std::optional<FileMessage> lastFileMessage;
  std::string lastSendResult;

  // --- the entries
  void output_netfileXML(int code);
  void output_netfileXML1(int code);
  // After the upload dialog's Agree: only the ReFILE file (51).
  void output_netfileXML3(int code);

  // One pass: the code's template filled from the loaded map; the envelope of a
  // create-file code saved to `path`, a body validated. 0, or -1.
  int buildPass(int code, const std::string& path);
  // The method's field map (before the passes).
  bool readXML1(int code);

  // The output document of the last pass: the sender completes and sends it.
  xmlDoc* outputDocument() const { return output_.get(); }
  // The last body document's text, as validated.
  const std::string& bodyText() const { return bodyText_; }

 private:
  int createXML1(const std::string& path, int code);
  void showFileMessage(int code, const std::string& path);

  Engine& e_;
  std::array<std::string, 10> ownGV_;
  std::array<std::string, 10>* gv_;
  LoadedMap map_;
  XmlDocPtr output_;
  xmlNode* insertion_ = nullptr;
  std::string bodyText_;
};

// The review's silent run of a method: findings go to the book's list, once
// per form, field and copy.
void exportInReview(review::ReviewBook& book, EfileActions& actions, int method);

// Writes the text to the path, readable and writable by the owner only.
// False when it cannot be written.
bool writePrivateFile(const std::string& path, const std::string& text);

}  // namespace efile
}  // namespace qbl
