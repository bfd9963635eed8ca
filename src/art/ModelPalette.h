// ModelPalette: the colours the models are made of, shared by the unit figures and the
// castle's parts and props.
#pragma once

#include <glm/vec4.hpp>

namespace outposts::palette {

inline const glm::vec4 kSkin{0.92f, 0.74f, 0.58f, 1.0f};
inline const glm::vec4 kSteel{0.74f, 0.76f, 0.80f, 1.0f};
inline const glm::vec4 kDarkSteel{0.36f, 0.37f, 0.40f, 1.0f};
inline const glm::vec4 kWood{0.52f, 0.32f, 0.14f, 1.0f};
inline const glm::vec4 kDarkWood{0.36f, 0.22f, 0.10f, 1.0f};
inline const glm::vec4 kLeather{0.32f, 0.21f, 0.12f, 1.0f};
inline const glm::vec4 kBoots{0.18f, 0.14f, 0.12f, 1.0f};
inline const glm::vec4 kEyes{0.08f, 0.08f, 0.10f, 1.0f};
inline const glm::vec4 kGold{0.88f, 0.70f, 0.22f, 1.0f};
inline const glm::vec4 kFeather{0.94f, 0.94f, 0.90f, 1.0f};
inline const glm::vec4 kStone{0.64f, 0.62f, 0.57f, 1.0f};
inline const glm::vec4 kDarkStone{0.50f, 0.48f, 0.44f, 1.0f};
inline const glm::vec4 kOpening{0.12f, 0.11f, 0.10f, 1.0f};
inline const glm::vec4 kMarker{1.0f, 0.85f, 0.20f, 1.0f};

}  // namespace outposts::palette
