#pragma once

// The printed page: an expanded template (HTML) laid out on A4 with QTextDocument, painted page by
// page onto a printer, the preview or a PDF, and written as HTML or OpenDocument text.
//
//   TReportDocument report(html);
//   QString why;
//   report.ExportPdf("/tmp/protocol.pdf", why);   // real text, the font embedded
//   report.Paint(printer);                        // what the preview and the printer get
//
// Pages carry "Страница N из M" in their bottom margin. The text is laid out for the device it is
// painted on, so the printer, the preview and the PDF break pages alike. The default font is one
// with Cyrillic glyphs (DejaVu Sans where installed, else Arial), so no letter falls back to boxes.

#include <QPageLayout>
#include <QString>

#include <memory>

#include "shell/ProtocolPrintSteps.h"

class QPagedPaintDevice;
class QTextDocument;

// The template's file in the program's own folder.
QString ProtocolTemplatePath();
// Reads a template file as UTF-8; tells a missing file from an unreadable one.
TTemplateSource ReadTemplateFile(const QString &Path);

class TReportDocument
{
  public:
    explicit TReportDocument(const QString &Html);
    ~TReportDocument();

    QTextDocument &Document() { return *FDocument; }
    // A4 portrait with the protocol's margins (a wider left one for the binder).
    static QPageLayout PageLayout();

    // Paints every page; false when the device cannot be painted on (a file that cannot be written).
    bool Paint(QPagedPaintDevice &Device) const;
    // The number of pages the document takes on that device.
    int PageCount(QPagedPaintDevice &Device) const;

    // Each writes File (replacing it without asking); false with the reason in Why.
    bool ExportPdf(const QString &File, QString &Why, const QString &Title = {}) const;
    bool ExportHtml(const QString &File, QString &Why) const;
    bool ExportOdt(const QString &File, QString &Why) const;

  private:
    std::unique_ptr<QTextDocument> FDocument;
};
