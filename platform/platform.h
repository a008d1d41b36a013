// Desktop services the core asks for: alerts, the status line, user defaults,
// the browser, the editor's refresh hooks and file panels. The core only sees
// this interface; the program installs the Qt implementation, the tools and
// tests the headless one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

// YesNoNoDefault: "Yes" and "No" with No the default, for a question whose
// Yes loses something (Enter typed ahead must not answer it).
enum class AlertButtons { Ok, YesNo, YesNoCancel, YesNoNoDefault };

// What a button answers: Yes 1, No 0, Cancel -1; OK answers 1.
enum AlertAnswer : int { AnswerCancel = -1, AnswerNo = 0, AnswerYes = 1 };

struct FilePanelRequest {
  std::string title;
  std::string directory;
  std::string fileName;                 // suggested name (save panels)
  std::vector<std::string> extensions;  // without the dot; empty: any file
};

struct PrintPanelRequest {
  std::string pdfPath;  // the document to print, read only
  std::string jobName;  // the print job's title
  std::string fileName;  // a PDF file name for the return printed ("Mary Lavoie.pdf"); empty: none
  bool autoRotate = true;  // pages turned to fit the paper
};

class Platform {
 public:
  virtual ~Platform() = default;

  // A modal alert with the title " ". The text is shown literally.
  // `isRefusal` marks the validation refusal alert (the caller puts the focus back).
  virtual int alert(AlertButtons buttons, const std::string& text, bool isRefusal) = 0;

  // A modal alert whose two buttons are named: 1 for the first (the default),
  // 0 for the second (Escape). Its title is `title`, " " unless given.
  virtual int choose(const std::string& text, const std::string& first, const std::string& second,
                     const std::string& title = " ") = 0;

  // The main window's status line; an empty text clears it.
  virtual void status(const std::string& text) = 0;

  // Open a http, https, mailto or file URL in the system browser.
  virtual void openUrl(const std::string& url) = 0;

  // User defaults: plain texts and dictionaries of texts.
  virtual std::optional<std::string> defaultText(const std::string& key) = 0;
  virtual void setDefaultText(const std::string& key, const std::string& value) = 0;
  virtual std::optional<std::map<std::string, std::string>> defaultDict(const std::string& key) = 0;
  virtual void setDefaultDict(const std::string& key, const std::map<std::string, std::string>& value) = 0;

  // Editor hooks: give the keyboard focus back to the form page, redraw the
  // values of the copy shown, rebuild the form list, recompute the summary
  // chart, highlight a named span of the page, commit the input being edited.
  virtual void focusEditor() {}
  virtual void restoreValue() {}
  virtual void formListChanged() {}
  virtual void chartChanged() {}
  virtual void highlightSpan(const std::string& /*spanName*/) {}
  virtual void forceBlur() {}
  // A name on form "ID" of return `ret` changed: its entry of the return
  // pop-up takes its title again.
  virtual void returnTitleChanged(int /*ret*/) {}
  // The province of residence on form "ID" of the current return changed:
  // the interview may have to move to the new province's pages.
  virtual void residenceChanged() {}
  // A field of the copy shown chose another layout of its pages (the
  // jurisdiction of an "S5AMJ" copy): the editor shows the copy again from
  // its first page, after the edit that changed it has been handled.
  virtual void layoutChanged() {}

  // File panels: the chosen path, or nothing when cancelled.
  virtual std::optional<std::string> openPanel(const FilePanelRequest&) { return std::nullopt; }
  virtual std::optional<std::string> savePanel(const FilePanelRequest&) { return std::nullopt; }

  // The system print panel for a finished PDF document (the user prints it
  // or saves it): true when it went somewhere, false when cancelled.
  virtual bool printPanel(const PrintPanelRequest&) { return false; }

  // Secrets (passwords) live in the system keyring, never in user defaults or
  // files of ours. Nothing when none is stored or the keyring cannot be read;
  // setSecret with an empty value removes the secret. False when the keyring
  // refused (a platform may then keep the value for the run, in memory only).
  virtual std::optional<std::string> secret(const std::string& /*key*/) { return std::nullopt; }
  virtual bool setSecret(const std::string& /*key*/, const std::string& /*value*/) { return false; }
  // True when the secret of `key` is, or set now would be, kept in memory
  // until the program quits, in no file: the keyring refused it or is not
  // there.
  virtual bool secretForThisRunOnly(const std::string& /*key*/) const { return false; }
};

// Does nothing, answers No/OK, keeps no defaults: the stand-in until a real
// platform is installed.
class NullPlatform : public Platform {
 public:
  int alert(AlertButtons buttons, const std::string&, bool) override {
    return buttons == AlertButtons::Ok ? AnswerYes : AnswerNo;
  }
  int choose(const std::string&, const std::string&, const std::string&, const std::string& = " ") override {
    return 1;
  }
  void status(const std::string&) override {}
  void openUrl(const std::string&) override {}
  std::optional<std::string> defaultText(const std::string&) override { return std::nullopt; }
  void setDefaultText(const std::string&, const std::string&) override {}
  std::optional<std::map<std::string, std::string>> defaultDict(const std::string&) override { return std::nullopt; }
  void setDefaultDict(const std::string&, const std::map<std::string, std::string>&) override {}
};

// True for the URL schemes the program hands to the browser.
bool isOpenableUrl(std::string_view url);

}  // namespace qbl
