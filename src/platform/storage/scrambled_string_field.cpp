/*
 * Reads a ScrambledString from JSON; because a failed SetEncoded keeps the old value, the field is
 * cleared explicitly and the read still returns true.
 */
#include "platform/storage/scrambled_string_field.h"

#include <nlohmann/json.hpp>

namespace engine {

bool FieldTraits<ScrambledString>::Read(const nlohmann::json& j, ScrambledString& out, FieldContext& ctx,
                                        std::string& err) {
  if (!j.is_string()) return err = "expected a scrambled string", false;
  if (!out.SetEncoded(j.get_ref<const std::string&>(), ctx.file + ": object '" + ctx.objectName + "'"))
    out.Set({});
  return true;
}

}  // namespace engine
