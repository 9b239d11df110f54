#pragma once
// What the protocol window tests share: the demo league's records read straight from the server
// the test runs (through the test's main window reference), to set a window up and to check what
// it saved.
//
//   hockeys::test::ServerProcess server({.demo = true});
//   TTestMainForm main(server.baseUrl());
//   const std::vector<std::string> protocols = ListIDs("protocols", {}, "num=asc");
//   TJSON protocol = ReadRecord("protocols", protocols[0]);

#include <QString>

#include <string>
#include <vector>

#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "shell/MainForm.h"

// The "_ID"s of a collection's records, in the order asked for.
inline std::vector<std::string> ListIDs(const std::string &Collection, const std::string &Filters = {},
                                        const std::string &OrderBy = {})
{
    TMemoryListView rows;
    RequestList(MainForm().MainHTTP(), rows, Collection, 0, "_ID", Filters, OrderBy);
    std::vector<std::string> ids;
    for (const auto &row : rows.Rows)
        ids.push_back(row->Key ? row->Key->ID() : row->Caption);
    return ids;
}

inline TJSON ReadRecord(const std::string &Collection, const std::string &ID)
{
    return RequestObject(MainForm().MainHTTP(), "apiv1/" + Collection, ID);
}

inline QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

inline std::vector<std::string> MemberNames(const TJSON &Object)
{
    std::vector<std::string> names;
    for (auto it = Object.begin(); it != Object.end(); ++it)
        names.push_back(it.key());
    return names;
}
