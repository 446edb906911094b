// The template interpreter on arbitrary templates, texts and numbers: whole
// numbers, any single-precision bit pattern (NaN, infinities, subnormals)
// and the sizes a 6-byte real decodes to.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/record.h"
#include "fuzz_check.h"
#include "host/files.h"
#include "output/column_line.h"
#include "output/system_templates.h"
#include "support/memory_disk.h"
#include "support/template_oracle.h"

using namespace velmorix;

namespace {

constexpr LineTemplate kSystemTemplates[] = {kAreaLineTemplate, kEntryTemplate1, kEntryTemplate2,
                                              kEntryTemplate2Uploader, kExtraFileTemplate,
                                              kMissingFileTemplate};
constexpr size_t kSystemFieldCounts[] = {4, 4, 2, 2, 2, 2};

float anyNumber(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return std::bit_cast<float>(input.ConsumeIntegral<uint32_t>());
    case 1: {
      std::string six = input.ConsumeBytesAsString(6);
      six.resize(6, '\0');
      return decodeFileSize(six.data());
    }
    default:
      return static_cast<float>(input.ConsumeIntegral<int16_t>());
  }
}

// A digit field alone shows the value rounded half away from zero: exactly
// when its digits fit, else to the field's width in significant digits.
void checkDigitField(float value, size_t width) {
  std::string templ(width, '#');
  float item = value;
  std::string line = formatTemplateLine(LineTemplate{templ}, std::vector<TemplateItem>{TemplateItem(item)});
  double exact = static_cast<double>(value);
  if (!std::isfinite(exact)) {
    // No decoded value is infinite or not a number; such a value is marked
    // as an overflowing field whatever the field's width.
    FUZZ_CHECK(line == (std::isnan(exact) ? "% NAN" : exact < 0 ? "%-INF" : "% INF"), "'%s'", line.c_str());
    return;
  }
  FUZZ_CHECK(line.size() >= width);
  double rounded = std::round(exact);
  bool negative = rounded < 0;
  // printf gives the exact digits of a whole double.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(rounded));
  std::string digits = buffer;
  std::string text = (negative ? "-" : "") + digits;
  if (text.size() <= width) {
    FUZZ_CHECK(line == std::string(width - text.size(), ' ') + text, "'%s' for %.17g", line.c_str(), exact);
  } else if (text.size() <= width + 4) {
    FUZZ_CHECK(line == "%" + text, "'%s' for %.17g", line.c_str(), exact);
  } else {
    // width - 1 significant digits (at least one), halves rounded up, and
    // the power of ten that makes them the value.
    size_t kept = width > 1 ? width - 1 : 1;
    std::string significant = digits.substr(0, kept);
    size_t power = digits.size() - kept;
    if (digits[kept] >= '5') {
      size_t at = kept;
      while (at > 0 && significant[at - 1] == '9') significant[--at] = '0';
      if (at == 0) {
        significant = "1" + std::string(kept - 1, '0');
        ++power;
      } else {
        ++significant[at - 1];
      }
    }
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "E+%02zu", power);
    std::string expected = std::string("%") + (negative ? "-" : " ") + significant + exponent;
    FUZZ_CHECK(line == expected, "'%s' for %.17g, not '%s'", line.c_str(), exact, expected.c_str());
  }
}

// One item in field F of a line in fixed columns.
template <const LineTemplate& Templ, size_t F>
void putInColumns(ColumnLine<Templ>& line, const TemplateItem& item) {
  if constexpr (Templ.fields[F].kind == TemplateFieldKind::kDigits)
    line.template number<F>(item.number());
  else
    line.template text<F>(item.text());
}

