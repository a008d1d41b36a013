// The client's tax data and notice of assessment kept on the return, turned
// into HTML pages: the reply is checked against the return's SIN, written out
// as XML below the user's data folder and transformed with the shipped style
// sheet of the help folder. The install folder is only read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qbl {

class Engine;

namespace efile {

// Where the pages are made: the shipped style sheets are read from helpDir
// ("cratdd/tdd.xsl", "enoa/notice-html.xsl"); the XML files and pages are
// written below userDir.
struct TaxDataFolders {
  std::string helpDir;
  std::string userDir;
};

inline constexpr std::string_view kTDDXmlFile = "cratdd/fileTDD.xml";
inline constexpr std::string_view kTDDHtmlFile = "cratdd/fileTDD.html";
inline constexpr std::string_view kNOAXmlFile = "enoa/fileNOA.xml";
inline constexpr std::string_view kNOAHtmlFile = "enoa/fileNOA.html";

// The CRA's stand-in for a SIN: SHA-256 of the SIN's bytes, 64 upper-case hex digits.
std::string sinDigest(std::string_view sin);

// Checks the current return's tax-data reply against its SIN and writes
// "cratdd/fileTDD.xml" and "cratdd/fileTDD.html" below the user's folder.
// 0 on success, -1 after an alert (nothing written on a refusal).
int readXMLTDDFile(Engine& e, const TaxDataFolders& folders);

// The page readXMLTDDFile makes of a tax-data reply, made in memory without
// a word: nothing when the reply does not read or is not the current
// return's (its SIN). What importing the reply would add is measured on it.
std::optional<std::string> taxDataPage(Engine& e, std::string_view reply, const std::string& helpDir);

// The same for the notice: name and SIN replaced by the return's own (the SIN
// masked), "enoa/fileNOA.xml" and "enoa/fileNOA.html" written.
int readXMLNOAFile(Engine& e, const TaxDataFolders& folders);

// Whether a tax-data or notice reply reads as its page reads it: well formed,
// no entity declared, within the return file's bound. A reply that does not
// is never stored.
bool replyReadable(std::string_view reply);

// Show NOA: the SIN test, the page, then the page in the system browser.
void openNOAFile(Engine& e, const TaxDataFolders& folders);

// The path of a file below the user's folder.
std::string userFile(const TaxDataFolders& folders, std::string_view name);

}  // namespace efile
}  // namespace qbl
