#pragma once
// The release number built into the program; the maker's version file is compared with it.
namespace duv {

inline constexpr int kReleaseNumber = 10003;

} // namespace duv
