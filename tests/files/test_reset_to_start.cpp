// One engine taking return after return (the fuzz targets) must read each as
// a program just started would: after resetToStart nothing of the last
// return, its carry-forward or its review is left, so a finding reproduces
// from its input alone.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/resettostart.h"
#include "files/carryforward.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// Everything a later read may depend on: every field's four values of every
// copy (also of forms out of use), the form list, the file the returns make,
// and the editor's and the review's state.
std::map<std::string, std::string> state(Engine& e) {
  e.bringStaleUpToDate();
  std::map<std::string, std::string> out = picture(e);
  for (int r = 0; r < 2; ++r) {
    const Taxpayer& t = e.tp(r);
    const std::string who = std::to_string(r) + "/";
    for (const auto& f : t.allForms)
      for (int c = 0; c < f->copyCount(); ++c)
        for (const FieldData* fd : f->copy(c)->fieldDatas) {
          // A T183 draws a new document control number each time it starts.
          if (f->formName == "T183" && fd->fieldName.starts_with("doc_control_num")) continue;
          out[who + f->formName + "#" + std::to_string(c) + " " + fd->fieldName + " values"] =
              std::string(fd->value) + "|" + std::to_string(std::bit_cast<std::uint64_t>(fd->numValue)) + "|" +
              std::to_string(std::bit_cast<std::uint64_t>(fd->roundValue)) + (fd->typedOver ? "|typed" : "");
        }
    out[who + "review"] = std::to_string(t.returnReviewed) + std::to_string(t.T1013Reviewed) +
                          std::to_string(t.reviewDone) + std::to_string(t.barcodeReviewDone) +
                          std::to_string(t.reviewedList.size());
    out[who + "attachments"] = std::to_string(t.attachments.size());
    for (const ServiceReply& s : kServiceReplies) out[who + s.element] = t.*s.text + "|" + t.*s.stamp;
  }
  const std::optional<std::string> file = files::returnFileText(e);
  out["file"] = file ? *file : "(none)";
  out["context"] = std::to_string(e.currTaxpayer) + " " + e.currForm + " " + std::to_string(e.currFormIndex) + " " +
                   std::to_string(e.currPageIndex) + " saved " + std::to_string(e.saved) + " marital " +
                   std::to_string(e.maritalStatus) + " province '" + e.currProvince + "' unsettled " +
                   std::to_string(e.calculationUnsettled());
  return out;
}

std::vector<std::string> seeds(const char* corpus) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QBL_SOURCE_DATA_DIR) + "/../tests/fuzz/corpus/" + corpus))
    out.push_back(entry.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ResetToStart, EveryReturnFileSeedLeavesTheStartedState) {
  Program p;
  const auto started = state(*p);
  for (const std::string& path : seeds("returnfile")) {
    files::loadXML(*p, path);
    resetToStart(*p);
    EXPECT_EQ(differences(started, state(*p)), "") << path;
  }
}

TEST(ResetToStart, EveryCarryForwardSeedLeavesTheStartedState) {
  Program p;
  const auto started = state(*p);
  for (const std::string& path : seeds("carryforward")) {
    for (int person : {1, 2}) {
      CarryForward cf(*p);
      cf.choosePerson = [person](const std::string&, const std::string&, const std::string&) { return person; };
      cf.getTaxpayer(path);
      resetToStart(*p);
      EXPECT_EQ(differences(started, state(*p)), "") << path << " person " << person;
    }
  }
}

// A couple read after another return reads as it reads first in a program.
TEST(ResetToStart, AReturnReadsTheSameAfterAnother) {
  const std::string dir = std::string(QBL_SOURCE_DATA_DIR) + "/../tests/fuzz/corpus/returnfile/";
  Program first;
  files::loadXML(*first, dir + "couple.X17");
  Program after;
  files::loadXML(*after, dir + "nested-children.X17");
  resetToStart(*after);
  files::loadXML(*after, dir + "couple.X17");
  EXPECT_EQ(differences(state(*first), state(*after)), "");
}

}  // namespace
}  // namespace qbl::filestest
