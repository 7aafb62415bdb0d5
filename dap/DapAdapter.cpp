// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapAdapter.h"

#include "dap/DapMemory.h"
#include "dap/DapStackTrace.h"
#include "dap/DapVariables.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

using namespace q5;

namespace {

// Turns debugger requests in JSON into calls on one DapTarget and sends back responses and events.
// Handle parses a message and either dispatches it or, while a motion runs, queues it;
// DrainWaiting works the queue off afterwards. A motion blocks inside the target, which calls
// StopWanted now and then; that lets new messages in through the listener, so Handle is entered
// again from within a running Dispatch. m_state is the phase of the session and decides which
// requests are allowed, while m_moving alone tells whether the target is busy. Running therefore
// also covers a machine that stands still.
constexpr int ThreadId = 1;  // the one processor

// The requests that may end a run early. Handle lets a pause do so at once, but the other two only
// if no motion waits in the queue: with a "next" waiting, a terminate does not cut the current run
// short.
bool StopsMotion(const QString& command)
{
    return command == QLatin1String("pause") || command == QLatin1String("terminate") ||
        command == QLatin1String("disconnect");
}

// A request that runs the program, or travels in its history.
bool Moves(const QJsonObject& request)
{
    static const QStringList motions = {"configurationDone", "continue",        "next",    "stepIn", "stepOut",
                                        "stepBack",          "reverseContinue", "restart", "goto"};
    return motions.contains(request.value(QLatin1String("command")).toString());
}

}  // namespace

// The stream is held by reference and must outlive the adapter.
DapAdapter::DapAdapter(Send send, std::ostream& err) : m_send(std::move(send)), m_err(err) {}

// A missing or non-text command gives an empty string, which Dispatch turns away.
QString DapAdapter::Command(const QJsonObject& request) { return request.value(QLatin1String("command")).toString(); }

// Missing arguments give an empty object, so the handlers can read their fields with defaults and
// need no check of their own.
QJsonObject DapAdapter::Arguments(const QJsonObject& request)
{
    return request.value(QLatin1String("arguments")).toObject();
}

void DapAdapter::Handle(const LspMessageReader::Message& message)
{
    // A message that could not be read carries no request to answer, so the error goes to the
    // error stream only.
    if (!message.Error.isEmpty()) {
        m_err << "q5 dap: " << message.Error.toStdString() << '\n';
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message.Body, &error);
    // Also turns away valid JSON that is no object, such as an array.
    if (!document.isObject()) {
        m_err << "q5 dap: no JSON object: " << error.errorString().toStdString() << '\n';
        return;
    }
    const QJsonObject request = document.object();
    // Answers to requests of ours and events have no place here: the adapter sends neither.
    if (request.value(QLatin1String("type")).toString() != QLatin1String("request")) return;
    if (m_moving) {
        // A pause always stops the run now going, or nothing after it could start. A terminate
        // or disconnect behind a motion that still waits comes in its turn: the client wants
        // that motion first.
        const QString command = Command(request);
        if (command == QLatin1String("pause") ||
            (StopsMotion(command) && std::none_of(m_waiting.begin(), m_waiting.end(), Moves)))
            m_stopWanted = true;
        // Queued even if it has just asked for the stop: the request still needs its response,
        // which it gets from DrainWaiting after the motion has reported its stop.
        m_waiting.push_back(request);
        return;
    }
    Dispatch(request);
    DrainWaiting();
}

void DapAdapter::DrainWaiting()
{
    // Nothing after a disconnect is answered: a motion among what waits behind it would run
    // with nobody listening any more.
    while (!m_waiting.empty() && !m_moving && !m_finished) {
        // The request is copied and taken out before it is dispatched. If it is a motion, Handle
        // runs during it and searches m_waiting for motions; were this one still in the queue, a
        // terminate would take it for a waiting motion and not stop it.
        const QJsonObject request = m_waiting.front();
        m_waiting.pop_front();
        Dispatch(request);
    }
}

