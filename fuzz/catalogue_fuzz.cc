// Arbitrary FILEINFO.DAT contents through the catalogue load, the name sort
// and every record decoder.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/loader.h"
#include "catalogue/record.h"
#include "catalogue/sort.h"
#include "fuzz_check.h"
#include "support/phase_run.h"

using namespace velmorix;

// Feeds one input as FILEINFO.DAT on an in-memory disk through the load, then sorts the loaded
// entries by name. The record count worked out from the input size decides whether a load failure
// is acceptable and how many entries must result. After the sort, each entry is traced by its
// record number back to its record, and that record's bytes to the input, before the decoded
// fields are checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  PhaseRun phase;
  phase.disk.writeFile("FILEINFO.DAT", bytes);
  // A file of L bytes holds (L - 2) / 162 records once L reaches 164.
  long records = size >= 164 ? static_cast<long>((size - 2) / 162) : 0;
  try {
    loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
  } catch (const Failure& failure) {
    expectFailure(failure, {kSubscriptOutOfRange});
    FUZZ_CHECK(records > kCatalogueCapacity);
    return 0;
  }
  Catalogue& catalogue = phase.catalogue;
  int count = catalogue.catalogueCount;
  FUZZ_CHECK(count == records, "%d entries for %ld records", count, records);

  sortByName(catalogue, count);
  // Entries and record numbers count from 1, so slot 0 stays unused.
  std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
  for (int i = 1; i <= count; ++i) {
    // Equal names may stand side by side, so duplicates in the input pass.
    if (i > 1) FUZZ_CHECK(compareNames(catalogue.name(i - 1), catalogue.name(i)) <= 0);
    int32_t n = catalogue.recordNumber(i);
    // The range test must come first, as it guards the index into seen. With count entries and no
    // repeats, the sort has neither lost nor doubled a record.
    FUZZ_CHECK(n >= 1 && n <= count && !seen[n]);
    seen[n] = true;

    // The entry still matches the record it came from, as the outputs see it.
    const FileInfoRecord& record = phase.records.record(n);
    FileName name = cleanFileName(record);
    FUZZ_CHECK(std::memcmp(name.data(), catalogue.name(i), kNameLength) == 0);
    FUZZ_CHECK(std::memchr(name.data(), 0, name.size()) == nullptr);
    FUZZ_CHECK(catalogue.areaLetter(i) == record.areaLetter());
    for (size_t at = 0; at < kRecordSize; ++at) {
      uint64_t offset = recordOffset(n) + at;
      // Where a record reaches past the end of the input, its remaining bytes must be zero.
      char expected = offset < size ? bytes[offset] : '\0';
      FUZZ_CHECK(record.bytes[at] == expected);
    }

    FUZZ_CHECK(record.descriptionLine1().size() <= kDescriptionWidth);
    FUZZ_CHECK(record.descriptionLine2().size() <= kDescriptionWidth);
    FUZZ_CHECK(record.uploaderName().size() <= kUploaderNameWidth);
    for (std::string_view text : {record.descriptionLine1(), record.descriptionLine2(), record.uploaderName()})
      FUZZ_CHECK(text.find('\0') == std::string_view::npos);
    FUZZ_CHECK(record.uploadDate().size() == kUploadDateWidth);
    float fileSize = record.fileSize();
    FUZZ_CHECK(std::isfinite(fileSize) && fileSize > 0, "size %g", static_cast<double>(fileSize));
    // At most 16 significant bits: the size over its power of two is whole.
    int exponent = 0;
    double fraction = std::frexp(static_cast<double>(fileSize), &exponent);
    // frexp gives a fraction from 0.5 up to but not including 1. Size 3 is 0.75 times 4 and gives
    // 49152, which passes; 65537 needs 17 bits, gives 32768.5 and fails.
    double top = std::ldexp(fraction, 16);
    FUZZ_CHECK(top == std::floor(top) && top >= 32768 && top < 65536);
  }
  return 0;
}
