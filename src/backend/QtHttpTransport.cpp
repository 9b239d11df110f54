#include "backend/QtHttpTransport.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace {
QByteArray Bytes(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

QString Text(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

QtHttpTransport::QtHttpTransport(QObject *parent) : QObject(parent) {}

QtHttpTransport::~QtHttpTransport() = default;

QNetworkReply *QtHttpTransport::start(const THttpRequest &Request)
{
    // The address goes out as the client built it; QUrl only escapes what HTTP cannot carry.
    QNetworkRequest request(QUrl(Text(Request.URL), QUrl::TolerantMode));
    if (!FCaCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(FCaCertificates);
        request.setSslConfiguration(ssl);
    }
    for (const THttpHeader &header : Request.Headers)
        request.setRawHeader(Bytes(header.Name), Bytes(header.Value));
    request.setTransferTimeout(FTimeout);

    const QByteArray method = Bytes(Request.Method);
    if (!Request.Parts.empty()) {
        auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const THttpPart &p : Request.Parts) {
            QHttpPart part;
            QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(Text(p.Name));
            if (!p.FileName.empty())
                disposition += QStringLiteral("; filename=\"%1\"").arg(Text(p.FileName));
            part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
            if (!p.ContentType.empty())
                part.setHeader(QNetworkRequest::ContentTypeHeader, Text(p.ContentType));
            part.setBody(Bytes(p.Data));
            multiPart->append(part);
        }
        QNetworkReply *reply = FManager.sendCustomRequest(request, method, multiPart);
        multiPart->setParent(reply);
        return reply;
    }
    if (!Request.ContentType.empty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, Text(Request.ContentType));
    if (method == "GET")
        return FManager.get(request);
    if (method == "DELETE" && Request.Body.empty())
        return FManager.deleteResource(request);
    if (method == "PUT")
        return FManager.put(request, Bytes(Request.Body));
    return FManager.sendCustomRequest(request, method, Bytes(Request.Body));
}

THttpResponse QtHttpTransport::send(const THttpRequest &Request)
{
    QPointer<QtHttpTransport> self(this);
    // One request on the wire at a time: a request asked for while another waits (from a timer or
    // a click processed meanwhile) waits here for it.
    while (FBusy) {
        QEventLoop wait;
        connect(this, &QtHttpTransport::requestFinished, &wait, &QEventLoop::quit);
        wait.exec();
        if (!self)
            throw ESocketError("The connection was closed while the request waited");
    }

    FBusy = true;
    QPointer<QNetworkReply> reply = start(Request);
    // Cleared as soon as the answer is in, not when this frame resumes: a request started by an
    // event processed meanwhile must not wait for this frame to unwind.
    connect(reply, &QNetworkReply::finished, this, [this] {
        FBusy = false;
        emit requestFinished();
    });
    if (!reply->isFinished()) {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!self || !reply)
        throw ESocketError("The connection was closed while the request waited");
    if (!reply->isFinished()) {
        // Only reachable if the loop was left for another reason; never leave a reply running.
        reply->abort();
    }
    if (FBusy) {
        // The answer came in before we listened for it: release whoever queued behind us.
        FBusy = false;
        emit requestFinished();
    }

    THttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below 200 are of the network itself (refused, closed, timed out, proxy): a connection
    // that broke after the status line arrived leaves only part of the body, which must not pass
    // for the answer. Higher codes merely mirror an HTTP error status, which is an answer.
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)) {
        // Nothing here cancels a request but the transfer timeout.
        const std::string text = error == QNetworkReply::OperationCanceledError
                                     ? "Сервер не отвечает " + std::to_string((FTimeout + 999) / 1000) + " с"
                                     : reply->errorString().toStdString();
        reply->deleteLater();
        throw ESocketError(text);
    }
    response.StatusCode = status.toInt();
    response.StatusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    response.Body = reply->readAll().toStdString();
    reply->deleteLater();
    return response;
}

void QtHttpTransport::close()
{
    FManager.clearConnectionCache();
}
