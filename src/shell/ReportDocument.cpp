/*
 * Lays an HTML string out with QTextDocument at a fixed 96-dpi layout resolution, then paints it
 * page by page onto a paged device with a right-aligned page-number footer, or writes it through
 * QTextDocumentWriter. The constructor prepares the document once with MakeDocument. PageCount and
 * Paint each recompute the page geometry from the device they get and reset the document's page
 * size before reading its page count, so the layout follows the last device used. ExportPdf makes
 * a QPdfWriter with the shared PageLayout and goes through Paint, while HTML and ODT go through
 * WriteWith. ProtocolTemplatePath and ReadTemplateFile find the template and load its bytes, with
 * a status telling a missing file from an unreadable one.
 */
#include "shell/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace {

// The document is laid out in units of 1/96 inch whatever the screen or the printer, so a "1px"
// border or "3px" padding of the template has one size on paper and every device breaks the pages
// alike; the painter scales to the device.
constexpr qreal LayoutDpi = 96.0;

// Takes the first of the three families the font database has, at 9 points.
QFont ReportFont()
{
    for (const QString &family :
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")})
        if (QFontDatabase::hasFamily(family))
            return QFont(family, 9);
    // When none of the three is installed, the system's general font is used, again at 9 points.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(9);
    return font;
}

// A paint device of exactly LayoutDpi, for the fonts' metrics.
QImage &LayoutDevice()
{
    // Built once, on the first call: 96 / 0.0254 = 3779.5 dots per meter, rounded to 3780, which
    // reads back as about 96 dpi on both axes.
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(LayoutDpi / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

std::unique_ptr<QTextDocument> MakeDocument(const QString &Html)
{
    auto doc = std::make_unique<QTextDocument>();
    // Measuring against the 96-dpi image rather than the screen, and with design metrics, keeps
    // text widths and page breaks the same on every device.
    doc->documentLayout()->setPaintDevice(&LayoutDevice());
    doc->setUseDesignMetrics(true);
    doc->setDefaultFont(ReportFont());
    // With no document margin, the page size set later is exactly the text's area; the paper's
    // margins come from the device's page layout.
    doc->setDocumentMargin(0);
    doc->setHtml(Html);
    return doc;
}

struct TPageGeometry
{
    qreal ScaleX = 1, ScaleY = 1;
    QSizeF Body;      // the text's part of a page, in layout units
    qreal Footer = 0; // the line under it for the page number
    QFont FooterFont;
};

// ScaleX and ScaleY turn layout units into device pixels: the 300-dpi PDF writer gives 300 / 96 =
// 3.125. Body is the device's paintable area divided by that scale, less 18 units for the footer
// line.
TPageGeometry Geometry(const QPagedPaintDevice &Device)
{
    TPageGeometry g;
    g.ScaleX = Device.logicalDpiX() / LayoutDpi;
    g.ScaleY = Device.logicalDpiY() / LayoutDpi;
    g.FooterFont = ReportFont();
    g.FooterFont.setPixelSize(10);
    g.Footer = 18;
    g.Body = QSizeF(Device.width() / g.ScaleX, Device.height() / g.ScaleY - g.Footer);
    return g;
}

bool WriteWith(const QTextDocument &Document, const QString &File, const QByteArray &Format, QString &Why)
{
    QTextDocumentWriter writer(File, Format);
    if (writer.write(&Document))
        return true;
    // The device's error text is appended after a colon only when it is not empty.
    const QString error = writer.device() ? writer.device()->errorString() : QString();
    Why = QStringLiteral("Файл %1 не записан%2.")
              .arg(QDir::toNativeSeparators(File), error.isEmpty() ? QString() : QStringLiteral(": ") + error);
    return false;
}

} // namespace

QString ProtocolTemplatePath()
{
    // ProtocolTemplateName is decoded as UTF-8 and joined to the executable's folder.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(ProtocolTemplateName);
}

TTemplateSource ReadTemplateFile(const QString &Path)
{
    TTemplateSource source;
    // The path is filled before any check, so every status carries it.
    source.Path = QDir::toNativeSeparators(Path).toStdString();
    QFile file(Path);
    if (!file.exists()) {
        source.Status = TTemplateSource::tsMissing;
        return source;
    }
    // A folder counts as unreadable even when it opens.
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(Path).isDir()) {
        source.Status = TTemplateSource::tsUnreadable;
        return source;
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also gives tsUnreadable, and no partial text is kept.
    if (file.error() != QFileDevice::NoError) {
        source.Status = TTemplateSource::tsUnreadable;
        return source;
    }
    source.Status = TTemplateSource::tsRead;
    source.Text = bytes.toStdString();
    return source;
}

TReportDocument::TReportDocument(const QString &Html) : FDocument(MakeDocument(Html)) {}

TReportDocument::~TReportDocument() = default;

QPageLayout TReportDocument::PageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 10, 10, 8),
                       QPageLayout::Millimeter);
}

// Sets the page size for this device first, so the count matches what Paint produces on the same
// device.
int TReportDocument::PageCount(QPagedPaintDevice &Device) const
{
    const TPageGeometry g = Geometry(Device);
    FDocument->setPageSize(g.Body);
    return FDocument->pageCount();
}

bool TReportDocument::Paint(QPagedPaintDevice &Device) const
{
    const TPageGeometry g = Geometry(Device);
    FDocument->setPageSize(g.Body);
    const int pages = FDocument->pageCount();
    QPainter painter;
    // When the painter cannot start, for instance on a PDF file that cannot be opened, nothing is
    // drawn and false is returned.
    if (!painter.begin(&Device))
        return false;
    // Scaling once makes every coordinate below a layout unit.
    painter.scale(g.ScaleX, g.ScaleY);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            Device.newPage();
        // Page n is a slice of one long layout: with a body 1000 units high, page index 1 covers y
        // 1000 to 2000 and is translated up by 1000 to land at the top.
        const QRectF clip(0, page * g.Body.height(), g.Body.width(), g.Body.height());
        painter.save();
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        // Black text regardless of the application's palette.
        context.palette.setColor(QPalette::Text, Qt::black);
        FDocument->documentLayout()->draw(&painter, context);
        // Restoring drops the translation and clip, so the footer is drawn in page coordinates
        // right under the body.
        painter.restore();

        painter.setFont(g.FooterFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, g.Body.height(), g.Body.width(), g.Footer), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages));
    }
    // The result of end() is returned, so a failure while finishing the output also counts.
    return painter.end();
}

bool TReportDocument::ExportPdf(const QString &File, QString &Why, const QString &Title) const
{
    {
        // The writer lives only in this block, so it is destroyed before the failure message is
        // made.
        QPdfWriter writer(File);
        writer.setPageLayout(PageLayout());
        // At 300 dpi, Geometry gives a scale of 3.125 for this device.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("hockeys"));
        // An empty title is replaced by the default protocol title.
        writer.setTitle(Title.isEmpty() ? QStringLiteral("Протокол матча") : Title);
        if (Paint(writer))
            return true;
    }
    Why = QStringLiteral("Файл %1 не записан.").arg(QDir::toNativeSeparators(File));
    return false;
}

bool TReportDocument::ExportHtml(const QString &File, QString &Why) const
{
    return WriteWith(*FDocument, File, QByteArrayLiteral("html"), Why);
}

bool TReportDocument::ExportOdt(const QString &File, QString &Why) const
{
    return WriteWith(*FDocument, File, QByteArrayLiteral("odf"), Why);
}
