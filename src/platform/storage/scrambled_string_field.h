#pragma once
// Lets components declare ScrambledString fields: Field("BUCKET_NAME", &T::BUCKET_NAME).
#include "platform/core/field_traits.h"
#include "platform/storage/scrambled_string.h"

namespace engine {

// A scene value that is not a string is a malformed file (reported by the loader); a string that
// does not decode is logged as a warning naming the file and object, and the field reads empty,
// so one damaged value never stops the scene from loading.
template <>
struct FieldTraits<ScrambledString> {
  static bool Read(const nlohmann::json& j, ScrambledString& out, FieldContext& ctx, std::string& err);
};

}  // namespace engine
