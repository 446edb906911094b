#include "catalogue/loader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/bytes.h"
#include "base/failure.h"
#include "catalogue/record.h"

namespace velmorix {

namespace {

constexpr std::string_view kCatalogueName = "FILEINFO.DAT";

// The count of records read is shown after every so many records, after
// the last one and before a failure, not after each: the screen is drawn a
// few times a second at most, and writing the count for every record was
// a third of the load's work.
constexpr int32_t kRecordsBetweenCounts = 32;

}  // namespace

CleanedName cleanNameField(const FileInfoRecord& record) {
  CleanedName cleaned;
  const char* s = record.fileName().data();
  size_t whole = kFileNameWidth;
  // A first byte that cannot start a name is the count of the counted form.
  unsigned char first = static_cast<unsigned char>(s[0]);
  if (first < 32 || first > 148) {
    cleaned.counted = true;
    ++s;
    --whole;
  }
  // The field's bytes are looked at sixteen at a time, as masks: the record
  // goes on past the field, and only the field's own bits are kept.
  static_assert(kFileNameOffset + 1 + 16 <= kRecordSize);
  const unsigned end = 1u << whole;
  const unsigned inField = end - 1;
  const unsigned nuls = matchingBytes16(s, '\0') & inField;
  const unsigned dots = matchingBytes16(s, '.') & inField;
  // Whatever stands after a NUL is stale and never part of the name. The
  // name ends three characters after its first dot; a stale tail there
  // goes too. A dot past the NUL is not in the name.
  const auto length = std::min<size_t>(std::countr_zero(nuls | end), std::countr_zero(dots | end) + 4u);
  char name[16];
  keepBytes16(name, s, length);
  std::memcpy(cleaned.name.data(), name, kNameLength);
  // Most fields lose nothing but blanks and NULs.
  const unsigned lost = inField & ~((1u << length) - 1) & ~(nuls | matchingBytes16(s, ' '));
  if (lost != 0) [[unlikely]]
    cleaned.droppedBytes = std::popcount(lost);
  return cleaned;
}

void loadCatalogue(const Services& services, std::unique_ptr<HostFile>& channel, Catalogue& catalogue,
                   CatalogueRecords& records, CatalogueFileNotes& notes) {
  // Reset in place (destroyed and constructed again): assigning a fresh
  // set of notes would build an 11 KB temporary on the stack.
  std::destroy_at(&notes);
  std::construct_at(&notes);
  Console& console = services.console;
  clearScreen(console);

  services.location.at(kOpeningCatalogue);
  Files& files = services.files;
  bool missing = files.disk().status(files.resolve(kCatalogueName)).kind == FileStatus::kMissing;
  channel = files.open(kCatalogueName, OpenMode::kReadCreate);
  if (missing) services.warnings.warn("FILEINFO.DAT was missing and is created empty; the listings hold no files");
  // From here on no output file may replace the catalogue, whatever name
  // it is given.
  protectInput(files, kCatalogueName, services.warnings);
  HostFile& file = *channel;

  moveCursor(console, 12, 20);
  writeText(console, "Reading Wildcat Fileinfo.dat file .....", true);

  services.location.at(kReadingRecords);
  // One read takes every record the catalogue can hold; the outputs read
  // them from there again.
  uint64_t size = file.size();
  records.read(file, size);
  // The count on the screen: each count is at least as long as the one
  // before, so it covers it.
  auto showCount = [&console](int32_t count) {
    moveCursor(console, 16, 25);
    writeNumber(console, count, false);
    writeText(console, " Records Read....", true);
  };
  // A record of which even one byte exists is read; its missing bytes are
  // NUL. The records held are those up to the capacity; one more fails.
  const int32_t held = records.count();
  catalogue.populateRows(held);
  int32_t n = 1;
  for (; n <= held; ++n) {
    const FileInfoRecord& record = records.record(n);
    CleanedName cleaned = cleanNameField(record);
    catalogue.set(n, cleaned.name.data(), cleaned.name.size(), record.areaLetter(), n);
    notes.countedForm[n - 1] = cleaned.counted;
    notes.droppedNameBytes[n - 1] = static_cast<uint8_t>(cleaned.droppedBytes);

    if (n % kRecordsBetweenCounts == 0) showCount(n);
  }
  if (recordOffset(n) < size) {
    showCount(n - 1);
    fail(kSubscriptOutOfRange, "FILEINFO.DAT record " + std::to_string(n) + ": over " +
                                   std::to_string(kCatalogueCapacity) + " records");
  }
  catalogue.catalogueCount = n - 1;
  if (catalogue.catalogueCount % kRecordsBetweenCounts != 0) showCount(catalogue.catalogueCount);
  if (n > 1) {
    uint64_t last = recordOffset(n - 1);
    if (size - last < kRecordSize) notes.partialRecordBytes = static_cast<int>(size - last);
  }
}

}  // namespace velmorix
