#pragma once

// Printing one protocol up to the page that is shown, without Qt: fetch the printable protocol,
// turn its members into the data set's lines, then expand the template with them.
//
//   TReportDataset data;                        // the main window's UserDataset
//   std::string html, why;
//   if (!FetchPrintableProtocol(http, id, data, why)
//       || !ExpandProtocolTemplate(ReadMyTemplate(), data, html, why))
//       statusLine = why;                       // "Протокол не напечатан: ..."
//
// Every failure (the request, an answer that is no object, a missing, unreadable or broken
// template) answers false with one short Russian sentence in Why; nothing else is shown: the
// request raises instead of calling the client's error display, so no API error window opens.
// The data set keeps the lines collected so far, as the main window's list does.

#include <exception>
#include <string>

class THttpClient;
class TReportDataset;

// The address of the printable protocol, after the base address and before "/" + _ID.
inline constexpr const char *PrintableProtocolPath = "hockey-match/protocol";
// The template's file name in the program's folder.
inline constexpr const char *ProtocolTemplateName = "protocol.fr3";

struct TTemplateSource
{
    enum TStatus
    {
        tsRead,
        tsMissing,
        tsUnreadable
    };
    TStatus Status = tsMissing;
    std::string Text; // UTF-8
    std::string Path; // as the secretary should read it in a message
};

// Empties the data set, GETs the printable protocol and appends one line per member, in order.
bool FetchPrintableProtocol(THttpClient &Http, const std::string &ProtocolID, TReportDataset &Dataset,
                            std::string &Why);
// Checks and expands the template with the data set's values (a template that did not load fails).
bool ExpandProtocolTemplate(const TTemplateSource &Source, const TReportDataset &Dataset, std::string &Html,
                            std::string &Why);

// The sentence for a failure of the request (the exception that was raised) or of the template.
std::string PrintRequestFailure(const std::exception &Failure);
std::string PrintTemplateFailure(const TTemplateSource &Source);
// What the designer raises for a template it cannot open (no "not printed" in front).
std::string TemplateOpenFailure(const TTemplateSource &Source);

// The start of every reason, so the status line reads alike whatever failed.
inline constexpr const char *PrintFailurePrefix = "Протокол не напечатан: ";
