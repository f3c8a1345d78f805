// Every table of test cases names each case in a `name` member; these hand
// that name to GoogleTest, written once for all the tables. CaseName is the
// name generator given to INSTANTIATE_TEST_SUITE_P:
//
//   INSTANTIATE_TEST_SUITE_P(Examples, SomeTest, testing::ValuesIn(kCases), test::CaseName());
//
// and PrintTo is what a failure or a test listing shows for a case: its name,
// not its bytes. GoogleTest finds a printer by argument-dependent lookup, so
// a table brings this one into the namespace of its case type with
// `using tessarin::test::PrintTo;`; the constraint keeps it to named cases.
//
// Nothing here needs GoogleTest's headers, so that the fuzzers and the
// Windows engine check can share a table of cases (cutoff_cases.h).
#pragma once

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace tessarin::test {

template <typename Case>
concept NamedCase = requires(const Case& c) {
  { c.name } -> std::convertible_to<std::string_view>;
};

// Called with GoogleTest's TestParamInfo of a named case.
struct CaseName {
  template <typename ParamInfo>
  requires NamedCase<decltype(ParamInfo::param)> std::string operator()(
      const ParamInfo& info) const {
    return std::string(info.param.name);
  }
};

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace tessarin::test
