// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter's requests that set breakpoints: on lines, on labels, on data.
#include "dap/DapAdapter.h"

#include "dap/DapExpression.h"
#include "dap/DapVariables.h"
#include "emulator/RegisterRows.h"

#include <QFileInfo>
#include <QJsonArray>

using namespace q5;

// Answers the requests that set breakpoints on data, lines and labels. DataBreakpointInfo turns a
// name into a dataId, which the client sends back in SetDataBreakpoints. Each setting request
// brings a complete list that replaces the one before; the adapter stores it, since a restart sets
// it again on a new target, and passes it to the target. The answers go back in the order of the
// request, because the client matches them by position.
void DapAdapter::DataBreakpointInfo(const QJsonObject& request)
{
    const QJsonObject arguments = Arguments(request);
    const QString name = arguments.value(QLatin1String("name")).toString().trimmed();
    const int reference = arguments.value(QLatin1String("variablesReference")).toInt(0);
    // The answer if nothing below fits: a null dataId tells the client that the name cannot be
    // watched.
    QJsonObject body{{QStringLiteral("dataId"), QJsonValue::Null},
                     {QStringLiteral("description"), QStringLiteral("nicht überwachbar: ") + name}};
    // A register of the register scope, or any expression whose value is an address: a
    // label of the label scope, [ADDRESS] or a number typed in the console.
    const QString upper = name.toUpper();
    bool isRegister = false;
    for (int row = 0; row < RegisterRows; ++row)
        if (RegisterRowWatchable(row) && upper == RegisterRowName(row)) isRegister = true;
    // A name from the label scope is not taken for a register, even if it is spelled like one.
    // Without a scope, as in the console, the register wins.
    if (isRegister && reference != LabelsScope) {
        body = {{QStringLiteral("dataId"), upper},
                {QStringLiteral("description"), upper},
                {QStringLiteral("accessTypes"), QJsonArray{QStringLiteral("write")}}};
    } else if (reference != RegistersScope) {
        // The brackets are optional: [ADDRESS] and ADDRESS give the same watch.
        const QString address = name.startsWith(u'[') && name.endsWith(u']') ? name.mid(1, name.size() - 2) : name;
        const DapValue value = EvaluateExpression(address, m_target->Machine(), m_target->Assembly().Symbols);
        if (value.Value) {
            // Clears the lowest bit, so both bytes of a word lead to the same dataId, and pads to
            // four digits: 27 is 0x1B, becomes 0x1A and gives [0x001A].
            const QString hex = QString::number(*value.Value & 0xFFFE, 16).toUpper().rightJustified(4, u'0');
            const QString dataId = QStringLiteral("[0x") + hex + u']';
            body = {{QStringLiteral("dataId"), dataId},
                    {QStringLiteral("description"), dataId},
                    {QStringLiteral("accessTypes"),
                     QJsonArray{QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("readWrite")}}};
        }
    }
    Respond(request, body);
}

void DapAdapter::SetDataBreakpoints(const QJsonObject& request)
{
    // An empty list from the client thus removes all data breakpoints.
    m_dataBreakpoints.clear();
    for (const QJsonValue value : Arguments(request).value(QLatin1String("breakpoints")).toArray()) {
        const QJsonObject breakpoint = value.toObject();
        m_dataBreakpoints.emplace_back(breakpoint.value(QLatin1String("dataId")).toString(),
                                       breakpoint.value(QLatin1String("accessType")).toString());
    }
    QJsonArray answers;
    for (const bool set : m_target->SetDataBreakpoints(m_dataBreakpoints))
        answers.append(QJsonObject{{QStringLiteral("verified"), set}});
    Respond(request, {{QStringLiteral("breakpoints"), answers}});
}

