/*
 * A modal editor for the protocol template. The HTML source sits on the left, the data set's names
 * with a filter in the middle, and a live preview on the right. Each edit sets the modified flag
 * and restarts a single-shot timer. When the timer fires, RefreshPreview checks the source and,
 * only if it is sound, expands it with the fixed data set into the document the preview paints.
 * Save asks before writing a faulty template. Closing with changes asks first, and the Save button
 * closes only after a successful write.
 */
#include "shell/ReportDesigner.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "shell/ReportDocument.h"
#include "shell/ReportTemplate.h"

namespace {

// A pane of the splitter: a caption that is the buddy of its control, then the control.
QWidget *Pane(QWidget *Parent, const QString &Caption, QWidget *Buddy, QWidget *Extra = nullptr)
{
    auto *pane = new QWidget(Parent);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(Caption, pane);
    // The & in a caption gives an Alt shortcut that moves focus to the buddy.
    label->setBuddy(Buddy);
    layout->addWidget(label);
    if (Extra)
        layout->addWidget(Extra);
    // Extra sits between the caption and the control, and only the control gets the stretch, so it
    // takes all spare height.
    layout->addWidget(Buddy, 1);
    return pane;
}

} // namespace

TfReportDesigner::TfReportDesigner(QWidget *Parent, const QString &TemplatePath, const QString &Source,
                                   TReportDataset Data, bool Printed)
    : QDialog(Parent), FPath(TemplatePath), FData(std::move(Data)),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("reportDesigner"));
    setWindowTitle(QStringLiteral("Шаблон протокола — %1").arg(QDir::toNativeSeparators(FPath)));
    ApplyFontChoice(this);

    FSource = new QPlainTextEdit(this);
    FSource->setObjectName(QStringLiteral("templateSource"));
    FSource->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab types a tab character into the template instead of leaving it.
    FSource->setTabChangesFocus(false);
    FSource->setPlainText(Source);

    FProblem = new QLabel(this);
    FProblem->setObjectName(QStringLiteral("templateProblem"));
    FProblem->setWordWrap(true);

    FFilter = new QLineEdit(this);
    FFilter->setObjectName(QStringLiteral("dataFilter"));
    FFilter->setPlaceholderText(QStringLiteral("часть имени"));
    FFilter->setClearButtonEnabled(true);
    FNames = new QListWidget(this);
    FNames->setObjectName(QStringLiteral("dataNames"));
    FNames->setToolTip(QStringLiteral("Enter или двойной щелчок вставляет {{имя}} в шаблон"));

    // The printer is given the report document's page layout before the preview is built on it.
    FPrinter->setPageLayout(TReportDocument::PageLayout());
    FPreview = new QPrintPreviewWidget(FPrinter.get(), this);
    FPreview->setObjectName(QStringLiteral("templatePreview"));
    FPreview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The preview asks for its pages on every update. Until a sound template has been expanded
    // there is no document, and the pages stay blank.
    connect(FPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *Target) {
        if (FDocument)
            FDocument->Paint(*Target);
    });
    auto *dataSource = new QLabel(this);
    dataSource->setObjectName(QStringLiteral("dataSourceLine"));
    dataSource->setWordWrap(true);
    // The line names the fetched protocol by its number and game. Sample values are announced as
    // such.
    dataSource->setText(Printed ? QStringLiteral("Значения последнего напечатанного протокола: № %1, %2")
                                      .arg(QString::fromStdString(FData.Value("protocol_num")),
                                           QString::fromStdString(FData.Value("game_name")))
                                : QStringLiteral("Значения-образец: протокол ещё не печатался"));

    auto *filterLine = new QWidget(this);
    auto *filterLayout = new QHBoxLayout(filterLine);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    auto *filterCaption = new QLabel(QStringLiteral("&Найти:"), filterLine);
    filterCaption->setBuddy(FFilter);
    filterLayout->addWidget(filterCaption);
    filterLayout->addWidget(FFilter, 1);

    auto *sourcePane = Pane(this, QStringLiteral("&Шаблон (HTML):"), FSource);
    sourcePane->layout()->addWidget(FProblem);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(sourcePane);
    splitter->addWidget(Pane(this, QStringLiteral("&Значения:"), FNames, filterLine));
    splitter->addWidget(Pane(this, QStringLiteral("Предпросмотр:"), FPreview, dataSource));
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 5);

    auto *buttons = new QDialogButtonBox(this);
    auto *save = buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveTemplate"));
    save->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfReportDesigner::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfReportDesigner::reject);
    // Ctrl+S saves without leaving the editor, as every editor does.
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    // Unlike the Save button, Ctrl+S leaves the dialog open. The modified flag is cleared only
    // when the write succeeded, so a later close still asks about failed or declined saves.
    connect(saveKey, &QShortcut::activated, this, [this] {
        if (Save())
            FModified = false;
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
    // Tab is typed inside the source, so the order is given from the source onwards: filter, then
    // list.
    setTabOrder(FSource, FFilter);
    setTabOrder(FFilter, FNames);

    // The list is filled once, because FData does not change after construction.
    FillNames();
    connect(FFilter, &QLineEdit::textChanged, this, &TfReportDesigner::FilterNames);
    connect(FNames, &QListWidget::itemActivated, this, [this](QListWidgetItem *Item) {
        // The bare name stored under UserRole is inserted, not the shown "name = value" text, e.g.
        // {{game_name}}.
        FSource->insertPlainText(QStringLiteral("{{%1}}").arg(Item->data(Qt::UserRole).toString()));
        FSource->setFocus();
    });

    FRefresh = new QTimer(this);
    // The timer is restarted on every change, so the preview refreshes 400 ms after typing stops
    // rather than on every key.
    FRefresh->setSingleShot(true);
    FRefresh->setInterval(400);
    connect(FRefresh, &QTimer::timeout, this, &TfReportDesigner::RefreshPreview);
    // This is connected after setPlainText, so the loaded text does not count as a change.
    connect(FSource, &QPlainTextEdit::textChanged, this, [this] {
        FModified = true;
        FRefresh->start();
    });

    // The dialog takes nine tenths of the screen's free area, at most 1400 pixels wide. E.g. a
    // 1920×1040 area gives 1400×936.
    if (const QScreen *screen = Parent ? Parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        resize(qMin(1400, room.width() * 9 / 10), room.height() * 9 / 10);
    }
    // The first refresh runs at once instead of waiting for the timer, so the loaded template is
    // shown straight away.
    RefreshPreview();
    FSource->setFocus();
}

TfReportDesigner::~TfReportDesigner() = default;

void TfReportDesigner::RefreshPreview()
{
    const std::string source = FSource->toPlainText().toStdString();
    // The source is checked before it is expanded, so a faulty template never reaches Expand here.
    const std::string problem = ReportTemplateProblem(source);
    if (!problem.empty()) {
        // The last sound page stays in the preview while the source is being typed.
        FProblem->setText(QStringLiteral("<span style='color:#b00000'>Ошибка в шаблоне, %1</span>")
                              .arg(QString::fromStdString(problem).toHtmlEscaped()));
        return;
    }
    FProblem->setText(QStringLiteral("Шаблон без ошибок"));
    const QString html = QString::fromStdString(TReportTemplate(source).Expand(FData));
    // The old document is replaced only after a good expansion. The previewHtml property then
    // holds the page that was expanded.
    FDocument = std::make_unique<TReportDocument>(html);
    setProperty("previewHtml", html);
    FPreview->updatePreview();
}

void TfReportDesigner::FillNames()
{
    // Each line becomes one item. It shows "name = value", or the name alone when the value is
    // empty, and its tool tip holds the full value.
    for (const std::string &line : FData.UserDataset) {
        const std::size_t eq = line.find('=');
        const QString name = QString::fromStdString(line.substr(0, eq));
        const QString value = eq == std::string::npos ? QString() : QString::fromStdString(line.substr(eq + 1));
        auto *item = new QListWidgetItem(value.isEmpty() ? name : QStringLiteral("%1 = %2").arg(name, value), FNames);
        item->setData(Qt::UserRole, name);
        item->setToolTip(value);
    }
}

void TfReportDesigner::FilterNames(const QString &Text)
{
    for (int i = 0; i < FNames->count(); ++i) {
        QListWidgetItem *item = FNames->item(i);
        // An empty filter shows every item. Otherwise only names containing the text in any case
        // are shown, e.g. "team" matches "TEAM_A". Values are never searched.
        item->setHidden(!Text.isEmpty() && !item->data(Qt::UserRole).toString().contains(Text, Qt::CaseInsensitive));
    }
}

bool TfReportDesigner::Save()
{
    const std::string source = FSource->toPlainText().toStdString();
    const std::string problem = ReportTemplateProblem(source);
    // A faulty template is written only after Yes. No, the default button, returns false without
    // writing.
    if (!problem.empty() &&
        !MainForm().Messages().Ask(this, QStringLiteral("В шаблоне ошибка (%1): протокол по нему не напечатается. "
                                                        "Всё равно сохранить?")
                                             .arg(QString::fromStdString(problem))))
        return false;
    // QSaveFile writes into a temporary file and replaces the template only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(FPath);
    // write answers -1 on failure. Each failure falls through to the warning, and errorString
    // gives its cause.
    if (file.open(QIODevice::WriteOnly) && file.write(source.data(), static_cast<qint64>(source.size())) >= 0 &&
        file.commit())
        return true;
    MainForm().Messages().Inform(
        this, QStringLiteral("Шаблон не сохранён в %1: %2").arg(QDir::toNativeSeparators(FPath), file.errorString()),
        TMessageIcon::Warning);
    return false;
}

void TfReportDesigner::accept()
{
    // A failed or declined save keeps the dialog open, and the edits stay on screen.
    if (!Save())
        return;
    FModified = false;
    QDialog::accept();
}

void TfReportDesigner::reject()
{
    // Escape, Cancel and the window's close box all come here. An unchanged template closes at
    // once, a changed one only after Yes.
    if (FModified && !MainForm().Messages().Ask(this, QStringLiteral("Шаблон изменён. Закрыть без сохранения?")))
        return;
    QDialog::reject();
}
