// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dap/DapLaunch.h"
#include "dap/DapTarget.h"
#include "lsp/LspMessageReader.h"

#include <QByteArray>
#include <QJsonObject>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// The Debug Adapter Protocol over one DapTarget. Requests are answered in order; a request
// that moves the machine is answered first and its stop reported as an event when the
// machine stops. While a run goes on, the adapter keeps listening: the messages that arrive
// wait until the run stops, except that a pause, terminate or disconnect stops it first.
class DapAdapter {
public:
    using Send = std::function<void(const QByteArray& body)>;
    // Asked between batches of a run: hands the messages that have arrived to Handle.
    using Listen = std::function<void()>;

    DapAdapter(Send send, std::ostream& err);
    void SetListen(Listen listen) { m_listen = std::move(listen); }

    void Handle(const LspMessageReader::Message& message);
    // The client is gone: a run stops, since nobody can pause it any more.
    void InputEnded()
    {
        if (m_moving) m_stopWanted = true;
    }

    bool Finished() const { return m_finished; }  // disconnect came

private:
    enum class State { New, Initialized, Launched, Running, Ended };

    static QString Command(const QJsonObject& request);
    static QJsonObject Arguments(const QJsonObject& request);

    void Dispatch(const QJsonObject& request);
    void DrainWaiting();

    void Initialize(const QJsonObject& request);
    // DapAdapterBreakpoints.cpp and DapAdapterEdits.cpp hold the requests of their names.
    void Launch(const QJsonObject& request, bool restart);
    void SetBreakpoints(const QJsonObject& request);
    void SetFunctionBreakpoints(const QJsonObject& request);
    void Evaluate(const QJsonObject& request);
    void DataBreakpointInfo(const QJsonObject& request);
    void SetDataBreakpoints(const QJsonObject& request);
    void WriteMemory(const QJsonObject& request);
    void SetVariable(const QJsonObject& request);
    void GotoTargets(const QJsonObject& request);
    void Goto(const QJsonObject& request);
    QJsonObject Source() const;
    void ConfigurationDone(const QJsonObject& request);
    void Move(const QJsonObject& request, DapStop (DapTarget::*motion)());
    void Pause(const QJsonObject& request);
    void StackTrace(const QJsonObject& request);
    void Variables(const QJsonObject& request);
    void Disconnect(const QJsonObject& request);

    void StartOrStop();
    void ReportStop(const DapStop& stop);
    void End();
    void ApplyBreakpoints();
    bool StopWanted();

    void Respond(const QJsonObject& request, const QJsonObject& body = {});
    void Fail(const QJsonObject& request, const QString& message);
    void SendEvent(const QString& event, const QJsonObject& body = {});
    void Output(const QString& text, bool isError);
    void SendMessage(QJsonObject message);

    Send m_send;
    std::ostream& m_err;
    Listen m_listen;
    std::int64_t m_seq = 0;
    State m_state = State::New;
    bool m_linesStartAt1 = true;
    bool m_moving = false;      // a motion is running: arriving requests wait
    bool m_stopWanted = false;  // pause, terminate or disconnect arrived during the motion
    bool m_finished = false;
    std::deque<QJsonObject> m_waiting;
    DapLaunchSettings m_settings;
    std::unique_ptr<DapTarget> m_target;
    std::vector<DapLineBreakpoint> m_breakpoints;                // as the client asked, 1-based
    QStringList m_functionBreakpoints;                           // label names
    std::vector<std::pair<QString, QString>> m_dataBreakpoints;  // dataId, accessType
};