// The line formed in fixed columns from one item for each field of a
// system template, in field order; nothing when an item is not of its
// field's kind or a last text is longer than the line has room for.
template <const LineTemplate& Templ, size_t... F>
std::optional<std::string> columnLineOf(const std::vector<TemplateItem>& items, std::index_sequence<F...>) {
  if (items.size() != sizeof...(F)) return std::nullopt;
  for (size_t f = 0; f < sizeof...(F); ++f)
    if (items[f].isText() == (Templ.fields[f].kind == TemplateFieldKind::kDigits)) return std::nullopt;
  const TemplateField& last = Templ.fields[sizeof...(F) - 1];
  size_t lastLength = last.kind == TemplateFieldKind::kWholeText ? items.back().text().size() : 0;
  if (lastLength > LineTemplate::kLongestBlankedLine - Templ.fixedLength) return std::nullopt;
  std::string room(ColumnLine<Templ>::kMostBytes, '\0');
  ColumnLine<Templ> line(room.data(), lastLength);
  (putInColumns<Templ, F>(line, items[F]), ...);
  size_t length = line.end();
  return room.substr(0, length - kLineEnd.size());
}

std::optional<std::string> columnLine(size_t which, const std::vector<TemplateItem>& items) {
  switch (which) {
    case 0: return columnLineOf<kAreaLineTemplate>(items, std::make_index_sequence<4>());
    case 1: return columnLineOf<kEntryTemplate1>(items, std::make_index_sequence<4>());
    case 2: return columnLineOf<kEntryTemplate2>(items, std::make_index_sequence<2>());
    case 3: return columnLineOf<kEntryTemplate2Uploader>(items, std::make_index_sequence<2>());
    case 4: return columnLineOf<kExtraFileTemplate>(items, std::make_index_sequence<2>());
    default: return columnLineOf<kMissingFileTemplate>(items, std::make_index_sequence<2>());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  checkDigitField(anyNumber(input), input.ConsumeIntegralInRange<size_t>(1, 24));

  bool system = input.ConsumeBool();
  std::string ownTemplate;
  LineTemplate templ;
  size_t fields = 0;
  size_t which = 0;
  if (system) {
    which = input.ConsumeIntegralInRange<size_t>(0, std::size(kSystemTemplates) - 1);
    templ = kSystemTemplates[which];
    fields = kSystemFieldCounts[which];
  } else {
    ownTemplate = input.ConsumeRandomLengthString(200);
    templ = LineTemplate{ownTemplate};
  }
  std::vector<std::string> texts;
  texts.reserve(8);
  std::vector<TemplateItem> items;
  bool allFinite = true;
  int count = input.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < count; ++i) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
      case 0:
        texts.push_back(input.ConsumeRandomLengthString(120));
        items.emplace_back(texts.back());
        break;
      case 1:
        items.emplace_back(anyNumber(input));
        allFinite = allFinite && std::isfinite(items.back().number());
        break;
      default:
        items.emplace_back(input.ConsumeIntegral<int>());
        break;
    }
  }

  std::string line;
  try {
    line = formatTemplateLine(templ, items);
  } catch (const Failure& failure) {
    expectFailure(failure, {kIllegalFunctionCall, kTypeMismatch});
    // The system's own templates all have fields of fitting width.
    if (system) FUZZ_CHECK(failure.number() == kTypeMismatch);
    return 0;
  }
  // The same items in the same template's fixed columns make the same line.
  if (system) {
    if (std::optional<std::string> columns = columnLine(which, items))
      FUZZ_CHECK(*columns == line, "'%s' in columns, '%s' through the template", columns->c_str(), line.c_str());
  }
  // Filled, the fields are never narrower than the template lays them out.
  if (system && allFinite && items.size() >= fields && templ.text.find('&') == std::string_view::npos)
    FUZZ_CHECK(line.size() >= templ.text.size());

  // Written to a file, the line arrives whole with its line end.
  if (items.size() > 4) return 0;
  MemoryDisk disk;
  Files files(disk, Drives{});
  OutputTextFile file = createTextFile(files, "OUT.TXT");
  const std::vector<TemplateItem>& v = items;
  switch (items.size()) {
    case 0: writeFormatted(file, templ, {}); break;
    case 1: writeFormatted(file, templ, {v[0]}); break;
    case 2: writeFormatted(file, templ, {v[0], v[1]}); break;
    case 3: writeFormatted(file, templ, {v[0], v[1], v[2]}); break;
    default: writeFormatted(file, templ, {v[0], v[1], v[2], v[3]}); break;
  }
  closeTextFile(file);
  FUZZ_CHECK(disk.content("OUT.TXT") == line + "\r\n");
  return 0;
}
