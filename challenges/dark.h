#pragma once
// The dark challenge's kinds that its rooms make by type.

namespace challenges {

struct end_dark;  // a course's end marker

}  // namespace challenges
