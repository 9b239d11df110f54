#include "shell/uMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "backend/QtHttpTransport.h"
#include "backend/kestalAPI.h"
#include "framework/QtListTargets.h"
#include "framework/QtSettingsStore.h"
#include "framework/RegSettings.h"
#include "shell/MessageService.h"

namespace {

QString FromUtf8(const std::string &Text)
{
    return QString::fromStdString(Text);
}

} // namespace

TfMain::TfMain(QWidget *parent)
    : QMainWindow(parent),
      FTransport(std::make_unique<QtHttpTransport>()),
      FHttp(std::make_unique<THttpClient>(*FTransport)),
      FTournaments(std::make_unique<TEntryRecordClass>(true)),
      FMessages(std::make_unique<TQtMessageService>()),
      FStore(std::make_unique<TQtSettingsStore>()),
      FSettings(std::make_unique<TRegSettings>(*FStore))
{
    SetMainForm(this);
    setWindowTitle(QStringLiteral("hockeys — секретарь матча"));
    resize(960, 600);

    FSettings->OpenSettingsKey(SettingsRoot, SettingsKey);
    FHttp->BaseAddress = FSettings->ReadStringSetting("backend_path", "");
    FHttp->OnParseErrors = [this](const std::string &Error, const std::string &Extra) { ParseErrors(Error, Extra); };

    FTournaments->SetCollectionName("tournaments");
    FTournaments->SetDescription("Турниры");
    FTournaments->Columns->AddField("_ID");
    FTournaments->Columns->AddColumn(MakeColumn("name", "Турнир", 360, taLeftJustify, {}, true));
    FTournaments->Columns->AddColumn(MakeColumn("begin_date", "Начало", 110, taCenter, "Date"));
    FTournaments->Columns->AddColumn(MakeColumn("end_date", "Окончание", 110, taCenter, "Date"));
    FTournaments->Columns->AddColumn(MakeColumn("play_league", "Лига", 140, taLeftJustify));
    FTournaments->Columns->AddColumn(MakeColumn("season", "Сезон", 140, taLeftJustify, "Reference"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *title = new QLabel(QStringLiteral("Турниры лиги"), central);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    title->setFont(titleFont);
    FServerLine = new QLabel(central);
    FServerLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FList = new QTreeWidget(central);
    FList->setObjectName(QStringLiteral("tournamentList"));
    FList->setRootIsDecorated(false);
    FList->setAlternatingRowColors(true);
    FStatus = new QLabel(central);
    FStatus->setObjectName(QStringLiteral("statusLine"));
    FStatus->setWordWrap(true);
    auto *reload = new QPushButton(QStringLiteral("Обновить"), central);
    connect(reload, &QPushButton::clicked, this, &TfMain::LoadTournaments);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(FStatus, 1);
    bottom->addWidget(reload);
    layout->addWidget(title);
    layout->addWidget(FServerLine);
    layout->addWidget(FList, 1);
    layout->addLayout(bottom);
    setCentralWidget(central);

    FServerLine->setText(FHttp->BaseAddress.empty()
                             ? QStringLiteral("Адрес сервера лиги не задан (значение backend_path в настройках)")
                             : QStringLiteral("Сервер лиги: %1").arg(FromUtf8(FHttp->BaseAddress)));
}

TfMain::~TfMain()
{
    if (HasMainForm() && &::MainForm() == this)
        SetMainForm(nullptr);
}

void TfMain::ParseErrors(const std::string &ErrorMessage, const std::string &)
{
    FLastError = FromUtf8(ErrorMessage).trimmed();
}

void TfMain::PrintProtocol(const std::string &) {}

void TfMain::DefaultMapData(int Index, const TJSON &Input, std::string &Result)
{
    FTournaments->FormatValue(Index, Input, Result);
}

void TfMain::LoadTournaments()
{
    if (FHttp->BaseAddress.empty() || FTransport->busy())
        return;
    FLastError.clear();
    TQtListView target(FList);
    FTournaments->FillListColumns(target);
    FList->header()->setStretchLastSection(false);
    FList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    const TEntryRecordClass &descriptor = *FTournaments;
    RequestList(*FHttp, target, descriptor.CollectionName(), 1, descriptor.GetFieldList(), {}, "begin_date=desc",
                [&descriptor](int Index, const TJSON &Input, std::string &Result) {
                    descriptor.FormatValue(Index, Input, Result);
                });
    FStatus->setText(FLastError.isEmpty()
                         ? QStringLiteral("Турниров: %1").arg(FList->topLevelItemCount())
                         : QStringLiteral("Сервер не ответил: %1").arg(FLastError));
}