void DapAdapter::SetBreakpoints(const QJsonObject& request)
{
    const QJsonObject arguments = Arguments(request);
    const QString path = arguments.value(QLatin1String("source")).toObject().value(QLatin1String("path")).toString();
    const QString program = QFileInfo(m_settings.Program).canonicalFilePath();
    // Canonical paths compare equal even through symbolic links. They are empty for a file that
    // does not exist, so the first test keeps two missing files from counting as the same.
    const bool ours = !program.isEmpty() && QFileInfo(path).canonicalFilePath() == program;
    const int base = m_linesStartAt1 ? 0 : 1;

    std::vector<DapLineBreakpoint> requested;
    std::vector<QString> refusals;  // why a breakpoint cannot stop; empty when it can
    for (const QJsonValue value : arguments.value(QLatin1String("breakpoints")).toArray()) {
        const QJsonObject breakpoint = value.toObject();
        DapLineBreakpoint asked;
        asked.Line = breakpoint.value(QLatin1String("line")).toInt(0) + base;
        asked.Condition = breakpoint.value(QLatin1String("condition")).toString().trimmed();
        QString refusal;
        if (!asked.Condition.isEmpty()) {
            // A trial run against the machine as it is now: only the error matters, the value is
            // ignored.
            refusal = EvaluateExpression(asked.Condition, m_target->Machine(), m_target->Assembly().Symbols).Error;
        }
        const QString hits = breakpoint.value(QLatin1String("hitCondition")).toString().trimmed();
        if (!hits.isEmpty()) {
            bool number = false;
            // Both "3" and ">= 3" mean: stop from the third hit on. Zero, a negative number or
            // other text is refused.
            const qulonglong count = QString(hits).remove(QLatin1String(">=")).trimmed().toULongLong(&number);
            if (number && count > 0)
                asked.StopFromHit = count;
            else
                refusal = QStringLiteral("Trefferzahl ist keine Zahl ab 1: ") + hits;
        }
        refusals.push_back(refusal);
        // A refused breakpoint leaves an empty entry behind instead of being dropped, so that
        // index i means the same breakpoint in requested, refusals and verified.
        requested.push_back(refusal.isEmpty() ? asked : DapLineBreakpoint{});
    }
    // Breakpoints for another file are answered as not verified and leave the stored ones alone.
    if (ours) m_breakpoints = requested;
    const std::vector<int> verified =
        ours ? m_target->SetBreakpoints(m_breakpoints) : std::vector<int>(requested.size(), 0);

    QJsonArray answers;
    for (std::size_t i = 0; i < requested.size(); ++i) {
        // Above 0 the number is the line where the breakpoint really sits, which may differ from
        // the line asked for.
        QJsonObject answer{{QStringLiteral("verified"), verified[i] > 0}};
        if (verified[i] > 0)
            answer.insert(QStringLiteral("line"), verified[i] - base);
        else if (!refusals[i].isEmpty())
            answer.insert(QStringLiteral("message"), refusals[i]);
        else
            answer.insert(QStringLiteral("message"),
                          ours ? QStringLiteral("Keine Befehle ab dieser Zeile")
                               : QStringLiteral("nicht das gestartete Programm"));
        answers.append(answer);
    }
    Respond(request, {{QStringLiteral("breakpoints"), answers}});
}

void DapAdapter::SetFunctionBreakpoints(const QJsonObject& request)
{
    m_functionBreakpoints.clear();
    for (const QJsonValue value : Arguments(request).value(QLatin1String("breakpoints")).toArray())
        m_functionBreakpoints << value.toObject().value(QLatin1String("name")).toString();
    // One line per name, in the same order; 0 or less means that no code belongs to the name.
    const std::vector<int> lines = m_target->SetFunctionBreakpoints(m_functionBreakpoints);
    const int base = m_linesStartAt1 ? 0 : 1;
    QJsonArray answers;
    for (const int line : lines) {
        QJsonObject answer{{QStringLiteral("verified"), line > 0}};
        if (line > 0)
            answer.insert(QStringLiteral("line"), line - base);
        else
            answer.insert(QStringLiteral("message"), QStringLiteral("kein Label mit Code"));
        answers.append(answer);
    }
    Respond(request, {{QStringLiteral("breakpoints"), answers}});
}
