/*
 * Shows an HTML report in Qt's modal print preview dialog and adds toolbar actions that save it as
 * PDF, HTML or ODT. ShowReportPreview builds one TReportDocument and a high-resolution printer
 * with the shared page layout. The dialog's paintRequested repaints through
 * TReportDocument::Paint, and each added action calls Export, which asks a file name through the
 * main form's message service and writes the chosen format. The lambdas capture the document and
 * the dialog by reference, which holds because exec() keeps both alive until the dialog closes. A
 * zero-delay timer sets 100 % zoom and scrolls to the top once the dialog's event loop runs.
 */
#include "shell/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "shell/ReportDocument.h"

namespace {

// Format chooses the caption, filter and suffix; any format other than "pdf" or "html" is handled
// as ODT.
void Export(QWidget *Dialog, const TReportDocument &Document, const QString &Title, const QString &FileStem,
            const QString &Format)
{
    const bool pdf = Format == QLatin1String("pdf");
    const bool html = Format == QLatin1String("html");
    const QString caption = QStringLiteral("Сохранить протокол в %1").arg(Format.toUpper());
    const QString filter = pdf    ? QStringLiteral("Документ PDF (*.pdf)")
                           : html ? QStringLiteral("Страница HTML (*.html *.htm)")
                                  : QStringLiteral("Текст OpenDocument (*.odt)");
    const QString suffix = pdf ? QStringLiteral(".pdf") : html ? QStringLiteral(".html") : QStringLiteral(".odt");
    QString file = MainForm().Messages().SaveFileName(Dialog, caption, filter, FileStem + suffix);
    // An empty name returns without writing anything.
    if (file.isEmpty())
        return;
    // The suffix is added only when the name has none, so "protocol" becomes "protocol.pdf" while
    // "protocol.txt" is kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += suffix;
    QString why;
    const bool written = pdf    ? Document.ExportPdf(file, why, Title)
                         : html ? Document.ExportHtml(file, why)
                                : Document.ExportOdt(file, why);
    // Only a failure is reported, as a warning carrying the reason from the export; success shows
    // nothing.
    if (!written)
        MainForm().Messages().Inform(Dialog, why, TMessageIcon::Warning);
}

} // namespace

void ShowReportPreview(QWidget *Parent, const QString &Html, const QString &Title, const QString &FileStem)
{
    const TReportDocument document(Html);
    // The printer's high resolution goes into Geometry's scale, while the layout itself stays in
    // 96-dpi units.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(TReportDocument::PageLayout());
    printer.setDocName(Title);

    QPrintPreviewDialog dialog(&printer, Parent);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(Title);
    ApplyFontChoice(&dialog);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter *Target) { document.Paint(*Target); });

    // Uses the first QToolBar child of the dialog; without one, no export actions are added.
    if (auto *toolbar = dialog.findChild<QToolBar *>()) {
        toolbar->addSeparator();
        const struct
        {
            const char *Name, *Format, *Tip;
        } exports[] = {
            {"exportPdf", "pdf", "Сохранить протокол в PDF (Ctrl+Shift+P)"},
            {"exportHtml", "html", "Сохранить протокол страницей HTML"},
            {"exportOdt", "odt", "Сохранить протокол в OpenDocument (ODT)"},
        };
        for (const auto &e : exports) {
            // The action's text is the upper-cased format: "PDF", "HTML", "ODT".
            auto *action = toolbar->addAction(QString::fromLatin1(e.Format).toUpper());
            action->setObjectName(QString::fromLatin1(e.Name));
            action->setToolTip(QString::fromUtf8(e.Tip));
            const QString format = QString::fromLatin1(e.Format);
            // Title, FileStem and format are copied into the lambda, since format is local to this
            // iteration.
            QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &document, Title, FileStem, format] {
                Export(&dialog, document, Title, FileStem, format);
            });
            if (format == QLatin1String("pdf"))
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        }
    }

    // Width is at most 1000 or 90 % of the available width, height 90 %: an available 1920 × 1040
    // gives 1000 × 936. Without a screen, the dialog keeps its own size.
    if (const QScreen *screen = Parent ? Parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        dialog.resize(qMin(1000, room.width() * 9 / 10), room.height() * 9 / 10);
    }
    // The preview opens at the page's real size, as the secretary will hold it.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Without a preview widget, neither the zoom nor the scroll position is changed.
        if (auto *preview = dialog.findChild<QPrintPreviewWidget *>()) {
            // Through the dialog's own zoom field, so its "fit" buttons are released as well.
            auto *zoom = dialog.findChild<QComboBox *>();
            if (zoom && zoom->lineEdit()) {
                zoom->lineEdit()->setText(QStringLiteral("100%"));
                // Emitting editingFinished makes the dialog read the field as if it had been
                // typed.
                emit zoom->lineEdit()->editingFinished();
            }
            // Sets the zoom directly only when the field did not already leave a custom zoom of
            // 1.0, for instance when there is no combo box.
            if (preview->zoomMode() != QPrintPreviewWidget::CustomZoom || preview->zoomFactor() != 1.0) {
                preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
                preview->setZoomFactor(1.0);
            }
            // ... starting at the top of the first page, where the heading is.
            if (auto *view = preview->findChild<QGraphicsView *>())
                view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
        }
    });
    // Blocks until the dialog closes, so the document, the printer and the lambdas' references
    // stay valid while it is shown.
    dialog.exec();
}
