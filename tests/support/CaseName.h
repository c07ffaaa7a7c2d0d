#pragma once

#include <QString>
#include <cstddef>
#include <ostream>
#include <string>

// A readable name for one case of a parameterized test, as the test list shows it: the case's
// number, then its description with accented letters folded to plain ones and every other
// character that a test name cannot hold turned into "_" ("3_h_so_wrong").
std::string CaseName(std::size_t index, const QString& description);

// The name generator of a parameterized suite whose parameter has a Describe(param) beside its
// type; the same description serves the parameter's PrintTo (see PrintDescription), so the test
// list shows it in place of the parameter's bytes.
struct DescribedName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return CaseName(info.index, Describe(info.param));
    }
};

// Writes a description for gtest's printer.
inline void PrintDescription(const QString& description, std::ostream* os) { *os << description.toStdString(); }

// The name generator of a suite over one Boolean parameter: whether a list fits its grid.
struct FitsName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param ? "ListThatFitsTheGrid" : "ListLongerThanTheGrid";
    }
};
