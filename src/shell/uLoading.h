#pragma once

// TfLoading: the small "Обработка онлайн" window shown while the shared client works. It stays on
// top, never takes the focus from the window the user types in, shows a busy animation and, every
// 10 ms, the path and query of the request in progress. It deletes itself when closed.
//
// It appears only once the work has lasted ShowDelay: a request to the league server on the same
// network is over in a few milliseconds, and a window flashing up on every click only distracts.

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class THttpClient;

class TfLoading : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int RefreshInterval = 10; // ms
    static constexpr int ShowDelay = 250;      // ms

    // Http is the shared client whose current address the second line shows.
    explicit TfLoading(THttpClient &Http, QWidget *Owner = nullptr);

    // Shows the window after ShowDelay, unless it was finished before.
    void ShowDelayed();
    // The work is over: the window closes and deletes itself, and never shows again.
    void Finish();
    QString RequestLine() const;

  private:
    void Refresh();
    void NextFrame();

    THttpClient &FHttp;
    QLabel *FBusy = nullptr;
    QLabel *FRequest = nullptr;
    QTimer *FRefresh = nullptr;
    QTimer *FAnimation = nullptr;
    int FFrame = 0;
    bool FFinished = false;
};
