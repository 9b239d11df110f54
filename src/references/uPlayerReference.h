#pragma once

// The person editor: a player, coach or referee of the league ("persons"). On top of the editor
// base it keeps the full name in step with its three parts, refuses a person without a role,
// uploads a chosen photo to the backend's storage before saving, and opens the person's page of
// the statistics site.
//
// The application editor makes a person from a typed name:
//   TPlayerReference editor(this, "", "persons");
//   editor.ParseFullName(typed);
//   editor.IsPlayer()->setChecked(true);
//   if (editor.exec() == QDialog::Accepted) ... editor.FullNameText(), editor.JsonID() ...

#include "framework/EntryForm.h"

class QCheckBox;
class QComboBox;
class TDateField;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TStatisticsPage;

class TPlayerReference : public TEntryForm
{
    Q_OBJECT

  public:
    TPlayerReference(QWidget *Owner, const std::string &ID, const std::string &CollectionName);

    // Fills the name fields from a full name typed elsewhere (the first three words), then the
    // full name.
    void ParseFullName(const QString &Value);
    // The full name as the window shows it.
    QString FullNameText() const;
    QCheckBox *IsPlayer() const { return FIsPlayer; }
    // The picture file chosen in this window; empty until one is chosen.
    const QString &PictureFile() const { return FPictureFile; }

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;
    void Button1Click() override;
    void showEvent(QShowEvent *Event) override;

  private:
    void NameChange();
    void CheckBox3Click();
    void ToolButton1Click();
    void PageControl1Change(int Index);
    void UploadPicture();

    QTabWidget *FPages;
    QLabel *FHeading;
    QLabel *FName;
    QLineEdit *FImage;
    QLineEdit *FFirstName;
    QLineEdit *FLastName;
    QLineEdit *FSurName;
    TDateField *FBirthday;
    QCheckBox *FIsPlayer;
    QCheckBox *FIsTrainer;
    QCheckBox *FIsJudge;
    QLabel *FCategoryLabel;
    QComboBox *FJudgeCategory;
    QLineEdit *FCity;
    QToolButton *FOpenPicture;
    QLabel *FPicture;
    TStatisticsPage *FStatistics;
    QString FPictureFile;
};
