#pragma once

// The program's transport on QNetworkAccessManager. send() blocks its caller in a local event
// loop, so timers and window events keep running while a request waits; a request asked for while
// another waits is held until that one has finished. Cookies live for the run.

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>

#include "backend/HttpTransport.h"

class QNetworkReply;

class QtHttpTransport : public QObject, public HttpTransport
{
    Q_OBJECT

  public:
    explicit QtHttpTransport(QObject *parent = nullptr);
    ~QtHttpTransport() override;

    THttpResponse send(const THttpRequest &Request) override;
    void close() override;

    // True while a request is on the wire (a further send() would wait for it).
    bool busy() const { return FBusy; }

    // Trusts these certificate authorities for "https://" addresses besides the system's own (a
    // league server with a certificate of its own making).
    void addCaCertificates(const QList<QSslCertificate> &certificates) { FCaCertificates += certificates; }

    // A request whose server sends nothing for this long is given up as a socket error, so a hung
    // server does not hold every later request (the live game's uploads) for ever.
    static constexpr int DefaultTimeout = 30000; // milliseconds
    void setTimeout(int Milliseconds) { FTimeout = Milliseconds; }

  signals:
    // Emitted when a request has finished, whatever its outcome; queued senders wait for it.
    void requestFinished();

  private:
    QNetworkReply *start(const THttpRequest &Request);

    QNetworkAccessManager FManager;
    QList<QSslCertificate> FCaCertificates;
    bool FBusy = false;
    int FTimeout = DefaultTimeout;
};
