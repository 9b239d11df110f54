#pragma once

// TfApplicationError: the modal window in which a failed backend request is shown: the message
// ("Ошибка в API" or the caller's explanation) and the exchange: the last request (method,
// address, the last JSON body sent) on "Запрос", the last answer (status, error text) on "Ответ".
// Opened only by the main window's ParseErrors.
//
//   CreateHTTPError(owner, error, extra);     // fills from MainForm().MainHTTP() and waits
//
// Object names for tests: "message", "requestLine", "requestText", "answerLine", "errorText",
// the tabs "tabs" (pages "Запрос", "Ответ"), the button "continueButton".

#include <QDialog>

#include <string>

struct TApplicationErrorTexts;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class THttpClient;

class TfApplicationError : public QDialog
{
    Q_OBJECT

  public:
    explicit TfApplicationError(QWidget *Owner = nullptr);
    void Fill(const TApplicationErrorTexts &Texts);

  private:
    void CopyMessage();

    QLabel *FMessage = nullptr;
    QTabWidget *FTabs = nullptr;
    QLabel *FRequestLine = nullptr;
    QPlainTextEdit *FRequestText = nullptr;
    QLabel *FAnswerLine = nullptr;
    QPlainTextEdit *FErrorText = nullptr;
};

// Creates the window owned by Owner, fills it from Error, Extra and the exchange recorded on the
// shared client, and shows it modally; returns when the user has closed it.
void CreateHTTPError(QWidget *Owner, const std::string &Error, const std::string &Extra);
// The same with the client given (the main window passes its own).
void CreateHTTPError(QWidget *Owner, const std::string &Error, const std::string &Extra, const THttpClient &Http);
