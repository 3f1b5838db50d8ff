#pragma once
#include <cstdint>

namespace tarmac {

// The sibling titles the promo panels advertise. Two members of one title differ only
// in the picture; 0 and 5 to 7 are not members.
enum class Promo : std::int32_t {
  None = -1,
  Orvik_1 = 1,
  Orvik_2 = 2,
  Talus_1 = 3,
  Talus_2 = 4,
  Merrow_1 = 8,
  Quint_1 = 9,
};

// True for the six titles (None is no title).
constexpr bool IsPromoTitle(int id) { return id == 1 || id == 2 || id == 3 || id == 4 || id == 8 || id == 9; }

constexpr Promo ALL_PROMOS[] = {Promo::Orvik_1, Promo::Orvik_2, Promo::Talus_1,
                                Promo::Talus_2, Promo::Merrow_1, Promo::Quint_1};

}  // namespace tarmac
