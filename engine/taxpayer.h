// One person's return: every registered form type by name, the form list, the
// interview trees, the review state, attachments and the CRA replies.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/formbase.h"
#include "engine/formlist.h"
#include "engine/formtypes.h"
#include "engine/interviewtree.h"
#include "engine/nametable.h"

namespace qbl {

class Engine;

struct AttachmentAttr {
  std::string fileName;
  std::string modified;  // "YY-MM-dd HH:mm:ss"
  std::string origFileName;
};


class Taxpayer {
 public:
  Taxpayer(Engine& engine, int index);
  ~Taxpayer();

  Engine* engine;
  int index;  // 0 the taxpayer, 1 the spouse

  FormTypes allForms;
  InterviewFlags interviewFlagsTree;
  InterviewPages interviewPages;
  formlist formList;
  bool returnReviewed = false;
  bool T1013Reviewed = false;
  std::map<std::string, std::string> reviewedList;
  bool reviewDone = false;
  bool barcodeReviewDone = false;
  std::vector<AttachmentAttr> attachments;
  std::string T1013XML, T1013TimeStamp;
  std::string AFRXML, AFRTimeStamp;
  std::string EFileXML, EFileTimeStamp;
  std::string T1135XML, T1135TimeStamp;
  std::string PADXML, PADTimeStamp;
  std::string ENOAXML, ENOATimeStamp;
  std::string ReFileXML, ReFileTimeStamp;
  // The form types that declare limits on entered amounts, in declaration order.
  std::vector<FormBase*> limitedForms;

  void init_taxpayer();
  void init_forms();
  void add_calculation_fields();
  void init_field_values();
  // Adds a copy, or switches the form on; a name not in the form list does nothing.
  void addForm(std::string_view formName);
  InterviewFlags* interviewFlags(std::string_view name);
  void add_help();
  void add_field_help(std::string_view form, std::string_view field, std::string_view page);
  // Copies the file into the attachment folder under a free name and records it.
  void add_attachment(const std::string& path, const std::string& attachmentFolder);
  void delete_attachment(std::string_view fileName);
  void reset_efileResults();

  FormBase* form(std::string_view name) const { return allForms.find(name); }
  FieldData* field(std::string_view form, std::string_view field, int copy = 0) const;
  // Filed: an e-file reply is stored, or "ID" field ReFile is not empty.
  bool isFiled() const;
};

// The CRA services whose last reply a return keeps: the reply's element name
// in the return file, its text and its time stamp.
struct ServiceReply {
  const char* element;
  std::string Taxpayer::*text;
  std::string Taxpayer::*stamp;
};

inline constexpr ServiceReply kServiceReplies[] = {
    {"T1013XML", &Taxpayer::T1013XML, &Taxpayer::T1013TimeStamp},
    {"AFRXML", &Taxpayer::AFRXML, &Taxpayer::AFRTimeStamp},
    {"EFileXML", &Taxpayer::EFileXML, &Taxpayer::EFileTimeStamp},
    {"T1135XML", &Taxpayer::T1135XML, &Taxpayer::T1135TimeStamp},
    {"PADXML", &Taxpayer::PADXML, &Taxpayer::PADTimeStamp},
    {"ReFileXML", &Taxpayer::ReFileXML, &Taxpayer::ReFileTimeStamp},
    {"ENOAXML", &Taxpayer::ENOAXML, &Taxpayer::ENOATimeStamp},
};

}  // namespace qbl
