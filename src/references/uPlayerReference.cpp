/*
 * Builds the person editor as two tabs, a main page of fields and a statistics page, and ties them
 * to a "persons" record. The constructor creates and lays out the widgets and connects their
 * signals before calling FillFormEntry, and InitEntryForm binds each control to the record member
 * of the same name. While the user edits, NameChange keeps the bold full name in step with the
 * three name fields, and CheckBox3Click shows or hides the referee category. On save, Button1Click
 * checks the person, tidies the name and uploads a chosen photo, so its storage identifier is in
 * the hidden image field before PutEntry writes the record.
 */
#include "references/uPlayerReference.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "backend/kestalAPI.h"
#include "framework/DateFields.h"
#include "framework/RegSettings.h"
#include "framework/uSettings.h"
#include "references/ReferenceRules.h"
#include "references/StatisticsPage.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"

namespace {

// Converts a std::string to QString as UTF-8, which the Russian texts and record values need.
QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

// Fixed size of the photo box; the photo is scaled to 4 pixels less each way (146×186) so it fits
// inside the frame.
constexpr QSize PictureSize(150, 190);

} // namespace

// Every control must exist before FillFormEntry runs at the end, because the bindings and the
// loaded values refer to them.
TPlayerReference::TPlayerReference(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName)
{
    setObjectName(QStringLiteral("PlayerReference"));
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl1"));
    auto *main = new QWidget(FPages);
    FPages->addTab(main, QStringLiteral("Основное"));
    FStatistics = new TStatisticsPage(FPages);
    FPages->addTab(FStatistics, QStringLiteral("Статистика"));

    FHeading = new QLabel(main);
    FHeading->setObjectName(QStringLiteral("Heading"));
    QFont heading = FHeading->font();
    // The heading is 10 points larger than the default font and uses the highlight colour as its
    // text colour.
    heading.setPointSizeF(heading.pointSizeF() + 10);
    FHeading->setFont(heading);
    QPalette palette = FHeading->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    FHeading->setPalette(palette);
    FName = new QLabel(main);
    FName->setObjectName(QStringLiteral("name"));
    FName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont nameFont = FName->font();
    nameFont.setBold(true);
    FName->setFont(nameFont);
    // Hidden holder of the photo's storage identifier, bound to "image": UploadPicture writes into
    // it and the save carries it.
    FImage = new QLineEdit(main);
    FImage->setObjectName(QStringLiteral("image"));
    FImage->hide();

    FFirstName = new QLineEdit(main);
    FFirstName->setObjectName(QStringLiteral("first_name"));
    FLastName = new QLineEdit(main);
    FLastName->setObjectName(QStringLiteral("last_name"));
    FSurName = new QLineEdit(main);
    FSurName->setObjectName(QStringLiteral("sur_name"));
    // Shown as a long date, typed as "14.01.2021".
    FBirthday = new TDateField(main);
    FBirthday->setObjectName(QStringLiteral("birthday"));
    FBirthday->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    FBirthday->SetLongDisplay(QStringLiteral("d MMMM yyyy 'г.'"));
    FBirthday->setCalendarPopup(true);
    FBirthday->setDate(QDate(2021, 1, 14));
    FIsPlayer = new QCheckBox(QStringLiteral("Иг&рок"), main);
    FIsPlayer->setObjectName(QStringLiteral("is_player"));
    FIsTrainer = new QCheckBox(QStringLiteral("&Тренер"), main);
    FIsTrainer->setObjectName(QStringLiteral("is_trainer"));
    FIsJudge = new QCheckBox(QStringLiteral("&Судья"), main);
    FIsJudge->setObjectName(QStringLiteral("is_judge"));
    FJudgeCategory = new QComboBox(main);
    FJudgeCategory->setObjectName(QStringLiteral("judge_category"));
    // Index -1 leaves the category empty until a loaded record or the user chooses one.
    for (const char *category : JudgeCategories)
        FJudgeCategory->addItem(QString::fromUtf8(category));
    FJudgeCategory->setCurrentIndex(-1);
    FCity = new QLineEdit(main);
    FCity->setObjectName(QStringLiteral("city"));

    FOpenPicture = new QToolButton(main);
    FOpenPicture->setObjectName(QStringLiteral("ToolButton1"));
    FOpenPicture->setText(QStringLiteral("Откр&ыть"));
    FOpenPicture->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FPicture = new QLabel(main);
    FPicture->setObjectName(QStringLiteral("Picture"));
    FPicture->setFixedSize(PictureSize);
    FPicture->setAlignment(Qt::AlignCenter);
    FPicture->setFrameShape(QFrame::StyledPanel);

    auto *roles = new QHBoxLayout;
    roles->addWidget(FIsPlayer);
    roles->addWidget(FIsTrainer);
    roles->addWidget(FIsJudge);
    roles->addStretch(1);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Фамилия:"), FFirstName);
    fields->addRow(QStringLiteral("&Имя:"), FLastName);
    fields->addRow(QStringLiteral("&Отчество:"), FSurName);
    fields->addRow(QStringLiteral("&Дата рождения:"), FBirthday);
    fields->addRow(QString(), roles);
    FCategoryLabel = new QLabel(QStringLiteral("&Категория судей:"), main);
    FCategoryLabel->setBuddy(FJudgeCategory);
    fields->addRow(FCategoryLabel, FJudgeCategory);
    fields->addRow(QStringLiteral("&Город:"), FCity);
    auto *photo = new QVBoxLayout;
    photo->addWidget(FOpenPicture, 0, Qt::AlignLeft);
    photo->addWidget(FPicture);
    photo->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(fields, 1);
    columns->addSpacing(12);
    columns->addLayout(photo);
    auto *page = new QVBoxLayout(main);
    page->addWidget(FHeading);
    page->addWidget(FName);
    page->addSpacing(6);
    page->addLayout(columns);
    page->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    layout->addWidget(CreateButtonBar());
    resize(620, 430);

    // Each of the three name parts recomputes the full name as it is typed.
    for (QLineEdit *part : {FFirstName, FLastName, FSurName})
        connect(part, &QLineEdit::textChanged, this, &TPlayerReference::NameChange);
    connect(FIsJudge, &QCheckBox::toggled, this, &TPlayerReference::CheckBox3Click);
    connect(FOpenPicture, &QToolButton::clicked, this, &TPlayerReference::ToolButton1Click);
    connect(FPages, &QTabWidget::currentChanged, this, &TPlayerReference::PageControl1Change);
    setTabOrder(FFirstName, FLastName);
    setTabOrder(FLastName, FSurName);
    setTabOrder(FSurName, FBirthday);
    setTabOrder(FBirthday, FIsPlayer);
    setTabOrder(FIsPlayer, FIsTrainer);
    setTabOrder(FIsTrainer, FIsJudge);
    setTabOrder(FIsJudge, FJudgeCategory);
    setTabOrder(FJudgeCategory, FCity);
    setTabOrder(FCity, FOpenPicture);

    // The record is loaded only after all signals are connected, so NameChange also runs for the
    // loaded name parts; the category's visibility is then set to match the loaded is_judge.
    FillFormEntry();
    CheckBox3Click();
    FFirstName->setFocus();
}

