/*
 * Prints one protocol by running the Qt-free steps and then showing the preview. The run's data
 * set and the copy of the last printed one are function-local statics, so every call shares them
 * for the whole run. A fetch fills the run's set, and the copy is taken at once. The designer then
 * previews with that copy, or with sample values when nothing has been fetched yet.
 */
#include "shell/ProtocolPrint.h"

#include <stdexcept>

#include "shell/ProtocolPrintSteps.h"
#include "shell/ReportDataset.h"
#include "shell/ReportDesigner.h"
#include "shell/ReportDocument.h"
#include "shell/ReportPreview.h"
#include "shell/ReportSample.h"

namespace {

// The report values of the run (the main window's UserDataset) and the last complete set of them.
TReportDataset &UserDataset()
{
    static TReportDataset data;
    return data;
}

TReportDataset &LastPrinted()
{
    static TReportDataset data;
    return data;
}

// "Протокол 1 Полярная звезда - Ангара": a file name on every system.
QString FileStem(const TReportDataset &Data)
{
    QString stem =
        QStringLiteral("Протокол %1 %2")
            .arg(QString::fromStdString(Data.Value("protocol_num")), QString::fromStdString(Data.Value("game_name")))
            .simplified();
    // Characters that Windows forbids in file names become underscores, e.g. game name "A/B" gives
    // the stem "Протокол 1 A_B".
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        stem.replace(c, QLatin1Char('_'));
    return stem;
}

} // namespace

const TReportDataset &LastPrintedDataset()
{
    return LastPrinted();
}

bool PrintProtocolTo(THttpClient &Http, const std::string &ID, QWidget *Parent, QString &Why,
                     const QString &TemplatePath)
{
    Why.clear();
    TReportDataset &data = UserDataset();
    std::string html, why;
    if (!FetchPrintableProtocol(Http, ID, data, why)) {
        Why = QString::fromStdString(why);
        return false;
    }
    // The copy is taken right after a good fetch, before the template is read, so a missing or
    // broken template still leaves these values for the designer.
    LastPrinted() = data;
    if (!ExpandProtocolTemplate(ReadTemplateFile(TemplatePath.isEmpty() ? ProtocolTemplatePath() : TemplatePath), data,
                                html, why)) {
        Why = QString::fromStdString(why);
        return false;
    }
    const QString title =
        QStringLiteral("Протокол № %1: %2")
            .arg(QString::fromStdString(data.Value("protocol_num")), QString::fromStdString(data.Value("game_name")));
    try {
        ShowReportPreview(Parent, QString::fromStdString(html), title, FileStem(data));
    } catch (const std::exception &e) {
        Why = QString::fromUtf8(PrintFailurePrefix) + QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void EditProtocolTemplate(QWidget *Parent, const QString &TemplatePath)
{
    const QString path = TemplatePath.isEmpty() ? ProtocolTemplatePath() : TemplatePath;
    const TTemplateSource source = ReadTemplateFile(path);
    if (source.Status != TTemplateSource::tsRead)
        throw std::runtime_error(TemplateOpenFailure(source));
    // An empty copy means no protocol was ever fetched, so the designer gets the sample values and
    // is told so by Printed being false.
    const bool printed = !LastPrinted().UserDataset.empty();
    TfReportDesigner designer(Parent, path, QString::fromStdString(source.Text),
                              printed ? LastPrinted() : SampleProtocolDataset(), printed);
    designer.exec();
}
