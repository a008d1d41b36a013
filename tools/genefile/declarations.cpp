/*
 * Builds the declarative tables that describe the filings: five XML documents, the statements'
 * groups, the T1135 maps and the barcode layouts. Small builders compose trees of Node values
 * whose strings name predicates, accessors and form fields, so the tables hold expressions and no
 * taxpayer's data. Larger builders assemble a group or document from those, and the four functions
 * at the end each build one table on first call and hand out the same constant reference
 * afterwards. The T1135 document and its maps both derive from the category table, so they must
 * keep matching element names. The order in which nodes are pushed is the order in which the
 * tables hold them.
 */
#include "tools/genefile/declarations.h"

#include <cctype>
#include <optional>

#include "forms/federal/foreignproperty.h"

namespace qbl::genefile {

namespace {

// Builders of the tables below.
Node box(std::string group, std::string name, std::string required, std::vector<Node> kids) {
  // A container has children and no expression; value, lengths, message and location keep Node's
  // defaults. The required string takes four shapes in these tables: "M", "O", empty, or "C:"
  // followed by a predicate name, sometimes with a comma and an argument, as in
  // "C:IsPINIndicator,2".
  Node n;
  n.group = std::move(group);
  n.name = std::move(name);
  n.required = std::move(required);
  n.kids = std::move(kids);
  return n;
}
// A value element: its expression, allowed length (-1: unchecked), and where
// the review leads.
Node val(std::string group, std::string name, std::string required, std::string value, int minLen, int maxLen,
         std::string errMsg, std::string fldLoc) {
  // The value string comes in three shapes: "(SIN,ID)" names a field and its form, "$street" names
  // an accessor, and bare text such as "T777" is a literal. An argument may follow a comma in the
  // accessor shape. The location is a field with or without a form, "prov,ID" or "expiry_year".
  // The arguments are positional and five of them are strings, so two swapped ones still compile.
  Node n;
  n.group = std::move(group);
  n.name = std::move(name);
  n.required = std::move(required);
  n.value = std::move(value);
  n.minLen = minLen;
  n.maxLen = maxLen;
  n.errMsg = std::move(errMsg);
  n.fldLoc = std::move(fldLoc);
  return n;
}
// A placeholder for the numbered lines: it has neither an expression nor children, and the
// returnLines flag is what tells it from an ordinary empty element. Where a group puts this node
// is where its lines stand among the siblings.
Node lines() {
  Node n;
  n.group = "comm";
  n.name = "ReturnLine";
  n.required = "M";
  n.returnLines = true;
  return n;
}
// An element known by prefix and name alone, with an empty required string and no children. The
// documents use it for their root and insertion elements, whose content is kept apart in
// Document::content.
Node named(std::string group, std::string name) { return box(std::move(group), std::move(name), "", {}); }
// Where the statements' groups go: filled by the walk, one per filed copy.
Node statementGroups() {
  // Like lines(), a placeholder recognised by its flag. The groups themselves come from the
  // statement maps, whose outer element group() gives the same prefix and name, so a change of
  // name here must be made there too.
  Node n = box("sfd", "SelectedFinancialData", "C:IsSFD", {});
  n.statementGroups = true;
  return n;
}

// Every prefix a template may meet, declared on its root.
const char* kDeclarations =
    "xmlns:comm=\"http://www.cra-arc.gc.ca/xmlns/comm/2017/1-0-0\" "
    "xmlns:netfile=\"http://www.cra-arc.gc.ca/xmlns/netfile/2017/1-0-0\" "
    "xmlns:sdt=\"http://www.cra-arc.gc.ca/xmlns/sdt/2-0-0\" "
    "xmlns:sfd=\"http://www.cra-arc.gc.ca/xmlns/sfd/2017/1-0-0\" "
    "xmlns:t1=\"http://www.cra-arc.gc.ca/xmlns/t1/2017/1-0-0\" "
    "xmlns:tp=\"http://www.cra-arc.gc.ca/xmlns/tp/2017/1-0-0\"";

// Leaves the envelope element open: the caller has to add the body and the closing soap:Envelope
// tag. The prefixes ef and netfile are bound to the same namespace, so elements under either are
// equal to a namespace-aware parser. The std::string around the literals is needed because two
// character pointers can't be added.
std::string envelopeOpen() {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                     "xmlns:ef=\"http://www.cra-arc.gc.ca/xmlns/netfile/2017/1-0-0\" ") +
         kDeclarations + ">\n";
}

// The return-style request: record children 0 to 4, the content under the
// first child of child 4.
std::string returnEnvelope(const std::string& request, const std::string& holder) {
  // Positions matter here. Under the request, the two transmitter elements are children 0 and 1,
  // TaxationYear is 2, TaxPreparer with all it nests is 3, and the holder is 4. An element added
  // before the holder would shift it to 5. Both parameters are written into a start tag and an end
  // tag unescaped, so they must be plain XML names. The @INSERT@ mark stands where the content
  // goes.
  return envelopeOpen() +
         "  <soap:Body>\n"
         "    <ef:" + request + ">\n"
         "      <ef:TransmitterEfilerNumber></ef:TransmitterEfilerNumber>\n"
         "      <ef:TransmitterPassword></ef:TransmitterPassword>\n"
         "      <ef:TaxationYear></ef:TaxationYear>\n"
         "      <ef:TaxPreparer>\n"
         "        <ef:TaxPreparerPassword></ef:TaxPreparerPassword>\n"
         "        <ef:TaxPreparerIdentification>\n"
         "          <ef:TaxPreparerEfilerNumber></ef:TaxPreparerEfilerNumber>\n"
         "          <ef:DocumentControlNumber></ef:DocumentControlNumber>\n"
         "        </ef:TaxPreparerIdentification>\n"
         "        <ef:PreAssessmentReviewContactCode></ef:PreAssessmentReviewContactCode>\n"
         "        <ef:PostAssessmentReviewContactCode></ef:PostAssessmentReviewContactCode>\n"
         "      </ef:TaxPreparer>\n"
         "      <ef:" + holder + ">\n"
         "        @INSERT@\n"
         "      </ef:" + holder + ">\n"
         "    </ef:" + request + ">\n"
         "  </soap:Body>\n"
         "</soap:Envelope>\n";
}

// A conditional value the schema requires wherever its parent stands, so a
// block filed without it fails validation.
Node must(Node n) {
  // Takes its node by value and returns the changed one, so it can wrap a val() call inside an
  // initialiser list. The values wrapped below repeat the predicate of their own parent: the
  // spouse's number carries C:IsMarried just as the Spouse box does, so the two conditions can't
  // disagree.
  n.schemaRequired = true;
  return n;
}

// Who the person is, where they live, the spouse and the answers of form ID.
Node identification() {
  // The helper below completes a message with the form's name: on("First name") gives "First name
  // on form ID". Values that lead to another form, such as the telephone on T1 or the bankruptcy
  // on APPENDIX, spell out their message or leave it empty.
  const char* id = "on form ID";
  auto on = [id](const std::string& what) { return what + " " + id; };
  // The location need not be the field the value is read from. A date made by an accessor leads to
  // one part of it, so BirthDate goes to DOB_year, and both halves of the telephone number go to
  // the single field telephone,T1. YukonFirstNationCode passes -1 twice, which leaves its length
  // unchecked. An empty message means that the entry supplies no text of its own.
  return box(
      "t1", "Identification", "M",
      {val("t1", "SocialInsuranceNumber", "M", "(SIN,ID)", 9, 9, on("Social insurance number"), "SIN,ID"),
       val("t1", "FirstName", "M", "(first_name,ID)", 1, 30, on("First name"), "first_name,ID"),
       val("t1", "LastName", "M", "(last_name,ID)", 1, 30, on("Last name"), "last_name,ID"),
       val("t1", "CareOf", "O", "$care_of_line", 1, 26, "", "care_of_line,APPENDIX"),
       box("t1", "MailingAddress", "M",
           {val("t1", "AddressLine", "M", "$street", 1, 60, on("Mailing address"), "street,ID"),
            val("t1", "City", "M", "(city,ID)", 1, 30, on("City of the mailing address"), "city,ID"),
            val("t1", "ProvinceCode", "M", "(prov,ID)", 2, 2, on("Province or territory of the mailing address"),
                "prov,ID"),
            val("t1", "PostalCode", "M", "(postal_code,ID)", 6, 6, on("Postal code"), "postal_code,ID")}),
       val("t1", "HomeAddressSameIndicator", "O", "$same_address", 1, 1, "", "sameAddress_yes,ID"),
       box("t1", "Telephone", "C:IsTelephone",
           {val("t1", "AreaCode", "O", "$area_code", 3, 3, "", "telephone,T1"),
            val("t1", "LocalNumber", "C:IsTelephone", "$local_number", 7, 7,
                "Telephone number of ten digits on form T1", "telephone,T1")}),
       val("t1", "EmailAddress", "O", "(email_address,ID)", 1, 60, "", "email_address,ID"),
       val("t1", "BirthDate", "O", "$birthDate", 10, 10, "", "DOB_year,ID"),
       val("t1", "ProvinceOfResidence", "", "$taxingProvince", 2, 2, "", "dec31_province,ID"),
       val("t1", "MultipleJurisdictionIndicator", "", "$multiple_jurisdiction", 1, 1, "", "self_employ_province,ID"),
       val("t1", "CurrentProvince", "C:IsCurrProvince", "(curr_province,ID)", 2, 2,
           on("Province or territory where you currently reside"), "curr_province,ID"),
       val("t1", "MoveDate", "O", "$moveDate", 10, 10, "", "move_year,ID"),
       val("t1", "EntryDate", "O", "$entryDate", 10, 10, "", "entry_month,ID"),
       val("t1", "MaritalStatus", "O", "$maritalStatus", 1, 1, "", "married,ID"),
       // The spouse's SIN as entered: a married return without one is an
       // error, never a SIN of zeros.
       box("t1", "Spouse", "C:IsMarried",
           {must(val("t1", "SocialInsuranceNumber", "C:IsMarried", "(spouse_SIN,ID)", 9, 9,
                     on("Spouse's or common-law partner's SIN"), "spouse_SIN,ID")),
            val("t1", "FirstName", "O", "$spouse_first_name", 4, 4, "", "spouse_first_name,ID"),
            val("t1", "NetIncomeAmount", "C:IsSpouseNetIncome", "$spouse_net_income", 1, 13,
                on("Spouse's or common-law partner's net income"), "spouse_net_income,ID"),
            val("t1", "UCCBAmount", "C:IsSpouseUCCB", "$spouse_UCCB", 1, 13, on("Spouse's UCCB"), "spouse_UCCB,ID"),
            val("t1", "UCCBRepaymentAmount", "C:IsSpouseUCCBRepay", "$spouse_UCCB_repayment", 1, 13,
                on("Spouse's UCCB repayment"), "spouse_UCCB_repayment,ID"),
            val("t1", "SelfEmployedIndicator", "", "$spouse_self_employed", 1, 1, "", "spouse_self_employed,ID")}),
       val("t1", "Language", "O", "$language", 1, 1, "", "language_english,ID"),
       val("t1", "CitizenshipIndicator", "C:IsCanadianCitizen", "$canadian_citizen", 1, 1,
           on("Answer to the citizenship question"), "citizen_yes,ID"),
       val("t1", "ElectionsCanadaIndicator", "C:IsElectionCanada", "$election_canada", 2, 2,
           on("Answer to the Elections Canada question"), "election_canada_yes,ID"),
       val("t1", "NisgaaLandsIndicator", "C:IsBCAboriginalLands", "$BC_aboriginal_lands", 1, 1, "", "BC_Nisgaa_land_yes,ID"),
       val("t1", "NisgaaCitizenIndicator", "C:IsBCFirstNationCitizen", "$BC_first_nation_citizen", 1, 1, "",
           "BC_Nisgaa_citizen_yes,ID"),
       val("t1", "InuitLandsIndicator", "C:IsNLAboriginalLands", "$NL_aboriginal_lands", 1, 1, "", "NL_Inuit_land_yes,ID"),
       val("t1", "YukonSettlementLandIndicator", "C:IsYTAboriginalLands", "$YT_aboriginal_lands", 1, 1, "",
           "YT_first_nation_yes,ID"),
       val("t1", "YukonFirstNationCode", "C:IsYTFirstNationID", "(YT_first_nation_ID,ID)", -1, -1,
           on("Yukon First Nation"), "YT_first_nation_ID,ID"),
       val("t1", "YukonFirstNationCitizenIndicator", "C:IsYTFirstNationCitizen", "$YT_first_nation_citizen", 1, 1, "",
           "YT_citizen_yes,ID"),
       val("t1", "TlichoLandsIndicator", "C:IsNTFirstNation", "$NT_first_nation", 1, 1, "", "NT_first_nation_yes,ID"),
       val("t1", "DelineLandsIndicator", "C:IsNTFirstNation1", "$NT_first_nation1", 1, 1, "", "NT_first_nation1_yes,ID"),
       val("t1", "DelineCitizenIndicator", "C:IsNTFirstNation2", "$NT_first_nation2", 1, 1, "", "NT_first_nation2_yes,ID"),
       val("t1", "TrustElectionIndicator", "C:Is104134Election", "$election104134", 1, 1, "", "104_13_4_election,T3"),
       // A deceased person's return carries the whole date of death.
       box("t1", "Death", "C:IsDeceased",
           {val("t1", "DeceasedIndicator", "", "$deceased_indicator", 1, 1, "", "deceased_year,ID"),
            must(val("t1", "DeathDate", "C:IsDeceased", "$death_date", 10, 10, on("Date of death"),
                     "deceased_year,ID"))}),
       box("t1", "Bankruptcy", "C:IsBankrupted",
           {val("t1", "BankruptcyIndicator", "", "$bankruptcy_indicator", 1, 1, "", "preBankrupt,APPENDIX"),
            must(val("t1", "PostBankruptcyNetIncomeAmount", "C:IsBankrupted", "$postBankruptcyNetIncome", 1, 13,
                     "Net income after the bankruptcy on form APPENDIX", "postBankruptcyNetIncome,APPENDIX")),
            val("t1", "PostBankruptcyNetIncome1Amount", "O", "$postBankruptcyNetIncome1", 1, 13, "",
                "postBankruptcyNetIncome1,APPENDIX")})});
}

// The header and identification every return-style body opens with.
std::vector<Node> returnHeader(const std::string& product) {
  // The parameter is the accessor's name without its dollar sign: "productNumXML" becomes
  // "$productNumXML". The T1 return and ReFILE share everything else here. The software number,
  // release date and year have no field a filer could correct, so their location is the SIN on
  // form ID. Callers append the lines and the statement groups after these two nodes.
  return {
      box("t1", "ReturnHeader", "M",
          {val("t1", "SoftwareNumber", "M", "$" + product, 4, 4, "software product number", "SIN,ID"),
           val("t1", "SoftwareReleaseDate", "M", "$releaseDateXML", 10, 10, "software release date", "SIN,ID"),
           val("t1", "TaxationYear", "M", "$tax_year", 4, 4, "taxation year", "SIN,ID"),
           val("t1", "UniqueDocumentNumber", "O", "$UDN", -1, -1, "", "SIN,ID"),
           val("t1", "PriorYearReturnIndicator", "O", "$priorYearReturn", 1, 1, "", "priorYear,APPENDIX")}),
      identification(),
  };
}

// ---- the T1135 property categories
namespace fp = foreignproperty;

// "chart2_year_end_cost" gives "YearEndCost".
std::string elementName(std::string_view column) {
  // Cuts the text up to and including the first underscore: in "chart2_year_end_cost" it is at
  // index 6, so "year_end_cost" remains. Without an underscore find() returns npos, and npos + 1
  // wraps to 0, so the whole name is kept. A name that ends at its first underscore gives an empty
  // result.
  std::string_view rest = column.substr(column.find('_') + 1);
  std::string out;
  bool up = true;
  for (char c : rest) {
    // Underscores are dropped and just raise the next letter, so two in a row act as one and a
    // trailing one leaves no trace.
    if (c == '_') {
      up = true;
      continue;
    }
    // The inner cast is required because std::toupper is undefined for a negative char. Digits
    // pass through unchanged, but they still use up the pending capital: "2nd" stays "2nd".
    out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return out;
}

// One filed row of a category: the statement's own (no row) or a worksheet row.
Node propertyRecord(const fp::Category& c, std::optional<int> row) {
  // The row number appears in two forms. As a suffix it belongs to a field name, so row 3 of a
  // column x is the field "x3". For the statement's own record the string is empty and the bare
  // column name remains. The test is on the optional itself, not on the number, so a 0 would count
  // as a row.
  const std::string at = row ? std::to_string(*row) : std::string();
  // Accessors and predicates take the row as an argument instead: "$x,3" and "C:p,3", against the
  // field "(x3)". Mixing up the two forms would name a member or field that the other scheme
  // doesn't know.
  const std::string arg = row ? "," + at : std::string();
  // The review leads to the statement's field, or to the worksheet copy's own.
  auto loc = [&](const char* column) { return row ? column + at : std::string(column) + ",T1135"; };
  // The name and the country code come first, then the amounts. For row 3 the locations are the
  // bare worksheet fields, such as "x3", while the statement's own record gives "x,T1135". The
  // country code is the one value here marked "M", and its length is fixed at three.
  std::vector<Node> kids = {
      val("tp", elementName(c.name.name), "O", "(" + std::string(c.name.name) + at + ")", 1, 60,
          std::string(c.name.label) + " of category " + std::to_string(c.number), loc(c.name.name)),
      val("tp", "CountryCode", "M", "(" + std::string(c.code.name) + at + ")", 3, 3,
          "country code of category " + std::to_string(c.number), loc(c.code.name))};
  // One element per money column, in the table's order. The suffix is added after the conversion,
  // so "chart2_year_end_cost" files as YearEndCostAmount, read through "$chart2_year_end_cost" for
  // the statement or "$chart2_year_end_cost,3" for worksheet row 3.
  for (const fp::Column& m : c.money)
    kids.push_back(val("tp", elementName(m.name) + "Amount", "O", "$" + std::string(m.name) + arg, 1, 15,
                       std::string(m.label) + " of category " + std::to_string(c.number), loc(m.name)));
  // The condition carries the row argument too, so each worksheet row has a condition of its own
  // and an unused row doesn't depend on its neighbours.
  return box("tp", "PropertyDetail", "C:" + std::string(c.predicate) + arg, kids);
}

// Covers the columns that fp::totalled() selects, not the whole money list. If it selected none,
// PropertyTotal would still be returned, marked "M" and without children.
Node propertyTotals(const fp::Category& c) {
  std::vector<Node> kids;
  for (const fp::Column& m : fp::totalled(c)) {
    // Element name, accessor and location all come from the total's name, not the column's.
    // elementName() therefore cuts the total's own text up to its first underscore. The totals sit
    // on the statement even where they concern worksheet rows, so the location always ends in
    // ",T1135".
    const std::string t = fp::total(m.name);
    kids.push_back(val("tp", elementName(t) + "Amount", "M", "$" + t, 1, 15, "total of category " + std::to_string(c.number),
                       t + ",T1135"));
  }
  return box("tp", "PropertyTotal", "M", kids);
}

// A category's element of the T1135 map: filled by the walk from the three
// filing maps below, so the map holds none of its content; the schema does.
Node propertyCategory(const fp::Category& c) {
  // Row 1 stands for the whole worksheet: another row number changes the expressions, conditions
  // and locations, but not the element names or lengths. Building the three shapes with the same
  // functions as the filing maps keeps what is declared here and what is filed there in step.
  Node own = propertyRecord(c, std::nullopt), sheet = propertyRecord(c, 1), totals = propertyTotals(c);
  // The loop goes over addresses because a braced list of Nodes would hold copies, and the flag
  // would be set on those. It must also run before the next statement, which copies the three
  // nodes into the box. The flag is set on the three outer nodes, not on their children.
  for (Node* n : {&own, &sheet, &totals}) n->schemaOnly = true;
  // The element's group name also makes its predicate: a category whose group is G is conditioned
  // on "C:IsG". Renaming a group in the category table therefore changes which predicate is looked
  // up.
  return box("tp", c.group, "C:Is" + std::string(c.group), {own, sheet, totals});
}

// Makes three maps for each category, in this order: the statement's own record, the worksheet
// rows, the totals. The category number ends each map name, so category 2 gives "T1135_12",
// "T1135A_2" and "T1135_22". The digit after the underscore separates own record (1) from totals
// (2), and doesn't belong to the category number.
std::vector<StatementMap> buildT1135Maps() {
  std::vector<StatementMap> out;
  for (const fp::Category& c : fp::categories()) {
    const std::string n = std::to_string(c.number);
    // The outer element has an empty required string here; the condition on the category is on its
    // element in the document, and the record inside has its own predicate.
    out.push_back({"T1135_1" + n, "T1135", box("tp", c.group, "", {propertyRecord(c, std::nullopt)})});
    std::vector<Node> rows;
    // Rows count from 1 up to and including kWorksheetRows, because the number becomes part of the
    // field names. The int converts to a filled optional, which is what selects the worksheet form
    // in propertyRecord().
    for (int r = 1; r <= fp::kWorksheetRows; ++r) rows.push_back(propertyRecord(c, r));
    // This map is tied to the worksheet form T1135A, while the ones before and after it are tied
    // to T1135. The form name decides whose copies the plain field names in the rows refer to.
    out.push_back({"T1135A_" + n, "T1135A", box("tp", c.group, "", rows)});
    out.push_back({"T1135_2" + n, "T1135", box("tp", c.group, "", {propertyTotals(c)})});
  }
  return out;
}

// Fills one Document per filing, in the order T1 return, ReFILE, T1135, T1013, PAD. Each is pushed
// as a copy once it is complete; a change made to a local after its push_back would not reach the
// table.
std::vector<Document> build() {
  std::vector<Document> docs;

  // The full return differs from the three forms further down in having two separate outer
  // elements: T1ReturnDocument as the root and T1Return as the insertion. It therefore leaves
  // insertIsRoot at its default, where those forms set it.
  Document t1;
  t1.title = "T1 return";
  t1.mapFile = "xml.xml";
  t1.bodyTemplate = "efile.xml";
  t1.schemaFile = "xsd/efile.xsd";
  t1.envelopeTemplate = "wservice/soap.xml";
  t1.root = named("t1", "T1ReturnDocument");
  t1.insertion = named("t1", "T1Return");
  // Header and identification come first, then the lines, then the financial data. ReFILE repeats
  // the same sequence with its own product number, so an element added to one usually has to be
  // considered for the other.
  t1.content = returnHeader("productNumXML");
  t1.content.push_back(lines());
  t1.content.push_back(statementGroups());
  t1.envelope = returnEnvelope("FileReturnRequest", "ReturnData");
  // Copies rather than moves, because the next document starts from t1.
  docs.push_back(t1);

  // Starts as a copy of the T1 return, and what isn't reassigned below carries over: the root, the
  // insertion element and the default insertIsRoot. A property later added to t1 will reach ReFILE
  // silently unless it is overridden here.
  Document refile = t1;
  refile.title = "ReFILE";
  refile.mapFile = "xmlReFile.xml";
  refile.bodyTemplate = "ReFile.xml";
  refile.schemaFile = "xsd/efile.xsd";
  refile.envelopeTemplate = "wservice/soapReFile.xml";
  // The content is rebuilt rather than patched because the product number expression lies inside
  // the copied header's first child. Assigning also discards the T1 nodes; appending to them would
  // declare the header twice.
  refile.content = returnHeader("productNumXMLReFile");
  refile.content.push_back(lines());
  // The amended return files no financial data, under the same schema.
  refile.content.push_back(statementGroups());
  // back() has to be the node pushed just above. Another push_back between the two statements
  // would put the flag on the wrong element and file the financial data in the amended return.
  refile.content.back().schemaOnly = true;
  // Same request layout as the T1 return with a different request name, so ReturnData is again
  // child 4.
  refile.envelope = returnEnvelope("FileAmendedReturnRequest", "ReturnData");
  docs.push_back(refile);

  // The first of the documents whose content goes directly into its root element.
  Document t1135;
  t1135.title = "T1135";
  t1135.mapFile = "xmlT1135.xml";
  t1135.bodyTemplate = "efileT1135.xml";
  t1135.schemaFile = "xsd/ForeignIncomeVerificationStatement.xsd";
  t1135.envelopeTemplate = "wservice/soapT1135.xml";
  t1135.root = named("tp", "ForeignIncomeVerificationStatement");
  t1135.insertIsRoot = true;
  // Copied from the root, so the root must be assigned first. With insertIsRoot set, both name the
  // same element, and changing one alone would break that.
  t1135.insertion = t1135.root;
  // The fixed elements come before the categories. The filer's SIN is read directly from form ID
  // and leads there, whereas the name parts go through accessors and lead to the fields on T1135
  // itself.
  t1135.content = {
      val("tp", "SoftwareNumber", "M", "$productNumT1135", 4, 4, "software product number", "individual,T1135"),
      val("tp", "TaxationYear", "M", "$tax_year", 4, 4, "taxation year", "individual,T1135"),
      val("tp", "AmendedIndicator", "", "$amendedT1135", 1, 1, "", "amended,T1135"),
      box("tp", "Filer", "M",
          {val("tp", "SocialInsuranceNumber", "", "(SIN,ID)", 9, 9, "", "SIN,ID"),
           val("tp", "FirstName", "", "$firstName", 1, 30, "", "first_name,T1135"),
           val("tp", "LastName", "", "$lastName", 1, 30, "", "last_name,T1135"),
           val("tp", "FilerKind", "O", "$indiCodeT1135", 1, 1, "", "individual,T1135")}),
      box("tp", "TaxationPeriod", "O",
          {val("tp", "StartDate", "O", "$period_fromT1135", 10, 10, "", "from_month,T1135"),
           val("tp", "EndDate", "O", "$period_toT1135", 10, 10, "", "to_month,T1135")}),
  };
  // One element per category, in the table's order. t1135Maps() runs over the same table, so a new
  // category appears in both places without further edits here.
  for (const fp::Category& c : fp::categories()) t1135.content.push_back(propertyCategory(c));
  // FormData replaces ReturnData as the holder; its position as child 4 is the same as in the two
  // returns.
  t1135.envelope = returnEnvelope("FileForeignIncomeVerificationRequest", "FormData");
  docs.push_back(t1135);

  // Like T1135, the authorization form uses its root as the insertion element. Its envelope is set
  // further down because it doesn't follow the layout of returnEnvelope().
  Document t1013;
  t1013.title = "T1013";
  t1013.mapFile = "xmlT1013.xml";
  t1013.bodyTemplate = "efileT1013.xml";
  t1013.schemaFile = "xsd/crat1013.xsd";
  t1013.envelopeTemplate = "wservice/soapT1013.xml";
  t1013.root = named("tp", "AuthorizationRequest");
  t1013.insertIsRoot = true;
  t1013.insertion = t1013.root;
  // Fields of the form itself are given without a form name, as in "sign_name", while the
  // taxpayer's own data leads to form ID. The dates are eight characters here, against ten in the
  // other documents, so the accessors behind them aren't interchangeable. Authorization and
  // Cancellation each have a predicate of their own; the table itself doesn't make them exclusive.
  t1013.content = {
      val("tp", "SoftwareNumber", "M", "$productNumT1013XML", 4, 4, "software product number", "sign_name"),
      box("tp", "Taxpayer", "M",
          {val("tp", "SocialInsuranceNumber", "", "(SIN,ID)", 9, 9, "", "SIN,ID"),
           val("tp", "FirstName", "", "$first_name", 1, 30, "", "first_name,ID"),
           val("tp", "LastName", "", "$last_name", 1, 30, "", "last_name,ID")}),
      box("tp", "Authorization", "C:IsAuthorization",
          {val("tp", "RepresentativeGroupIdentifier", "O", "$groupID", 1, 8, "", "groupID"),
           val("tp", "AllYearsIndicator", "O", "$all_years", 1, 1, "", "all_years"),
           val("tp", "SpecificYearIndicator", "O", "$specific_year", 1, 1, "", "specific_year"),
           val("tp", "Year", "O", "$year1", 4, 4, "", "year1"),
           val("tp", "Level", "O", "$level1", 1, 1, "", "level1"),
           val("tp", "ExpiryDate", "C:IsExpiryDate", "$expiry_date", 8, 8, "Expiry date on form T1013",
               "expiry_year")}),
      box("tp", "Cancellation", "C:IsCancel",
          {val("tp", "CancelAllIndicator", "O", "$cancel_all", 1, 1, "", "cancel_all"),
           val("tp", "CancelSpecificIndicator", "O", "$cancel_specific", 1, 1, "", "cancel_specific")}),
      box("tp", "Signature", "M",
          {val("tp", "SignatoryName", "", "$sign_name", 1, 60, "",
               "sign_name"),
           val("tp", "SignatureDate", "", "$sign_date", 8, 8, "", "sign_year")}),
  };
  {
    // A reference, so the assignment below changes t1013 itself; it has to happen before the
    // push_back that copies it. This request carries the transmitter's credentials in a
    // soap:Header, and its body has just two children, RequestKind with fixed text and FormData.
    // Code that addresses record children by number for the returns can't use the same positions
    // here.
    Document& d = t1013;
    d.envelope = envelopeOpen() +
                 "  <soap:Header>\n"
                 "    <ef:AuthorizationHeader>\n"
                 "      <ef:Transmitter>\n"
                 "        <ef:TransmitterEfilerNumber></ef:TransmitterEfilerNumber>\n"
                 "        <ef:TransmitterPassword></ef:TransmitterPassword>\n"
                 "      </ef:Transmitter>\n"
                 "    </ef:AuthorizationHeader>\n"
                 "  </soap:Header>\n"
                 "  <soap:Body>\n"
                 "    <ef:FileAuthorizationRequest>\n"
                 "      <ef:RequestKind>T1013</ef:RequestKind>\n"
                 "      <ef:FormData>\n"
                 "        @INSERT@\n"
                 "      </ef:FormData>\n"
                 "    </ef:FileAuthorizationRequest>\n"
                 "  </soap:Body>\n"
                 "</soap:Envelope>\n";
  }
  docs.push_back(t1013);

  // The debit agreement is the last document and again inserts into its root.
  Document pad;
  pad.title = "PAD";
  pad.mapFile = "xmlPAD.xml";
  pad.bodyTemplate = "PAD.xml";
  pad.schemaFile = "xsd/pad.xsd";
  pad.envelopeTemplate = "wservice/soapPAD.xml";
  pad.root = named("tp", "PreAuthorizedDebitAgreement");
  pad.insertIsRoot = true;
  pad.insertion = pad.root;
  // The five values are all marked "M" and each has a message, so nothing here depends on a
  // predicate. Three of them lead to form ID and two to form PAD.
  pad.content = {
      val("tp", "SocialInsuranceNumber", "M", "(SIN,ID)", 9, 9, "Social insurance number on form ID", "SIN,ID"),
      val("tp", "FirstName", "M", "$first_name", 1, 30, "First name on form ID", "first_name,ID"),
      val("tp", "LastName", "M", "$last_name", 1, 30, "Last name on form ID", "last_name,ID"),
      val("tp", "DebitAmount", "M", "$PAD_amount", 1, 13, "Amount of the debit on form PAD", "amount,PAD"),
      val("tp", "DebitDate", "M", "$PAD_date", 10, 10, "Date of the debit on form PAD", "debit_year,PAD"),
  };
  // The request's children differ from the returns': after the two transmitter elements come
  // SoftwareKind, SoftwareReleaseDate and SocialInsuranceNumber, so AgreementData is child 5, not
  // 4. The SIN thus appears twice in the message, once as a request field and once in the inserted
  // agreement.
  pad.envelope = envelopeOpen() +
                 "  <soap:Body>\n"
                 "    <ef:PadCreateRequest>\n"
                 "      <ef:TransmitterEfilerNumber></ef:TransmitterEfilerNumber>\n"
                 "      <ef:TransmitterPassword></ef:TransmitterPassword>\n"
                 "      <ef:SoftwareKind></ef:SoftwareKind>\n"
                 "      <ef:SoftwareReleaseDate></ef:SoftwareReleaseDate>\n"
                 "      <ef:SocialInsuranceNumber></ef:SocialInsuranceNumber>\n"
                 "      <ef:AgreementData>\n"
                 "        @INSERT@\n"
                 "      </ef:AgreementData>\n"
                 "    </ef:PadCreateRequest>\n"
                 "  </soap:Body>\n"
                 "</soap:Envelope>\n";
  docs.push_back(pad);
  return docs;
}

// ---- the statements' financial-data maps and barcode layouts

Node group(std::vector<Node> kids) { return box("sfd", "SelectedFinancialData", "", std::move(kids)); }

// A partner of the business statement, declared once; "#" is the partner's number.
Node partner(int n, const std::string& form) {
  // Replaces each "#" in a pattern: with n = 3, "$partner#_first_name" becomes
  // "$partner3_first_name" and "C:IsPartner#SIN" becomes "C:IsPartner3SIN". The search restarts
  // from the beginning each time, and it ends because the inserted digits contain no "#".
  auto num = [n](std::string s) {
    for (auto at = s.find('#'); at != std::string::npos; at = s.find('#')) s.replace(at, 1, std::to_string(n));
    return s;
  };
  // Completes the messages: "Share" becomes "Share of partner 3 on form T2125". The form serves
  // the message alone; predicates, accessors and fields are the same on the forms that use this
  // function.
  const std::string on = " of partner " + std::to_string(n) + " on form " + form;
  // The whole partner depends on one predicate and each value inside on its own, so a partner can
  // be present with some values missing.
  return box("sfd", "Partner", num("C:IsPartner#"),
             {val("sfd", "FirstName", num("C:IsPartner#FirstName"), num("$partner#_first_name"), 1, 30,
                  "First name" + on, num("partner#_first_name")),
              val("sfd", "LastName", num("C:IsPartner#LastName"), num("$partner#_last_name"), 1, 30, "Last name" + on,
                  num("partner#_last_name")),
              val("sfd", "SocialInsuranceNumber", num("C:IsPartner#SIN"), num("$partner#_SIN"), 8, 8,
                  "Social insurance number" + on, num("partner#_last_name")),
              val("sfd", "SharePercent", num("C:IsPartner#Percentage"), num("$partner#_percentage"), 6, 6,
                  "Share" + on, num("partner#_percentage"))});
}

// The business statement's group; its two maps differ only by name (the
// amount accessors leave the cost codes out of the professional one).
Node businessGroup(const std::string& form) {
  // The form name enters the messages, not the expressions. The locations have no form either, so
  // they refer to whichever statement copy is being handled.
  const std::string on = " on form " + form;
  // Count, addresses and percentage are collected in this order before the Website box is made
  // below, which copies the vector.
  std::vector<Node> website = {val("sfd", "WebsiteCount", "O", "$website_number", 1, 3, "Number of websites" + on,
                                   "website_number")};
  // Five elements with the same name, told apart by their field: n = 2 gives "C:IsUrl2", "(url2)"
  // and the location "url2". An address has its own predicate, so a gap in the list doesn't stop
  // the later ones.
  for (int n = 1; n <= 5; ++n)
    website.push_back(val("sfd", "WebsiteAddress", "C:IsUrl" + std::to_string(n), "(url" + std::to_string(n) + ")",
                          1, 60, "Website address" + on, "url" + std::to_string(n)));
  website.push_back(val("sfd", "WebsiteIncomePercent", "O", "$website_percentage", 3, 3,
                        "Percentage of income from websites" + on, "website_percentage"));
  // Names that end in XML, such as "$period_fromXML", are used here for ten-character dates; the
  // barcode layouts below use "period_from" with a length of 8. The two aren't interchangeable.
  std::vector<Node> kids = {
      val("sfd", "BusinessNumber", "C:IsBN", "$BN", 1, 15, "Business number" + on, "business_number"),
      val("sfd", "PartnershipIdentificationNumber", "M", "$partnership_id_number", 9, 9,
          "Partnership identification number" + on, "partnership_id_number"),
      val("sfd", "TaxShelterIdentificationNumber", "C:IsTaxShelterId", "$tax_shelter_id_number", 1, 15,
          "Tax shelter identification number" + on, "tax_shelter_id_number"),
      val("sfd", "FiscalPeriodStartDate", "M", "$period_fromXML", 10, 10, "Fiscal period start date" + on,
          "fiscal_from_year"),
      val("sfd", "FiscalPeriodEndDate", "M", "$period_toXML", 10, 10, "Fiscal period end date" + on, "fiscal_to_year"),
      val("sfd", "BusinessName", "M", "$business_name", 1, 30, "Business name" + on, "business_name"),
      val("sfd", "BusinessAddress", "O", "$business_address", 1, 30, "Business address" + on, "business_address"),
      val("sfd", "AccountingMethodCode", "C:IsAccountingMethod", "$accounting_method", 1, 1,
          "Accounting method" + on, "accounting_method_cash"),
      val("sfd", "IncomeTypeCode", "O", "$type_of_business_code", 2, 2, "Type of income" + on, "part1"),
      val("sfd", "LastYearBusinessIndicator", "C:IsLastYearBusiness", "$last_year_business", 1, 1,
          "Business of last year" + on, "last_year_business_yes"),
      val("sfd", "PartnershipPercent", "C:IsPercentageOfPartnership", "$percentage_of_partnership", 4, 4,
          "Your percentage of the partnership" + on, "percentage_of_partnership"),
      box("sfd", "Website", "O", website),
  };
  // Partners are numbered from 1 to 8, and the number is part of the member names. They follow the
  // website and come before the lines, which close the group.
  for (int n = 1; n <= 8; ++n) kids.push_back(partner(n, form));
  kids.push_back(lines());
  return group(kids);
}

// The rental, farming and fishing statements' group: the business group's
// shape over their own accessors and fields. The rental statement files an
// empty partnership number as none; it and the fishing statement have an
// address predicate; the rental statement has no websites.
enum class Side { Rental, Farming, Fishing };

// The accessors bear the same names on the three statements, while the fields behind them do not.
// The strings chosen first are therefore review locations, and the choice of statement affects
// mostly those plus a few conditions and optional elements.
Node sideGroup(const std::string& form, Side side) {
  const std::string on = " on form " + form;
  // Tested in four places: the two period fields, the condition on the partnership number, and the
  // websites.
  const bool rental = side == Side::Rental;
  const std::string from = rental ? "from_year" : "fiscal_from_year";
  const std::string to = rental ? "to_year" : "fiscal_to_year";
  // The last branch serves the rental statement without testing for it, and the same goes for the
  // address and the last-year field below. A fourth Side value would quietly get the rental names.
  const std::string name = side == Side::Farming ? "farm_name" : side == Side::Fishing ? "boat_name" : "business_name";
  const std::string address =
      side == Side::Farming ? "farm_address" : side == Side::Fishing ? "person_preparing_form1" : "business_address";
  // One accessor, "$last_year_business", answers for the three statements; just the box to open
  // for a correction differs.
  const std::string lastYear = side == Side::Farming   ? "last_year_farming_yes"
                               : side == Side::Fishing ? "final_year_fishing_yes"
                                                       : "final_year_operation_yes";
  // The rental statement's partnership number is conditional, where farming and fishing mark it
  // "M". The address works the other way round: "O" for farming and a predicate for the other two.
  std::vector<Node> kids = {
      val("sfd", "BusinessNumber", "C:IsBN", "$BN", 1, 15, "Business number" + on, "business_number"),
      val("sfd", "PartnershipIdentificationNumber", rental ? "C:IsPartnershipId" : "M", "$partnership_id_number", 9,
          9, "Partnership identification number" + on, "partnership_id_number"),
      val("sfd", "TaxShelterIdentificationNumber", "C:IsTaxShelterId", "$tax_shelter_id_number", 1, 15,
          "Tax shelter identification number" + on, "tax_shelter_id_number"),
      val("sfd", "FiscalPeriodStartDate", "M", "$period_fromXML", 10, 10, "Fiscal period start date" + on, from),
      val("sfd", "FiscalPeriodEndDate", "M", "$period_toXML", 10, 10, "Fiscal period end date" + on, to),
      val("sfd", "BusinessName", "M", "$business_name", 1, 30, "Business name" + on, name),
      val("sfd", "BusinessAddress", side == Side::Farming ? "O" : "C:IsBusinessAddress", "$business_address", 1, 30,
          "Business address" + on, address),
  };
  // Farming has no postal code here, and its barcode layout further down has none either. A change
  // to one of them should be checked against the other.
  if (side != Side::Farming)
    kids.push_back(val("sfd", "PostalCode", "O", "(postal_code)", 6, 6, "Postal code" + on, "postal_code"));
  // Pushed separately, not in the list above, so that the optional postal code can come before it.
  kids.push_back(val("sfd", "AccountingMethodCode", "C:IsAccountingMethod", "$accounting_method", 1, 1,
                     "Accounting method" + on, "accounting_method_cash"));
  kids.push_back(val("sfd", "LastYearBusinessIndicator", "C:IsLastYearBusiness", "$last_year_business", 1, 1,
                     "Business of last year" + on, lastYear));
  // The percentage has a fixed length of four characters in the three statements, which matches
  // the 4 given for it in their barcode layouts.
  kids.push_back(val("sfd", "PartnershipPercent", "C:IsPercentageOfPartnership", "$percentage_of_partnership", 4, 4,
                     "Your percentage of the partnership" + on, "percentage_of_partnership"));
  // The rental statement skips this block, in step with its barcode layout, which has no website
  // entries.
  if (!rental) {
    std::vector<Node> website = {val("sfd", "WebsiteCount", "O", "$website_number", 1, 3, "Number of websites" + on,
                                     "website_number")};
    // The same five numbered fields as in businessGroup(), url1 to url5; a change to their number
    // has to be made in both.
    for (int n = 1; n <= 5; ++n)
      website.push_back(val("sfd", "WebsiteAddress", "C:IsUrl" + std::to_string(n), "(url" + std::to_string(n) + ")",
                            1, 60, "Website address" + on, "url" + std::to_string(n)));
    website.push_back(val("sfd", "WebsiteIncomePercent", "O", "$website_percentage", 3, 3,
                          "Percentage of income from websites" + on, "website_percentage"));
    kids.push_back(box("sfd", "Website", "O", website));
  }
  // Pushed after the website so that the order of the optional parts agrees with the business
  // group, ending with the lines.
  for (int n = 1; n <= 8; ++n) kids.push_back(partner(n, form));
  kids.push_back(lines());
  return group(kids);
}

// An employee's statement: the employee, then the lines.
Node employeeGroup(const std::string& form) {
  // FormCode is a literal: the form's name stands where other entries have an expression, it has
  // no length check, no message and no location, because there is nothing for a filer to correct.
  // The SIN comes from the statement's own accessor.
  return group({val("sfd", "SocialInsuranceNumber", "M", "$SIN", 9, 9, "Social insurance number on form ID", "SIN,ID"),
                val("sfd", "FormCode", "", form, -1, -1, "", ""), lines()});
}

// One element per commodity row of a table, filled by the walk.
Node commodities() {
  // The expressions are empty because one declaration has to serve an unknown number of rows. A
  // fresh call returns an equal node, so a caller that needs two tables tells them apart by
  // position.
  return box("sfd", "Commodity", "O",
             {val("sfd", "CommodityCode", "", "", -1, -1, "", ""), val("sfd", "CommodityAmount", "O", "", -1, -1, "", "")});
}

// A statement that offers no accessors yet: the filer and its lines.
Node linesGroup(const std::string& form) {
  // Differs from employeeGroup() in one point: the SIN is read directly from form ID instead of
  // through a "$SIN" accessor, which these statements don't offer.
  return group({val("sfd", "SocialInsuranceNumber", "M", "(SIN,ID)", 9, 9, "Social insurance number on form ID",
                    "SIN,ID"),
                val("sfd", "FormCode", "", form, -1, -1, "", ""), lines()});
}

// ---- the AgriStability statements' groups, over their by-name members

// A telephone number split in two, under its predicate.
Node telephone(const std::string& name, const std::string& predicate, const std::string& area,
               const std::string& local, const std::string& what, const std::string& field) {
  // The halves are marked "M" because the predicate on the box already decides whether there is a
  // number at all. Lengths 3 and 7 split a ten-digit number, and both halves lead to the same
  // field. The text continues a sentence, so "fax on form T1163" gives "Area code of the fax on
  // form T1163".
  return box("sfd", name, "C:" + predicate,
             {val("sfd", "AreaCode", "M", "$" + area, 3, 3, "Area code of the " + what, field),
              val("sfd", "LocalNumber", "M", "$" + local, 7, 7, "Local number of the " + what, field)});
}

// Statement A ("T1163", "T1273") or B ("T1164", "T1274"): B's participant
// answers come from A's first copy, as its members read them.
Node agriGroup(const std::string& form, bool harmonized, bool statementB) {
  // For answers that each statement copy gives for itself. Answers given once use the two helpers
  // below, which name statement A's form instead.
  const std::string on = " on form " + form;
  // Derived from the harmonized flag alone, not checked against the form name. The callers must
  // keep the three arguments consistent: T1163 (false, false), T1164 (false, true), T1273 (true,
  // false), T1274 (true, true).
  const std::string a = harmonized ? "T1273" : "T1163";
  // A field the participant answers once: statement A's first copy.
  const auto once = [&](const std::string& field) { return statementB ? field + "," + a : field; };
  // Keeps the message in step with the location. On T1164, once("fax") gives "fax,T1163" and the
  // message says form T1163; on T1163 itself the field stays plain and the message names the same
  // form.
  const auto onceOn = [&](const std::string& what) { return " on form " + (statementB ? a : form); };
  // The list mixes both kinds: names, dates and address are the copy's own, while the telephone
  // numbers and the last-year answer go through once(). Using the wrong helper would send a filer
  // of statement B to a field on the wrong form.
  std::vector<Node> kids = {
      val("sfd", "BusinessNumber", "C:IsBN", "$BN", 1, 15, "Business number" + on, "business_number"),
      val("sfd", "PartnershipIdentificationNumber", "M", "$partnership_id_number", 9, 9,
          "Partnership identification number" + on, "partnership_number"),
      val("sfd", "TaxShelterIdentificationNumber", "C:IsTaxShelterId", "$tax_shelter_id_number", 1, 15,
          "Tax shelter identification number" + on, "farm_name"),
      val("sfd", "FiscalPeriodStartDate", "M", "$period_fromXML", 10, 10, "Fiscal period start date" + on,
          "fiscal_from_year"),
      val("sfd", "FiscalPeriodEndDate", "M", "$period_toXML", 10, 10, "Fiscal period end date" + on, "fiscal_to_year"),
      val("sfd", "FarmName", "M", "$business_name", 1, 30, "Farm name" + on, "farm_name"),
      val("sfd", "FarmAddress", "C:IsBusinessAddress", "$business_address", 1, 30, "Farm address" + on, "address"),
      val("sfd", "PostalCode", "O", "(postal_code)", 6, 6, "Postal code" + on, "postal_code"),
      telephone("EveningTelephone", "IsEveningTelephone", "evening_area_code", "evening_local_number",
                "evening telephone" + onceOn(""), once("telephone_night")),
      telephone("Fax", "IsFax", "fax_area_code", "fax_local_number", "fax" + onceOn(""), once("fax")),
      val("sfd", "LastYearFarmingIndicator", "C:IsLastYearBusiness", "$last_year_business", 1, 1,
          "Farming last year" + onceOn(""), once("last_year_farming_yes")),
      val("sfd", "BusinessTypeCode", "O", "$business_type", 1, 1, "Type of operation" + on, "sole_proprietorship"),
      val("sfd", "PartnershipPercent", "C:IsPercentageOfPartnership", "$percentage_of_partnership", 4, 4,
          "Your percentage of the partnership" + on, "your_share"),
  };
  // Not built with partner(): the element is FarmPartner, a participant number replaces the SIN,
  // and the share field is "partner1_share" where the accessor says "percentage".
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    const std::string of = " of partner " + k + on;
    // T1274 registers the row-3 name predicates in lower case.
    const std::string is = form == "T1274" && n == 3 ? "C:Ispartner" : "C:IsPartner";
    // On T1274 the third partner gets "C:Ispartner3FirstName" and "C:Ispartner3LastName", whereas
    // the box, the participant number and the share keep the capital P. Predicate names are
    // matched as text, so a tidied spelling would no longer find the registered one.
    kids.push_back(box("sfd", "FarmPartner", "C:IsPartner" + k,
                       {val("sfd", "FirstName", is + k + "FirstName", "$partner" + k + "_first_name", 1, 30,
                            "First name" + of, "partner" + k + "_first_name"),
                        val("sfd", "LastName", is + k + "LastName", "$partner" + k + "_last_name", 1, 30,
                            "Last name" + of, "partner" + k + "_last_name"),
                        val("sfd", "ParticipantIdentificationNumber", "C:IsPartner" + k + "PIN",
                            "$partner" + k + "_PIN", 8, 8, "PIN" + of, "partner" + k + "_PIN"),
                        val("sfd", "SharePercent", "C:IsPartner" + k + "Percentage", "$partner" + k + "_percentage",
                            6, 6, "Share" + of, "partner" + k + "_share")}));
  }
  // Fixed once for the contact and the programme answers, which both come from statement A.
  const std::string contactOn = onceOn("");
  // Where a field is read directly, once() has to go inside the parentheses: statement B of the
  // harmonized pair gets "(contact_address,T1273)". Accessors such as "$contact_person" take no
  // form, because the members look up A's first copy themselves.
  std::vector<Node> contact = {
      val("sfd", "ContactPersonIndicator", "M", "$contact_person", 1, 1, "Contact person" + contactOn,
          once("contact_person")),
      val("sfd", "FirstName", "C:IsContactFirstName", "(" + once("contact_first_name") + ")", 1, 30,
          "First name of the contact person" + contactOn, once("contact_first_name")),
      val("sfd", "LastName", "C:IsContactLastName", "(" + once("contact_last_name") + ")", 1, 30,
          "Last name of the contact person" + contactOn, once("contact_last_name")),
      val("sfd", "BusinessName", "C:IsBusinessName", "$contact_business_name", 1, 30,
          "Business name of the contact person" + contactOn, once("contact_business_name")),
      val("sfd", "Address", "C:IsContactAddressXML", "(" + once("contact_address") + ")", 1, 60,
          "Address of the contact person" + contactOn, once("contact_address")),
      telephone("DaytimeTelephone", "IsContactTelephoneDay", "contact_day_area_code", "contact_day_local_number",
                "contact person's telephone" + contactOn, once("contact_telephone_day")),
      telephone("Fax", "IsContactFax", "contact_fax_area_code", "contact_fax_local_number",
                "contact person's fax" + contactOn, once("contact_fax")),
  };
  // Exists on the harmonized pair alone, and must be added before the next statement copies the
  // vector into the Contact box.
  if (harmonized)
    contact.push_back(val("sfd", "LetterToContactIndicator", "C:IsLetter2Contact", "$letter2contact", 1, 1,
                          "Letter to the contact person" + contactOn, once("letter2contact_yes")));
  kids.push_back(box("sfd", "Contact", "C:IsContact", contact));
  // The first three answers belong to the copy at hand and use its own form. The remaining ones
  // are given once, so statement B sends the filer to statement A for them.
  const std::vector<Node> program = {
      val("sfd", "FeederAssociationMemberIndicator", "M", "$member_of_feeder_association", 1, 1,
          "Member of a feeder association" + on, "member_of_feeder_association"),
      val("sfd", "CorporateShareLandlordIndicator", "M", "$corp_share_landlord", 1, 1,
          "Corporate share as landlord" + on, "corp_share_landlord"),
      val("sfd", "CorporateShareTenantIndicator", "M", "$corp_share_tenant", 1, 1, "Corporate share as tenant" + on,
          "corp_share_tenant"),
      val("sfd", "YearsFarmingCount", "O", "$number_of_years_farm", 2, 3, "Number of years farming" + contactOn,
          once("number_of_years_farm")),
      val("sfd", "ProductionCycleIndicator", "O", "$cycle_once", 1, 1, "Production cycle" + contactOn,
          once("cycle_once_yes")),
      val("sfd", "DisasterIndicator", "C:IsDisaster", "$disaster", 1, 1, "Disaster" + contactOn, once("disaster_yes")),
      val("sfd", "PublicServantIndicator", "O", "$public_servant", 1, 1, "Public servant" + contactOn,
          once("public_yes")),
  };
  // Appended after the contact, so the order is filer, partners, contact, programme answers. The
  // vector is constant, so its nodes are copied.
  kids.insert(kids.end(), program.begin(), program.end());
  if (harmonized) {
    // Location and other operations: answered once, on T1273's first copy.
    const std::string at = " on form T1273";
    // Unlike once(), this adds the form in either statement: "district_name,T1273" is used even
    // when T1273 itself is being built, so a second copy of T1273 also refers to the first.
    const auto first = [](const std::string& field) { return field + ",T1273"; };
    // The name is read through an accessor, the number below directly from its field, though both
    // lead to the first copy.
    kids.push_back(val("sfd", "DistrictName", "C:IsDistrictName", "$district_name", 1, 24, "District name" + at,
                       first("district_name")));
    kids.push_back(val("sfd", "DistrictNumber", "C:IsDistrictNumber", "(" + first("district_number") + ")", 1, 10,
                       "District number" + at, first("district_number")));
    std::vector<Node> location;
    // The element name doubles as the predicate: the pair Range and range gives "C:IsRange" and
    // "(range,T1273)". The braces make each pair two character pointers whatever the text lengths,
    // which is why the list has a single type.
    for (const auto& [name, field] : {std::pair{"Meridian", "meridian"}, std::pair{"Quarter", "quarter"},
                                      std::pair{"Range", "range"}, std::pair{"Section", "section"},
                                      std::pair{"Township", "township"}})
      location.push_back(val("sfd", name, "C:Is" + std::string(name), "(" + first(field) + ")", 1, 10,
                             std::string(name) + " of the legal land location" + at, first(field)));
    // The box has no predicate of its own; what appears inside depends on the five separate ones.
    kids.push_back(box("sfd", "LegalLandLocation", "O", location));
    kids.push_back(val("sfd", "CombinedOperationIndicator", "O", "$combined_operation", 1, 1,
                       "Combined operation" + on, statementB ? first("combined_operation_yes") : "combined_operation_yes"));
    // Four fixed rows, numbered as in the field names.
    for (int n = 1; n <= 4; ++n) {
      const std::string k = std::to_string(n);
      // The row is an argument in predicates and accessors and a suffix in fields. For row 2 the
      // box has "C:IsOtherOperation,2" and the number is read from "(other_PIN2,T1273)", while the
      // indicator uses "$pin_indicator,2" and leads to "add2,T1273".
      kids.push_back(box("sfd", "OtherOperation", "C:IsOtherOperation," + k,
                         {val("sfd", "ParticipantIdentificationNumber", "C:IsPINIndicator," + k,
                              "(" + first("other_PIN" + k) + ")", 8, 8, "PIN of other operation " + k + at,
                              first("other_PIN" + k)),
                          val("sfd", "AddRemoveIndicator", "O", "$pin_indicator," + k, 1, 1,
                              "Add or remove other operation " + k + at, first("add" + k))}));
    }
    kids.push_back(val("sfd", "ReceiptsIndicator", "O", "$receipts", 1, 1, "Receipts" + on,
                       statementB ? first("receipts") : "receipts"));
  }
  // The two commodity tables come after the lines and are identical nodes, so which is which
  // depends purely on their order.
  kids.push_back(lines());
  // The sales, then the purchases.
  kids.push_back(commodities());
  // The second of the pair; exchanging or merging the two calls can't be noticed from the nodes
  // themselves.
  kids.push_back(commodities());
  return group(kids);
}

// The harmonized statements' second record: sections 7 to 12, row by row.
Node caisGroup() {
  // This record belongs to form T1273 in the map table although its FormCode is CAIS, so its plain
  // field names refer to that form.
  const std::string on = " on the supplementary information";
  // Builds the argument form: rowOf("$section7_code", 4) gives "$section7_code,4". Locations use
  // the suffix form, "section7_code4", and are joined by hand.
  const auto rowOf = [](const std::string& member, int n) { return member + "," + std::to_string(n); };
  // The filer comes first and the literal code after it, as in the employee's group; the sections
  // follow in ascending order.
  std::vector<Node> kids = {val("sfd", "SocialInsuranceNumber", "M", "(SIN,ID)", 9, 9,
                                "Social insurance number on form ID", "SIN,ID"),
                            val("sfd", "FormCode", "", "CAIS", -1, -1, "", "")};
  std::vector<Node> inventory;
  // Fifty rows are declared whether filled or not, and each hangs on the predicate of its own
  // code. A blank row in the middle therefore doesn't cut off the rows below it.
  for (int n = 1; n <= 50; ++n) {
    const std::string k = std::to_string(n);
    // The row exists because it has a code, so the code is marked "M". Inventory and price have
    // further predicates and may be absent from a row that is filed.
    inventory.push_back(box(
        "sfd", "Inventory", rowOf("C:IsSection7Code", n),
        {val("sfd", "Code", "M", rowOf("$section7_code", n), 1, 4, "Code of section 7 row " + k + on,
             "section7_code" + k),
         val("sfd", "EndingInventory", rowOf("C:IsSection7EndingInventory", n),
             rowOf("$section7_ending_inventory", n), 1, 13, "Ending inventory of section 7 row " + k + on,
             "section7_ending_inventory" + k),
         val("sfd", "EndOfYearPrice", rowOf("C:IsSection7EndofyearPrice", n), rowOf("$section7_endofyear_price", n),
             1, 13, "End-of-year price of section 7 row " + k + on, "section7_endofyear_price" + k)}));
  }
  // Takes a copy of the rows, so nothing pushed to the vector afterwards would appear in the
  // section.
  kids.push_back(box("sfd", "Section7", "C:IsSection7", inventory));
  // Holds more than the fifty crop rows: the acreages, contract numbers and disaster answers are
  // pushed on after them and end up in the same Section8 element.
  std::vector<Node> crops;
  for (int n = 1; n <= 50; ++n) {
    const std::string k = std::to_string(n);
    const std::string of = " of section 8 row " + k + on;
    // The unit is read through "$section8_unitXML" and has a fixed length of two, while the
    // location is the plain field "section8_unit" with the row number. The other accessors here
    // share their name with the field.
    crops.push_back(box(
        "sfd", "Crop", rowOf("C:IsSection8Code", n),
        {val("sfd", "Code", "O", rowOf("$section8_code", n), 1, 4, "Code" + of, "section8_code" + k),
         val("sfd", "UnitCode", rowOf("C:IsSection8Unit", n), rowOf("$section8_unitXML", n), 2, 2, "Unit" + of,
             "section8_unit" + k),
         val("sfd", "Acres", rowOf("C:IsSection8Acres", n), rowOf("$section8_acres", n), 1, 13, "Acres" + of,
             "section8_acres" + k),
         val("sfd", "UnseedableAcres", "O", rowOf("$section8_unseedable_acres", n), 1, 13, "Unseedable acres" + of,
             "section8_unseedable_acres" + k),
         val("sfd", "QuantityProduced", rowOf("C:IsSection8QuantityProduced", n),
             rowOf("$section8_quantity_produced", n), 1, 13, "Quantity produced" + of,
             "section8_quantity_produced" + k),
         val("sfd", "EndingInventory", rowOf("C:IsSection8EndingInventory", n),
             rowOf("$section8_ending_inventory", n), 1, 13, "Ending inventory" + of, "section8_ending_inventory" + k),
         val("sfd", "EndOfYearPrice", rowOf("C:IsSection8EndofyearPrice", n), rowOf("$section8_endofyear_price", n),
             1, 13, "End-of-year price" + of, "section8_endofyear_price" + k)}));
  }
  // Three single values, not rows, so no number is added. The pair SummerfallowAcres and
  // summerfallow gives the predicate "C:IsSection8SummerfallowAcres", the accessor
  // "$section8_summerfallow_acres" and the field of the same name; the message begins with the
  // element name.
  for (const auto& [name, field] : {std::pair{"SummerfallowAcres", "summerfallow"}, std::pair{"PastureAcres", "pasture"},
                                    std::pair{"WastelandAcres", "wasteland"}})
    crops.push_back(val("sfd", name, "C:IsSection8" + std::string(name),
                        "$section8_" + std::string(field) + "_acres", 1, 13, std::string(name) + on,
                        "section8_" + std::string(field) + "_acres"));
  // The predicate takes the row as an argument, "C:IsContractNumber,3", but the value is read
  // directly from the field "contract_number3".
  for (int n = 1; n <= 6; ++n)
    crops.push_back(val("sfd", "ContractNumber", rowOf("C:IsContractNumber", n),
                        "(contract_number" + std::to_string(n) + ")", 1, 20,
                        "Contract number " + std::to_string(n) + on, "contract_number" + std::to_string(n)));
  // The predicate decides whether the question was answered; the value comes from a separate
  // accessor. The location is the yes box, whichever answer was given.
  crops.push_back(val("sfd", "DisasterDecreaseCropsIndicator", "C:IsDisasterDecreaseCrops",
                      "$disaster_decrease_cropsXML", 1, 1, "Disaster decrease of crops" + on,
                      "disaster_decrease_crops_yes"));
  crops.push_back(val("sfd", "DisasterDecreaseLivestockIndicator", "C:IsDisasterDecreaseLivestock",
                      "$disaster_decrease_livestockXML", 1, 1, "Disaster decrease of livestock" + on,
                      "disaster_decrease_livestock_yes"));
  // The crop vector must be complete at this point, since the box gets a copy.
  kids.push_back(box("sfd", "Section8", "C:IsSection8", crops));
  // Filled in two passes, first the printed lines with fixed codes, then the rows in which the
  // filer enters a code. Both produce the same element.
  std::vector<Node> capacity;
  // The sequence isn't numeric, and it is the order in which the elements are declared. Sorting
  // the list would reorder the section.
  for (int line : {104, 123, 145, 105, 106, 125, 124, 141, 142, 113, 108, 109, 143, 144}) {
    const std::string k = std::to_string(line);
    capacity.push_back(box("sfd", "ProductiveCapacity", rowOf("C:IsSection9Line", line),
                           {val("sfd", "Code", "", k, -1, -1, "", ""),
                            val("sfd", "Quantity", "M", rowOf("$section9_line", line), 1, 13,
                                "Line " + k + " of section 9" + on, "section9_line" + k)}));
  }
  for (int n = 1; n <= 6; ++n) {
    const std::string k = std::to_string(n);
    // Here the code is data, not a literal: row 2 reads it from "(section9_code2)" and the
    // quantity from "$section9_number,2". Both are marked "M" because the box is already
    // conditional on the row.
    capacity.push_back(box("sfd", "ProductiveCapacity", rowOf("C:IsSection9Other", n),
                           {val("sfd", "Code", "M", "(section9_code" + k + ")", 1, 4,
                                "Code of section 9 row " + k + on, "section9_code" + k),
                            val("sfd", "Quantity", "M", rowOf("$section9_number", n), 1, 13,
                                "Number of section 9 row " + k + on, "section9_number" + k)}));
  }
  kids.push_back(box("sfd", "Section9", "C:IsSection9", capacity));
  // The three sections have the same shape and differ in the name of the amount alone, so the
  // table pairs each section with its own.
  for (const auto& [section, amount] : {std::pair{"10", "section10_endofyear_amount"},
                                        std::pair{"11", "section11_ending_receivable"},
                                        std::pair{"12", "section12_endofyear_amount"}}) {
    // Declared inside the loop so that each section starts with no rows; outside, section 11 would
    // also contain those of section 10.
    std::vector<Node> rows;
    for (int n = 1; n <= 8; ++n) {
      const std::string k = std::to_string(n), s = section;
      const std::string of = " of section " + s + " row " + k + on;
      // For section 11, row 2, this gives "C:IsSection11Line,2", "$section11_code,2" and
      // "$section11_ending_receivable,2", with the amount leading to
      // "section11_ending_receivable2".
      rows.push_back(box("sfd", "YearEndAmount", rowOf("C:IsSection" + s + "Line", n),
                         {val("sfd", "Code", "M", rowOf("$section" + s + "_code", n), 3, 4, "Code" + of,
                              "section" + s + "_code" + k),
                          val("sfd", "Amount", "M", rowOf("$" + std::string(amount), n), 1, 13, "Amount" + of,
                              std::string(amount) + k)}));
    }
    // The section has a predicate without an argument, such as "C:IsSection11", separate from
    // those of its rows.
    kids.push_back(box("sfd", "Section" + std::string(section), "C:IsSection" + std::string(section), rows));
  }
  return group(kids);
}

// A partnership form's group: the filer, the partnership as its accessors
// give it, then the lines. The forms name the fields behind them differently.
Node partnershipGroup(const std::string& form) {
  const std::string on = " on form " + form;
  // An exact match on purpose: "T5013_" and "T5013A_" are different forms that share the second
  // set of field names, and a test of the beginning would take them for the slip.
  const bool slip = form == "T5013";
  // These names, and the two below, are used as review locations. The accessors are the same on
  // the three forms, so a wrong choice here would mislead the filer without changing what is
  // filed.
  const std::string id = slip ? "box001" : "box02", shelter = slip ? "tax_shelter_id" : "box03";
  const std::string address = slip ? "partnership_address1" : "partnership_address", share = slip ? "box005" : "box10";
  // The partnership number is conditional, as on the rental statement, and the lines come last as
  // in the other groups. The postal code is read directly from its field, without a form, so from
  // the form being handled.
  return group({
      val("sfd", "SocialInsuranceNumber", "M", "$SIN", 9, 9, "Social insurance number on form ID", "SIN,ID"),
      val("sfd", "FormCode", "", form, -1, -1, "", ""),
      val("sfd", "BusinessNumber", "C:IsBN", "$BN", 1, 15, "Business number" + on, "business_number"),
      val("sfd", "PartnershipIdentificationNumber", "C:IsPartnershipId", "$partnership_id_number", 9, 9,
          "Partnership identification number" + on, id),
      val("sfd", "TaxShelterIdentificationNumber", "C:IsTaxShelterId", "$tax_shelter_id_number", 1, 15,
          "Tax shelter identification number" + on, shelter),
      val("sfd", "FiscalPeriodStartDate", "M", "$period_fromXML", 10, 10, "Fiscal period start date" + on,
          "fiscal_start_year"),
      val("sfd", "FiscalPeriodEndDate", "M", "$period_toXML", 10, 10, "Fiscal period end date" + on, "fiscal_end_year"),
      val("sfd", "BusinessName", "M", "$business_name", 1, 30, "Partnership's name" + on, "partnership_name"),
      val("sfd", "BusinessAddress", "C:IsBusinessAddress", "$business_address", 1, 30, "Partnership's address" + on,
          address),
      val("sfd", "PostalCode", "O", "(postal_code)", 6, 6, "Postal code" + on, "postal_code"),
      val("sfd", "AccountingMethodCode", "C:IsAccountingMethod", "$accounting_method", 1, 1, "Accounting method" + on,
          "accounting_method_cash"),
      val("sfd", "LastYearBusinessIndicator", "C:IsLastYearBusiness", "$last_year_business", 1, 1,
          "Business of last year" + on, "partnership_name"),
      val("sfd", "PartnershipPercent", "C:IsPercentageOfPartnership", "$percentage_of_partnership", 4, 4,
          "Your percentage of the partnership" + on, share),
      lines(),
  });
}

// Each entry has a map name, the form it serves and the group. The name and the form can differ:
// T2125B and T2125P both serve T2125, so a search by form may find more than one map.
std::vector<StatementMap> buildStatementMaps() {
  std::vector<StatementMap> maps = {
      {"T2125B", "T2125", businessGroup("T2125")},
      {"T2125P", "T2125", businessGroup("T2125")},
      {"T777", "T777", employeeGroup("T777")},
      {"TL2", "TL2", employeeGroup("TL2")},
      {"T776", "T776", sideGroup("T776", Side::Rental)},
      {"T2042", "T2042", sideGroup("T2042", Side::Farming)},
      {"T2121", "T2121", sideGroup("T2121", Side::Fishing)},
  };
  // The other statements' maps, by form; the partnership forms' by business kind.
  for (const char* form : {"T2091(IND)", "T1255"}) maps.push_back({form, form, linesGroup(form)});
  // The two flags select harmonized and statement B. agriGroup() doesn't derive them from the
  // name, so a wrong pair here would read the participant's answers from the wrong form.
  maps.push_back({"T1163", "T1163", agriGroup("T1163", false, false)});
  maps.push_back({"T1164", "T1164", agriGroup("T1164", false, true)});
  maps.push_back({"T1273", "T1273", agriGroup("T1273", true, false)});
  maps.push_back({"T1274", "T1274", agriGroup("T1274", true, true)});
  // A second map for T1273, next to its statement map; anything looking for the statement itself
  // must go by map name, not by form alone.
  maps.push_back({"CAIS", "T1273", caisGroup()});
  // Makes fifteen maps, three per kind. For kind R they are "T5013R", "T5-13R" and "T5-13AR", tied
  // to the forms T5013, T5013_ and T5013A_. The group is the same for the five kinds; the kind
  // enters the map name alone.
  for (const char* kind : {"R", "B", "P", "FI", "FA"}) {
    maps.push_back({std::string("T5013") + kind, "T5013", partnershipGroup("T5013")});
    maps.push_back({std::string("T5-13") + kind, "T5013_", partnershipGroup("T5013_")});
    maps.push_back({std::string("T5-13A") + kind, "T5013A_", partnershipGroup("T5013A_")});
  }
  return maps;
}

// Eight forms have a layout; the AgriStability and partnership forms have none, so a caller must
// allow for a form that isn't found here. The names lack the dollar sign and parentheses used in
// the XML maps.
std::vector<BarcodeLayout> buildLayouts() {
  // An entry opens with a length, and its last string is either fixed text or a name. The first
  // entry is always a four-character text for the form, padded where needed: "0776", "0777",
  // "0TL2". The T2125 lengths add up to 134; T776 lacks the 2 for the business type and the 3 + 3
  // for websites, which makes 126. T776 also gives the partnership number as "A " where the other
  // business-type layouts have "A+", in step with its conditional element in sideGroup().
  return {
      {"T2125",
       {{4, "0", "A ", "2125"},
        {1, "0", "N+", "SFD_number"},
        {9, "1", "N+", "SIN,ID"},
        {6, "1", "A ", "postal_code"},
        {15, "2", "A ", "BN"},
        {9, "2", "A+", "partnership_id_number"},
        {8, "2", "N ", "period_from"},
        {8, "2", "N ", "period_to"},
        {30, "2", "A ", "business_name"},
        {30, "2", "A ", "business_address"},
        {1, "2", "A ", "accounting_method"},
        {2, "2", "A ", "type_of_business_code"},
        {1, "2", "A ", "last_year_business"},
        {4, "2", "N ", "percentage_of_partnership"},
        {3, "2", "N ", "website_number_2D"},
        {3, "2", "N ", "website_percentage_2D"}}},
      {"T776",
       {{4, "0", "A ", "0776"},
        {1, "0", "N+", "SFD_number"},
        {9, "1", "N+", "SIN,ID"},
        {6, "1", "A ", "postal_code"},
        {15, "2", "A ", "BN"},
        {9, "2", "A ", "partnership_id_number"},
        {8, "2", "N ", "period_from"},
        {8, "2", "N ", "period_to"},
        {30, "2", "A ", "business_name"},
        {30, "2", "A ", "street_address"},
        {1, "2", "A ", "accounting_method"},
        {1, "2", "A ", "last_year_business"},
        {4, "2", "N ", "percentage_of_partnership"}}},
      {"T2042",
       {{4, "0", "A ", "2042"},
        {1, "0", "N+", "SFD_number"},
        {9, "1", "N+", "SIN,ID"},
        {15, "2", "A ", "BN"},
        {9, "2", "A+", "partnership_id_number"},
        {8, "2", "N ", "period_from"},
        {8, "2", "N ", "period_to"},
        {30, "2", "A ", "business_name"},
        {30, "2", "A ", "business_address"},
        {1, "2", "A ", "accounting_method"},
        {1, "2", "A ", "last_year_business"},
        {4, "2", "N ", "percentage_of_partnership"},
        {3, "2", "N ", "website_number_2D"},
        {3, "2", "N ", "website_percentage_2D"}}},
      {"T2121",
       {{4, "0", "A ", "2121"},
        {1, "0", "N+", "SFD_number"},
        {9, "1", "N+", "SIN,ID"},
        {6, "1", "A ", "postal_code"},
        {15, "2", "A ", "BN"},
        {9, "2", "A+", "partnership_id_number"},
        {8, "2", "N ", "period_from"},
        {8, "2", "N ", "period_to"},
        {30, "2", "A ", "business_name"},
        {30, "2", "A ", "business_address"},
        {1, "2", "A ", "accounting_method"},
        {1, "2", "A ", "last_year_business"},
        {4, "2", "N ", "percentage_of_partnership"},
        {3, "2", "N ", "website_number_2D"},
        {3, "2", "N ", "website_percentage_2D"}}},
      {"T777", {{4, "0", "A ", "0777"}, {1, "0", "N+", "SFD_number"}, {9, "2", "N+", "SIN"}}},
      {"TL2", {{4, "0", "A ", "0TL2"}, {1, "0", "N+", "SFD_number"}, {9, "2", "N+", "SIN"}}},
      // The designations: the SIN their copy takes from the identification.
      {"T2091(IND)", {{4, "0", "A ", "2091"}, {1, "0", "N+", "SFD_number"}, {9, "1", "N+", "SIN"}}},
      {"T1255", {{4, "0", "A ", "1255"}, {1, "0", "N+", "SFD_number"}, {9, "1", "N+", "SIN"}}},
  };
}

}  // namespace

// The static is built on the first call, and C++ guarantees a single initialisation even when
// threads call at once. The reference stays valid until static objects are destroyed at exit, so
// callers may keep pointers to entries. If building throws, the next call tries again.
const std::vector<StatementMap>& statementMaps() {
  static const std::vector<StatementMap> maps = buildStatementMaps();
  return maps;
}

// Kept apart from statementMaps() because these maps fill the T1135 document, not the financial
// data of a return. The category table is read on the first call, and later calls don't look at it
// again.
const std::vector<StatementMap>& t1135Maps() {
  static const std::vector<StatementMap> maps = buildT1135Maps();
  return maps;
}

// Building is deferred to the first use, so a program that needs no barcodes doesn't construct
// these entries.
const std::vector<BarcodeLayout>& barcodeLayouts() {
  static const std::vector<BarcodeLayout> layouts = buildLayouts();
  return layouts;
}

// The content, envelopes and file names are put together in memory; no file is read or written
// here. The entries are constant, so code that needs a variation has to copy a Document first, as
// ReFILE does with the T1 return.
const std::vector<Document>& documents() {
  static const std::vector<Document> docs = build();
  return docs;
}

}  // namespace qbl::genefile