// The collection is always "persons", whatever the opener passed. Eleven controls are bound, among
// them the full-name label, so "name" is stored as shown.
void TPlayerReference::InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions)
{
    CollectionName = "persons";
    BindControl(FormDefinitions, "image", FImage);
    BindControl(FormDefinitions, "name", FName);
    BindControl(FormDefinitions, "first_name", FFirstName);
    BindControl(FormDefinitions, "last_name", FLastName);
    BindControl(FormDefinitions, "sur_name", FSurName);
    BindControl(FormDefinitions, "birthday", FBirthday);
    BindControl(FormDefinitions, "is_player", FIsPlayer);
    BindControl(FormDefinitions, "is_trainer", FIsTrainer);
    BindControl(FormDefinitions, "is_judge", FIsJudge);
    BindControl(FormDefinitions, "judge_category", FJudgeCategory);
    BindControl(FormDefinitions, "city", FCity);
    FHeading->setText(Q(IsNew ? NewPersonHeading : EditPersonHeading));
}

void TPlayerReference::NameChange()
{
    // The full name is rebuilt from the three current field texts, never edited directly.
    FName->setText(
        Q(FullName(FFirstName->text().toStdString(), FLastName->text().toStdString(), FSurName->text().toStdString())));
}

QString TPlayerReference::FullNameText() const
{
    return FName->text();
}

// Only the parts the parser found overwrite a field, so a missing part keeps what the field
// already holds.
void TPlayerReference::ParseFullName(const QString &Value)
{
    const auto parts = ::ParseFullName(Value.toStdString());
    QLineEdit *fields[] = {FFirstName, FLastName, FSurName};
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i])
            fields[i]->setText(Q(*parts[i]));
    // Called directly as well, because setText emits no textChanged when the text is the same, and
    // the full name must still be refreshed.
    NameChange();
}

