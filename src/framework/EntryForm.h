#pragma once

// The record editor base: every window that edits one backend record derives from TEntryForm.
// The derived window only builds its controls and says which control holds which JSON member;
// the base loads the record into them, notices every change after the load, marks the title with
// " *" while changes are unsaved, asks before closing with unsaved changes, and saves with PUT
// (creating the record when the window was opened without an _ID).
//
// How a derived window is written (C++ cannot call the derived InitEntryForm from the base's
// constructor, so the most derived class finishes the creation itself):
//
//   class TfStadium : public TEntryForm
//   {
//     public:
//       TfStadium(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
//           : TEntryForm(Owner, ID, CollectionName)
//       {
//           auto *form = new QFormLayout;                          // 1. build the controls
//           FName = new QLineEdit(this);
//           form->addRow(QStringLiteral("&Значение:"), FName);     //    the caption is its buddy
//           auto *layout = new QVBoxLayout(this);
//           layout->addLayout(form);
//           layout->addWidget(CreateButtonBar());                  //    "Сохранить" / "Отмена"
//           FillFormEntry();                                       // 2. last line of the constructor
//       }
//     protected:
//       void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &Defs) override
//       {
//           BindControl(Defs, "name", FName);                      // in the order they are sent
//           setWindowTitle(IsNew ? ... : ...);
//       }
//     private:
//       QLineEdit *FName;
//   };
//
//   auto editor = std::unique_ptr<TEntryForm>(EditorClassOf(descriptor)->Create(owner, id, "stadiums"));
//   if (editor->exec() == QDialog::Accepted) ... editor->JsonID() ...
//
// FillFormEntry calls InitEntryForm, loads the record (when an _ID was given) and only then starts
// watching the bound controls, so the load never marks the window modified. Handlers the window
// connected to its controls itself keep running, the load included (Qt calls them before the
// base's, in the order they were connected). A class derived from
// a derived editor calls FillFormEntry in its own constructor instead; the base runs it once.
//
// Bindable controls (BindControl dispatches on the widget's class):
//   QLineEdit (labeled edit), QLabel, QDateEdit/QDateTimeEdit (date kind), QTimeEdit (time kind),
//   QCheckBox, QSpinBox, QDoubleSpinBox, QComboBox (editable: free text; otherwise only its list),
//   TRadioGroup, a QLineEdit made a reference field by AttachLinkReference (framework/uSelectReference.h).
// Link references (TLinkReference) and array holders (TKestalArray) are bound directly:
//   Defs.push_back({"tournament", &FTournament});
//
// Failures: a record that cannot be read leaves the controls as designed and disables saving, with
// the reason shown beside the buttons, so the designed values never overwrite the stored record.
// A member that cannot be loaded into its control is shown by ParseErrors; the others load. A save
// refused with an HTTP error shows the answer through ParseErrors and keeps the window open and
// modified; other save failures are raised to the caller of PutEntry.

#include <QDialog>
#include <QGroupBox>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "backend/kestalRecords.h"
#include "framework/EntryRecordClass.h"

class QButtonGroup;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// A group of mutually exclusive options with an item index, as the editors bind and the saved
// control states keep it. -1: nothing selected.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

  public:
    explicit TRadioGroup(const QString &Caption, QWidget *Parent = nullptr);
    // Replaces the items (nothing is selected afterwards).
    void SetItems(const QStringList &Items);
    QStringList Items() const;
    int ItemIndex() const;
    void SetItemIndex(int Index);

  signals:
    // Any change of the selection, by the user or by code.
    void ItemIndexChanged(int Index);

  private:
    QButtonGroup *FButtons;
};

// The busy strip: while a save waits, a thin panel across the top of the editor with a spinner
// (the action images 14 to 25, one every 50 ms) and "Загрузка ...". The waiting request runs a
// local event loop, so the strip's timer keeps the spinner moving; no thread is needed. The parts
// are removed when the strip is released (or with the window, should it go first).
class TFormLoad : public QObject
{
    Q_OBJECT

  public:
    explicit TFormLoad(QWidget *Sender);
    ~TFormLoad() override;
    // Stops the animation (the parts stay until the strip is released).
    void Terminate();
    int Frame() const { return FFrame; }

  private:
    void NextFrame();
    void ReleaseComps();

    QPointer<QWidget> FMainForm;
    QPointer<QLabel> FMainSpinner;
    QPointer<QFrame> FMainPanel;
    QPointer<QLabel> FMainLabel;
    QTimer *FTimer;
    int FFrame;
};

// Object names of the dialog button bar's buttons: the confirm button and the cancel button.
inline constexpr const char *ConfirmButtonName = "Button1";
inline constexpr const char *CancelButtonName = "Button2";

