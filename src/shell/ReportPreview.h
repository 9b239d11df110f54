#pragma once

// The preview of a printed report: Qt's print preview (print on the default printer, zoom, page
// setup) opening at 100 %, with three more buttons that save the report as PDF, HTML or ODT.
// A file name is asked through the message service; an existing file is replaced without asking.
//
//   ShowReportPreview(parent, html, "Протокол № 1: А - Б", "Протокол 1 А - Б");   // modal
//
// For tests: the dialog is "reportPreview", its buttons "exportPdf", "exportHtml", "exportOdt".

#include <QString>

class QWidget;

void ShowReportPreview(QWidget *Parent, const QString &Html, const QString &Title, const QString &FileStem);
