// Reading one element of a string array: ElementText.
#include <cstddef>
#include <cstdint>

#include "corvala/core.h"
#include "corvala/strings.h"
#include "runtime/core/state.h"
#include "runtime/core/temp_slots.h"
#include "runtime/strings/array_access.h"
#include "runtime/strings/fields.h"

namespace corvala {

// The pseudo-element -1 is the (user value, shape) pair in front of element 0.
static_assert(offsetof(ArrayDescriptor, userValue) + sizeof(ElementRecord) ==
              sizeof(ArrayDescriptor));
// Together with the assertion above, this places the (user value, shape) pair directly before
// element 0, with shape where an element's length would be, so the pseudo-element -1 reads as a
// record.
static_assert(offsetof(ArrayDescriptor, shape) ==
              offsetof(ArrayDescriptor, userValue) + offsetof(ElementRecord, length));

TextRecord ElementText(int32_t arrayNumber, uint32_t index) {
  ArrayDescriptor* descriptor = internal::LiveArray(arrayNumber);
  const int32_t shape = descriptor->shape;
  // With shape 0 the index is taken as a signed 32-bit position, so 0xFFFFFFFF gives -1, the
  // pseudo-element.
  int64_t linear = static_cast<int32_t>(index);
  bool wantField = false;
  uint32_t field = 0;
  if (shape != 0) {
    if (!IsTwoIndex(index)) {
      linear = FirstIndex(index);
    } else {
      const uint32_t i = FirstIndex(index);
      const uint32_t j = SecondIndex(index);
      if (shape > 0 && j != 0) {
        // A positive shape is the row width: shape 10, i = 3, j = 2 gives element 23.
        linear = int64_t{i} + int64_t{j} * shape;
      } else {
        linear = i;
        // The second index then names a field only when shape is at most kTabFields.
        wantField = shape <= kTabFields;
        field = j;
      }
    }
  }
  // Stored even for a position that the next line rejects.
  internal::g_state.strings.lastElementAccess = {arrayNumber, static_cast<int32_t>(linear)};
  // Valid positions run from -1 to count - 1.
  if (linear >= descriptor->count || linear < -1) FatalErrorLine(kErrorCountTooHigh);

  TextRecord result;
  Word origin;
  if (linear == -1) {
    result = {reinterpret_cast<const char*>(descriptor->userValue), descriptor->shape};
    origin = reinterpret_cast<Word>(&descriptor->userValue);
  } else {
    ElementRecord* element = &descriptor->elements()[linear];
    origin = reinterpret_cast<Word>(element);
    if (element->text == nullptr) {
      result = {EmptyText, 0};
    } else if (wantField) {
      const int32_t length = internal::ExtractField(
          element, field,
          shape == kTabFields ? internal::FieldKind::kTab : internal::FieldKind::kComma);
      // A negative length means the record has fewer fields than asked for.
      result = length < 0 ? TextRecord{EmptyText, 0}
                          : TextRecord{internal::g_state.strings.field.buffer, length};
    } else {
      result = {element->text, element->length};
    }
  }
  // SelectTempSlot(kSlotAdvance), without the call.
  if (internal::RingIndex() == 0) RuntimeStartup();
  *internal::StepRingForward() = result;
  // The ring slot just filled also records the address of the record its text came from.
  internal::g_state.core.slotOrigin[internal::RingIndex()] = origin;
  return result;
}

}  // namespace corvala
