#pragma once
// The family of a paged menu's page: the achievements page and the challenge menu rebuild a
// page by removing every entity of it.

#include "engine/world.h"

namespace menus {

struct chengjiu_parents : engine::Entity {};

}  // namespace menus
