// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lsp/LspDocument.h"
#include "lsp/LspMessageReader.h"
#include "options/OptionSet.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <ostream>

// The Language Server Protocol over the language service: one message in, the answers
// and notifications out through `send` (each a JSON body; framing is the caller's).
// Nothing a client sends ends it but exit: malformed messages and unknown methods get the
// protocol's errors, requests for documents it does not hold an error of their own.
class LspServer {
public:
    using Send = std::function<void(const QByteArray& body)>;

    LspServer(Send send, std::ostream& log) : m_send(std::move(send)), m_log(log) {}

    void Handle(const LspMessageReader::Message& message);

    bool ExitRequested() const { return m_exit; }
    // 0 when shutdown came before exit, else 1, as the protocol asks.
    int ExitCode() const { return m_shutdown ? 0 : 1; }

private:
    void HandleRequest(const QJsonValue& id, const QString& method, const QJsonObject& params);
    void HandleNotification(const QString& method, const QJsonObject& params);
    QJsonValue Answer(const QString& method, const QJsonObject& params, QJsonObject& error);

    void Respond(const QJsonValue& id, const QJsonValue& result);
    void RespondError(const QJsonValue& id, int code, const QString& message);
    void Notify(const QString& method, const QJsonObject& params);
    void Publish(const QString& uri, const LspDocument& document);
    QJsonArray WorkspaceSymbols(const QString& query) const;

    Send m_send;
    std::ostream& m_log;
    QHash<QString, LspDocument> m_documents;
    q5::OptionSet m_options;
    bool m_initialized = false;
    bool m_shutdown = false;
    bool m_exit = false;
};