void DapAdapter::Dispatch(const QJsonObject& request)
{
    const QString command = Command(request);
    // A response must name the seq it answers, so a request without one is logged, not answered.
    if (!request.value(QLatin1String("seq")).isDouble() || command.isEmpty()) {
        m_err << "q5 dap: a request without seq or command\n";
        return;
    }
    // The order of the tests below is the rule of the session: initialize and disconnect are
    // looked at in any state, the next few from initialize on, the rest only between a successful
    // launch and the end.
    if (command == QLatin1String("initialize")) return Initialize(request);
    if (command == QLatin1String("disconnect")) return Disconnect(request);
    if (m_state == State::New) return Fail(request, QStringLiteral("initialize fehlt"));
    if (command == QLatin1String("launch")) return Launch(request, false);
    if (command == QLatin1String("threads")) {
        return Respond(request,
                       {{QStringLiteral("threads"),
                         QJsonArray{QJsonObject{{QStringLiteral("id"), ThreadId},
                                                {QStringLiteral("name"), QStringLiteral("Q5")}}}}});
    }
    if (command == QLatin1String("terminate")) {
        Respond(request);
        // A second terminate is answered too, but the closing events are not sent again.
        if (m_state != State::Ended) End();
        return;
    }
    if (m_state == State::Initialized) return Fail(request, QStringLiteral("launch fehlt"));
    // From here on the state is Launched or Running, and m_target exists. The handlers below use
    // it without a check, so a request that needs the target must not be moved above this line.
    if (m_state == State::Ended) return Fail(request, QStringLiteral("Das Programm ist beendet"));
    if (command == QLatin1String("restart")) return Launch(request, true);
    if (command == QLatin1String("setBreakpoints")) return SetBreakpoints(request);
    if (command == QLatin1String("setFunctionBreakpoints")) return SetFunctionBreakpoints(request);
    if (command == QLatin1String("evaluate")) return Evaluate(request);
    if (command == QLatin1String("readMemory") || command == QLatin1String("disassemble")) {
        const QJsonObject body = command == QLatin1String("readMemory")
            ? ReadMemoryBody(m_target->Machine(), m_target->Assembly(), Arguments(request))
            : DisassembleBody(m_target->Machine(), m_target->Assembly(), Arguments(request), Source());
        // An empty body is the sign that the arguments gave no address.
        if (body.isEmpty()) return Fail(request, QStringLiteral("keine Adresse: memoryReference"));
        return Respond(request, body);
    }
    if (command == QLatin1String("writeMemory")) return WriteMemory(request);
    if (command == QLatin1String("setVariable")) return SetVariable(request);
    if (command == QLatin1String("gotoTargets")) return GotoTargets(request);
    if (command == QLatin1String("goto")) return Goto(request);
    // The window's buttons that are no part of the protocol.
    for (const auto& [name, button] : {std::pair{"q5/clockTick", TimelineEventKind::ClockTick},
                                       {"q5/interrupt", TimelineEventKind::InterruptButton},
                                       {"q5/clearMmu", TimelineEventKind::ClearMmu}}) {
        if (command != QLatin1String(name)) continue;
        m_target->Press(button);
        return Respond(request);
    }
    if (command == QLatin1String("dataBreakpointInfo")) return DataBreakpointInfo(request);
    if (command == QLatin1String("setDataBreakpoints")) return SetDataBreakpoints(request);
    if (command == QLatin1String("configurationDone")) return ConfigurationDone(request);
    if (command == QLatin1String("stackTrace")) return StackTrace(request);
    if (command == QLatin1String("scopes")) return Respond(request, {{QStringLiteral("scopes"), DapScopes()}});
    if (command == QLatin1String("variables")) return Variables(request);
    if (command == QLatin1String("pause")) return Pause(request);
    // Everything above also works before configurationDone, so that the client can set its
    // breakpoints first; the motions below have to wait for it.
    if (m_state == State::Launched) return Fail(request, QStringLiteral("configurationDone fehlt"));
    if (command == QLatin1String("continue")) return Move(request, &DapTarget::Continue);
    if (command == QLatin1String("next")) return Move(request, &DapTarget::StepOver);
    if (command == QLatin1String("stepIn")) return Move(request, &DapTarget::StepIn);
    if (command == QLatin1String("stepOut")) return Move(request, &DapTarget::StepOut);
    if (command == QLatin1String("stepBack")) return Move(request, &DapTarget::StepBack);
    if (command == QLatin1String("reverseContinue")) return Move(request, &DapTarget::ReverseContinue);
    Fail(request, QStringLiteral("unbekannte Anfrage: ") + command);
}

void DapAdapter::Initialize(const QJsonObject& request)
{
    if (m_state != State::New) return Fail(request, QStringLiteral("initialize kam schon"));
    // The client's way of counting lines is kept for the whole session; lines start at 1 if it
    // says nothing.
    m_linesStartAt1 = Arguments(request).value(QLatin1String("linesStartAt1")).toBool(true);
    m_state = State::Initialized;
    // The client goes by these flags, so each one needs its request or field handled in the
    // adapter.
    Respond(request,
            {{QStringLiteral("supportsConfigurationDoneRequest"), true},
             {QStringLiteral("supportsStepBack"), true},
             {QStringLiteral("supportsRestartRequest"), true},
             {QStringLiteral("supportsTerminateRequest"), true},
             {QStringLiteral("supportsConditionalBreakpoints"), true},
             {QStringLiteral("supportsHitConditionalBreakpoints"), true},
             {QStringLiteral("supportsFunctionBreakpoints"), true},
             {QStringLiteral("supportsEvaluateForHovers"), true},
             {QStringLiteral("supportsDataBreakpoints"), true},
             {QStringLiteral("supportsReadMemoryRequest"), true},
             {QStringLiteral("supportsWriteMemoryRequest"), true},
             {QStringLiteral("supportsDisassembleRequest"), true},
             {QStringLiteral("supportsSetVariable"), true},
             {QStringLiteral("supportsGotoTargetsRequest"), true}});
}