// The dialog button bar of every dialog and editor: its buttons at the right end, the confirm
// button left of the cancel button on every platform, both of one size, the confirm button the
// default (Enter). Escape rejects the dialog. An empty Confirm makes a bar with the cancel button only.
QDialogButtonBox *CreateDialogButtonBar(QWidget *Parent, const QString &Confirm, const QString &Cancel);

class TEntryForm : public QDialog
{
    Q_OBJECT

  public:
    // CreateEntry's first steps; the derived constructor finishes with FillFormEntry().
    TEntryForm(QWidget *Owner, const std::string &ID, const std::string &CollectionName);
    ~TEntryForm() override;

    // Loads the record _JsonID into the bound controls (nothing for a new record).
    void GetEntry();
    // Saves the bound controls as the record; true when the backend gave an identifier.
    bool PutEntry();

    bool Modify() const { return FModify; }
    void SetModify(bool Value);

    const std::string &JsonID() const { return _JsonID; }
    // An opener may clear the _ID before showing the window, so that saving creates a copy.
    void SetJsonID(const std::string &Value) { _JsonID = Value; }
    const std::string &CollectionName() const { return _CollectionName; }
    const TFormDefinitions &JsonDef() const { return _JsonDef; }

    // True when an existing record could not be read: saving is refused.
    bool LoadFailed() const { return FLoadFailed; }
    // The save button (the bar's confirm button, or the one the window registered), or nullptr.
    QPushButton *SaveButton() const { return FSaveButton; }

    void done(int Result) override;

  protected:
    // The first showing keeps the whole window, its button bar included, on the screen.
    void showEvent(QShowEvent *Event) override;

    // Called once, from FillFormEntry, before any loading: set CollectionName (or leave it when the
    // window serves several collections), add the bindings in the order the members are sent,
    // create the link references and array holders it binds, set the titles by IsNew.
    virtual void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) = 0;

    // The last step of creation, called by the most derived constructor: InitEntryForm, the load,
    // then the watching of the bound controls.
    void FillFormEntry();

    // A binding of Control (see the header comment for the kinds); the adapter belongs to the base.
    // Throws std::logic_error for a widget of a kind that cannot be bound.
    TBoundObject *Bound(QWidget *Control);
    void BindControl(TFormDefinitions &FormDefinitions, const std::string &Name, QWidget *Control);

    // The bar with "Сохранить" and "Отмена" (or other captions) and the place where a failed load
    // says why saving is off. The confirm button runs Button1Click, the cancel button rejects.
    QWidget *CreateButtonBar(const QString &Confirm = QStringLiteral("Сохранить"),
                             const QString &Cancel = QStringLiteral("Отмена"));
    // For windows with a save button of their own: it is disabled when the load failed.
    void SetSaveButton(QPushButton *Button) { FSaveButton = Button; }

    // "Сохранить": PutEntry, closing with OK when it succeeded. Failures PutEntry raises go to the
    // main window's handler; the window stays open with its values.
    virtual void Button1Click();

    // The window's own close check, asked after the unsaved-changes question.
    virtual void CloseQuery(bool &CanClose);

    // A bound control changed after the load: marks the window modified.
    void OnChangeObject(QObject *Sender);

    std::string _JsonID;
    std::string _CollectionName;
    TFormDefinitions _JsonDef;

  private:
    bool CloseQueryForm();
    void WatchBoundControls();
    void ShowLoadFailed(const QString &Reason);

    bool FModify = false;
    bool FFilled = false;
    bool FLoadFailed = false;
    bool FSaving = false;
    bool FCloseWaiting = false;
    bool FPlaced = false;
    int FCloseResult = Rejected;
    std::string FCreateID;
    std::string FCreateCollection;
    std::vector<std::unique_ptr<TBoundObject>> FAdapters;
    QPushButton *FSaveButton = nullptr;
    QLabel *FLoadFailedLabel = nullptr;
};

// The editor class a collection descriptor carries (TEntryRecordClass::EntryClass).
class TEntryFormFactory : public TEntryFormClass
{
  public:
    virtual TEntryForm *Create(QWidget *Owner, const std::string &ID, const std::string &CollectionName) const = 0;
};

template <class TForm> class TEntryFormFactoryOf : public TEntryFormFactory
{
  public:
    TEntryForm *Create(QWidget *Owner, const std::string &ID, const std::string &CollectionName) const override
    {
        return new TForm(Owner, ID, CollectionName);
    }
};

// The factory of an editor class: EditorClass<TPlayerReference>(). One shared instance per class.
template <class TForm> std::shared_ptr<const TEntryFormClass> EditorClass()
{
    static const std::shared_ptr<const TEntryFormClass> factory = std::make_shared<const TEntryFormFactoryOf<TForm>>();
    return factory;
}

// The factory behind a descriptor's editor class, or nullptr when it has none.
const TEntryFormFactory *EditorFactoryOf(const TEntryRecordClass &Descriptor);
