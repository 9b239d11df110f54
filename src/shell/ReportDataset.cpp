/*
 * Keeps the report's values as "name=text" lines in answer order and looks them up by name.
 * Lookups go through the lines in order, and the comparison folds only the ASCII letters.
 */
#include "shell/ReportDataset.h"

namespace {

char Lower(char C)
{
    // Only A–Z are folded. Every other byte, including each byte of UTF-8 text, must match
    // exactly.
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

} // namespace

bool SameName(const std::string &A, const std::string &B)
{
    if (A.size() != B.size())
        return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (Lower(A[i]) != Lower(B[i]))
            return false;
    return true;
}

void TReportDataset::AddMembers(const TJSON &Answer)
{
    // The answer is converted before the loop, so an answer that is no object throws before any
    // line is pushed.
    const TJSON &object = JSONAsObject(Answer);
    for (const auto &[name, value] : object.items())
        UserDataset.push_back(name + "=" + JSONValueText(value));
}

bool TReportDataset::datasetGetValue(const std::string &VarName, std::string &Value) const
{
    for (const std::string &line : UserDataset) {
        const std::size_t eq = line.find('=');
        // A line without '=' is taken wholly as a name with the empty value.
        const std::string name = eq == std::string::npos ? line : line.substr(0, eq);
        if (SameName(name, VarName)) {
            Value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            return true;
        }
    }
    Value.clear();
    return false;
}

std::string TReportDataset::Value(const std::string &VarName) const
{
    std::string value;
    datasetGetValue(VarName, value);
    return value;
}

std::vector<std::string> TReportDataset::Names() const
{
    std::vector<std::string> names;
    names.reserve(UserDataset.size());
    for (const std::string &line : UserDataset)
        names.push_back(line.substr(0, line.find('=')));
    return names;
}