void DapAdapter::Launch(const QJsonObject& request, bool restart)
{
    if (!restart && m_state != State::Initialized) return Fail(request, QStringLiteral("launch kam schon"));
    // A restart without arguments of its own takes the settings of the last launch.
    DapLaunchSettings settings = restart ? m_settings : DapLaunchSettings{};
    // A restart may bring the launch configuration anew.
    const QJsonObject arguments =
        restart ? Arguments(request).value(QLatin1String("arguments")).toObject() : Arguments(request);
    if (!restart || !arguments.isEmpty()) {
        settings = {};
        // Nothing has been replaced yet: a restart with bad arguments fails, and the old target
        // stays usable with its old settings.
        if (const auto error = ReadLaunchSettings(arguments, settings)) return Fail(request, *error);
    }
    m_settings = settings;
    // Destroys the old target before the new one is built; the assignment alone would have both
    // alive for a moment. The hooks hold this adapter's address, so it must stay in place as long
    // as the target lives.
    m_target.reset();
    m_target = std::make_unique<DapTarget>(
        settings,
        DapTarget::Hooks{[this](const QString& text, bool isError) { Output(text, isError); },
                         [this] { return StopWanted(); }});
    const QStringList errors = m_target->Open();
    if (!errors.isEmpty()) {
        for (const QString& line : errors) Output(line + u'\n', true);
        // The target goes before End is called, so that End sends "terminated" without an "exited"
        // for a program that never started.
        m_target.reset();
        Fail(request, errors.join(u'\n'));
        End();
        return;
    }
    Respond(request);
    if (restart) {
        // The new target knows no breakpoints, and the client is not asked for them again on a
        // restart, so the stored lists are set once more before the program runs.
        ApplyBreakpoints();
        StartOrStop();
        return;
    }
    m_state = State::Launched;
    // Sent only now, not after initialize: the client answers this event with its breakpoints, and
    // they need the opened target. The run itself waits for configurationDone.
    SendEvent(QStringLiteral("initialized"));
}

void DapAdapter::ApplyBreakpoints()
{
    m_target->SetBreakpoints(m_breakpoints);
    m_target->SetFunctionBreakpoints(m_functionBreakpoints);
    m_target->SetDataBreakpoints(m_dataBreakpoints);
}

QJsonObject DapAdapter::Source() const
{
    const QFileInfo file(m_settings.Program);
    return {{QStringLiteral("name"), file.fileName()}, {QStringLiteral("path"), file.absoluteFilePath()}};
}

void DapAdapter::ConfigurationDone(const QJsonObject& request)
{
    if (m_state != State::Launched) return Fail(request, QStringLiteral("configurationDone kam schon"));
    Respond(request);
    StartOrStop();
}

// Shared by configurationDone and restart, both of which have sent their response before. With
// StopOnEntry the machine does not move and only the stop is reported.
void DapAdapter::StartOrStop()
{
    m_state = State::Running;
    if (m_settings.StopOnEntry) {
        SendEvent(QStringLiteral("stopped"),
                  {{QStringLiteral("reason"), QStringLiteral("entry")},
                   {QStringLiteral("threadId"), ThreadId},
                   {QStringLiteral("allThreadsStopped"), true}});
        return;
    }
    // The flag must be up before the target runs, or a request arriving in the middle would be
    // dispatched into the running machine instead of queued.
    m_moving = true;
    const DapStop stop = m_target->Continue();
    m_moving = false;
    ReportStop(stop);
}

// Runs one motion of the target, given as a pointer to its member function. The response goes out
// first because the call returns only when the machine stops, which may take long; the stop then
// follows as an event.
void DapAdapter::Move(const QJsonObject& request, DapStop (DapTarget::*motion)())
{
    Respond(request,
            Command(request) == QLatin1String("continue") ? QJsonObject{{QStringLiteral("allThreadsContinued"), true}}
                                                          : QJsonObject{});
    m_moving = true;
    const DapStop stop = ((*m_target).*motion)();
    m_moving = false;
    ReportStop(stop);
}

// The hook the target asks during a run. Listening comes before the flag is read, so a pause that
// arrives in this very call stops the run now and not one batch later. Without a listener no
// request can arrive during the run.
bool DapAdapter::StopWanted()
{
    if (m_listen) m_listen();
    return m_stopWanted;
}

