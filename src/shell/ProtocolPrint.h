#pragma once

// Printing the official protocol of one game, and editing its template.
//
//   QString why;
//   if (!PrintProtocolTo(MainHTTP(), id, this, why))   // TfMain::PrintProtocol
//       statusLine->setText(why);                      // one short Russian sentence, no box
//
//   EditProtocolTemplate(this);                        // "Редактировать протокол ..." (settings dialog)
//
// PrintProtocolTo fetches "hockey-match/protocol/<id>", fills the data set "data", expands
// protocol.fr3 from the program's folder and shows the preview (print, zoom from 100 %, page setup,
// export to PDF, HTML and ODT). Every failure shows nothing and answers false with the reason.
// EditProtocolTemplate opens the designer on the same file; a missing or unreadable template
// raises std::runtime_error for the application's error display.
// Both take another template file for tests; empty means the program's own.

#include <QString>

#include <string>

class QWidget;
class THttpClient;
class TReportDataset;

bool PrintProtocolTo(THttpClient &Http, const std::string &ID, QWidget *Parent, QString &Why,
                     const QString &TemplatePath = {});

void EditProtocolTemplate(QWidget *Parent, const QString &TemplatePath = {});

// The values of the last protocol whose printable values arrived (empty before the first), which
// the designer previews with.
const TReportDataset &LastPrintedDataset();
