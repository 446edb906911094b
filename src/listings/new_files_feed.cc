#include "listings/new_files_feed.h"

#include <map>
#include <pugixml.hpp>

#include "base/code_page.h"
#include "base/uuid.h"
#include "catalogue/record.h"
#include "catalogue/upload_date.h"
#include "host/web_address.h"
#include "listings/listing_steps.h"
#include "listings/new_files.h"
#include "output/glyph_table.h"
#include "output/numbers.h"

namespace velmorix {

namespace {

// The namespace of the feed's name-based UUIDs, velmorix's own: an entry's
// UUID is that of "letter/name/YYYY-MM-DD" in it, the feed's that of
// "feed/" and the board's title.
constexpr Uuid kFeedNamespace = {0x52, 0x43, 0x5d, 0x17, 0x04, 0x99, 0x4c, 0x3d,
                                 0x89, 0xd6, 0xee, 0xd7, 0x08, 0xf0, 0x84, 0xd5};

// Board text as XML text: trailing blanks dropped, decoded from code page
// 437, control bytes as their glyphs, none of which XML 1.0 refuses.
std::string feedText(std::string_view boardText) { return decodeCp437(withoutTrailingBlanks(boardText)); }

// A day as an Atom date: its midnight in UTC.
std::string atomDate(const Date& date) { return isoDateText(date) + "T00:00:00Z"; }

// The host of a web address, lower case, when it can name a tag URI's
// authority: letters, digits, hyphens and dots. Nothing for an address
// without one, or of an IP version 6 host.
std::optional<std::string> tagHost(std::string_view address) {
  size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  std::string_view rest = address.substr(scheme + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t user = authority.rfind('@'); user != std::string_view::npos) authority.remove_prefix(user + 1);
  authority = authority.substr(0, authority.find(':'));
  if (authority.empty() || authority.front() == '.' || authority.back() == '.') return std::nullopt;
  std::string host;
  for (char c : authority) {
    bool alphaNumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphaNumeric && c != '-' && c != '.') return std::nullopt;
    host += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return host;
}

// The path of a checked web address after its host, which ends with a
// slash.
std::string_view addressPath(std::string_view address) {
  std::string_view rest = address.substr(address.find("://") + 3);
  return rest.substr(rest.find('/'));
}

// An element holding text.
void addText(pugi::xml_node parent, const char* name, const std::string& text) {
  parent.append_child(name).text().set(text.c_str());
}

void addLink(pugi::xml_node parent, const char* rel, const char* type, const std::string& href) {
  pugi::xml_node link = parent.append_child("link");
  link.append_attribute("rel").set_value(rel);
  if (type != nullptr) link.append_attribute("type").set_value(type);
  link.append_attribute("href").set_value(href.c_str());
}

void addAuthor(pugi::xml_node parent, const std::string& name) {
  addText(parent.append_child("author"), "name", name);
}

// The entries so far of each "letter/name/YYYY-MM-DD": a catalogue that
// holds a file twice has two, and from the second on an id takes the
// entry's count after a slash, so that no two entries share one.
using HeldFiles = std::map<std::string, int>;

void addEntry(pugi::xml_node feedNode, const Board& board, const NewFilesFeed& feed, int entry, HeldFiles& held) {
  const std::string& site = feed.site;
  const Catalogue& catalogue = board.catalogue;
  const FileInfoRecord& record = board.records.fetch(catalogue.recordNumber(entry));
  // A new file's stored date is a real one.
  const Date uploaded = *readUploadDate(record.uploadDate());
  const std::string name = feedText({catalogue.name(entry), kNameLength});
  const char letterByte = static_cast<char>(catalogue.areaLetter(entry));
  const std::string letter(cp437Glyph(static_cast<unsigned char>(letterByte)));

  const std::string file = letter + "/" + name + "/" + isoDateText(uploaded);
  const int repeat = held[file]++;
  std::string repeated;
  if (repeat > 0) repeated.append("/").append(std::to_string(repeat + 1));

  pugi::xml_node node = feedNode.append_child("entry");
  // The tag names the file below the site's path: tag:host,day:/path/letter/name.
  if (std::optional<std::string> host = tagHost(site))
    addText(node, "id",
            "tag:" + *host + "," + isoDateText(uploaded) + ":" + std::string(addressPath(site)) +
                percentEncoded(letter) + "/" + percentEncoded(name) + repeated);
  else
    addText(node, "id", "urn:uuid:" + uuidText(nameBasedUuid(kFeedNamespace, file + repeated)));
  addText(node, "title", name);
  addText(node, "updated", atomDate(uploaded));
  std::string uploader = feedText(record.uploaderName());
  if (!uploader.empty()) addAuthor(node, uploader);

  std::string summary = feedText(record.descriptionLine1());
  std::string line2 = feedText(record.descriptionLine2());
  if (!line2.empty()) summary += "\n" + line2;
  pugi::xml_node summaryNode = node.append_child("summary");
  summaryNode.append_attribute("type").set_value("text");
  summaryNode.text().set(summary.c_str());
  std::string_view link = feed.links != nullptr ? feed.links->of(entry) : std::string_view();
  if (!link.empty()) {
    addLink(node, "alternate", nullptr, std::string(link));
    return;
  }
  // An entry without a link of its own carries its text as content, which
  // Atom asks of such an entry.
  pugi::xml_node content = node.append_child("content");
  content.append_attribute("type").set_value("text");
  content.text().set(summary.c_str());
}

// The document written out through the run's channel as pugixml hands it
// over.
class ChannelWriter : public pugi::xml_writer {
 public:
  explicit ChannelWriter(OutputTextFile& out) : out_(out) {}
  void write(const void* data, size_t size) override {
    out_.write(std::string_view(static_cast<const char*>(data), size));
  }

 private:
  OutputTextFile& out_;
};

}  // namespace

void writeNewFilesFeed(const Services& services, const Board& board, const PageLayout& layout,
                       const NewFilesFeed& feed, OutputTextFile& channel) {
  failIfMasterListing(services.files, kNewFilesFeedName, feed.masterListing);
  showProgressLine(services.console, 20, {"GENERATING ", kNewFilesFeedName});

  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("utf-8");
  pugi::xml_node feedNode = document.append_child("feed");
  feedNode.append_attribute("xmlns").set_value("http://www.w3.org/2005/Atom");

  const std::string title = feedText(board.title.text);
  const std::string& site = feed.site;
  if (site.empty())
    addText(feedNode, "id", "urn:uuid:" + uuidText(nameBasedUuid(kFeedNamespace, "feed/" + title)));
  else
    addText(feedNode, "id",
            "urn:uuid:" + uuidText(nameBasedUuid(kUrlNamespace, site + std::string(kNewFilesFeedName))));
  addText(feedNode, "title", title);
  addText(feedNode, "updated", atomDate(feed.runDate));
  addAuthor(feedNode, title);
  pugi::xml_node generator = feedNode.append_child("generator");
  generator.append_attribute("version").set_value(VELMORIX_VERSION);
  generator.text().set("velmorix");
  if (!site.empty()) {
    addLink(feedNode, "self", "application/atom+xml", site + std::string(kNewFilesFeedName));
    addLink(feedNode, "alternate", "text/html", site + std::string(kNewFilesPageName));
  }
  HeldFiles held;
  for (const NewFile& file : newFilesNewestFirst(board, layout, feed.firstDay))
    addEntry(feedNode, board, feed, file.entry, held);

  channel = replaceTextFile(services.files, kNewFilesFeedName);
  ChannelWriter writer(channel);
  document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  closeTextFile(channel);
}

}  // namespace velmorix