// Both the label and the combo box follow the referee check box.
void TPlayerReference::CheckBox3Click()
{
    // Hidden, the category keeps its value, and it is saved all the same.
    FCategoryLabel->setVisible(FIsJudge->isChecked());
    FJudgeCategory->setVisible(FIsJudge->isChecked());
}

void TPlayerReference::showEvent(QShowEvent *Event)
{
    // Runs again before the base show so the category is never shown in a stale state.
    CheckBox3Click();
    TEntryForm::showEvent(Event);
}

void TPlayerReference::ToolButton1Click()
{
    const QString file = MainForm().Messages().OpenFileName(
        this, QStringLiteral("Открыть"), QStringLiteral("Изображения (*.png *.jpg *.jpeg *.bmp *.gif);;Все файлы (*)"));
    // An empty name means the dialog was cancelled, and nothing changes.
    if (file.isEmpty())
        return;
    const QPixmap picture(file);
    // A file Qt cannot decode as an image is refused, and the previous picture and file stay as
    // they were.
    if (picture.isNull()) {
        MainForm().Messages().Inform(this, QStringLiteral("Не удалось открыть изображение:\n%1").arg(file),
                                     TMessageIcon::Warning);
        return;
    }
    // The picture is scaled with its aspect ratio kept; a 300×300 image becomes 146×146 in a
    // 146×186 box.
    FPicture->setPixmap(picture.scaled(PictureSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    FPictureFile = file;
    // The photo goes with the next save: until then it is an unsaved change.
    SetModify(true);
}

void TPlayerReference::PageControl1Change(int Index)
{
    // Switches to the main tab are ignored; OpenOnce turns every switch to statistics after the
    // first into a no-op.
    if (FPages->widget(Index) != FStatistics)
        return;
    FStatistics->OpenOnce(
        StatisticsAddress(MainForm().Settings().ReadStringSetting(StatsHostSetting, ""), "person", _JsonID));
}

// Sends the chosen file to the storage and records the identifier it returns in FImage. A file
// that cannot be opened throws, which stops the save before anything is written.
void TPlayerReference::UploadPicture()
{
    QFile file(FPictureFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(FPictureFile, file.errorString()).toStdString());
    const QByteArray data = file.readAll();
    const std::string name = QFileInfo(FPictureFile).fileName().toStdString();

    QPointer<TPlayerReference> self(this);
    // The destructor runs on every way out, including an exception from RequestUpload: it drops
    // the strip, restores the cursor and re-enables the form only if it still exists.
    struct TRestore
    {
        QPointer<TPlayerReference> Form;
        std::unique_ptr<TFormLoad> Strip;
        ~TRestore()
        {
            Strip.reset();
            QApplication::restoreOverrideCursor();
            if (Form)
                Form->setEnabled(true);
        }
    } restore{self, std::make_unique<TFormLoad>(this)};
    // The form is disabled and shows the wait cursor for the whole request; restore undoes both.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string answer = RequestUpload(MainForm().MainHTTP(), "storage", "file", name, PictureContentType(name),
                                             std::string(data.constData(), static_cast<std::size_t>(data.size())));
    // If the form was deleted while the request ran, FImage no longer exists, so this throws
    // instead of writing to it.
    if (!self)
        throw std::runtime_error("The person editor closed during the upload");
    // The identifier reaches the record only through the binding of FImage at the next PutEntry.
    FImage->setText(Q(StorageIDFromAnswer(answer)));
}

// Order of the save: load check, role check, name trimming, full name, photo upload, then the
// write; any refusal returns with the window left open.
void TPlayerReference::Button1Click()
{
    if (LoadFailed()) {
        PutEntry(); // says why nothing is saved
        return;
    }
    // The person is refused if HasRole rejects the three check boxes, and nothing is saved.
    if (!HasRole(FIsPlayer->isChecked(), FIsTrainer->isChecked(), FIsJudge->isChecked())) {
        MainForm().Messages().Inform(this, Q(NoRoleMessage), TMessageIcon::Warning);
        return;
    }
    // A field is set only when trimming changed it, which avoids an extra textChanged for fields
    // already tidy.
    for (QLineEdit *part : {FFirstName, FLastName, FSurName}) {
        const QString trimmed = Q(TrimBlanks(part->text().toStdString()));
        if (trimmed != part->text())
            part->setText(trimmed);
    }
    // The full name is rebuilt from the trimmed parts before it is saved.
    NameChange();
    // The chosen photo goes again with every save; the newest identifier is the one kept.
    if (!FPictureFile.isEmpty())
        UploadPicture();
    // The window closes as accepted only when PutEntry reports success.
    if (PutEntry())
        accept();
}
