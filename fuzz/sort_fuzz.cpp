// SortArray of texts cut from arbitrary bytes, against a plain model of its order. The input
// decides how many elements there are (up to a few thousand, so that large arrays take their
// own way), the direction, how many are sorted, and the texts: pieces of the input at spread
// offsets, some with their letters' case flipped, so that equal, equal-but-for-case and long
// shared beginnings are common. Checked: the sorted part is in order, it holds the same records
// (each text with its own length), and the rest of the array is untouched.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "corvala/core.h"
#include "corvala/strings.h"

namespace {

// Upper-case ASCII letters read as lower case; bytes compare unsigned.
int Compare(const char* a, const char* b) {
  a = a != nullptr ? a : "";
  b = b != nullptr ? b : "";
  for (;; ++a, ++b) {
    unsigned x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x - 'A' < 26u) x += 32;
    if (y - 'A' < 26u) y += 32;
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

bool SameRecord(const corvala::ElementRecord& a, const corvala::ElementRecord& b) {
  return a.text == b.text && a.length == b.length;
}

std::vector<std::pair<const char*, int32_t>> Sorted(const corvala::ElementRecord* records,
                                                    size_t count) {
  std::vector<std::pair<const char*, int32_t>> result;
  for (size_t i = 0; i < count; ++i) result.emplace_back(records[i].text, records[i].length);
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t count = 1 + (data[0] | (data[1] & 0x0F) << 8);  // 1 to 4096
  const bool descending = (data[1] & 0x80) != 0;
  const size_t sorted = (data[1] & 0x40) != 0 ? count : 1 + data[2] % count;
  const std::string pool(reinterpret_cast<const char*>(data) + 3, size - 3);

  std::vector<std::string> texts(count);
  std::vector<bool> unassigned(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = (i * 7919) % pool.size();
    const unsigned shape = static_cast<unsigned char>(pool[at]);
    unassigned[i] = shape == 0xFF;
    texts[i] = pool.substr((at + 1) % pool.size(), shape % 40);
    if (i % 3 == 1) {
      for (char& c : texts[i])
        c = static_cast<char>(c ^ (static_cast<unsigned>((c | 32) - 'a') < 26u ? 32 : 0));
    }
  }

  corvala::ArrayDescriptor* array = corvala::DimArray(1, static_cast<int32_t>(count) - 1, 0);
  corvala::ElementRecord* records = array->elements();
  for (size_t i = 0; i < count; ++i) {
    const char* text = unassigned[i] ? nullptr : texts[i].c_str();
    records[i] = {text, text != nullptr ? -static_cast<int32_t>(std::strlen(text)) : 0};
  }
  const std::vector<corvala::ElementRecord> before(records, records + count);

  corvala::SortArray(descending ? -1 : 1, static_cast<int32_t>(sorted));

  for (size_t i = 1; i < sorted; ++i) {
    const int order = Compare(records[i - 1].text, records[i].text);
    if (descending ? order < 0 : order > 0) std::abort();
  }
  if (Sorted(records, sorted) != Sorted(before.data(), sorted)) std::abort();
  for (size_t i = sorted; i < count; ++i) {
    if (!SameRecord(records[i], before[i])) std::abort();
  }
  corvala::EraseArray(1);
  return 0;
}