void DapAdapter::ReportStop(const DapStop& stop)
{
    // The wish is used up with this stop; left set, it would end the next motion at its first
    // check.
    m_stopWanted = false;
    QJsonObject body{{QStringLiteral("reason"), stop.Reason},
                     {QStringLiteral("threadId"), ThreadId},
                     {QStringLiteral("allThreadsStopped"), true}};
    if (!stop.Text.isEmpty()) {
        body.insert(QStringLiteral("description"), stop.Text);
        body.insert(QStringLiteral("text"), stop.Text);
    }
    SendEvent(QStringLiteral("stopped"), body);
}

// Ends the session's program but not the session: requests are still read, and most are refused
// from now on. It also serves a terminate before any launch, where there is no target and only
// "terminated" is sent.
void DapAdapter::End()
{
    // Output still held back must reach the client before the events that close the program.
    if (m_target) m_target->FlushOutput();
    const bool launched = m_target != nullptr;
    m_state = State::Ended;
    if (launched) SendEvent(QStringLiteral("exited"), {{QStringLiteral("exitCode"), 0}});
    SendEvent(QStringLiteral("terminated"));
}

void DapAdapter::Pause(const QJsonObject& request)
{
    // A run the pause stopped has reported its stop already; a stopped machine stays as it is.
    Respond(request);
}

void DapAdapter::StackTrace(const QJsonObject& request)
{
    // Finding the calls may run the history again: requests arriving meanwhile wait, and a
    // pause among them has nothing to stop.
    m_moving = true;
    const DapCalls calls = m_target->OpenCalls();
    m_moving = false;
    // A pause queued meanwhile is answered in its turn, but its wish must not carry over to the
    // next motion.
    m_stopWanted = false;
    Respond(request, DapStackTraceBody(*m_target, calls, Arguments(request), Source(), m_linesStartAt1));
}

void DapAdapter::Variables(const QJsonObject& request)
{
    // A missing reference is read as 0.
    const int reference = Arguments(request).value(QLatin1String("variablesReference")).toInt();
    Respond(request,
            {{QStringLiteral("variables"), DapVariables(m_target->Machine(), m_target->Assembly(), reference)}});
}

void DapAdapter::Disconnect(const QJsonObject& request)
{
    Respond(request);
    // Stops DrainWaiting, so requests queued behind this one stay unanswered, and tells the owner
    // through Finished that the session is over.
    m_finished = true;
}

void DapAdapter::Respond(const QJsonObject& request, const QJsonObject& body)
{
    QJsonObject message{{QStringLiteral("type"), QStringLiteral("response")},
                        {QStringLiteral("request_seq"), request.value(QLatin1String("seq"))},
                        {QStringLiteral("command"), Command(request)},
                        {QStringLiteral("success"), true}};
    // The body is optional in the protocol, so an empty one is left out.
    if (!body.isEmpty()) message.insert(QStringLiteral("body"), body);
    SendMessage(message);
}

// The text goes out twice: as the short message and as the structured error, which asks the client
// to show it to the user.
void DapAdapter::Fail(const QJsonObject& request, const QString& text)
{
    SendMessage({{QStringLiteral("type"), QStringLiteral("response")},
                 {QStringLiteral("request_seq"), request.value(QLatin1String("seq"))},
                 {QStringLiteral("command"), Command(request)},
                 {QStringLiteral("success"), false},
                 {QStringLiteral("message"), text},
                 {QStringLiteral("body"),
                  QJsonObject{{QStringLiteral("error"),
                               QJsonObject{{QStringLiteral("id"), 1},
                                           {QStringLiteral("format"), text},
                                           {QStringLiteral("showUser"), true}}}}}});
}

void DapAdapter::SendEvent(const QString& event, const QJsonObject& body)
{
    QJsonObject message{{QStringLiteral("type"), QStringLiteral("event")}, {QStringLiteral("event"), event}};
    if (!body.isEmpty()) message.insert(QStringLiteral("body"), body);
    SendMessage(message);
}

void DapAdapter::Output(const QString& text, bool isError)
{
    SendEvent(QStringLiteral("output"),
              {{QStringLiteral("category"), isError ? QStringLiteral("stderr") : QStringLiteral("stdout")},
               {QStringLiteral("output"), text}});
}

// Responses and events share one counter and all pass through here, so seq rises by one in the
// order of sending, from 1. The message is taken by value because seq is added to it. Send gets
// the bare JSON, without any header.
void DapAdapter::SendMessage(QJsonObject message)
{
    message.insert(QStringLiteral("seq"), static_cast<qint64>(++m_seq));
    m_send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}
