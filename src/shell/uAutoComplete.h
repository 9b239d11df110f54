#pragma once

// TAutoCompleteEdit: completion attached to a text box (the roster grid offers the application's
// player names while the "ФИО" cell is typed in). It owns its list of texts.
//
//   auto *names = new TAutoCompleteEdit(edit);          // owned by the edit, an empty own list
//   names->SetStrings({"Иванов Иван", "Петров Пётр"});
//   names->SetEnabled(false);                           // suggests nothing, at once
//
// Options, all three on at creation: acoAutoAppend completes the typed text inline (the rest
// selected, so typing on replaces it), acoAutoSuggest shows the matching texts in a drop-down,
// acoUpDownKeyDropsList lets the arrow keys move through the suggestions. Matching is by the
// beginning of the text, without regard to case.
//
// Sources: the own list (the only one the program uses), the texts typed and confirmed in this
// box during the run (history, most recent first for acsMRU), or the file system.

#include <QObject>
#include <QStringList>

class QCompleter;
class QLineEdit;

class TAutoCompleteEdit : public QObject
{
    Q_OBJECT

  public:
    enum TSource
    {
        acsList,
        acsHistory,
        acsMRU,
        acsShell,
    };
    enum TOption
    {
        acoAutoAppend = 0x1,
        acoAutoSuggest = 0x2,
        acoUpDownKeyDropsList = 0x4,
    };
    Q_DECLARE_FLAGS(TOptions, TOption)

    explicit TAutoCompleteEdit(QLineEdit *Edit);
    TAutoCompleteEdit(QLineEdit *Edit, const QStringList &Strings);

    QLineEdit *Edit() const { return FEdit; }
    QCompleter *Completer() const { return FCompleter; }
    const QStringList &Strings() const { return FStrings; }
    void SetStrings(const QStringList &Strings);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Enabled);
    TOptions Options() const { return FOptions; }
    void SetOptions(TOptions Options);
    TSource Source() const { return FSource; }
    void SetSource(TSource Source);

  protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

  private:
    void Attach();
    void Apply();
    void AppendInline(const QString &Typed);
    void Remember();

    QLineEdit *FEdit;
    QCompleter *FCompleter = nullptr;
    QStringList FStrings;
    QStringList FHistory;
    bool FEnabled = true;
    TOptions FOptions = TOptions(acoAutoAppend | acoAutoSuggest | acoUpDownKeyDropsList);
    TSource FSource = acsList;
    QString FLastTyped;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TAutoCompleteEdit::TOptions)
